#pragma once

// BrenicElementBridge: one Brenic element presented as an OvrinElement.
//
// Names and values are fetched from the Brenic element on every call; links
// come from the navigator. The child list and the attribute map are live
// members whose items map to bridges through the navigator. Every change of
// the element's attributes is reported to the navigator after Brenic made
// it, so that the document keeps the attribute bridges, their links and
// their children true to the Brenic tree (removing an attribute with a
// declared default brings a new default attribute into being).
//
// Ownership and lifetime: as for every bridge node (see
// document/BrenicDocumentBridge.hpp), only the document bridge makes and
// destroys it, and it lives until the bridge tree is destroyed or rebuilt;
// the nodes, lists and maps it returns belong to the document bridge too.
// Every string returned by reference is a pooled string of the document,
// valid until the document clears its pool (destroyBridge) or is destroyed.
// Changing the Brenic node behind the bridge leaves the bridge stale until
// the document's rebuildBridge.
//
// Thread-safety: in a built thread-safe document the getters may be called
// from many threads at once; everything else, one thread at a time.

#include "allocation/BrenicBridgeSlot.hpp"
#include "brenicliaison_export.hpp"
#include "bridges/BrenicAttributeMapBridge.hpp"
#include "bridges/BrenicDOM_ElementHack.hpp"
#include "bridges/BrenicMemberNodeListBridge.hpp"
#include "interface/OvrinElement.hpp"
#include "platform/brenic/DOM_Element.hpp"

class BrenicBridgeNavigator;
class OvrinAttr;
class OvrinDocument;
class OvrinNamedNodeMap;
class OvrinNodeList;

class BRENICLIAISON_EXPORT BrenicElementBridge : public OvrinElement {
public:
    // The handle is taken by value and moved into the bridge.
    BrenicElementBridge(DOM_Element theNode, const BrenicBridgeNavigator& theNavigator);
    ~BrenicElementBridge() override;

    BrenicElementBridge(const BrenicElementBridge&) = delete;
    BrenicElementBridge& operator=(const BrenicElementBridge&) = delete;

    // OvrinNode
    const OvrinDOMString& getNodeName() const override;
    const OvrinDOMString& getNodeValue() const override;
    NodeType getNodeType() const override;
    OvrinNode* getParentNode() const override;
    const OvrinNodeList* getChildNodes() const override;
    OvrinNode* getFirstChild() const override;
    OvrinNode* getLastChild() const override;
    OvrinNode* getPreviousSibling() const override;
    OvrinNode* getNextSibling() const override;
    const OvrinNamedNodeMap* getAttributes() const override;
    OvrinDocument* getOwnerDocument() const override;
    OvrinNode* cloneNode(bool deep) const override;
    OvrinNode* insertBefore(OvrinNode* newChild, OvrinNode* refChild) override;
    OvrinNode* replaceChild(OvrinNode* newChild, OvrinNode* oldChild) override;
    OvrinNode* removeChild(OvrinNode* oldChild) override;
    OvrinNode* appendChild(OvrinNode* newChild) override;
    bool hasChildNodes() const override;
    void setNodeValue(const OvrinDOMString& nodeValue) override;
    void normalize() override;
    bool supports(const OvrinDOMString& feature, const OvrinDOMString& version) const override;
    const OvrinDOMString& getNamespaceURI() const override;
    const OvrinDOMString& getPrefix() const override;
    const OvrinDOMString& getLocalName() const override;
    void setPrefix(const OvrinDOMString& prefix) override;
    bool isIndexed() const override;
    unsigned long getIndex() const override;

    // OvrinElement
    const OvrinDOMString& getTagName() const override;
    // The empty string when there is no such attribute. The name ends at its
    // first 0 code unit, as do all names and values handed to Brenic below.
    const OvrinDOMString& getAttribute(const OvrinDOMString& name) const override;
    OvrinAttr* getAttributeNode(const OvrinDOMString& name) const override;
    // A live list of the descendant elements, kept by the document bridge.
    OvrinNodeList* getElementsByTagName(const OvrinDOMString& name) const override;
    void setAttribute(const OvrinDOMString& name, const OvrinDOMString& value) override;
    // The attribute replaced, or null. An attribute of another document
    // fails with WRONG_DOCUMENT_ERR before Brenic is called, and a null
    // argument is not allowed; both hold for removeAttributeNode and
    // setAttributeNodeNS too.
    OvrinAttr* setAttributeNode(OvrinAttr* newAttr) override;
    OvrinAttr* removeAttributeNode(OvrinAttr* oldAttr) override;
    void removeAttribute(const OvrinDOMString& name) override;
    const OvrinDOMString& getAttributeNS(const OvrinDOMString& namespaceURI,
                                         const OvrinDOMString& localName) const override;
    void setAttributeNS(const OvrinDOMString& namespaceURI, const OvrinDOMString& qualifiedName,
                        const OvrinDOMString& value) override;
    void removeAttributeNS(const OvrinDOMString& namespaceURI,
                           const OvrinDOMString& localName) override;
    OvrinAttr* getAttributeNodeNS(const OvrinDOMString& namespaceURI,
                                  const OvrinDOMString& localName) const override;
    OvrinAttr* setAttributeNodeNS(OvrinAttr* newAttr) override;
    // A live list of the descendant elements, kept by the document bridge.
    OvrinNodeList* getElementsByTagNameNS(const OvrinDOMString& namespaceURI,
                                          const OvrinDOMString& localName) const override;

    // See BrenicNamedNodeMapBridgeBase::recordBuiltItems.
    void recordBuiltAttributes(std::size_t first, std::size_t count) {
        m_attributes.recordBuiltItems(first, count);
    }

private:
    // The map reads the element's handle from its place in the element.
    friend class BrenicAttributeMapBridge;

    BrenicDOM_ElementHack m_brenicNode;
    // The navigator in this bridge's slot of the document's arena (see
    // BrenicBridgeSlot), right before the bridge: its document, relatives
    // and index, found without a stored reference.
    const BrenicBridgeNavigator& navigator() const { return *BrenicBridgeSlot::navigatorOf(this); }
    BrenicMemberNodeListBridge m_children;
    BrenicAttributeMapBridge m_attributes;
};
