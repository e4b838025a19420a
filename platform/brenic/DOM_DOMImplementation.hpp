#pragma once

// DOM_DOMImplementation: the features of the model, and the factories of
// document types and documents.
//
// The object is stateless; getImplementation() gives the one shared
// instance, which lives for the whole program. Thread-safe.

#include "platform/brenic/DOMString.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"

class BRENIC_EXPORT DOM_DOMImplementation {
public:
    DOM_DOMImplementation() noexcept = default;
    DOM_DOMImplementation(const DOM_DOMImplementation&) noexcept = default;
    DOM_DOMImplementation& operator=(const DOM_DOMImplementation&) noexcept = default;
    ~DOM_DOMImplementation() = default;

    // True for "XML" and "Core" (any case) with version "1.0", "2.0" or
    // the empty (or null) string.
    bool hasFeature(const DOMString& feature, const DOMString& version) const;

    // A document type that no document uses yet (its owner document is
    // null until createDocument adopts it). INVALID_CHARACTER_ERR for a name
    // that is not an XML name, NAMESPACE_ERR for a malformed qualified name.
    DOM_DocumentType createDocumentType(const DOMString& qualifiedName, const DOMString& publicId,
                                        const DOMString& systemId);
    // A document with the given document element (none when qualifiedName is
    // null) and document type (none when null). WRONG_DOCUMENT_ERR for a
    // document type that a document already uses; name errors as for
    // DOM_Document::createElementNS.
    DOM_Document createDocument(const DOMString& namespaceURI, const DOMString& qualifiedName,
                                const DOM_DocumentType& doctype);

    static DOM_DOMImplementation& getImplementation();
};
