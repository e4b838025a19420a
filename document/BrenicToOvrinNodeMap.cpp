#include "document/BrenicToOvrinNodeMap.hpp"

#include "bridges/BrenicDOM_NodeHack.hpp"

BrenicToOvrinNodeMap::BrenicToOvrinNodeMap() = default;

BrenicToOvrinNodeMap::BrenicToOvrinNodeMap(const BrenicToOvrinNodeMap& other) = default;

BrenicToOvrinNodeMap& BrenicToOvrinNodeMap::operator=(const BrenicToOvrinNodeMap& other) = default;

BrenicToOvrinNodeMap::~BrenicToOvrinNodeMap() = default;

void BrenicToOvrinNodeMap::addAssociation(const DOM_Node& brenicNode, OvrinNode* ovrinNode,
                                          void* context) {
    // A null handle is no Brenic node, and a null bridge could not be told
    // from a miss (and would block the real association later): neither is
    // recorded.
    NodeImpl* const key = BrenicDOM_NodeHack::getImpl(brenicNode);
    if (key == nullptr || ovrinNode == nullptr) {
        return;
    }
    // An insert with unique keys: an existing association is left as it is.
    if (!m_nodeImplMap.insert(NodeImplMap::value_type(key, ovrinNode)).second) {
        return;
    }
    // A bridge under several keys leads back to the lowest of them.
    const std::pair<ReverseMap::iterator, bool> reverse =
        m_reverseMap.insert(ReverseMap::value_type(ovrinNode, ReverseEntry{key, context}));
    if (!reverse.second && m_nodeImplMap.key_comp()(key, reverse.first->second.nodeImpl)) {
        reverse.first->second = ReverseEntry{key, context};
    }
}

void BrenicToOvrinNodeMap::removeAssociation(const OvrinNode* ovrinNode) {
    const ReverseMap::iterator found = m_reverseMap.find(ovrinNode);
    if (found == m_reverseMap.end()) {
        return;
    }
    m_nodeImplMap.erase(found->second.nodeImpl);
    m_reverseMap.erase(found);
}

void BrenicToOvrinNodeMap::clear() {
    m_nodeImplMap.clear();
    m_reverseMap.clear();
}

OvrinNode* BrenicToOvrinNodeMap::getNode(const DOM_Node& brenicNode) const {
    return getNode(BrenicDOM_NodeHack::getImpl(brenicNode));
}

OvrinNode* BrenicToOvrinNodeMap::getNode(NodeImpl* brenicNodeImpl) const {
    const NodeImplMap::const_iterator found = m_nodeImplMap.lower_bound(brenicNodeImpl);
    if (found == m_nodeImplMap.end() || m_nodeImplMap.key_comp()(brenicNodeImpl, found->first)) {
        return nullptr;
    }
    return found->second;
}

DOM_Node BrenicToOvrinNodeMap::getNode(const OvrinNode* ovrinNode) const {
    return BrenicDOM_NodeHack(getNodeImpl(ovrinNode));
}

NodeImpl* BrenicToOvrinNodeMap::getNodeImpl(const OvrinNode* ovrinNode) const {
    const ReverseMap::const_iterator found = m_reverseMap.find(ovrinNode);
    return found == m_reverseMap.end() ? nullptr : found->second.nodeImpl;
}

void* BrenicToOvrinNodeMap::getContext(const OvrinNode* ovrinNode) const {
    const ReverseMap::const_iterator found = m_reverseMap.find(ovrinNode);
    return found == m_reverseMap.end() ? nullptr : found->second.context;
}

NodeImpl* BrenicToOvrinNodeMap::getNodeImpl(const DOM_Node& brenicNode) const {
    return BrenicDOM_NodeHack::getImpl(brenicNode);
}
