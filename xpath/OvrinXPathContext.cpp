/*
 * Stores what an evaluation starts from and answers its two lookups, for prefixes and for
 * variables, in two stages each: first the map filled by the setters, then a fallback. The
 * fallback is the declarations in scope at a node for prefixes and a resolver for variables. Null
 * means that neither stage knows the name. A pointer found in a map points into this context, so
 * it must not be used after the context is gone.
 */
#include "xpath/OvrinXPathContext.hpp"

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNode.hpp"
#include "platform/ovrin/DOMServices.hpp"
#include "xpath/OvrinXPathVariableResolver.hpp"

OvrinXPathContext::OvrinXPathContext() = default;

OvrinXPathContext::OvrinXPathContext(const OvrinNode& contextNode) : m_contextNode(&contextNode) {}

void OvrinXPathContext::setPosition(std::size_t position, std::size_t size) {
    m_position = position;
    m_size = size;
}

void OvrinXPathContext::setNamespace(const OvrinDOMString& prefix, const OvrinDOMString& uri) {
    // Setting a prefix again replaces its URI. An empty URI is stored like any other, so the
    // lookup then returns a pointer to an empty string, not null, and does not go on to the
    // namespace node.
    m_namespaces[prefix] = uri;
}

const OvrinDOMString* OvrinXPathContext::lookupNamespace(const OvrinDOMString& prefix) const {
    auto found = m_namespaces.find(prefix);
    if (found != m_namespaces.end()) {
        return &found->second;
    }
    // An empty prefix stops here, so a default namespace declared at the node is not reported for
    // it.
    if (m_namespaceNode == nullptr || prefix.empty()) {
        return nullptr;
    }
    // The nearest element at or above the node holds the declarations in
    // scope; an attribute's is its owner.
    const OvrinNode* node = m_namespaceNode;
    // An element is its own starting point. The walk ends with null at a document node, which has
    // no parent, or at an attribute that belongs to no element.
    while (node != nullptr && node->getNodeType() != OvrinNode::ELEMENT_NODE) {
        if (node->getNodeType() == OvrinNode::ATTRIBUTE_NODE) {
            // In the DOM an attribute has no parent node, so climbing by getParentNode would end
            // here without reaching the element.
            node = static_cast<const OvrinAttr*>(node)->getOwnerElement();
        } else {
            node = node->getParentNode();
        }
    }
    if (node == nullptr) {
        return nullptr;
    }
    // The cast holds because the loop stops at a non-null node only when its type is ELEMENT_NODE.
    return DOMServices::getNamespaceForPrefix(prefix, *static_cast<const OvrinElement*>(node));
}

void OvrinXPathContext::setVariable(const OvrinDOMString& name, const OvrinXPathResult& value) {
    // An empty namespace URI is the key for no namespace, so both overloads share one map and can
    // replace each other's values.
    setVariable(OvrinDOMString(), name, value);
}

void OvrinXPathContext::setVariable(const OvrinDOMString& namespaceURI,
                                    const OvrinDOMString& localName,
                                    const OvrinXPathResult& value) {
    m_variables[std::make_pair(namespaceURI, localName)] = value;
}

const OvrinXPathResult* OvrinXPathContext::lookupVariable(const OvrinDOMString& name) const {
    return lookupVariable(OvrinDOMString(), name);
}

const OvrinXPathResult* OvrinXPathContext::lookupVariable(const OvrinDOMString& namespaceURI,
                                                          const OvrinDOMString& localName) const {
    // Skips building a pair of strings as the key when no variable was set.
    if (!m_variables.empty()) {
        auto found = m_variables.find(std::make_pair(namespaceURI, localName));
        if (found != m_variables.end()) {
            return &found->second;
        }
    }
    // Asked only after the map, so a variable set here hides the resolver's one of the same name.
    if (m_variableResolver != nullptr) {
        return m_variableResolver->resolveVariable(namespaceURI, localName);
    }
    return nullptr;
}

std::size_t OvrinXPathContext::NameHash::operator()(
    const std::pair<OvrinDOMString, OvrinDOMString>& name) const {
    std::hash<OvrinDOMString> hash;
    // The factor makes the order of the two parts count: hashes 2 and 5 give 67, while 5 and 2
    // give 157.
    return hash(name.first) * 31 + hash(name.second);
}
