/*
 * Turns a stored element implementation pointer back into a handle, and reads that pointer out of
 * a handle. Construction, copying and destruction are left to DOM_Element, so reference counting
 * stays in the base class. The string getters forward to the inherited getters and return by
 * value.
 */
#include "bridges/BrenicDOM_ElementHack.hpp"

#include <utility>

#include "bridges/BrenicDOM_NodeHack.hpp"
#include "platform/brenic/internal/ElementImpl.hpp"

BrenicDOM_ElementHack::BrenicDOM_ElementHack(ElementImpl* impl) : DOM_Element(impl) {}

BrenicDOM_ElementHack::BrenicDOM_ElementHack(const DOM_Element& element) : DOM_Element(element) {}

BrenicDOM_ElementHack::BrenicDOM_ElementHack(DOM_Element&& element) noexcept
    : DOM_Element(std::move(element)) {}

// An rvalue of this class is copied here too: it binds to this parameter without the base
// conversion that the DOM_Element&& constructor needs.
BrenicDOM_ElementHack::BrenicDOM_ElementHack(const BrenicDOM_ElementHack& other) = default;

BrenicDOM_ElementHack& BrenicDOM_ElementHack::operator=(const BrenicDOM_ElementHack& other) =
    default;

BrenicDOM_ElementHack::~BrenicDOM_ElementHack() = default;

ElementImpl* BrenicDOM_ElementHack::getImpl() const {
    // An element handle only ever holds an element (or null).
    return static_cast<ElementImpl*>(m_impl);
}

ElementImpl* BrenicDOM_ElementHack::getImpl(const DOM_Element& element) {
    // The cast is unchecked and relies on the parameter type: a DOM_Element holds an element or
    // null.
    return static_cast<ElementImpl*>(element.*(&BrenicDOM_ElementHack::m_impl));
}

NodeImpl* BrenicDOM_ElementHack::getAttributeImpl(const DOM_Node& element, unsigned int index) {
    // Takes any DOM_Node, so the pointer is read through BrenicDOM_NodeHack and no element handle
    // has to be made first.
    return attributeAt(BrenicDOM_NodeHack::getImpl(element), index);
}

DOMString BrenicDOM_ElementHack::getNodeNameImpl() const {
    return getNodeName();
}

DOMString BrenicDOM_ElementHack::getNodeValueImpl() const {
    return getNodeValue();
}

DOMString BrenicDOM_ElementHack::getNamespaceURIImpl() const {
    return getNamespaceURI();
}

DOMString BrenicDOM_ElementHack::getLocalNameImpl() const {
    return getLocalName();
}

DOMString BrenicDOM_ElementHack::getPrefixImpl() const {
    return getPrefix();
}

DOMString BrenicDOM_ElementHack::getTagNameImpl() const {
    return getTagName();
}

DOMString BrenicDOM_ElementHack::getAttributeImpl(const DOMString& name) const {
    return getAttribute(name);
}

DOMString BrenicDOM_ElementHack::getAttributeNSImpl(const DOMString& namespaceURI,
                                                    const DOMString& localName) const {
    return getAttributeNS(namespaceURI, localName);
}
