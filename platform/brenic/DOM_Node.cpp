/*
 * Implements the general node handle: each operation first deals with a null handle, then passes
 * the node to TreeOps or reads its links and the document's name table directly. Results that are
 * nodes are wrapped in new handles, each taking a reference on the document. The view getters
 * mirror the string getters but lend units without touching that count, so they depend on the
 * caller keeping the document alive.
 */
#include "platform/brenic/DOM_Node.hpp"

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/internal/ElementImpl.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

namespace {

DOMStringView viewOf(StrRef ref) noexcept {
    return DOMStringView(ref.units, ref.length);
}

// What TreeOps::characterData shares, borrowed.
DOMStringView characterDataView(const NodeImpl* n) noexcept {
    // Processing instructions keep their data in a class of their own, so they must be handled
    // before the cast to CharacterDataImpl.
    if (n->m_type == DOM_Node::PROCESSING_INSTRUCTION_NODE) {
        return viewOf(static_cast<const ProcessingInstructionImpl*>(n)->data());
    }
    auto* cd = static_cast<const CharacterDataImpl*>(n);
    // Data lies either in a separate heap buffer, marked by OWN_BUFFER, or inline with the node;
    // reading the wrong place would give wrong units and length.
    if (cd->has(NodeImpl::OWN_BUFFER)) {
        const StringBuffer* b = cd->buffer();
        return DOMStringView(b->units(), b->length());
    }
    return DOMStringView(cd->inlineUnits(), cd->inlineLength());
}

bool hasNamespaceParts(const NodeImpl* n) noexcept {
    return n->m_type == DOM_Node::ELEMENT_NODE || n->m_type == DOM_Node::ATTRIBUTE_NODE;
}

}  // namespace

DOMString DOM_Node::getNodeName() const {
    return m_impl ? TreeOps::nodeName(m_impl) : DOMString();
}

DOMString DOM_Node::getNodeValue() const {
    return m_impl ? TreeOps::nodeValue(m_impl) : DOMString();
}

short DOM_Node::getNodeType() const {
    // 0 matches no NodeType, as those start at 1.
    return m_impl ? m_impl->type() : 0;
}

void DOM_Node::setNodeValue(const DOMString& value) {
    if (m_impl) {
        TreeOps::setNodeValue(m_impl, value);
    }
}

DOM_Node DOM_Node::getParentNode() const {
    // An attribute's m_parent is its owner element, so the link is not returned as it stands;
    // TreeOps decides what counts as a parent.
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
    // The first child's m_prev points to the last child, which makes this constant time. With a
    // single child it points to that child itself.
    return DOM_Node(first ? first->m_prev : nullptr);
}

DOM_Node DOM_Node::getPreviousSibling() const {
    // Following m_prev directly would wrap from the first child round to the last.
    return DOM_Node(m_impl ? TreeOps::previousSibling(m_impl) : nullptr);
}

DOM_Node DOM_Node::getNextSibling() const {
    return DOM_Node(m_impl ? TreeOps::nextSibling(m_impl) : nullptr);
}

DOM_NamedNodeMap DOM_Node::getAttributes() const {
    // A null node makes a null map, so other kinds need no branch of their own.
    return HandleAccess::map(m_impl && m_impl->m_type == ELEMENT_NODE ? m_impl : nullptr,
                             DOM_NamedNodeMap::ATTRIBUTES);
}

DOM_Document DOM_Node::getOwnerDocument() const {
    if (!m_impl || m_impl->m_type == DOCUMENT_NODE) {
        return DOM_Document();
    }
    DocumentImpl* doc = storageOf(m_impl);
    // A document type that no document uses yet lives in a holder that is a DocumentImpl only for
    // storage, so it is reported as no document.
    return HandleAccess::document(doc->isTypeHolder() ? nullptr : doc);
}

bool DOM_Node::hasChildNodes() const {
    return m_impl && TreeOps::firstChild(m_impl) != nullptr;
}

bool DOM_Node::hasAttributes() const {
    // Looks at the chain directly, without making a map and so without touching the reference
    // count.
    return m_impl && m_impl->m_type == ELEMENT_NODE &&
           static_cast<ElementImpl*>(m_impl)->m_firstAttr != nullptr;
}

DOM_Node DOM_Node::insertBefore(const DOM_Node& newChild, const DOM_Node& refChild) {
    // A null parent returns before the arguments are looked at, so even a null newChild raises
    // nothing here.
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
    // A null reference child means the end of the list.
    return DOM_Node(TreeOps::insertBefore(m_impl, newChild.m_impl, nullptr));
}

DOM_Node DOM_Node::cloneNode(bool deep) const {
    if (!m_impl) {
        return DOM_Node();
    }
    if (m_impl->m_type == DOCUMENT_NODE) {
        DocumentImpl* copy = TreeOps::cloneDocument(static_cast<DocumentImpl*>(m_impl), deep);
        // The handle takes its own reference before the one that came with the copy is released.
        // In the other order the count could reach zero and destroy the copy before it is
        // returned.
        DOM_Node result(copy);
        copy->release();
        return result;
    }
    // The copy is made in the same document's memory, so the new handle's reference is all it
    // needs.
    return DOM_Node(TreeOps::copy(m_impl, storageOf(m_impl), deep, TreeOps::CopyMode::Clone));
}

void DOM_Node::normalize() {
    if (m_impl) {
        TreeOps::normalize(m_impl);
    }
}

bool DOM_Node::supports(const DOMString& feature, const DOMString& version) const {
    // A null handle answers false even for a supported feature.
    return m_impl && TreeOps::hasFeature(feature, version);
}

DOMString DOM_Node::getNamespaceURI() const {
    if (!m_impl || (m_impl->m_type != ELEMENT_NODE && m_impl->m_type != ATTRIBUTE_NODE)) {
        return DOMString();
    }
    // Passing the node along lets the string hold a reference on the document that owns the
    // interned units.
    return TreeOps::share(storageOf(m_impl)->name(m_impl->nameIndex()).namespaceURI, m_impl);
}

DOMString DOM_Node::getPrefix() const {
    if (!m_impl || (m_impl->m_type != ELEMENT_NODE && m_impl->m_type != ATTRIBUTE_NODE)) {
        return DOMString();
    }
    return TreeOps::share(storageOf(m_impl)->name(m_impl->nameIndex()).prefix(), m_impl);
}

DOMString DOM_Node::getLocalName() const {
    if (!m_impl || (m_impl->m_type != ELEMENT_NODE && m_impl->m_type != ATTRIBUTE_NODE)) {
        return DOMString();
    }
    return TreeOps::share(storageOf(m_impl)->name(m_impl->nameIndex()).localName(), m_impl);
}

DOMStringView DOM_Node::getNodeNameView() const noexcept {
    if (!m_impl) {
        return DOMStringView();
    }
    // The fixed names are static literals whose lengths leave out the terminator: "#text" is 5
    // units. The remaining kinds take theirs from the name table.
    switch (m_impl->m_type) {
        case TEXT_NODE:
            return DOMStringView(u"#text", 5);
        case CDATA_SECTION_NODE:
            return DOMStringView(u"#cdata-section", 14);
        case COMMENT_NODE:
            return DOMStringView(u"#comment", 8);
        case DOCUMENT_NODE:
            return DOMStringView(u"#document", 9);
        case DOCUMENT_FRAGMENT_NODE:
            return DOMStringView(u"#document-fragment", 18);
        default:
            return viewOf(storageOf(m_impl)->name(m_impl->nameIndex()).qname);
    }
}

DOMStringView DOM_Node::getNodeValueView() const noexcept {
    if (!m_impl) {
        return DOMStringView();
    }
    switch (m_impl->m_type) {
        case ATTRIBUTE_NODE: {
            const NodeImpl* first = TreeOps::firstChild(m_impl);
            if (first == nullptr) {
                // An attribute without children has an empty value, not a null one; null is kept
                // for values that cannot be lent.
                return DOMStringView(u"", 0);
            }
            // A lone child that is an entity reference fails this test too and gives a null view,
            // like several children.
            if (first->m_next == nullptr && first->m_type == TEXT_NODE) {
                return characterDataView(first);
            }
            // Several children: only a flattened copy holds the value.
            return DOMStringView();
        }
        case TEXT_NODE:
        case CDATA_SECTION_NODE:
        case PROCESSING_INSTRUCTION_NODE:
        case COMMENT_NODE:
            return characterDataView(m_impl);
        default:
            return DOMStringView();
    }
}

DOMStringView DOM_Node::getNamespaceURIView() const noexcept {
    // The kind is tested before the name table is read, since only elements and attributes have
    // these name parts.
    return m_impl && hasNamespaceParts(m_impl)
               ? viewOf(storageOf(m_impl)->name(m_impl->nameIndex()).namespaceURI)
               : DOMStringView();
}

DOMStringView DOM_Node::getPrefixView() const noexcept {
    return m_impl && hasNamespaceParts(m_impl)
               ? viewOf(storageOf(m_impl)->name(m_impl->nameIndex()).prefix())
               : DOMStringView();
}

DOMStringView DOM_Node::getLocalNameView() const noexcept {
    return m_impl && hasNamespaceParts(m_impl)
               ? viewOf(storageOf(m_impl)->name(m_impl->nameIndex()).localName())
               : DOMStringView();
}

void DOM_Node::setPrefix(const DOMString& prefix) {
    if (m_impl) {
        TreeOps::setPrefix(m_impl, prefix);
    }
}

NodeImpl* DOM_Node::attributeAt(const NodeImpl* element, unsigned int index) noexcept {
    if (element == nullptr || element->m_type != ELEMENT_NODE) {
        return nullptr;
    }
    // Walks the chain from the first attribute on each call, so the cost grows with the index:
    // index 2 follows two links. No position is remembered, and an index past the end stops at
    // null.
    NodeImpl* attribute = static_cast<const ElementImpl*>(element)->m_firstAttr;
    for (; attribute != nullptr && index > 0; --index) {
        attribute = attribute->m_next;
    }
    return attribute;
}

std::uint32_t DOM_Node::documentPosition(const NodeImpl* document, const NodeImpl* node) {
    // The type test must come before the cast to DocumentImpl. The 0 returned here is never a real
    // position, as the document itself is 1.
    if (document == nullptr || node == nullptr || document->m_type != DOCUMENT_NODE) {
        return 0;
    }
    // The document's own table: a node of another document is not in it.
    return static_cast<const DocumentImpl*>(document)->orderOf(node);
}
