#pragma once

// BrenicNodeAddressTree: the ordered part of a BrenicToOvrinNodeMap, from the
// address of a Brenic node to the bridge node associated with it, with
// unique keys, as a B+tree.
//
// Every node of the tree holds up to 32 keys side by side, and the leaves,
// all at one depth, hold the associations: a lookup reads one node per
// level (a 20 MB document's map is three or four levels deep), and an
// association costs about 16 bytes where a node of a binary tree costs 56.
// Lookups, inserts and removals take logarithmic time. A key above every
// key there is (what a build walk, which meets the Brenic nodes in the
// order of their addresses, nearly always gives) goes straight to the end
// of the rightmost leaf while it has room, in constant time; a full leaf
// or inner node that a key arrives at the end of is followed by a new one
// rather than split in halves, so that keys that arrive in ascending order
// fill every node. A node that removals leave less than half full takes
// one key from a neighbour or merges with it; an emptied node goes.
//
// The tree's nodes are all of one size and carved from chunks of the
// tree's own (one node, then twice as many each time up to 64), reused
// through a free list: they lie together, not among the bridges on the
// general heap, so that lookups during a walk touch few cache lines; the
// map of `<r/>` costs one node (520 bytes). clear() gives every chunk back.
//
// Ownership: the tree owns its nodes and nothing the values point to.
// Copies are deep and independent.
// Thread-safety: lookups (find, forEach) may run on several threads at
// once; changes need one thread and no concurrent lookups.

#include <cstddef>
#include <cstdint>
#include <vector>

class NodeImpl;
class OvrinNode;

class BrenicNodeAddressTree {
public:
    // What a key is associated with: its bridge node.
    using Value = OvrinNode*;

    BrenicNodeAddressTree() = default;
    BrenicNodeAddressTree(const BrenicNodeAddressTree& other);
    BrenicNodeAddressTree& operator=(const BrenicNodeAddressTree& other);
    ~BrenicNodeAddressTree();

    std::size_t size() const { return m_size; }

    // Associates `key` with `value` unless `key` has an association, which
    // then stays; true when the association is new.
    bool insert(const NodeImpl* key, const Value& value);
    // The value associated with `key`, or null; valid until the next change.
    const Value* find(const NodeImpl* key) const;
    // Removes the association of `key`; true when there was one.
    bool erase(const NodeImpl* key);
    // Removes every association and gives the chunks back.
    void clear();

    // Calls visit(key, value) for every association, in ascending order of
    // the keys.
    template <class Visit>
    void forEach(Visit&& visit) const {
        if (m_root != nullptr) {
            forEachBelow(m_root, m_height, visit);
        }
    }

private:
    using Key = std::uintptr_t;
    static constexpr unsigned kCapacity = 32;
    // Below this, a node that a removal shrank is refilled from a neighbour.
    static constexpr unsigned kMinimum = kCapacity / 2;

    // A leaf (height 0) or an inner node; the height is known on the way
    // down, so a node does not record its kind.
    struct Node {
        std::uint32_t count;
    };
    struct Leaf : Node {
        Key keys[kCapacity];
        Value values[kCapacity];
    };
    // keys[i] (i > 0) is no more than any key below children[i] and more
    // than every key below children[i - 1]; keys[0] is not read.
    struct Inner : Node {
        Key keys[kCapacity];
        Node* children[kCapacity];
    };
    static constexpr std::size_t kNodeSize = sizeof(Leaf) > sizeof(Inner) ? sizeof(Leaf)
                                                                          : sizeof(Inner);

    // A node that an insert split off to the right of the one it reached,
    // with the lower bound of its keys.
    struct Split {
        Node* node;
        Key lowerBound;
    };
    enum class Inserted { kNo, kYes };

    // The place of a node: from the free list, else the newest chunk, else
    // a new chunk.
    void* takePlace();
    Leaf* newLeaf();
    Inner* newInner();
    void freeNode(Node* node);

    Inserted insertBelow(Node* node, unsigned height, Key key, const Value& value, Split& split);
    Inserted insertInLeaf(Leaf* leaf, Key key, const Value& value, Split& split);
    void insertChild(Inner* inner, unsigned position, const Split& child, Split& split);
    bool eraseBelow(Node* node, unsigned height, Key key);
    // Refills or merges children[position] of `parent` (of height
    // `childHeight`) after a removal left it below kMinimum.
    void rebalance(Inner* parent, unsigned position, unsigned childHeight);
    // Takes children[position] out of `inner` (its node is not freed).
    static void removeChild(Inner* inner, unsigned position);
    Leaf* rightmostLeaf() const;
    Node* copyBelow(const Node* node, unsigned height);

    template <class Visit>
    static void forEachBelow(const Node* node, unsigned height, Visit& visit) {
        if (height == 0) {
            const Leaf* const leaf = static_cast<const Leaf*>(node);
            for (unsigned i = 0; i < leaf->count; ++i) {
                visit(reinterpret_cast<NodeImpl*>(leaf->keys[i]), leaf->values[i]);
            }
            return;
        }
        const Inner* const inner = static_cast<const Inner*>(node);
        for (unsigned i = 0; i < inner->count; ++i) {
            forEachBelow(inner->children[i], height - 1, visit);
        }
    }

    Node* m_root = nullptr;
    // Levels above the leaves.
    unsigned m_height = 0;
    std::size_t m_size = 0;
    // The leaf that holds the greatest key (null when the tree is empty):
    // where a key above it is appended.
    Leaf* m_rightmost = nullptr;
    // The chunks, a free list of nodes given back, and the rest of the
    // newest chunk.
    std::vector<void*> m_chunks;
    void* m_free = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
};
