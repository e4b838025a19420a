/*
 * Reads and changes a map by walking the linked chain of nodes that hangs off its owner, an
 * element or a document type; the map itself stores no items. Lookups pick the chain by kind and
 * then compare names along it. Indexed reads past the first few items share a remembered position
 * kept by the document. Changes check that the owner is writable before anything else and leave
 * the relinking to TreeOps.
 */
#include "platform/brenic/DOM_NamedNodeMap.hpp"

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/ListPosition.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

namespace {

NodeImpl* head(NodeImpl* owner, DOM_NamedNodeMap::Kind kind) {
    if (owner == nullptr) {
        return nullptr;
    }
    // The kind decides the cast, so a map must be made with a kind that fits its owner's node
    // type.
    switch (kind) {
        case DOM_NamedNodeMap::ATTRIBUTES:
            return static_cast<ElementImpl*>(owner)->m_firstAttr;
        case DOM_NamedNodeMap::ENTITIES:
            return static_cast<DocumentTypeImpl*>(owner)->m_firstEntity;
        case DOM_NamedNodeMap::NOTATIONS:
            return static_cast<DocumentTypeImpl*>(owner)->m_firstNotation;
    }
    return nullptr;
}

NodeImpl* findByName(NodeImpl* first, std::u16string_view name) {
    if (first == nullptr) {
        return nullptr;
    }
    // Items of one chain belong to one document, so the name table is looked up once, from the
    // first item.
    const DocumentImpl* doc = storageOf(first);
    for (NodeImpl* n = first; n; n = n->m_next) {
        if (doc->name(n->nameIndex()).qname.view() == name) {
            return n;
        }
    }
    return nullptr;
}

NodeImpl* findByNS(NodeImpl* first, std::u16string_view ns, std::u16string_view local) {
    if (first == nullptr) {
        return nullptr;
    }
    const DocumentImpl* doc = storageOf(first);
    for (NodeImpl* n = first; n; n = n->m_next) {
        const DocumentImpl::Name& name = doc->name(n->nameIndex());
        // An item made without namespace processing is passed over even when both arguments are
        // empty; only findByName can reach it.
        if (name.namespaced && name.namespaceURI.view() == ns && name.localName().view() == local) {
            return n;
        }
    }
    return nullptr;
}

[[noreturn]] void fail(DOM_DOMException::ExceptionCode code) {
    throw DOM_DOMException(code);
}

// Items before this index are read from the first, without the map's
// position.
constexpr unsigned int kDirectItems = 8;

}  // namespace

unsigned int DOM_NamedNodeMap::getLength() const {
    NodeImpl* const owner = node();
    // Entities and notations have no kept count and are counted by the walk below, in time linear
    // in their number.
    if (owner != nullptr && kind() == ATTRIBUTES) {
        return static_cast<const ElementImpl*>(owner)->attributeCount();
    }
    unsigned int count = 0;
    for (NodeImpl* n = head(owner, kind()); n; n = n->m_next) {
        ++count;
    }
    return count;
}

DOM_Node DOM_NamedNodeMap::item(unsigned int index) const {
    NodeImpl* const owner = node();
    NodeImpl* n = head(owner, kind());
    if (n == nullptr || index < kDirectItems) {
        for (unsigned int at = 0; n && at < index; ++at) {
            n = n->m_next;
        }
        return HandleAccess::node(n);
    }
    DocumentImpl* const doc = storageOf(owner);
    // Each kind has its own slot on the owner, 1 to 3, so reading a document type's entities does
    // not disturb the position in its notations.
    ListPosition& position = *doc->listPosition(owner, 1 + kind());
    // The position is shared by concurrent readers. One that fails to take it does not wait: it
    // walks from the first item and leaves the position untouched.
    const bool taken = position.tryTake();
    unsigned int at = 0;
    // Carry on from the item found last when it is still in this map and
    // the document has not changed since: reading the items in order then
    // costs one step each instead of a walk from the first.
    if (taken && position.stamp == doc->stamp() && position.node != nullptr &&
        position.index <= index && position.node->m_parent == owner) {
        n = position.node;
        at = position.index;
    }
    // After item(8), a call for item(9) starts at 8 and takes one step. A lower index than the
    // remembered one starts again at 0, since the walk only goes forward.
    for (; n && at < index; ++at) {
        n = n->m_next;
    }
    if (taken) {
        // An index past the end leaves the earlier position in place.
        if (n != nullptr) {
            position.stamp = doc->stamp();
            position.node = n;
            position.index = index;
        }
        position.give();
    }
    return HandleAccess::node(n);
}

DOM_Node DOM_NamedNodeMap::getNamedItem(const DOMString& name) const {
    return HandleAccess::node(findByName(head(node(), kind()), TreeOps::viewOf(name)));
}

DOM_Node DOM_NamedNodeMap::getNamedItemNS(const DOMString& namespaceURI,
                                          const DOMString& localName) const {
    return HandleAccess::node(
        findByNS(head(node(), kind()), TreeOps::viewOf(namespaceURI), TreeOps::viewOf(localName)));
}

DOM_Node DOM_NamedNodeMap::setNamedItem(const DOM_Node& arg) {
    if (node() == nullptr) {
        return DOM_Node();
    }
    // This comes before the casts to ElementImpl: the owner may be a document type, whose maps are
    // read-only, and the check raises for it.
    TreeOps::checkWritable(node());
    NodeImpl* a = HandleAccess::impl(arg);
    if (a == nullptr || a->m_type != DOM_Node::ATTRIBUTE_NODE) {
        fail(DOM_DOMException::HIERARCHY_REQUEST_ERR);
    }
    return HandleAccess::node(
        TreeOps::setAttrNode(static_cast<ElementImpl*>(node()), static_cast<AttrImpl*>(a), false));
}

DOM_Node DOM_NamedNodeMap::setNamedItemNS(const DOM_Node& arg) {
    if (node() == nullptr) {
        return DOM_Node();
    }
    TreeOps::checkWritable(node());
    NodeImpl* a = HandleAccess::impl(arg);
    if (a == nullptr || a->m_type != DOM_Node::ATTRIBUTE_NODE) {
        fail(DOM_DOMException::HIERARCHY_REQUEST_ERR);
    }
    // The last argument selects matching by namespace URI and local name instead of by node name.
    return HandleAccess::node(
        TreeOps::setAttrNode(static_cast<ElementImpl*>(node()), static_cast<AttrImpl*>(a), true));
}

DOM_Node DOM_NamedNodeMap::removeNamedItem(const DOMString& name) {
    if (node() == nullptr) {
        return DOM_Node();
    }
    TreeOps::checkWritable(node());
    NodeImpl* found = findByName(head(node(), kind()), TreeOps::viewOf(name));
    if (found == nullptr) {
        fail(DOM_DOMException::NOT_FOUND_ERR);
    }
    // The detached attribute stays in its document's memory, so a handle can still be made on it
    // afterwards.
    TreeOps::detachAttr(static_cast<ElementImpl*>(node()), static_cast<AttrImpl*>(found));
    return HandleAccess::node(found);
}

DOM_Node DOM_NamedNodeMap::removeNamedItemNS(const DOMString& namespaceURI,
                                             const DOMString& localName) {
    if (node() == nullptr) {
        return DOM_Node();
    }
    // On a read-only map the write error wins over NOT_FOUND_ERR, because the search comes second.
    TreeOps::checkWritable(node());
    NodeImpl* found =
        findByNS(head(node(), kind()), TreeOps::viewOf(namespaceURI), TreeOps::viewOf(localName));
    if (found == nullptr) {
        fail(DOM_DOMException::NOT_FOUND_ERR);
    }
    TreeOps::detachAttr(static_cast<ElementImpl*>(node()), static_cast<AttrImpl*>(found));
    return HandleAccess::node(found);
}
