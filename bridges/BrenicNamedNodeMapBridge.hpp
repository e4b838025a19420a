#pragma once

// BrenicNamedNodeMapBridge: a Brenic named node map (a document type's
// entities or notations, or any map not inside an element bridge) presented
// as an OvrinNamedNodeMap, with its owner's navigator and its owner element
// (null for a document type's maps) stored. Every operation is that of
// BrenicNamedNodeMapBridgeBase (see there).
//
// Ownership and lifetime: see BrenicDocumentBridge.hpp. A map is a member of
// its owner bridge and dies with it.
// Thread-safety: a built thread-safe document: many readers at once;
// everything else: one thread at a time.

#include "brenicliaison_export.hpp"
#include "bridges/BrenicNamedNodeMapBridgeBase.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_Node.hpp"

class BrenicBridgeNavigator;

class BRENICLIAISON_EXPORT BrenicNamedNodeMapBridge
    : public BrenicNamedNodeMapBridgeBase<BrenicNamedNodeMapBridge> {
public:
    BrenicNamedNodeMapBridge(const DOM_NamedNodeMap& brenicNamedNodeMap,
                             const BrenicBridgeNavigator& navigator,
                             const DOM_Node& ownerElement = DOM_Node());
    ~BrenicNamedNodeMapBridge() override;

private:
    friend class BrenicNamedNodeMapBridgeBase<BrenicNamedNodeMapBridge>;

    const BrenicBridgeNavigator& navigator() const { return m_navigator; }
    const DOM_Node& ownerElement() const { return m_ownerElement; }

    const BrenicBridgeNavigator& m_navigator;
    // The element whose attributes these are; null for other maps.
    DOM_Node m_ownerElement;
};
