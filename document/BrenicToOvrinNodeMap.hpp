#pragma once

// BrenicToOvrinNodeMap: which bridge node stands for which Brenic node, for
// one bridge document.
//
// The map associates the implementation pointer of a Brenic node (the
// identity that every handle on the node shares) with the bridge node that
// represents it, in an ordered map keyed by the pointer's address. Forward
// lookups, from a Brenic node to its bridge, take logarithmic time; the
// reverse lookup, from a bridge back to its Brenic node, scans every
// association in ascending key order. A key is associated at most once: a
// second association of the same Brenic node is ignored, and there is no way
// to remove a single association, only clear().
//
// Ownership: the map owns nothing it points to; destroying or clearing it
// frees only its own tree. Copies are independent.
// Thread-safety: none; a map is changed and read by one thread at a time.

#include <cstdint>
#include <map>

#include "brenicliaison_export.hpp"
#include "platform/brenic/DOM_Node.hpp"

class NodeImpl;
class OvrinNode;

class BRENICLIAISON_EXPORT BrenicToOvrinNodeMap {
public:
    BrenicToOvrinNodeMap();
    BrenicToOvrinNodeMap(const BrenicToOvrinNodeMap& other);
    BrenicToOvrinNodeMap& operator=(const BrenicToOvrinNodeMap& other);
    ~BrenicToOvrinNodeMap();

    // Associates the Brenic node that `brenicNode` holds with `ovrinNode`,
    // unless that Brenic node already has an association, which then stays.
    // A null handle or a null bridge node records nothing.
    void addAssociation(const DOM_Node& brenicNode, OvrinNode* ovrinNode);

    // Removes every association.
    void clear();

    // The bridge node associated with the Brenic node, or null.
    OvrinNode* getNode(const DOM_Node& brenicNode) const;
    OvrinNode* getNode(NodeImpl* brenicNodeImpl) const;

    // A handle on the Brenic node associated with `ovrinNode`, or a null
    // handle; a scan of every association.
    DOM_Node getNode(const OvrinNode* ovrinNode) const;

    // The implementation pointer of the Brenic node associated with
    // `ovrinNode`, or null; a scan of every association in ascending key
    // order, giving the first match.
    NodeImpl* getNodeImpl(const OvrinNode* ovrinNode) const;

    // The implementation pointer that `brenicNode` holds (null for a null
    // handle); the map is not consulted.
    NodeImpl* getNodeImpl(const DOM_Node& brenicNode) const;

private:
    // Orders keys by their addresses taken as unsigned integers.
    struct AddressLess {
        bool operator()(const NodeImpl* left, const NodeImpl* right) const {
            return reinterpret_cast<std::uintptr_t>(left) < reinterpret_cast<std::uintptr_t>(right);
        }
    };

    using NodeImplMap = std::map<NodeImpl*, OvrinNode*, AddressLess>;

    NodeImplMap m_nodeImplMap;
};
