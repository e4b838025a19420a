#include "allocation/BrenicLiaisonOvrinDOMStringPool.hpp"

#include <cstdint>
#include <cstring>

#include "platform/brenic/XMLMutexLock.hpp"

namespace {

// The size of the base pool's first index (101 rounded up), so that both
// tables grow at the same points.
constexpr std::size_t kInitialSlots = 128;

unsigned int log2Of(std::size_t powerOfTwo) {
    unsigned int bits = 0;
    while ((std::size_t{1} << bits) < powerOfTwo) {
        ++bits;
    }
    return bits;
}

}  // namespace

BrenicLiaisonOvrinDOMStringPool::Index::Index(std::size_t slotCount)
    : slots(new Slot[slotCount]), mask(slotCount - 1), shift(64 - log2Of(slotCount)) {}

std::size_t BrenicLiaisonOvrinDOMStringPool::Index::slotOf(std::size_t hash) const {
    // Fibonacci hashing, as the base pool does: every bit of the hash
    // reaches the top bits, which pick the slot.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 11400714819323198485ull) >>
                                    shift);
}

const OvrinDOMString* BrenicLiaisonOvrinDOMStringPool::Index::find(std::size_t hash,
                                                                   const OvrinDOMChar* units,
                                                                   size_type count) const {
    for (std::size_t slot = slotOf(hash);; slot = (slot + 1) & mask) {
        const Slot& s = slots[slot];
        const OvrinDOMString* string = s.string.load(std::memory_order_acquire);
        if (string == nullptr) {
            return nullptr;
        }
        if (s.hash == hash && string->length() == count &&
            std::memcmp(string->c_str(), units, count * sizeof(OvrinDOMChar)) == 0) {
            return string;
        }
    }
}

BrenicLiaisonOvrinDOMStringPool::BrenicLiaisonOvrinDOMStringPool()
    : OvrinDOMStringPool(1024, 101, 15), m_mutex() {
    resetIndex();
}

BrenicLiaisonOvrinDOMStringPool::~BrenicLiaisonOvrinDOMStringPool() = default;

// The base operations are called by their qualified names, so a call cannot
// come back to an override of this class and take the mutex twice.

void BrenicLiaisonOvrinDOMStringPool::clear() {
    const XMLMutexLock lock(m_mutex);
    OvrinDOMStringPool::clear();
    resetIndex();
}

BrenicLiaisonOvrinDOMStringPool::size_type BrenicLiaisonOvrinDOMStringPool::size() const {
    const XMLMutexLock lock(m_mutex);
    return OvrinDOMStringPool::size();
}

const OvrinDOMString& BrenicLiaisonOvrinDOMStringPool::get(const OvrinDOMChar* units,
                                                           size_type count) {
    // The base pool's reading of the arguments.
    if (units == nullptr) {
        count = 0;
        units = OvrinDOMString::s_empty;
    } else if (count == npos) {
        count = OvrinDOMString::length(units);
    }
    return find(units, count);
}

const OvrinDOMString& BrenicLiaisonOvrinDOMStringPool::get(const OvrinDOMString& string) {
    return find(string.c_str(), string.length());
}

const OvrinDOMString& BrenicLiaisonOvrinDOMStringPool::find(const OvrinDOMChar* units,
                                                            size_type count) {
    const std::size_t hash = OvrinDOMString::hash(units, count);
    const OvrinDOMString* found = m_index.load(std::memory_order_acquire)->find(hash, units, count);
    if (found != nullptr) {
        return *found;
    }
    const XMLMutexLock lock(m_mutex);
    return insert(hash, units, count);
}

const OvrinDOMString& BrenicLiaisonOvrinDOMStringPool::insert(std::size_t hash,
                                                              const OvrinDOMChar* units,
                                                              size_type count) {
    // Another thread may have entered the string since this one looked.
    Index* index = m_indexes.back().get();
    if (const OvrinDOMString* found = index->find(hash, units, count)) {
        return *found;
    }
    // Room first: when growth fails, the string is not pooled yet either,
    // and nothing has changed.
    if ((index->count + 1) * 2 > index->mask + 1) {
        index = &grow();
    }
    const OvrinDOMString& pooled = OvrinDOMStringPool::get(units, count);
    std::size_t slot = index->slotOf(hash);
    while (index->slots[slot].string.load(std::memory_order_relaxed) != nullptr) {
        slot = (slot + 1) & index->mask;
    }
    index->slots[slot].hash = hash;
    index->slots[slot].string.store(&pooled, std::memory_order_release);
    ++index->count;
    return pooled;
}

BrenicLiaisonOvrinDOMStringPool::Index& BrenicLiaisonOvrinDOMStringPool::grow() {
    const Index& old = *m_indexes.back();
    const std::size_t oldSize = old.mask + 1;
    m_indexes.push_back(std::make_unique<Index>(oldSize * 2));
    Index& grown = *m_indexes.back();
    for (std::size_t i = 0; i < oldSize; ++i) {
        const OvrinDOMString* string = old.slots[i].string.load(std::memory_order_relaxed);
        if (string == nullptr) {
            continue;
        }
        std::size_t slot = grown.slotOf(old.slots[i].hash);
        while (grown.slots[slot].string.load(std::memory_order_relaxed) != nullptr) {
            slot = (slot + 1) & grown.mask;
        }
        grown.slots[slot].hash = old.slots[i].hash;
        grown.slots[slot].string.store(string, std::memory_order_relaxed);
    }
    grown.count = old.count;
    // The filled index is published whole; readers still in the old one
    // find what it held, and miss only what is added from now on.
    m_index.store(&grown, std::memory_order_release);
    return grown;
}

void BrenicLiaisonOvrinDOMStringPool::resetIndex() {
    std::unique_ptr<Index> fresh = std::make_unique<Index>(kInitialSlots);
    m_index.store(fresh.get(), std::memory_order_release);
    m_indexes.clear();
    m_indexes.push_back(std::move(fresh));
}
