#pragma once

// BrenicDOM_ElementHack: a DOM_Element handle that makes public its
// implementation pointer and its constructor from one, and fetches the
// element's names and values as owning DOMString values (the element bridge
// pools the borrowed views of DOM_Node instead, which take no reference). It
// adds no data and no virtual operations: it has exactly the layout of
// DOM_Element.
//
// Ownership: as for any handle, the object holds one reference on the node's
// document; getImpl() reads the pointer and takes no reference.
// Thread-safety: as for DOM_Element.

#include "brenicliaison_export.hpp"
#include "platform/brenic/DOMString.hpp"
#include "platform/brenic/DOM_Element.hpp"

class ElementImpl;
class NodeImpl;

class BRENICLIAISON_EXPORT BrenicDOM_ElementHack : public DOM_Element {
public:
    // A handle on `impl`, taking a reference as any handle does; a null
    // handle for null.
    explicit BrenicDOM_ElementHack(ElementImpl* impl = nullptr);
    // A handle on the element that `element` holds.
    explicit BrenicDOM_ElementHack(const DOM_Element& element);
    // Takes over the reference of `element`, which is left null.
    explicit BrenicDOM_ElementHack(DOM_Element&& element) noexcept;
    BrenicDOM_ElementHack(const BrenicDOM_ElementHack& other);
    BrenicDOM_ElementHack& operator=(const BrenicDOM_ElementHack& other);
    ~BrenicDOM_ElementHack();

    // This handle's implementation pointer (null for a null handle).
    ElementImpl* getImpl() const;
    // The implementation pointer of any DOM_Element handle, without a check
    // and without taking a reference.
    static ElementImpl* getImpl(const DOM_Element& element);

    // The implementation pointer of the element's attribute at `index`, in
    // the order of its attribute map; null past the end, and for a handle
    // that holds no element. Unlike DOM_NamedNodeMap::item it makes no
    // handle (no reference is taken) and moves no cursor, so several threads
    // may ask about one element at once; it walks from the first attribute.
    static NodeImpl* getAttributeImpl(const DOM_Node& element, unsigned int index);

    DOMString getNodeNameImpl() const;
    DOMString getNodeValueImpl() const;
    DOMString getNamespaceURIImpl() const;
    DOMString getLocalNameImpl() const;
    DOMString getPrefixImpl() const;
    DOMString getTagNameImpl() const;
    DOMString getAttributeImpl(const DOMString& name) const;
    DOMString getAttributeNSImpl(const DOMString& namespaceURI, const DOMString& localName) const;
};
