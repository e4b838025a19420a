/*
 * Reads, sets and removes an element's attributes and lists its descendant elements by name.
 * Attributes hang in a chain from m_firstAttr, and each operation exists in two forms: one finds
 * an attribute by its full name, the other by namespace and local name. The setters check that the
 * element is writable, then the name, then reuse a matching attribute or link a new one, and write
 * the value last. On a null handle the setters and removers do nothing.
 */
#include "platform/brenic/DOM_Element.hpp"

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/internal/ElementListImpl.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/NameRules.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

namespace {

// The cast is unchecked; the handle's constructors take either an ElementImpl or a node that
// passed the ELEMENT_NODE test.
ElementImpl* self(NodeImpl* impl) {
    return static_cast<ElementImpl*>(impl);
}

// A non-null string of length 0. The getters return it for a missing attribute, so that case
// differs from the null string returned for a null handle.
DOMString emptyString() {
    return DOMString(u"", 0);
}

}  // namespace

DOM_Element::DOM_Element(ElementImpl* impl) noexcept : DOM_Node(impl) {}

DOM_Element::DOM_Element(const DOM_Node& node)
    : DOM_Node(HandleAccess::ifType(node, ELEMENT_NODE)) {}

DOMString DOM_Element::getTagName() const {
    return getNodeName();
}

DOMString DOM_Element::getAttribute(const DOMString& name) const {
    if (!m_impl) {
        return DOMString();
    }
    AttrImpl* a = TreeOps::findAttr(self(m_impl), TreeOps::viewOf(name));
    // A missing attribute and one with an empty value both read as empty; hasAttribute() tells
    // them apart.
    return a ? TreeOps::attrValue(a) : emptyString();
}

void DOM_Element::setAttribute(const DOMString& name, const DOMString& value) {
    if (!m_impl) {
        return;
    }
    ElementImpl* e = self(m_impl);
    TreeOps::checkWritable(e);
    std::u16string_view n = TreeOps::viewOf(name);
    // The name is checked before the lookup, so a malformed name is refused even though no
    // attribute could match it.
    NameRules::checkName(n);
    AttrImpl* a = TreeOps::findAttr(e, n);
    if (a == nullptr) {
        // The new attribute must come from the storage that owns the element, because its name
        // index has meaning in that document's name table.
        DocumentImpl* doc = storageOf(e);
        a = doc->newAttr(doc->internName(n, {}, false), true);
        TreeOps::link(e->m_firstAttr, e, a, nullptr);
    }
    // New and existing attributes share this step. An existing node is kept and given the new
    // value, so handles to it see the change.
    TreeOps::setAttrValue(a, TreeOps::viewOf(value));
}

void DOM_Element::removeAttribute(const DOMString& name) {
    if (!m_impl) {
        return;
    }
    ElementImpl* e = self(m_impl);
    TreeOps::checkWritable(e);
    // Removing an attribute that is not there is not an error here, though a read-only element is
    // refused even then.
    if (AttrImpl* a = TreeOps::findAttr(e, TreeOps::viewOf(name))) {
        TreeOps::detachAttr(e, a);
    }
}

DOM_Attr DOM_Element::getAttributeNode(const DOMString& name) const {
    return HandleAccess::attr(m_impl ? TreeOps::findAttr(self(m_impl), TreeOps::viewOf(name))
                                     : nullptr);
}

DOM_Attr DOM_Element::setAttributeNode(const DOM_Attr& newAttr) {
    if (!m_impl) {
        return DOM_Attr();
    }
    NodeImpl* a = HandleAccess::impl(newAttr);
    // The null element was handled first, so a null attribute raises NOT_FOUND_ERR just when there
    // is an element to receive it.
    if (a == nullptr) {
        throw DOM_DOMException(DOM_DOMException::NOT_FOUND_ERR);
    }
    // This call and the one in setAttributeNodeNS() differ in the last flag alone, which is false
    // here and true there.
    return HandleAccess::attr(TreeOps::setAttrNode(self(m_impl), static_cast<AttrImpl*>(a), false));
}

DOM_Attr DOM_Element::removeAttributeNode(const DOM_Attr& oldAttr) {
    if (!m_impl) {
        return DOM_Attr();
    }
    auto* a = static_cast<AttrImpl*>(HandleAccess::impl(oldAttr));
    TreeOps::detachAttr(self(m_impl), a);
    // The caller's own handle is returned, so the detached attribute stays reachable and can be
    // set on an element again.
    return oldAttr;
}

DOM_NodeList DOM_Element::getElementsByTagName(const DOMString& name) const {
    return HandleAccess::list(m_impl, ElementListImpl::create(TreeOps::viewOf(name)));
}

bool DOM_Element::hasAttribute(const DOMString& name) const {
    return m_impl && TreeOps::findAttr(self(m_impl), TreeOps::viewOf(name)) != nullptr;
}

DOMString DOM_Element::getAttributeNS(const DOMString& namespaceURI,
                                      const DOMString& localName) const {
    if (!m_impl) {
        return DOMString();
    }
    // The prefix plays no part in this lookup: an attribute written as "a:id" is found by its
    // namespace and "id".
    AttrImpl* a = TreeOps::findAttrNS(self(m_impl), TreeOps::viewOf(namespaceURI),
                                      TreeOps::viewOf(localName));
    return a ? TreeOps::attrValue(a) : emptyString();
}

void DOM_Element::setAttributeNS(const DOMString& namespaceURI, const DOMString& qualifiedName,
                                 const DOMString& value) {
    if (!m_impl) {
        return;
    }
    ElementImpl* e = self(m_impl);
    TreeOps::checkWritable(e);
    std::u16string_view ns = TreeOps::viewOf(namespaceURI);
    std::u16string_view qn = TreeOps::viewOf(qualifiedName);
    std::size_t prefixLength = NameRules::checkQualifiedName(ns, qn, true);
    // checkQualifiedName() returns the length of the prefix without its colon. For "a:id" it is 1,
    // so the local name starts at 2 and is "id"; for "id" it is 0 and the whole name is local.
    std::u16string_view local = prefixLength ? qn.substr(prefixLength + 1) : qn;
    DocumentImpl* doc = storageOf(e);
    // Both branches below need the interned name. The views ns and local point into the caller's
    // strings, so interning does not disturb them before the lookup.
    std::uint32_t name = doc->internName(qn, ns, true);
    AttrImpl* a = TreeOps::findAttrNS(e, ns, local);
    if (a == nullptr) {
        a = doc->newAttr(name, true);
        TreeOps::link(e->m_firstAttr, e, a, nullptr);
    } else {
        // The match ignored the prefix, so the stored name may have another one. Setting "b:id"
        // over "a:id" in the same namespace keeps the node but renames it to "b:id".
        a->setNameIndex(name);
    }
    TreeOps::setAttrValue(a, TreeOps::viewOf(value));
}

void DOM_Element::removeAttributeNS(const DOMString& namespaceURI, const DOMString& localName) {
    if (!m_impl) {
        return;
    }
    ElementImpl* e = self(m_impl);
    TreeOps::checkWritable(e);
    // The lookup goes by namespace and local name, so the attribute is removed whatever its
    // prefix.
    if (AttrImpl* a =
            TreeOps::findAttrNS(e, TreeOps::viewOf(namespaceURI), TreeOps::viewOf(localName))) {
        TreeOps::detachAttr(e, a);
    }
}

DOM_Attr DOM_Element::getAttributeNodeNS(const DOMString& namespaceURI,
                                         const DOMString& localName) const {
    return HandleAccess::attr(m_impl
                                  ? TreeOps::findAttrNS(self(m_impl), TreeOps::viewOf(namespaceURI),
                                                        TreeOps::viewOf(localName))
                                  : nullptr);
}

DOM_Attr DOM_Element::setAttributeNodeNS(const DOM_Attr& newAttr) {
    if (!m_impl) {
        return DOM_Attr();
    }
    NodeImpl* a = HandleAccess::impl(newAttr);
    if (a == nullptr) {
        throw DOM_DOMException(DOM_DOMException::NOT_FOUND_ERR);
    }
    return HandleAccess::attr(TreeOps::setAttrNode(self(m_impl), static_cast<AttrImpl*>(a), true));
}

DOM_NodeList DOM_Element::getElementsByTagNameNS(const DOMString& namespaceURI,
                                                 const DOMString& localName) const {
    // As in DOM_Document, a null namespace is flagged apart from its view, and the list is created
    // even for a null handle.
    return HandleAccess::list(
        m_impl, ElementListImpl::create(TreeOps::viewOf(namespaceURI), namespaceURI.isNull(),
                                        TreeOps::viewOf(localName)));
}

bool DOM_Element::hasAttributeNS(const DOMString& namespaceURI, const DOMString& localName) const {
    // The null test comes first and short-circuits, so the lookup runs on a real element; a null
    // handle reports false.
    return m_impl && TreeOps::findAttrNS(self(m_impl), TreeOps::viewOf(namespaceURI),
                                         TreeOps::viewOf(localName)) != nullptr;
}
