// OvrinXPathNamespaceStore: the namespace nodes one evaluation made, by
// element, with each node's place among its element's. A result that holds
// namespace nodes keeps the store alive.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "xpath/OvrinXPathNamespaceNode.hpp"

class OvrinXPathNamespaceStore {
public:
    // The namespace nodes in scope at `element`, made on the first call.
    const std::vector<const OvrinNode*>& nodesOf(const OvrinElement& element);
    // The place of a namespace node among its element's, from 0.
    std::uint32_t ordinalOf(const OvrinNode* namespaceNode) const;
    bool empty() const { return m_nodes.empty(); }

private:
    std::deque<OvrinXPathNamespaceNode> m_nodes;
    std::unordered_map<const OvrinNode*, std::vector<const OvrinNode*>> m_byElement;
    std::unordered_map<const OvrinNode*, std::uint32_t> m_ordinals;
};
