/*
 * Gives tree nodes their positions through a hash table keyed by node address. A lookup first
 * compares the caller's stamp with the one the table was built at; on a mismatch it rebuilds the
 * table under the mutex, then probes without the lock. Building and probing share the same start
 * slot and the same step, so a lookup retraces the path its insertion took.
 */
#include "platform/brenic/internal/DocumentOrder.hpp"

#include "platform/brenic/internal/DocumentImpl.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

namespace {

// Calls `visit` on every node of the document's tree in document order:
// each node, then (for an element) each attribute and the attribute's
// subtree, then the node's children.
template <typename Visit>
void walkInOrder(const DocumentImpl* document, Visit&& visit) {
    visit(document);
    for (const NodeImpl* n = TreeOps::firstChild(document); n != nullptr;
         n = TreeOps::nextInTree(n, document)) {
        visit(n);
        if (n->m_type != DOM_Node::ELEMENT_NODE) {
            continue;
        }
        for (const NodeImpl* a = static_cast<const ElementImpl*>(n)->m_firstAttr; a != nullptr;
             a = a->m_next) {
            visit(a);
            for (const NodeImpl* c = TreeOps::firstChild(a); c != nullptr;
                 c = TreeOps::nextInTree(c, a)) {
                visit(c);
            }
        }
    }
}

}  // namespace

std::uint32_t DocumentOrder::of(const DocumentImpl* document, std::uint64_t stamp,
                                const NodeImpl* node) {
    // Acquire pairs with the release store below: a thread that sees the stamp also sees the
    // finished slots and shift.
    if (m_stamp.load(std::memory_order_acquire) != stamp) {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Another thread may have built the table while this one waited for the mutex.
        if (m_stamp.load(std::memory_order_relaxed) != stamp) {
            number(document);
            m_stamp.store(stamp, std::memory_order_release);
        }
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = home(node);; i = (i + 1) & mask) {
        const NodeImpl* const held = m_slots[i].node;
        if (held == node) {
            return m_slots[i].position;
        }
        if (held == nullptr) {
            return 0;
        }
    }
}

void DocumentOrder::number(const DocumentImpl* document) {
    std::size_t count = 0;
    walkInOrder(document, [&](const NodeImpl*) { ++count; });
    // At least half as many slots again as nodes: probes stay short and
    // always end at a free slot.
    unsigned bits = 1;
    // With 10 nodes the bound is 10 + 5 + 1 = 16, so bits is 4; with 11 it is 17, so bits is 5 and
    // there are 32 slots.
    while ((std::size_t(1) << bits) < count + count / 2 + 1) {
        ++bits;
    }
    std::vector<Slot>(std::size_t(1) << bits, Slot{nullptr, 0}).swap(m_slots);
    // The shift keeps the top bits of the hash product, so home() stays below the slot count.
    m_shift = 64 - bits;
    std::uint32_t position = 0;
    // Counting starts at 1, leaving 0 to mean not found.
    walkInOrder(document, [&](const NodeImpl* n) { insert(n, ++position); });
}

void DocumentOrder::insert(const NodeImpl* node, std::uint32_t position) noexcept {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = home(node);
    while (m_slots[i].node != nullptr) {
        i = (i + 1) & mask;
    }
    m_slots[i] = Slot{node, position};
}

void DocumentOrder::release() noexcept {
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<Slot>().swap(m_slots);
    m_stamp.store(0, std::memory_order_relaxed);
}
