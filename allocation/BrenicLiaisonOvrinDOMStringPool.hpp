#pragma once

// BrenicLiaisonOvrinDOMStringPool: the string pool for documents used from
// several threads, whose lookups of strings already pooled take no lock.
//
// A thread-safe document is read by many threads at once, and every string
// getter of a bridge goes through its pool; a mutex taken on every get made
// the readers queue behind each other. So the pool keeps, beside the base
// pool that owns the strings, an index of its own: an open-addressing table
// (power-of-two size, linear probing) of the full hash and a pointer to each
// pooled string. A slot is written once, its hash first and then its pointer
// with release order, and a reader loads the pointer with acquire order, so
// a reader that sees the pointer also sees the hash and the string's units.
// A get first probes that index without any lock; only a string the index
// does not hold takes the mutex, looks again, and has the base pool add it.
// The mutex guards those inserts, the growth of the index and clear(). The
// index doubles at half load: the grown copy is filled and then published
// in place of the old one, which stays alive until clear() or destruction,
// since a reader may still be probing it.
//
// Ownership: the pool owns its strings, as the base pool does. A reference
// returned by get() stays valid until clear() or the pool's destruction.
// Costs: beside the base pool, 16 bytes a slot for the index (at most four
// slots a string), plus the smaller indexes it outgrew (together at most as
// many slots again) until clear().
// Thread-safety: both get() and size() may be called from any number of
// threads at once. clear() and destruction need one thread and no other call
// in progress, since readers probe the index without a lock.

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "brenicliaison_export.hpp"
#include "platform/brenic/XMLMutex.hpp"
#include "platform/ovrin/OvrinDOMStringPool.hpp"

class BRENICLIAISON_EXPORT BrenicLiaisonOvrinDOMStringPool : public OvrinDOMStringPool {
public:
    // A pool sized as the document bridge sizes its plain pools.
    BrenicLiaisonOvrinDOMStringPool();
    ~BrenicLiaisonOvrinDOMStringPool() override;

    void clear() override;

    size_type size() const override;

    const OvrinDOMString& get(const OvrinDOMChar* units, size_type count = npos) override;

    const OvrinDOMString& get(const OvrinDOMString& string) override;

private:
    struct Slot {
        // Written before the pointer is published; read after it is seen.
        std::size_t hash = 0;
        // Null: a free slot, the end of every probe sequence through it.
        std::atomic<const OvrinDOMString*> string{nullptr};
    };

    // One generation of the index; its size never changes.
    struct Index {
        explicit Index(std::size_t slotCount);

        std::unique_ptr<Slot[]> slots;
        std::size_t mask;
        unsigned int shift;
        // Strings entered; only written under the mutex.
        std::size_t count = 0;

        std::size_t slotOf(std::size_t hash) const;
        // The pooled string of the units, or null when this index lacks it.
        const OvrinDOMString* find(std::size_t hash, const OvrinDOMChar* units,
                                   size_type count) const;
    };

    const OvrinDOMString& find(const OvrinDOMChar* units, size_type count);
    // Under the mutex: the base pool's string of the units, entered in the
    // index if it was not yet.
    const OvrinDOMString& insert(std::size_t hash, const OvrinDOMChar* units, size_type count);
    // Under the mutex: the index twice as big, published.
    Index& grow();
    // Under the mutex: a new empty index of the initial size, published.
    void resetIndex();

    // Locked in size() as well, hence mutable.
    mutable XMLMutex m_mutex;
    // Every index made since the last clear(); the last one is current.
    std::vector<std::unique_ptr<Index>> m_indexes;
    // The current index, for readers.
    std::atomic<const Index*> m_index{nullptr};
};
