#pragma once

// DOM_Element: the handle of an element node.
//
// Attribute operations by name compare the attribute's node name; the NS
// forms compare namespace URI and local name. getElementsByTagName(NS)
// gives a live list of the descendant elements in document order, "*"
// matching any name (or namespace). Ownership and thread-safety as for
// DOM_Node.

#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_Node.hpp"
#include "platform/brenic/DOM_NodeList.hpp"

class ElementImpl;

class BRENIC_EXPORT DOM_Element : public DOM_Node {
public:
    DOM_Element() noexcept = default;
    DOM_Element(const DOM_Element& other) noexcept = default;
    DOM_Element(DOM_Element&& other) noexcept = default;
    DOM_Element& operator=(const DOM_Element& other) noexcept = default;
    DOM_Element& operator=(DOM_Element&& other) noexcept = default;
    ~DOM_Element() = default;
    // The node as an element; null if it is of another kind.
    explicit DOM_Element(const DOM_Node& node);

    DOMString getTagName() const;
    // The value, or the empty string when there is no such attribute.
    DOMString getAttribute(const DOMString& name) const;
    void setAttribute(const DOMString& name, const DOMString& value);
    // Does nothing when there is no such attribute. An attribute that the
    // document type gives a default value comes back at once with it
    // (unspecified); so for removeAttributeNode(NS) and the map's removals.
    void removeAttribute(const DOMString& name);
    DOM_Attr getAttributeNode(const DOMString& name) const;
    // Returns the attribute it replaced, or null.
    DOM_Attr setAttributeNode(const DOM_Attr& newAttr);
    DOM_Attr removeAttributeNode(const DOM_Attr& oldAttr);
    DOM_NodeList getElementsByTagName(const DOMString& name) const;
    bool hasAttribute(const DOMString& name) const;

    DOMString getAttributeNS(const DOMString& namespaceURI, const DOMString& localName) const;
    void setAttributeNS(const DOMString& namespaceURI, const DOMString& qualifiedName,
                        const DOMString& value);
    void removeAttributeNS(const DOMString& namespaceURI, const DOMString& localName);
    DOM_Attr getAttributeNodeNS(const DOMString& namespaceURI, const DOMString& localName) const;
    DOM_Attr setAttributeNodeNS(const DOM_Attr& newAttr);
    DOM_NodeList getElementsByTagNameNS(const DOMString& namespaceURI,
                                        const DOMString& localName) const;
    bool hasAttributeNS(const DOMString& namespaceURI, const DOMString& localName) const;

protected:
    explicit DOM_Element(ElementImpl* impl) noexcept;

    friend struct HandleAccess;
};
