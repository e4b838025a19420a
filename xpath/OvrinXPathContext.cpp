/*
 * Holds the inputs of an evaluation and answers its lookups by name. Prefixes go first to the
 * explicit bindings, then to the declarations around the namespace node; variables come from their
 * map alone.
 */
#include "xpath/OvrinXPathContext.hpp"

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNode.hpp"
#include "platform/ovrin/DOMServices.hpp"

OvrinXPathContext::OvrinXPathContext() = default;

// Keeps just the address, so the node must outlive the context's use.
OvrinXPathContext::OvrinXPathContext(const OvrinNode& contextNode) : m_contextNode(&contextNode) {}

void OvrinXPathContext::setPosition(std::size_t position, std::size_t size) {
    m_position = position;
    m_size = size;
}

void OvrinXPathContext::setNamespace(const OvrinDOMString& prefix, const OvrinDOMString& uri) {
    m_namespaces[prefix] = uri;
}

const OvrinDOMString* OvrinXPathContext::lookupNamespace(const OvrinDOMString& prefix) const {
    auto found = m_namespaces.find(prefix);
    // An explicit binding wins over the document's declarations, even when its URI is empty: the
    // result is then a pointer to an empty string, not null.
    if (found != m_namespaces.end()) {
        return &found->second;
    }
    if (m_namespaceNode == nullptr || prefix.empty()) {
        return nullptr;
    }
    // The nearest element at or above the node holds the declarations in
    // scope; an attribute's is its owner.
    const OvrinNode* node = m_namespaceNode;
    // An attribute has no parent in the DOM, so the climb goes through its owner element. It ends
    // in null for a node with no element above it, such as a document.
    while (node != nullptr && node->getNodeType() != OvrinNode::ELEMENT_NODE) {
        if (node->getNodeType() == OvrinNode::ATTRIBUTE_NODE) {
            node = static_cast<const OvrinAttr*>(node)->getOwnerElement();
        } else {
            node = node->getParentNode();
        }
    }
    if (node == nullptr) {
        return nullptr;
    }
    return DOMServices::getNamespaceForPrefix(prefix, *static_cast<const OvrinElement*>(node));
}

void OvrinXPathContext::setVariable(const OvrinDOMString& name, const OvrinXPathResult& value) {
    // Setting a name again replaces its earlier value.
    m_variables[name] = value;
}

const OvrinXPathResult* OvrinXPathContext::lookupVariable(const OvrinDOMString& name) const {
    auto found = m_variables.find(name);
    return found == m_variables.end() ? nullptr : &found->second;
}
