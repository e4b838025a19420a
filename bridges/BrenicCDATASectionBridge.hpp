#pragma once

// BrenicCDATASectionBridge: one Brenic CDATA section presented as an
// OvrinCDATASection.
//
// Every operation is that of BrenicTextBridgeBase, as for a text node but
// for the type it reports: a leaf whose child operations fail with
// HIERARCHY_REQUEST_ERR; splitText goes to the navigator, which bridges the
// new node.
//
// Ownership, lifetime and thread-safety: as for BrenicTextBridge.

#include "brenicliaison_export.hpp"
#include "bridges/BrenicTextBridgeBase.hpp"
#include "interface/OvrinCDATASection.hpp"
#include "platform/brenic/DOM_CDATASection.hpp"

extern template class BRENICLIAISON_EXPORT
    BrenicTextBridgeBase<OvrinCDATASection, DOM_CDATASection, OvrinNode::CDATA_SECTION_NODE>;

class BRENICLIAISON_EXPORT BrenicCDATASectionBridge
    : public BrenicTextBridgeBase<OvrinCDATASection, DOM_CDATASection,
                                  OvrinNode::CDATA_SECTION_NODE> {
public:
    BrenicCDATASectionBridge(const DOM_CDATASection& theNode,
                             const BrenicBridgeNavigator& theNavigator);
    ~BrenicCDATASectionBridge() override;
};
