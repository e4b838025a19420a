#include "platform/brenic/DOM_NamedNodeMap.hpp"

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

namespace {

NodeImpl* head(NodeImpl* owner, DOM_NamedNodeMap::Kind kind) {
    if (owner == nullptr) {
        return nullptr;
    }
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
        if (name.namespaced && name.namespaceURI.view() == ns && name.localName().view() == local) {
            return n;
        }
    }
    return nullptr;
}

[[noreturn]] void fail(DOM_DOMException::ExceptionCode code) {
    throw DOM_DOMException(code);
}

}  // namespace

unsigned int DOM_NamedNodeMap::getLength() const {
    if (m_node != nullptr && m_kind == ATTRIBUTES) {
        return static_cast<const ElementImpl*>(m_node)->attributeCount();
    }
    unsigned int count = 0;
    for (NodeImpl* n = head(m_node, m_kind); n; n = n->m_next) {
        ++count;
    }
    return count;
}

DOM_Node DOM_NamedNodeMap::item(unsigned int index) const {
    NodeImpl* n = head(m_node, m_kind);
    if (n == nullptr) {
        return DOM_Node();
    }
    unsigned int at = 0;
    // Carry on from the item found last when it is still in this map and
    // the document has not changed since: reading the items in order then
    // costs one step each instead of a walk from the first.
    const std::uint64_t stamp = storageOf(m_node)->stamp();
    if (m_cursorStamp == stamp && m_cursorIndex <= index && m_cursorNode->m_parent == m_node) {
        n = m_cursorNode;
        at = m_cursorIndex;
    }
    for (; n && at < index; ++at) {
        n = n->m_next;
    }
    if (n != nullptr) {
        m_cursorNode = n;
        m_cursorIndex = index;
        m_cursorStamp = stamp;
    }
    return HandleAccess::node(n);
}

DOM_Node DOM_NamedNodeMap::getNamedItem(const DOMString& name) const {
    return HandleAccess::node(findByName(head(m_node, m_kind), TreeOps::viewOf(name)));
}

DOM_Node DOM_NamedNodeMap::getNamedItemNS(const DOMString& namespaceURI,
                                          const DOMString& localName) const {
    return HandleAccess::node(
        findByNS(head(m_node, m_kind), TreeOps::viewOf(namespaceURI), TreeOps::viewOf(localName)));
}

DOM_Node DOM_NamedNodeMap::setNamedItem(const DOM_Node& arg) {
    if (m_node == nullptr) {
        return DOM_Node();
    }
    TreeOps::checkWritable(m_node);
    NodeImpl* a = HandleAccess::impl(arg);
    if (a == nullptr || a->m_type != DOM_Node::ATTRIBUTE_NODE) {
        fail(DOM_DOMException::HIERARCHY_REQUEST_ERR);
    }
    return HandleAccess::node(
        TreeOps::setAttrNode(static_cast<ElementImpl*>(m_node), static_cast<AttrImpl*>(a), false));
}

DOM_Node DOM_NamedNodeMap::setNamedItemNS(const DOM_Node& arg) {
    if (m_node == nullptr) {
        return DOM_Node();
    }
    TreeOps::checkWritable(m_node);
    NodeImpl* a = HandleAccess::impl(arg);
    if (a == nullptr || a->m_type != DOM_Node::ATTRIBUTE_NODE) {
        fail(DOM_DOMException::HIERARCHY_REQUEST_ERR);
    }
    return HandleAccess::node(
        TreeOps::setAttrNode(static_cast<ElementImpl*>(m_node), static_cast<AttrImpl*>(a), true));
}

DOM_Node DOM_NamedNodeMap::removeNamedItem(const DOMString& name) {
    if (m_node == nullptr) {
        return DOM_Node();
    }
    TreeOps::checkWritable(m_node);
    NodeImpl* found = findByName(head(m_node, m_kind), TreeOps::viewOf(name));
    if (found == nullptr) {
        fail(DOM_DOMException::NOT_FOUND_ERR);
    }
    TreeOps::detachAttr(static_cast<ElementImpl*>(m_node), static_cast<AttrImpl*>(found));
    return HandleAccess::node(found);
}

DOM_Node DOM_NamedNodeMap::removeNamedItemNS(const DOMString& namespaceURI,
                                             const DOMString& localName) {
    if (m_node == nullptr) {
        return DOM_Node();
    }
    TreeOps::checkWritable(m_node);
    NodeImpl* found =
        findByNS(head(m_node, m_kind), TreeOps::viewOf(namespaceURI), TreeOps::viewOf(localName));
    if (found == nullptr) {
        fail(DOM_DOMException::NOT_FOUND_ERR);
    }
    TreeOps::detachAttr(static_cast<ElementImpl*>(m_node), static_cast<AttrImpl*>(found));
    return HandleAccess::node(found);
}
