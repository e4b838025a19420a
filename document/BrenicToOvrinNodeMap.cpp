#include "document/BrenicToOvrinNodeMap.hpp"

#include "bridges/BrenicDOM_NodeHack.hpp"

BrenicToOvrinNodeMap::BrenicToOvrinNodeMap() = default;

BrenicToOvrinNodeMap::BrenicToOvrinNodeMap(const BrenicToOvrinNodeMap& other) = default;

BrenicToOvrinNodeMap& BrenicToOvrinNodeMap::operator=(const BrenicToOvrinNodeMap& other) = default;

BrenicToOvrinNodeMap::~BrenicToOvrinNodeMap() = default;

void BrenicToOvrinNodeMap::addAssociation(const DOM_Node& brenicNode, OvrinNode* ovrinNode) {
    // A null handle is no Brenic node, and a null bridge could not be told
    // from a miss (and would block the real association later): neither is
    // recorded.
    NodeImpl* const key = BrenicDOM_NodeHack::getImpl(brenicNode);
    if (key == nullptr || ovrinNode == nullptr) {
        return;
    }
    // An insert with unique keys: an existing association is left as it is.
    m_nodeImplMap.insert(NodeImplMap::value_type(key, ovrinNode));
}

void BrenicToOvrinNodeMap::clear() {
    m_nodeImplMap.clear();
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
    for (const NodeImplMap::value_type& association : m_nodeImplMap) {
        if (association.second == ovrinNode) {
            return association.first;
        }
    }
    return nullptr;
}

NodeImpl* BrenicToOvrinNodeMap::getNodeImpl(const DOM_Node& brenicNode) const {
    return BrenicDOM_NodeHack::getImpl(brenicNode);
}
