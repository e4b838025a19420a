#include "platform/brenic/DOM_Node.hpp"

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

DOMString DOM_Node::getNodeName() const {
    return m_impl ? TreeOps::nodeName(m_impl) : DOMString();
}

DOMString DOM_Node::getNodeValue() const {
    return m_impl ? TreeOps::nodeValue(m_impl) : DOMString();
}

short DOM_Node::getNodeType() const {
    return m_impl ? m_impl->type() : 0;
}

void DOM_Node::setNodeValue(const DOMString& value) {
    if (m_impl) {
        TreeOps::setNodeValue(m_impl, value);
    }
}

DOM_Node DOM_Node::getParentNode() const {
    return DOM_Node(m_impl ? TreeOps::parentOf(m_impl) : nullptr);
}

DOM_NodeList DOM_Node::getChildNodes() const {
    return HandleAccess::list(m_impl, nullptr);
}

DOM_Node DOM_Node::getFirstChild() const {
    return DOM_Node(m_impl ? TreeOps::firstChild(m_impl) : nullptr);
}

DOM_Node DOM_Node::getLastChild() const {
    NodeImpl* first = m_impl ? TreeOps::firstChild(m_impl) : nullptr;
    return DOM_Node(first ? first->m_prev : nullptr);
}

DOM_Node DOM_Node::getPreviousSibling() const {
    return DOM_Node(m_impl ? TreeOps::previousSibling(m_impl) : nullptr);
}

DOM_Node DOM_Node::getNextSibling() const {
    return DOM_Node(m_impl ? TreeOps::nextSibling(m_impl) : nullptr);
}

DOM_NamedNodeMap DOM_Node::getAttributes() const {
    return HandleAccess::map(m_impl && m_impl->m_type == ELEMENT_NODE ? m_impl : nullptr,
                             DOM_NamedNodeMap::ATTRIBUTES);
}

DOM_Document DOM_Node::getOwnerDocument() const {
    if (!m_impl || m_impl->m_type == DOCUMENT_NODE) {
        return DOM_Document();
    }
    DocumentImpl* doc = storageOf(m_impl);
    return HandleAccess::document(doc->isTypeHolder() ? nullptr : doc);
}

bool DOM_Node::hasChildNodes() const {
    return m_impl && TreeOps::firstChild(m_impl) != nullptr;
}

bool DOM_Node::hasAttributes() const {
    return m_impl && m_impl->m_type == ELEMENT_NODE &&
           static_cast<ElementImpl*>(m_impl)->m_firstAttr != nullptr;
}

DOM_Node DOM_Node::insertBefore(const DOM_Node& newChild, const DOM_Node& refChild) {
    if (!m_impl) {
        return DOM_Node();
    }
    return DOM_Node(TreeOps::insertBefore(m_impl, newChild.m_impl, refChild.m_impl));
}

DOM_Node DOM_Node::replaceChild(const DOM_Node& newChild, const DOM_Node& oldChild) {
    if (!m_impl) {
        return DOM_Node();
    }
    return DOM_Node(TreeOps::replaceChild(m_impl, newChild.m_impl, oldChild.m_impl));
}

DOM_Node DOM_Node::removeChild(const DOM_Node& oldChild) {
    if (!m_impl) {
        return DOM_Node();
    }
    return DOM_Node(TreeOps::removeChild(m_impl, oldChild.m_impl));
}

DOM_Node DOM_Node::appendChild(const DOM_Node& newChild) {
    if (!m_impl) {
        return DOM_Node();
    }
    return DOM_Node(TreeOps::insertBefore(m_impl, newChild.m_impl, nullptr));
}

DOM_Node DOM_Node::cloneNode(bool deep) const {
    if (!m_impl) {
        return DOM_Node();
    }
    if (m_impl->m_type == DOCUMENT_NODE) {
        DocumentImpl* copy = TreeOps::cloneDocument(static_cast<DocumentImpl*>(m_impl), deep);
        DOM_Node result(copy);
        copy->release();
        return result;
    }
    return DOM_Node(TreeOps::copy(m_impl, storageOf(m_impl), deep, TreeOps::CopyMode::Clone));
}

void DOM_Node::normalize() {
    if (m_impl) {
        TreeOps::normalize(m_impl);
    }
}

bool DOM_Node::supports(const DOMString& feature, const DOMString& version) const {
    return m_impl && TreeOps::hasFeature(feature, version);
}

DOMString DOM_Node::getNamespaceURI() const {
    if (!m_impl || (m_impl->m_type != ELEMENT_NODE && m_impl->m_type != ATTRIBUTE_NODE)) {
        return DOMString();
    }
    return TreeOps::share(storageOf(m_impl)->name(m_impl->m_word).namespaceURI, m_impl);
}

DOMString DOM_Node::getPrefix() const {
    if (!m_impl || (m_impl->m_type != ELEMENT_NODE && m_impl->m_type != ATTRIBUTE_NODE)) {
        return DOMString();
    }
    return TreeOps::share(storageOf(m_impl)->name(m_impl->m_word).prefix(), m_impl);
}

DOMString DOM_Node::getLocalName() const {
    if (!m_impl || (m_impl->m_type != ELEMENT_NODE && m_impl->m_type != ATTRIBUTE_NODE)) {
        return DOMString();
    }
    return TreeOps::share(storageOf(m_impl)->name(m_impl->m_word).localName(), m_impl);
}

void DOM_Node::setPrefix(const DOMString& prefix) {
    if (m_impl) {
        TreeOps::setPrefix(m_impl, prefix);
    }
}
