/*
 * Maps node addresses to nonzero numbers in one flat table whose size is a power of two. insert
 * and find both start at home and step forward, wrapping round, until they meet the node or an
 * empty slot; insert keeps half the table empty, so that walk ends.
 */
#include "xpath/internal/OvrinXPathNodeKeys.hpp"

#include <cassert>
#include <utility>

std::size_t OvrinXPathNodeKeys::home(const OvrinNode* node) const {
    // Nodes lie at least a word apart: the low bits say little, a multiply
    // spreads the rest over the table.
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
    bits *= 0x9E3779B97F4A7C15ull;
    // The mask works as a remainder because the size is a power of two; the table must not be
    // empty here.
    return static_cast<std::size_t>(bits >> 32) & (m_slots.size() - 1);
}

void OvrinXPathNodeKeys::insert(const OvrinNode* node, std::uint64_t key) {
    // Key 0 is find's answer for an absent node, and a null node marks an empty slot.
    assert(node != nullptr && key != 0);
    // At most half full, so that probes stay short.
    if (2 * (m_count + 1) > m_slots.size()) {
        grow();
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = home(node);; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (slot.node == nullptr) {
            slot.node = node;
            slot.key = key;
            ++m_count;
            return;
        }
        // The first number stays; a later key for the same node is dropped.
        if (slot.node == node) {
            return;
        }
    }
}

std::uint64_t OvrinXPathNodeKeys::find(const OvrinNode* node) const {
    if (m_slots.empty()) {
        return 0;
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = home(node);; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.node == node) {
            return slot.key;
        }
        if (slot.node == nullptr) {
            return 0;
        }
    }
}

void OvrinXPathNodeKeys::grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 1024 : old.size() * 2, Slot());
    // insert counts the moved nodes again. The doubled table holds them all without growing a
    // second time.
    m_count = 0;
    for (const Slot& slot : old) {
        if (slot.node != nullptr) {
            insert(slot.node, slot.key);
        }
    }
}
