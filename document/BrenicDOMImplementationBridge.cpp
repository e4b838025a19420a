/*
 * Passes feature questions on to a Brenic implementation it refers to, and refuses to create
 * document types or documents. Nothing is stored between calls, and the referenced implementation
 * must outlive the bridge.
 */
#include "document/BrenicDOMImplementationBridge.hpp"

#include "bridges/BrenicDOMException.hpp"
#include "platform/brenic/DOMString.hpp"

BrenicDOMImplementationBridge::BrenicDOMImplementationBridge(
    DOM_DOMImplementation& brenicDOMImplementation)
    : OvrinDOMImplementation(), m_brenicDOMImplementation(brenicDOMImplementation) {}

// The copy refers to the same Brenic implementation, which neither bridge deletes.
BrenicDOMImplementationBridge::BrenicDOMImplementationBridge(
    const BrenicDOMImplementationBridge& other)
    : OvrinDOMImplementation(other), m_brenicDOMImplementation(other.m_brenicDOMImplementation) {}

BrenicDOMImplementationBridge::~BrenicDOMImplementationBridge() = default;

bool BrenicDOMImplementationBridge::hasFeature(const OvrinDOMString& feature,
                                               const OvrinDOMString& version) {
    // From the terminated buffers: the Brenic strings end at the first 0
    // unit. c_str() gives the terminated empty array for an empty string.
    const DOMString brenicVersion(version.c_str());
    // A feature made of the units X, M, L, 0, Y is asked about as XML.
    const DOMString brenicFeature(feature.c_str());
    return m_brenicDOMImplementation.hasFeature(brenicFeature, brenicVersion);
}

OvrinDocumentType* BrenicDOMImplementationBridge::createDocumentType(
    const OvrinDOMString& /*qualifiedName*/, const OvrinDOMString& /*publicId*/,
    const OvrinDOMString& /*systemId*/) {
    // The arguments are unnamed because the refusal does not depend on them.
    throw BrenicDOMException(OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR);
}

OvrinDocument* BrenicDOMImplementationBridge::createDocument(
    const OvrinDOMString& /*namespaceURI*/, const OvrinDOMString& /*qualifiedName*/,
    const OvrinDocumentType& /*doctype*/) {
    throw BrenicDOMException(OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR);
}
