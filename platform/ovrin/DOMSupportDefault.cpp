/*
 * Answers namespace and document-order questions by handing them unchanged to the static
 * DOMServices functions, and resolves unparsed entities itself by going from the document to its
 * document type, then to the entity map, with the empty string as the result wherever that path
 * ends early.
 */
#include "platform/ovrin/DOMSupportDefault.hpp"

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinEntity.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "platform/ovrin/DOMServices.hpp"

DOMSupportDefault::DOMSupportDefault() = default;

DOMSupportDefault::~DOMSupportDefault() = default;

void DOMSupportDefault::reset() {}

const OvrinDOMString* DOMSupportDefault::getNamespaceForPrefix(
    const OvrinDOMString& prefix, const OvrinElement& namespaceContext) const {
    return DOMServices::getNamespaceForPrefix(prefix, namespaceContext);
}

const OvrinDOMString& DOMSupportDefault::getUnparsedEntityURI(const OvrinDOMString& name,
                                                              const OvrinDocument& document) const {
    const OvrinDocumentType* doctype = document.getDoctype();
    if (doctype == nullptr) {
        return OvrinDOMString::emptyString();
    }
    const OvrinNamedNodeMap* entities = doctype->getEntities();
    if (entities == nullptr) {
        return OvrinDOMString::emptyString();
    }
    const OvrinNode* node = entities->getNamedItem(name);
    // The null test has to come first, since the type is read through the pointer; the type test
    // guards the unchecked downcast below.
    if (node == nullptr || node->getNodeType() != OvrinNode::ENTITY_NODE) {
        return OvrinDOMString::emptyString();
    }
    // Chosen by node type, so a plain static_cast is exact.
    const auto* entity = static_cast<const OvrinEntity*>(node);
    // A system identifier alone does not make an entity unparsed: `<!ENTITY pic SYSTEM "pic.gif"
    // NDATA gif>` gives "pic.gif", while `<!ENTITY chap SYSTEM "chap.xml">` has no notation and
    // gives the empty string.
    if (entity->getNotationName().empty()) {
        return OvrinDOMString::emptyString();
    }
    return entity->getSystemId();
}

bool DOMSupportDefault::isNodeAfter(const OvrinNode& node1, const OvrinNode& node2) const {
    return DOMServices::isNodeAfter(node1, node2);
}
