#pragma once

// BrenicToOvrinNodeMap: which bridge node stands for which Brenic node, for
// one bridge document.
//
// The map associates the implementation pointer of a Brenic node (the
// identity that every handle on the node shares) with the bridge node that
// represents it, in an ordered map keyed by the pointer's address: a B+tree
// of 32 keys a node in chunks of its own (BrenicNodeAddressTree), about 16
// bytes an association, where a key above every other, as a build walk
// gives them, is appended in constant time. Forward lookups, from a Brenic
// node to its bridge, take logarithmic time; the
// reverse lookup, from a bridge back to its Brenic node, goes through a hash
// index beside the ordered map and takes constant time on average, so that
// modifications, which map their bridge arguments back, do not slow down as
// the document grows. The hash index is made the first time a reverse
// lookup needs it, from the ordered map, and kept up to date from then on: a
// bridge document that is built and only read (the common case) never pays
// for it, in time or in memory, while a document that is changed pays for it
// once, on its first change. Each association may carry one opaque word that
// its owner stores with it, found with the reverse lookup; the words are
// kept beside the tree, for the associations that have one, so that
// associations without (all those of a document bridge, whose bridges find
// their navigators at a fixed place before themselves) cost nothing for
// them. A key is associated at most once: a
// second association of the same Brenic node is ignored. A bridge node
// associated under several keys is found back under the lowest address.
//
// Ownership: the map owns nothing it points to; destroying or clearing it
// frees only its own tree and index (clear() gives their memory back).
// Copies are independent.
// Thread-safety: changes (addAssociation, removeAssociation, clear,
// assignment) need one thread at a time and no concurrent lookups; lookups
// in either direction may run on several threads at once (the first reverse
// lookup makes the index under a lock).

#include <atomic>
#include <cstddef>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "brenicliaison_export.hpp"
#include "document/BrenicNodeAddressTree.hpp"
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
    // and `context` with the association, unless that Brenic node already
    // has an association, which then stays. A null handle or a null bridge
    // node records nothing.
    void addAssociation(const DOM_Node& brenicNode, OvrinNode* ovrinNode, void* context = nullptr);

    // Removes the association that the reverse lookup of `ovrinNode` finds,
    // if there is one.
    void removeAssociation(const OvrinNode* ovrinNode);

    // Removes every association.
    void clear();

    // The number of associations.
    std::size_t size() const { return m_tree.size(); }

    // The bridge node associated with the Brenic node, or null.
    OvrinNode* getNode(const DOM_Node& brenicNode) const;
    OvrinNode* getNode(NodeImpl* brenicNodeImpl) const;

    // A handle on the Brenic node associated with `ovrinNode`, or a null
    // handle.
    DOM_Node getNode(const OvrinNode* ovrinNode) const;

    // The implementation pointer of the Brenic node associated with
    // `ovrinNode`, or null.
    NodeImpl* getNodeImpl(const OvrinNode* ovrinNode) const;

    // The word stored with the association of `ovrinNode`, or null.
    void* getContext(const OvrinNode* ovrinNode) const;

    // The implementation pointer that `brenicNode` holds (null for a null
    // handle); the map is not consulted.
    NodeImpl* getNodeImpl(const DOM_Node& brenicNode) const;

private:
    // One association seen from its bridge node; a null bridge marks a free
    // slot.
    struct ReverseSlot {
        const OvrinNode* ovrinNode;
        NodeImpl* nodeImpl;
    };

    // The slot of `ovrinNode` in the reverse index: its own, or the free slot
    // where it would go.
    std::size_t findSlot(const OvrinNode* ovrinNode) const;
    // Doubles the reverse index (or makes its first slots).
    void growReverse() const;
    // Enters one association in the reverse index, where the lowest key of
    // a bridge wins.
    void indexReverse(const OvrinNode* ovrinNode, NodeImpl* key) const;
    // Makes the reverse index from the ordered map unless it exists (with
    // at least one free slot, so that a probe always ends).
    void ensureReverse() const;

    // The word stored with the association of a key, for the
    // associations that have one.
    void* contextOf(const NodeImpl* key) const;

    BrenicNodeAddressTree m_tree;
    std::unordered_map<const NodeImpl*, void*> m_contexts;
    // From each bridge node of m_tree back to its key: open addressing
    // with linear probing, a power-of-two number of slots at most 3/4 full,
    // so that an association costs no allocation of its own. Made by the
    // first reverse lookup (m_reverseReady, set under m_reverseMutex); before
    // that, addAssociation records only the ordered map.
    mutable std::vector<ReverseSlot> m_reverseSlots;
    mutable std::size_t m_reverseCount = 0;
    mutable std::atomic<bool> m_reverseReady{false};
    mutable std::mutex m_reverseMutex;
};
