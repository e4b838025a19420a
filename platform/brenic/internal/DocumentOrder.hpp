#pragma once

// DocumentOrder: the position in document order of every node of one
// document's tree, numbered in one walk the first time it is asked for after
// a change, the way an XPath engine stamps the nodes it sorts.
//
// The tree is the document and everything below it on the child links
// (below entity references too); an element's attributes follow the element
// and come before its children, in their list's order, each followed by its
// own children. The document is 1, the other nodes count up from 2. A node
// outside that tree (detached, or one of the document type's entities and
// notations and their subtrees) has no position: 0.
//
// Costs: a numbering walks the whole tree twice (to count, then to number)
// and fills an open-addressing table of 12-byte slots, at least one and a
// half slots per node rounded up to a power of two (18 to 36 bytes per
// node); each lookup after it is one hash and a short probe, mostly in one
// cache line. The table stays until the document changes (it is dropped
// then, and made again by the next lookup) or dies.
//
// Thread-safety: lookups may run on several threads at once (the document's
// readers); the first after a change numbers the tree under a mutex and
// publishes the table with the change stamp it was made at, so that the
// others read it without the lock. drop() is called by a change, which has
// the document to itself.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class DocumentImpl;
class NodeImpl;

class DocumentOrder {
public:
    DocumentOrder() = default;
    DocumentOrder(const DocumentOrder&) = delete;
    DocumentOrder& operator=(const DocumentOrder&) = delete;

    // The position of `node`, a node of `document`, at the document's
    // current change stamp `stamp`.
    std::uint32_t of(const DocumentImpl* document, std::uint64_t stamp, const NodeImpl* node);

    // Forgets the numbering (the document is changing).
    void drop() noexcept {
        if (!m_slots.empty()) {
            release();
        }
    }

private:
    // Packed, so that a slot takes 12 bytes rather than 16.
    struct __attribute__((packed)) Slot {
        const NodeImpl* node;  // null: free
        std::uint32_t position;
    };

    // Numbers the tree of `document` into a new table.
    void number(const DocumentImpl* document);
    void insert(const NodeImpl* node, std::uint32_t position) noexcept;
    std::size_t home(const NodeImpl* node) const noexcept {
        const auto address = reinterpret_cast<std::uintptr_t>(node) >> 3;
        return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    void release() noexcept;

    std::vector<Slot> m_slots;
    unsigned m_shift = 64;
    std::mutex m_mutex;
    // The change stamp the table was made at; 0: none.
    std::atomic<std::uint64_t> m_stamp{0};
};
