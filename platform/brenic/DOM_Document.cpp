/*
 * Makes nodes inside a document's own storage and looks up its type, root element and elements by
 * name or ID. The factories that take a name follow one path: check the name, intern it in the
 * document, create the node, then wrap it in a handle of its kind. Names are checked before
 * anything is stored, so a refused name leaves no trace in the document. On a null handle the
 * factories return a null handle without checking their arguments.
 */
#include "platform/brenic/DOM_Document.hpp"

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_DOMImplementation.hpp"
#include "platform/brenic/internal/ElementListImpl.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/NameRules.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

namespace {

// The cast is unchecked and relies on the handle referring to a document node, which the
// converting constructor ensures through ifType().
DocumentImpl* self(NodeImpl* n) {
    return static_cast<DocumentImpl*>(static_cast<ParentNodeImpl*>(n));
}

// The length is found by scanning to the first zero unit, so a non-null array must be terminated.
// A null pointer becomes an empty name, which then goes through the same name check as other
// input.
std::u16string_view terminated(const DOMChar* units) {
    return units ? std::u16string_view(units) : std::u16string_view();
}

// The length is passed explicitly, so a zero unit inside the data does not cut it short.
CharacterDataImpl* characterData(DocumentImpl* doc, short type, const DOMString& data) {
    return doc->newCharacterData(type, data.rawBuffer(), data.length());
}

}  // namespace

DOM_Document::DOM_Document(const DOM_Node& node)
    : DOM_Node(HandleAccess::ifType(node, DOCUMENT_NODE)) {}

DOM_Document DOM_Document::createDocument() {
    // No temporary reference is needed here, unlike in createDocumentType(), because the noexcept
    // handle constructor takes the document at once.
    DocumentImpl* doc = DocumentImpl::create();
    return DOM_Document(doc);
}

DOM_Element DOM_Document::createElement(const DOMChar* tagName) {
    if (!m_impl) {
        return DOM_Element();
    }
    DocumentImpl* doc = self(m_impl);
    std::u16string_view name = terminated(tagName);
    NameRules::checkName(name);
    // The empty namespace and the false flag mark a name made without namespace processing;
    // createElementNS() passes the namespace and true.
    ElementImpl* e = doc->newElement(doc->internName(name, {}, false));
    // Defaults are looked up for this element, so its name must already be set.
    TreeOps::addDefaultAttributes(e);
    return HandleAccess::element(e);
}

DOM_DocumentFragment DOM_Document::createDocumentFragment() {
    if (!m_impl) {
        return DOM_DocumentFragment();
    }
    // A fragment has no name to intern, so 0 stands where createEntityReference() passes a name
    // index.
    return HandleAccess::fragment(self(m_impl)->newParent(DOCUMENT_FRAGMENT_NODE, 0));
}

DOM_Text DOM_Document::createTextNode(const DOMString& data) {
    if (!m_impl) {
        return DOM_Text();
    }
    return HandleAccess::text(characterData(self(m_impl), TEXT_NODE, data));
}

DOM_Comment DOM_Document::createComment(const DOMString& data) {
    if (!m_impl) {
        return DOM_Comment();
    }
    return HandleAccess::comment(characterData(self(m_impl), COMMENT_NODE, data));
}

DOM_CDATASection DOM_Document::createCDATASection(const DOMString& data) {
    if (!m_impl) {
        return DOM_CDATASection();
    }
    return HandleAccess::cdata(characterData(self(m_impl), CDATA_SECTION_NODE, data));
}

DOM_ProcessingInstruction DOM_Document::createProcessingInstruction(const DOMString& target,
                                                                    const DOMString& data) {
    if (!m_impl) {
        return DOM_ProcessingInstruction();
    }
    DocumentImpl* doc = self(m_impl);
    std::u16string_view t = TreeOps::viewOf(target);
    NameRules::checkName(t);
    // The flag given to storeUnits() is fixed at false, whereas createDocumentType() passes
    // isNull() there. Null data is therefore not recorded as null.
    return HandleAccess::processingInstruction(doc->newProcessingInstruction(
        doc->internName(t, {}, false), doc->storeUnits(TreeOps::viewOf(data), false)));
}

DOM_Attr DOM_Document::createAttribute(const DOMString& name) {
    if (!m_impl) {
        return DOM_Attr();
    }
    DocumentImpl* doc = self(m_impl);
    std::u16string_view n = TreeOps::viewOf(name);
    NameRules::checkName(n);
    return HandleAccess::attr(doc->newAttr(doc->internName(n, {}, false), true));
}

DOM_EntityReference DOM_Document::createEntityReference(const DOMString& name) {
    if (!m_impl) {
        return DOM_EntityReference();
    }
    DocumentImpl* doc = self(m_impl);
    std::u16string_view n = TreeOps::viewOf(name);
    NameRules::checkName(n);
    ParentNodeImpl* ref = doc->newParent(ENTITY_REFERENCE_NODE, doc->internName(n, {}, false));
    // The reference is read-only before its children are added, so fillEntityReference() must be
    // able to fill a node that callers may not edit.
    ref->set(NodeImpl::READ_ONLY, true);
    TreeOps::fillEntityReference(ref);
    return HandleAccess::entityReference(ref);
}

DOM_Element DOM_Document::createElementNS(const DOMString& namespaceURI,
                                          const DOMString& qualifiedName) {
    if (!m_impl) {
        return DOM_Element();
    }
    DocumentImpl* doc = self(m_impl);
    std::u16string_view ns = TreeOps::viewOf(namespaceURI);
    std::u16string_view qn = TreeOps::viewOf(qualifiedName);
    // The last argument is false for element names and true for attribute names, here and in
    // createAttributeNS(), because the namespace rules for the two differ.
    NameRules::checkQualifiedName(ns, qn, false);
    ElementImpl* e = doc->newElement(doc->internName(qn, ns, true));
    TreeOps::addDefaultAttributes(e);
    return HandleAccess::element(e);
}

DOM_Attr DOM_Document::createAttributeNS(const DOMString& namespaceURI,
                                         const DOMString& qualifiedName) {
    if (!m_impl) {
        return DOM_Attr();
    }
    DocumentImpl* doc = self(m_impl);
    std::u16string_view ns = TreeOps::viewOf(namespaceURI);
    std::u16string_view qn = TreeOps::viewOf(qualifiedName);
    NameRules::checkQualifiedName(ns, qn, true);
    return HandleAccess::attr(doc->newAttr(doc->internName(qn, ns, true), true));
}

DOM_DocumentType DOM_Document::getDoctype() const {
    return HandleAccess::doctype(m_impl ? self(m_impl)->doctype() : nullptr);
}

DOM_DOMImplementation& DOM_Document::getImplementation() const {
    // The handle's node is not used, so this works on a null handle too.
    return DOM_DOMImplementation::getImplementation();
}

DOM_Element DOM_Document::getDocumentElement() const {
    return HandleAccess::element(m_impl ? self(m_impl)->documentElement() : nullptr);
}

DOM_NodeList DOM_Document::getElementsByTagName(const DOMString& tagName) const {
    // There is no early return for a null handle: the list object is created and passed on with a
    // null root.
    return HandleAccess::list(m_impl, ElementListImpl::create(TreeOps::viewOf(tagName)));
}

DOM_NodeList DOM_Document::getElementsByTagNameNS(const DOMString& namespaceURI,
                                                  const DOMString& localName) const {
    // Whether the namespace is null travels beside the view, since an empty view alone would not
    // tell a null namespace from an empty one.
    return HandleAccess::list(
        m_impl, ElementListImpl::create(TreeOps::viewOf(namespaceURI), namespaceURI.isNull(),
                                        TreeOps::viewOf(localName)));
}

DOM_Element DOM_Document::getElementById(const DOMString& elementId) const {
    if (!m_impl) {
        return DOM_Element();
    }
    return HandleAccess::element(self(m_impl)->elementById(TreeOps::viewOf(elementId)));
}

std::uint64_t DOM_Document::getChangeCount() const noexcept {
    return m_impl ? self(m_impl)->stamp() : 0;
}

DOM_Node DOM_Document::importNode(const DOM_Node& importedNode, bool deep) {
    if (!m_impl) {
        return DOM_Node();
    }
    DocumentImpl* doc = self(m_impl);
    // The source may belong to another document; doc is passed to the copy as the place where the
    // new nodes are made.
    NodeImpl* source = HandleAccess::impl(importedNode);
    // A null source raises an error, while a null document has already returned a null handle. The
    // source's kind is not tested here, so refusing kinds that cannot be imported is left to
    // TreeOps::copy().
    if (source == nullptr) {
        throw DOM_DOMException(DOM_DOMException::NOT_SUPPORTED_ERR);
    }
    return HandleAccess::node(TreeOps::copy(source, doc, deep, TreeOps::CopyMode::Import));
}
