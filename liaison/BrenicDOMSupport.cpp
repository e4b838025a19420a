#include "liaison/BrenicDOMSupport.hpp"

#include "platform/ovrin/DOMServices.hpp"

BrenicDOMSupport::BrenicDOMSupport() = default;

BrenicDOMSupport::~BrenicDOMSupport() = default;

void BrenicDOMSupport::reset() {
    m_domSupportDefault.reset();
}

const OvrinDOMString* BrenicDOMSupport::getNamespaceForPrefix(
    const OvrinDOMString& prefix, const OvrinElement& namespaceContext) const {
    return DOMServices::getNamespaceForPrefix(prefix, namespaceContext);
}

const OvrinDOMString& BrenicDOMSupport::getUnparsedEntityURI(const OvrinDOMString& name,
                                                             const OvrinDocument& document) const {
    return m_domSupportDefault.getUnparsedEntityURI(name, document);
}

bool BrenicDOMSupport::isNodeAfter(const OvrinNode& node1, const OvrinNode& node2) const {
    return DOMServices::isNodeAfter(node1, node2);
}
