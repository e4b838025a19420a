#pragma once

// BrenicTextBridgeBase<Interface, Handle, Type>: what a text node and a CDATA
// section add to character data, once: splitText, which goes to the
// navigator (it bridges the new node), and isIgnorableWhitespace. The two
// uses, BrenicTextBridge and BrenicCDATASectionBridge, are instantiated once,
// in the library.
//
// Ownership, lifetime and thread-safety: as for the two bridges (see
// BrenicTextBridge.hpp).

#include "brenicliaison_export.hpp"
#include "bridges/BrenicCharacterDataBridgeBase.hpp"
#include "bridges/BrenicDOM_TextHack.hpp"
#include "interface/OvrinCDATASection.hpp"
#include "interface/OvrinText.hpp"
#include "platform/brenic/DOM_CDATASection.hpp"

extern template class BRENICLIAISON_EXPORT
    BrenicCharacterDataBridgeBase<OvrinText, BrenicDOM_TextHack, OvrinNode::TEXT_NODE>;
extern template class BRENICLIAISON_EXPORT BrenicCharacterDataBridgeBase<
    OvrinCDATASection, DOM_CDATASection, OvrinNode::CDATA_SECTION_NODE>;

template <class Interface, class Handle, OvrinNode::NodeType Type>
class BrenicTextBridgeBase : public BrenicCharacterDataBridgeBase<Interface, Handle, Type> {
public:
    ~BrenicTextBridgeBase() override;

    // OvrinText
    OvrinText* splitText(unsigned int offset) override;
    bool isIgnorableWhitespace() const override;

protected:
    BrenicTextBridgeBase(Handle theNode, const BrenicBridgeNavigator& theNavigator);
};
