/*
 * Creates document types and documents, and answers feature queries through TreeOps. A new
 * document type needs storage before it has a document, so it is made inside a holder, a
 * DocumentImpl created for that purpose. createDocument() later turns that same holder into the
 * real document, so the type is not copied.
 */
#include "platform/brenic/DOM_DOMImplementation.hpp"

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/NameRules.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

bool DOM_DOMImplementation::hasFeature(const DOMString& feature, const DOMString& version) const {
    return TreeOps::hasFeature(feature, version);
}

DOM_DocumentType DOM_DOMImplementation::createDocumentType(const DOMString& qualifiedName,
                                                           const DOMString& publicId,
                                                           const DOMString& systemId) {
    std::u16string_view qn = TreeOps::viewOf(qualifiedName);
    NameRules::checkName(qn);
    std::size_t colon = qn.find(u':');
    // An XML name may hold several colons, a qualified name one at most. "a:b" splits into "a" and
    // "b"; "a:b:c" leaves "b:c", and ":a" an empty prefix, and both are refused.
    if (colon != std::u16string_view::npos &&
        (!NameRules::isNCName(qn.substr(0, colon)) || !NameRules::isNCName(qn.substr(colon + 1)))) {
        throw DOM_DOMException(DOM_DOMException::NAMESPACE_ERR);
    }
    DocumentImpl* holder = DocumentImpl::create(true);
    // This temporary reference keeps the holder alive while the type is filled in. It is dropped
    // on failure, or after the returned handle has been made.
    holder->addRef();
    DocumentTypeImpl* dt = nullptr;
    try {
        dt = holder->newDocumentType(holder->internName(qn, {}, false));
        dt->m_publicId = holder->storeUnits(TreeOps::viewOf(publicId), publicId.isNull());
        dt->m_systemId = holder->storeUnits(TreeOps::viewOf(systemId), systemId.isNull());
    } catch (...) {
        holder->release();
        throw;
    }
    DOM_DocumentType result = HandleAccess::doctype(dt);
    holder->release();
    return result;
}

DOM_Document DOM_DOMImplementation::createDocument(const DOMString& namespaceURI,
                                                   const DOMString& qualifiedName,
                                                   const DOM_DocumentType& doctype) {
    std::u16string_view ns = TreeOps::viewOf(namespaceURI);
    std::u16string_view qn = TreeOps::viewOf(qualifiedName);
    // Names are checked before a holder is adopted, so a bad name leaves the document type usable
    // for another call.
    if (!qualifiedName.isNull()) {
        NameRules::checkQualifiedName(ns, qn, false);
    }
    NodeImpl* dt = HandleAccess::impl(doctype);
    DocumentImpl* doc;
    if (dt) {
        doc = storageOf(dt);
        // A type can be used while its storage is still a holder and it has no parent. After
        // adoption the first test fails, which stops a second document from taking it.
        if (!doc->isTypeHolder() || dt->m_parent != nullptr) {
            throw DOM_DOMException(DOM_DOMException::WRONG_DOCUMENT_ERR);
        }
        doc->adoptAsDocument();
    } else {
        doc = DocumentImpl::create();
    }
    // The handle comes first, so the document is already held if a later step throws. The type is
    // then appended ahead of the document element.
    DOM_Document result = HandleAccess::document(doc);
    if (dt) {
        TreeOps::appendRaw(doc, dt);
    }
    if (!qualifiedName.isNull()) {
        TreeOps::appendRaw(doc, doc->newElement(doc->internName(qn, ns, true)));
    }
    return result;
}

DOM_DOMImplementation& DOM_DOMImplementation::getImplementation() {
    static DOM_DOMImplementation s_implementation;
    return s_implementation;
}
