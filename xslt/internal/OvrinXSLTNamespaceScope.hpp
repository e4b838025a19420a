// OvrinXSLTNamespaceScope: the namespace bindings in force where the
// serializer writes, so that each element declares what its name and its
// attributes' names need, once, and nothing its ancestors already declared.
//
// External synchronization required: one thread at a time per object.
#pragma once

#include <vector>

#include "platform/ovrin/OvrinDOMString.hpp"

class OvrinXSLTNamespaceScope {
public:
    struct Binding {
        OvrinDOMString prefix;
        OvrinDOMString namespaceURI;
    };

    // An attribute of an element about to be written or built.
    struct Attribute {
        OvrinDOMString namespaceURI;
        OvrinDOMString qualifiedName;
        OvrinDOMString value;
    };

    OvrinXSLTNamespaceScope();

    // Opens the scope of an element and declares there what it needs: the
    // `declarations` it asked for that are not already in force (undeclaring
    // a prefix, "xml" and "xmlns" are never declared), a binding for the
    // prefix of its name, and for each attribute in a namespace a prefix
    // bound to it. A name in no namespace loses its prefix; an attribute
    // whose prefix is taken here gets one in force for its namespace or a
    // new one ("ns1", ...). The names are changed in place.
    void openElement(const std::vector<Binding>& declarations, const OvrinDOMString& namespaceURI,
                     OvrinDOMString& qualifiedName, std::vector<Attribute>& attributes);

    // The URI `prefix` is bound to, or null when it is not bound. The empty
    // prefix is bound to the empty URI until declared otherwise; "xml" is
    // always bound.
    const OvrinDOMString* lookup(const OvrinDOMString& prefix) const;
    // A prefix other than the empty one bound to `namespaceURI`, or null.
    const OvrinDOMString* prefixFor(const OvrinDOMString& namespaceURI) const;

    // The part of a qualified name after its colon, or all of it.
    static OvrinDOMString localNameOf(const OvrinDOMString& qualifiedName);

    // Opens the scope of an element; declare() then adds its bindings.
    void push();
    void declare(const OvrinDOMString& prefix, const OvrinDOMString& namespaceURI);
    // Whether the element whose scope is open declares `prefix` itself.
    bool declaredHere(const OvrinDOMString& prefix) const;
    // The bindings the open element declares, in order.
    std::vector<Binding>::const_iterator beginHere() const;
    std::vector<Binding>::const_iterator end() const { return m_bindings.end(); }
    void pop();

private:
    std::vector<Binding> m_bindings;
    std::vector<std::size_t> m_marks;
};
