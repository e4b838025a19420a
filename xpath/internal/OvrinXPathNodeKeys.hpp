// OvrinXPathNodeKeys: numbers for nodes, found by the node's address in one
// flat table (open addressing, linear probing): no allocation per node, for
// walks that number every node they meet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class OvrinNode;

class OvrinXPathNodeKeys {
public:
    // Gives `node` the number `key` (not 0); a node is numbered once.
    void insert(const OvrinNode* node, std::uint64_t key);
    // The node's number, or 0 when it has none.
    std::uint64_t find(const OvrinNode* node) const;

private:
    struct Slot {
        const OvrinNode* node = nullptr;
        std::uint64_t key = 0;
    };

    std::size_t home(const OvrinNode* node) const;
    void grow();

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};
