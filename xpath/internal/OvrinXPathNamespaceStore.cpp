/*
 * Builds the namespace nodes in scope at an element by walking up through its ancestor elements,
 * and keeps them so that a later call for the same element returns the same pointers. m_nodes owns
 * the nodes, m_byElement lists them for each element, and m_ordinals records their places in those
 * lists. Nodes are made per element, so a child gets its own node for a prefix that its parent
 * declares.
 */
#include "xpath/internal/OvrinXPathNamespaceStore.hpp"

#include <string>
#include <unordered_set>

#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "platform/ovrin/DOMServices.hpp"
#include "xpath/internal/OvrinXPathDataModel.hpp"

const std::vector<const OvrinNode*>& OvrinXPathNamespaceStore::nodesOf(
    const OvrinElement& element) {
    auto found = m_byElement.find(&element);
    if (found != m_byElement.end()) {
        return found->second;
    }
    std::vector<const OvrinNode*>& nodes = m_byElement[&element];
    // The xml prefix first, then each prefix by its nearest declaration,
    // the element's own first; an empty value undeclares the prefix.
    std::unordered_set<OvrinDOMString> seen;
    const OvrinDOMString xml("xml");
    seen.insert(xml);
    auto add = [&](const OvrinDOMString& prefix, const OvrinDOMString& uri) {
        m_nodes.emplace_back(element, prefix, uri);
        // A deque keeps its elements in place when it grows at the end, so this pointer stays good
        // in the list and as a map key.
        const OvrinNode* node = &m_nodes.back();
        m_ordinals[node] = static_cast<std::uint32_t>(nodes.size());
        nodes.push_back(node);
    };
    add(xml, DOMServices::xmlNamespaceURI());
    for (const OvrinNode* scope = &element;
         scope != nullptr && scope->getNodeType() == OvrinNode::ELEMENT_NODE;
         scope = OvrinXPathDataModel::parent(scope)) {
        const OvrinNamedNodeMap* attributes = scope->getAttributes();
        if (attributes == nullptr) {
            continue;
        }
        unsigned int length = attributes->getLength();
        for (unsigned int i = 0; i < length; ++i) {
            const OvrinNode* attribute = attributes->item(i);
            if (!OvrinXPathDataModel::isNamespaceDeclaration(attribute)) {
                continue;
            }
            const OvrinDOMString& name = attribute->getNodeName();
            // The name xmlns gives an empty prefix; for xmlns:a the text from index 6 on gives a.
            OvrinDOMString prefix = name.length() == 5 ? OvrinDOMString() : OvrinDOMString(name, 6);
            // Marked as seen before the value is checked, so an empty inner declaration also hides
            // an outer one.
            if (!seen.insert(prefix).second) {
                continue;
            }
            const OvrinDOMString& uri = attribute->getNodeValue();
            if (!uri.empty()) {
                add(prefix, uri);
            }
        }
    }
    return nodes;
}

std::uint32_t OvrinXPathNamespaceStore::ordinalOf(const OvrinNode* namespaceNode) const {
    auto found = m_ordinals.find(namespaceNode);
    return found == m_ordinals.end() ? 0 : found->second;
}
