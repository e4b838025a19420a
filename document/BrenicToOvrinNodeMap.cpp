#include "document/BrenicToOvrinNodeMap.hpp"

#include <cstdint>

#include "bridges/BrenicDOM_NodeHack.hpp"

BrenicToOvrinNodeMap::BrenicToOvrinNodeMap() = default;

// The other map's reverse index is copied only if it exists (under its lock, in
// case a lookup is making it); otherwise the copy makes its own when needed.
BrenicToOvrinNodeMap::BrenicToOvrinNodeMap(const BrenicToOvrinNodeMap& other)
    : m_tree(other.m_tree), m_contexts(other.m_contexts) {
    const std::lock_guard<std::mutex> lock(other.m_reverseMutex);
    m_reverseSlots = other.m_reverseSlots;
    m_reverseCount = other.m_reverseCount;
    m_reverseReady.store(other.m_reverseReady.load(std::memory_order_relaxed),
                         std::memory_order_relaxed);
}

BrenicToOvrinNodeMap& BrenicToOvrinNodeMap::operator=(const BrenicToOvrinNodeMap& other) {
    if (this != &other) {
        m_tree = other.m_tree;
        m_contexts = other.m_contexts;
        const std::lock_guard<std::mutex> lock(other.m_reverseMutex);
        m_reverseSlots = other.m_reverseSlots;
        m_reverseCount = other.m_reverseCount;
        m_reverseReady.store(other.m_reverseReady.load(std::memory_order_relaxed),
                             std::memory_order_release);
    }
    return *this;
}

BrenicToOvrinNodeMap::~BrenicToOvrinNodeMap() = default;

namespace {

// The home slot of an address among mask + 1 slots (a power of two):
// Fibonacci hashing, the top bits of the address times 2^64 / phi. Bridges
// lie side by side in several arenas at once, and an index by the address
// bits alone piles those runs on each other into long probe sequences; the
// product scatters them, at about one probe per lookup.
std::size_t hashOf(const OvrinNode* node, std::size_t mask) {
    const std::uint64_t address =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node)) >> 3;
    const int bits = 63 - __builtin_clzll(static_cast<unsigned long long>(mask) + 1);
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ULL) >> (64 - bits)) & mask;
}

}  // namespace

std::size_t BrenicToOvrinNodeMap::findSlot(const OvrinNode* ovrinNode) const {
    const std::size_t mask = m_reverseSlots.size() - 1;
    std::size_t slot = hashOf(ovrinNode, mask);
    while (m_reverseSlots[slot].ovrinNode != nullptr &&
           m_reverseSlots[slot].ovrinNode != ovrinNode) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void BrenicToOvrinNodeMap::growReverse() const {
    std::vector<ReverseSlot> former(m_reverseSlots.empty() ? 64 : m_reverseSlots.size() * 2,
                                    ReverseSlot{nullptr, nullptr});
    former.swap(m_reverseSlots);
    for (const ReverseSlot& entry : former) {
        if (entry.ovrinNode != nullptr) {
            m_reverseSlots[findSlot(entry.ovrinNode)] = entry;
        }
    }
}

void BrenicToOvrinNodeMap::indexReverse(const OvrinNode* ovrinNode, NodeImpl* key) const {
    if ((m_reverseCount + 1) * 4 > m_reverseSlots.size() * 3) {
        growReverse();
    }
    ReverseSlot& slot = m_reverseSlots[findSlot(ovrinNode)];
    if (slot.ovrinNode == nullptr) {
        slot = ReverseSlot{ovrinNode, key};
        ++m_reverseCount;
    } else if (reinterpret_cast<std::uintptr_t>(key) <
               reinterpret_cast<std::uintptr_t>(slot.nodeImpl)) {
        // A bridge under several keys leads back to the lowest of them.
        slot = ReverseSlot{ovrinNode, key};
    }
}

void* BrenicToOvrinNodeMap::contextOf(const NodeImpl* key) const {
    if (m_contexts.empty()) {
        return nullptr;
    }
    const auto found = m_contexts.find(key);
    return found != m_contexts.end() ? found->second : nullptr;
}

void BrenicToOvrinNodeMap::ensureReverse() const {
    if (!m_reverseReady.load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> lock(m_reverseMutex);
        if (!m_reverseReady.load(std::memory_order_relaxed)) {
            // Sized once for every association, so that the walk over the
            // ordered map does not grow the index step by step.
            std::size_t slots = 64;
            while (m_tree.size() * 4 > slots * 3) {
                slots *= 2;
            }
            m_reverseSlots.assign(slots, ReverseSlot{nullptr, nullptr});
            m_reverseCount = 0;
            m_tree.forEach(
                [this](NodeImpl* key, OvrinNode* ovrinNode) { indexReverse(ovrinNode, key); });
            m_reverseReady.store(true, std::memory_order_release);
        }
    }
}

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
    if (!m_tree.insert(key, ovrinNode)) {
        return;
    }
    if (context != nullptr) {
        m_contexts.emplace(key, context);
    }
    // Until a reverse lookup has made the index, the ordered map alone holds
    // the association; the index is made from it.
    if (m_reverseReady.load(std::memory_order_relaxed)) {
        indexReverse(ovrinNode, key);
    }
}

void BrenicToOvrinNodeMap::removeAssociation(const OvrinNode* ovrinNode) {
    if (ovrinNode == nullptr) {
        return;
    }
    ensureReverse();
    std::size_t slot = findSlot(ovrinNode);
    if (m_reverseSlots[slot].ovrinNode == nullptr) {
        return;
    }
    m_tree.erase(m_reverseSlots[slot].nodeImpl);
    m_contexts.erase(m_reverseSlots[slot].nodeImpl);
    // Backward-shift deletion: later entries of the probe run move up, so
    // that no lookup stops early at the freed slot.
    const std::size_t mask = m_reverseSlots.size() - 1;
    std::size_t next = (slot + 1) & mask;
    while (m_reverseSlots[next].ovrinNode != nullptr) {
        const std::size_t home = hashOf(m_reverseSlots[next].ovrinNode, mask);
        if (((next - home) & mask) >= ((next - slot) & mask)) {
            m_reverseSlots[slot] = m_reverseSlots[next];
            slot = next;
        }
        next = (next + 1) & mask;
    }
    m_reverseSlots[slot] = ReverseSlot{nullptr, nullptr};
    --m_reverseCount;
}

void BrenicToOvrinNodeMap::clear() {
    m_tree.clear();
    m_contexts.clear();
    m_reverseSlots.clear();
    m_reverseSlots.shrink_to_fit();
    m_reverseCount = 0;
    m_reverseReady.store(false, std::memory_order_relaxed);
}

OvrinNode* BrenicToOvrinNodeMap::getNode(const DOM_Node& brenicNode) const {
    return getNode(BrenicDOM_NodeHack::getImpl(brenicNode));
}

OvrinNode* BrenicToOvrinNodeMap::getNode(NodeImpl* brenicNodeImpl) const {
    OvrinNode* const* const found = m_tree.find(brenicNodeImpl);
    return found != nullptr ? *found : nullptr;
}

DOM_Node BrenicToOvrinNodeMap::getNode(const OvrinNode* ovrinNode) const {
    return BrenicDOM_NodeHack(getNodeImpl(ovrinNode));
}

NodeImpl* BrenicToOvrinNodeMap::getNodeImpl(const OvrinNode* ovrinNode) const {
    if (ovrinNode == nullptr) {
        return nullptr;
    }
    ensureReverse();
    return m_reverseSlots[findSlot(ovrinNode)].nodeImpl;
}

void* BrenicToOvrinNodeMap::getContext(const OvrinNode* ovrinNode) const {
    if (ovrinNode == nullptr) {
        return nullptr;
    }
    ensureReverse();
    return contextOf(m_reverseSlots[findSlot(ovrinNode)].nodeImpl);
}

NodeImpl* BrenicToOvrinNodeMap::getNodeImpl(const DOM_Node& brenicNode) const {
    return BrenicDOM_NodeHack::getImpl(brenicNode);
}
