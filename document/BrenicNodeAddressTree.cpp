#include "document/BrenicNodeAddressTree.hpp"

#include <algorithm>
#include <new>
#include <type_traits>

namespace {

// Chunks double from one node to 2^kMaxChunkShift nodes (about 33 KB), then
// stay at that size.
constexpr std::size_t kMaxChunkShift = 6;

}  // namespace

BrenicNodeAddressTree::BrenicNodeAddressTree(const BrenicNodeAddressTree& other) {
    *this = other;
}

BrenicNodeAddressTree& BrenicNodeAddressTree::operator=(const BrenicNodeAddressTree& other) {
    if (this != &other) {
        clear();
        if (other.m_root != nullptr) {
            m_root = copyBelow(other.m_root, other.m_height);
            m_height = other.m_height;
            m_size = other.m_size;
            m_rightmost = rightmostLeaf();
        }
    }
    return *this;
}

BrenicNodeAddressTree::~BrenicNodeAddressTree() {
    clear();
}

void BrenicNodeAddressTree::clear() {
    for (void* chunk : m_chunks) {
        ::operator delete(chunk);
    }
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_free = nullptr;
    m_next = m_end = nullptr;
    m_root = nullptr;
    m_rightmost = nullptr;
    m_height = 0;
    m_size = 0;
}

void* BrenicNodeAddressTree::takePlace() {
    if (m_free != nullptr) {
        void* const place = m_free;
        m_free = *static_cast<void**>(place);
        return place;
    }
    if (m_next == m_end) {
        const std::size_t nodes = std::size_t(1) << std::min(kMaxChunkShift, m_chunks.size());
        // Room for the entry first, so that push_back cannot throw and lose
        // the chunk; doubling, so that the list is not copied per chunk.
        if (m_chunks.size() == m_chunks.capacity()) {
            m_chunks.reserve(std::max<std::size_t>(16, 2 * m_chunks.size()));
        }
        char* const chunk = static_cast<char*>(::operator new(nodes* kNodeSize));
        m_chunks.push_back(chunk);
        m_next = chunk;
        m_end = chunk + nodes * kNodeSize;
    }
    void* const place = m_next;
    m_next += kNodeSize;
    return place;
}

BrenicNodeAddressTree::Leaf* BrenicNodeAddressTree::newLeaf() {
    Leaf* const leaf = ::new (takePlace()) Leaf;
    leaf->count = 0;
    return leaf;
}

BrenicNodeAddressTree::Inner* BrenicNodeAddressTree::newInner() {
    Inner* const inner = ::new (takePlace()) Inner;
    inner->count = 0;
    return inner;
}

void BrenicNodeAddressTree::freeNode(Node* node) {
    *reinterpret_cast<void**>(node) = m_free;
    m_free = node;
}

namespace {

// The index of the child of an inner node of `count` children whose keys
// take in `key`: the last whose lower bound is no more than it.
unsigned childFor(const std::uintptr_t* keys, unsigned count, std::uintptr_t key) {
    return static_cast<unsigned>(std::upper_bound(keys + 1, keys + count, key) - keys) - 1;
}

}  // namespace

const BrenicNodeAddressTree::Value* BrenicNodeAddressTree::find(const NodeImpl* key) const {
    if (m_root == nullptr) {
        return nullptr;
    }
    const Key wanted = reinterpret_cast<Key>(key);
    // Every key from the rightmost leaf's first on is in that leaf, where
    // the bridges made last are: a walk that makes bridges as it goes (a
    // document in mapping mode) mostly asks for them, and skips the descent.
    const Node* node = m_root;
    if (m_rightmost->count > 0 && wanted >= m_rightmost->keys[0]) {
        node = m_rightmost;
    } else {
        for (unsigned height = m_height; height > 0; --height) {
            const Inner* const inner = static_cast<const Inner*>(node);
            node = inner->children[childFor(inner->keys, inner->count, wanted)];
        }
    }
    const Leaf* const leaf = static_cast<const Leaf*>(node);
    const Key* const found = std::lower_bound(leaf->keys, leaf->keys + leaf->count, wanted);
    if (found == leaf->keys + leaf->count || *found != wanted) {
        return nullptr;
    }
    return &leaf->values[found - leaf->keys];
}

bool BrenicNodeAddressTree::insert(const NodeImpl* key, const Value& value) {
    const Key added = reinterpret_cast<Key>(key);
    if (m_root == nullptr) {
        m_rightmost = newLeaf();
        m_root = m_rightmost;
        m_height = 0;
    }
    // Above the greatest key, with room after it: the append of a build.
    Leaf* const last = m_rightmost;
    if (last->count < kCapacity && (last->count == 0 || added > last->keys[last->count - 1])) {
        last->keys[last->count] = added;
        last->values[last->count] = value;
        ++last->count;
        ++m_size;
        return true;
    }
    Split split{nullptr, 0};
    if (insertBelow(m_root, m_height, added, value, split) == Inserted::kNo) {
        return false;
    }
    if (split.node != nullptr) {
        // The root split: the tree grows a level, every leaf with it.
        Inner* const root = newInner();
        root->count = 2;
        root->keys[0] = 0;
        root->children[0] = m_root;
        root->keys[1] = split.lowerBound;
        root->children[1] = split.node;
        m_root = root;
        ++m_height;
    }
    ++m_size;
    m_rightmost = rightmostLeaf();
    return true;
}

BrenicNodeAddressTree::Inserted BrenicNodeAddressTree::insertBelow(Node* node, unsigned height,
                                                                   Key key, const Value& value,
                                                                   Split& split) {
    if (height == 0) {
        return insertInLeaf(static_cast<Leaf*>(node), key, value, split);
    }
    Inner* const inner = static_cast<Inner*>(node);
    const unsigned position = childFor(inner->keys, inner->count, key);
    Split below{nullptr, 0};
    if (insertBelow(inner->children[position], height - 1, key, value, below) == Inserted::kNo) {
        return Inserted::kNo;
    }
    if (below.node != nullptr) {
        insertChild(inner, position + 1, below, split);
    }
    return Inserted::kYes;
}

namespace {

// Puts (key, item) at `position` among the `count` entries of a node's
// parallel arrays of `Capacity`. With room, in place: returns the new count
// and leaves the right arrays alone. Full: the entries with the new one are
// shared between the node and the empty right arrays, all but the new entry
// staying when it comes last (so keys that arrive in ascending order fill
// every node), half otherwise; returns how many stay.
template <unsigned Capacity, class Item>
unsigned placeEntry(std::uintptr_t* keys, Item* items, unsigned count, unsigned position,
                    std::uintptr_t key, const std::common_type_t<Item>& item,
                    std::uintptr_t* rightKeys, std::common_type_t<Item>* rightItems) {
    if (count < Capacity) {
        std::copy_backward(keys + position, keys + count, keys + count + 1);
        std::copy_backward(items + position, items + count, items + count + 1);
        keys[position] = key;
        items[position] = item;
        return count + 1;
    }
    std::uintptr_t allKeys[Capacity + 1];
    Item allItems[Capacity + 1];
    std::copy(keys, keys + position, allKeys);
    std::copy(items, items + position, allItems);
    allKeys[position] = key;
    allItems[position] = item;
    std::copy(keys + position, keys + count, allKeys + position + 1);
    std::copy(items + position, items + count, allItems + position + 1);
    const unsigned kept = position == count ? Capacity : (Capacity + 1) / 2;
    std::copy(allKeys, allKeys + kept, keys);
    std::copy(allItems, allItems + kept, items);
    std::copy(allKeys + kept, allKeys + Capacity + 1, rightKeys);
    std::copy(allItems + kept, allItems + Capacity + 1, rightItems);
    return kept;
}

}  // namespace

BrenicNodeAddressTree::Inserted BrenicNodeAddressTree::insertInLeaf(Leaf* leaf, Key key,
                                                                    const Value& value,
                                                                    Split& split) {
    const unsigned count = leaf->count;
    const unsigned position =
        static_cast<unsigned>(std::lower_bound(leaf->keys, leaf->keys + count, key) - leaf->keys);
    if (position < count && leaf->keys[position] == key) {
        return Inserted::kNo;
    }
    if (count < kCapacity) {
        leaf->count = placeEntry<kCapacity>(leaf->keys, leaf->values, count, position, key, value,
                                            nullptr, nullptr);
        return Inserted::kYes;
    }
    // Full: a new leaf to its right takes a share.
    Leaf* const right = newLeaf();
    leaf->count = placeEntry<kCapacity>(leaf->keys, leaf->values, count, position, key, value,
                                        right->keys, right->values);
    right->count = kCapacity + 1 - leaf->count;
    split = Split{right, right->keys[0]};
    return Inserted::kYes;
}

void BrenicNodeAddressTree::insertChild(Inner* inner, unsigned position, const Split& child,
                                        Split& split) {
    const unsigned count = inner->count;
    if (count < kCapacity) {
        inner->count = placeEntry<kCapacity>(inner->keys, inner->children, count, position,
                                             child.lowerBound, child.node, nullptr, nullptr);
        return;
    }
    // Full: shared as a full leaf is; the first key the new node took is
    // its lower bound.
    Inner* const right = newInner();
    inner->count =
        placeEntry<kCapacity>(inner->keys, inner->children, count, position, child.lowerBound,
                              child.node, right->keys, right->children);
    right->count = kCapacity + 1 - inner->count;
    split = Split{right, right->keys[0]};
}

bool BrenicNodeAddressTree::erase(const NodeImpl* key) {
    if (m_root == nullptr || !eraseBelow(m_root, m_height, reinterpret_cast<Key>(key))) {
        return false;
    }
    if (--m_size == 0) {
        clear();
        return true;
    }
    // A root left with one child gives way to it: the tree loses a level.
    while (m_height > 0 && m_root->count == 1) {
        Node* const former = m_root;
        m_root = static_cast<Inner*>(former)->children[0];
        freeNode(former);
        --m_height;
    }
    m_rightmost = rightmostLeaf();
    return true;
}

bool BrenicNodeAddressTree::eraseBelow(Node* node, unsigned height, Key key) {
    if (height == 0) {
        Leaf* const leaf = static_cast<Leaf*>(node);
        Key* const end = leaf->keys + leaf->count;
        Key* const found = std::lower_bound(leaf->keys, end, key);
        if (found == end || *found != key) {
            return false;
        }
        const unsigned position = static_cast<unsigned>(found - leaf->keys);
        std::copy(found + 1, end, found);
        std::copy(leaf->values + position + 1, leaf->values + leaf->count, leaf->values + position);
        --leaf->count;
        return true;
    }
    Inner* const inner = static_cast<Inner*>(node);
    const unsigned position = childFor(inner->keys, inner->count, key);
    if (!eraseBelow(inner->children[position], height - 1, key)) {
        return false;
    }
    if (inner->children[position]->count < kMinimum) {
        rebalance(inner, position, height - 1);
    }
    return true;
}

void BrenicNodeAddressTree::removeChild(Inner* inner, unsigned position) {
    std::copy(inner->keys + position + 1, inner->keys + inner->count, inner->keys + position);
    std::copy(inner->children + position + 1, inner->children + inner->count,
              inner->children + position);
    --inner->count;
}

void BrenicNodeAddressTree::rebalance(Inner* parent, unsigned position, unsigned childHeight) {
    Node* const child = parent->children[position];
    if (child->count == 0) {
        // Nothing left below it: it goes (keys[0] of its parent is not read,
        // so the next child may take the first place as it is).
        removeChild(parent, position);
        freeNode(child);
        return;
    }
    if (parent->count < 2) {
        // No neighbour (the right edge of keys that came in ascending
        // order): the node stays as it is, at the same depth as every other.
        return;
    }
    // The pair of neighbours: the child and the one to its right, or, for
    // the last child, the one to its left and the child.
    const unsigned first = position + 1 < parent->count ? position : position - 1;
    Node* const left = parent->children[first];
    Node* const right = parent->children[first + 1];
    const Key separator = parent->keys[first + 1];
    if (childHeight == 0) {
        Leaf* const l = static_cast<Leaf*>(left);
        Leaf* const r = static_cast<Leaf*>(right);
        if (l->count + r->count <= kCapacity) {
            std::copy(r->keys, r->keys + r->count, l->keys + l->count);
            std::copy(r->values, r->values + r->count, l->values + l->count);
            l->count += r->count;
            removeChild(parent, first + 1);
            freeNode(r);
        } else if (left == child) {
            l->keys[l->count] = r->keys[0];
            l->values[l->count] = r->values[0];
            ++l->count;
            std::copy(r->keys + 1, r->keys + r->count, r->keys);
            std::copy(r->values + 1, r->values + r->count, r->values);
            --r->count;
            parent->keys[first + 1] = r->keys[0];
        } else {
            std::copy_backward(r->keys, r->keys + r->count, r->keys + r->count + 1);
            std::copy_backward(r->values, r->values + r->count, r->values + r->count + 1);
            --l->count;
            r->keys[0] = l->keys[l->count];
            r->values[0] = l->values[l->count];
            ++r->count;
            parent->keys[first + 1] = r->keys[0];
        }
        return;
    }
    Inner* const l = static_cast<Inner*>(left);
    Inner* const r = static_cast<Inner*>(right);
    if (l->count + r->count <= kCapacity) {
        // The right node's first child takes the separator as its bound.
        r->keys[0] = separator;
        std::copy(r->keys, r->keys + r->count, l->keys + l->count);
        std::copy(r->children, r->children + r->count, l->children + l->count);
        l->count += r->count;
        removeChild(parent, first + 1);
        freeNode(r);
    } else if (left == child) {
        l->keys[l->count] = separator;
        l->children[l->count] = r->children[0];
        ++l->count;
        parent->keys[first + 1] = r->keys[1];
        removeChild(r, 0);
    } else {
        std::copy_backward(r->keys, r->keys + r->count, r->keys + r->count + 1);
        std::copy_backward(r->children, r->children + r->count, r->children + r->count + 1);
        ++r->count;
        --l->count;
        r->children[0] = l->children[l->count];
        r->keys[1] = separator;
        parent->keys[first + 1] = l->keys[l->count];
    }
}

BrenicNodeAddressTree::Leaf* BrenicNodeAddressTree::rightmostLeaf() const {
    Node* node = m_root;
    for (unsigned height = m_height; height > 0; --height) {
        const Inner* const inner = static_cast<const Inner*>(node);
        node = inner->children[inner->count - 1];
    }
    return static_cast<Leaf*>(node);
}

BrenicNodeAddressTree::Node* BrenicNodeAddressTree::copyBelow(const Node* node, unsigned height) {
    if (height == 0) {
        Leaf* const leaf = newLeaf();
        *leaf = *static_cast<const Leaf*>(node);
        return leaf;
    }
    const Inner* const source = static_cast<const Inner*>(node);
    Inner* const inner = newInner();
    *inner = *source;
    for (unsigned i = 0; i < source->count; ++i) {
        inner->children[i] = copyBelow(source->children[i], height - 1);
    }
    return inner;
}
