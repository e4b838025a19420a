#pragma once

// BrenicPooledValue: the pooled string of a bridge's value, kept in the
// bridge with the Brenic document's change count at the time it was pooled.
//
// A text, CDATA section, comment or attribute bridge reads its value again
// and again (every walk that reads strings asks for it). Kept here, a value
// read again while the Brenic document is unchanged costs one comparison of
// the change count, with no read of the Brenic node and no lookup in a table
// of the owner document; any change of the Brenic document, through the
// node interface or through the Brenic tree itself, raises the count, and
// the next read pools the value anew. The string is always the owner
// document's pooled string of the value: the one copy of it that the pool
// holds, whose reference stays valid until the pool is cleared, which only
// destroyBridge does, and it destroys this bridge first.
//
// Costs: 16 bytes in each bridge that keeps one.
//
// Thread-safety: readers of a thread-safe document call get() at once, and
// each may fill the cache. The count is published with release order after
// the pointer and read with acquire order before it, so a reader that sees
// the current count also sees a pointer stored for that count; while the
// count stays the same every writer stores the same pooled string (the pool
// holds one per content), and the count changes only by a change of the
// document, which no read runs beside.

#include <atomic>
#include <cstdint>

#include "bridges/BrenicBridgeNavigator.hpp"

class OvrinDOMString;

class BrenicPooledValue {
public:
    BrenicPooledValue() = default;
    BrenicPooledValue(const BrenicPooledValue&) = delete;
    BrenicPooledValue& operator=(const BrenicPooledValue&) = delete;

    // The pooled value: the one kept while the Brenic document of
    // `navigator` has not changed since it was kept, otherwise what
    // `pool()` returns (the pooled string of the value read from the Brenic
    // node), kept for the next call.
    template <class Pool>
    const OvrinDOMString& get(const BrenicBridgeNavigator& navigator, Pool pool) const {
        const std::uint64_t changes = navigator.getChangeCount();
        if (m_changeCount.load(std::memory_order_acquire) == changes) {
            if (const OvrinDOMString* kept = m_pooled.load(std::memory_order_relaxed)) {
                return *kept;
            }
        }
        const OvrinDOMString& pooled = pool();
        m_pooled.store(&pooled, std::memory_order_relaxed);
        m_changeCount.store(changes, std::memory_order_release);
        return pooled;
    }

private:
    // Null until the first get().
    mutable std::atomic<const OvrinDOMString*> m_pooled{nullptr};
    mutable std::atomic<std::uint64_t> m_changeCount{0};
};
