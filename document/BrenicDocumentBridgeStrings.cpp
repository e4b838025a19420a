#include "document/BrenicDocumentBridge.hpp"

// BrenicDocumentBridge: pooled strings and the tables that find them again.

#include <cassert>

#include "platform/ovrin/OvrinDOMStringPool.hpp"

const OvrinDOMString& BrenicDocumentBridge::getPooledString(const OvrinDOMString& string) const {
    return m_stringPool->get(string);
}

const OvrinDOMString& BrenicDocumentBridge::getPooledString(const OvrinDOMChar* units,
                                                            unsigned int count) const {
    return m_stringPool->get(units, count);
}

const OvrinDOMString& BrenicDocumentBridge::getPooledName(const OvrinDOMChar* units,
                                                          unsigned int count) const {
    // Readers of a shared document would all write the table: they go to
    // the pool, whose lookups take no lock.
    if (m_threadSafe) {
        return m_stringPool->get(units, count);
    }
    if (units == nullptr) {
        // No name (an element in no namespace, say): the pooled empty
        // string, found again under the empty string's own address.
        units = OvrinDOMString::s_empty;
        count = 0;
    }
    if (!m_pooledNames) {
        m_pooledNames.reset(new PooledName[kPooledNameSlots]());
    }
    // Fibonacci hashing of the address; the top bits pick the slot.
    const std::uint64_t address = reinterpret_cast<std::uintptr_t>(units);
    PooledName& slot = m_pooledNames[(address * 0x9E3779B97F4A7C15ULL) >> (64 - 9)];
    static_assert(kPooledNameSlots == 512, "the shift above takes 9 bits");
    if (slot.units != units || slot.count != count) {
        slot = PooledName{units, count, &m_stringPool->get(units, count)};
    }
    return *slot.pooled;
}

namespace {

// The home slot of a units address among mask + 1 slots (a power of two):
// the address in 16-byte steps, so that storages read in document order,
// which lie in ascending order, take slots that follow each other and a walk
// goes through the table as it goes through the document.
std::size_t homeOf(const OvrinDOMChar* units, std::size_t mask) {
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(units) >> 4) & mask;
}

}  // namespace

const OvrinDOMString& BrenicDocumentBridge::getPooledValue(const OvrinDOMChar* units,
                                                           unsigned int count) const {
    // Readers of a shared document would all write the table: they go to
    // the pool, whose lookups take no lock.
    if (m_threadSafe) {
        return m_stringPool->get(units, count);
    }
    if (units == nullptr) {
        units = OvrinDOMString::s_empty;
        count = 0;
    }
    if (m_pooledValues.empty()) {
        growPooledValues();
    }
    const std::uint64_t changes = m_brenicDocument.getChangeCount();
    const std::size_t mask = m_pooledValues.size() - 1;
    for (std::size_t slot = homeOf(units, mask);; slot = (slot + 1) & mask) {
        PooledValue& entry = m_pooledValues[slot];
        if (entry.units == units) {
            // The storage is the one pooled before; while the document is
            // unchanged since, it holds the same units.
            if (entry.changeCount != changes || entry.pooled->length() != count) {
                entry.pooled = &m_stringPool->get(units, count);
                entry.changeCount = changes;
            }
            return *entry.pooled;
        }
        if (entry.units == nullptr) {
            break;
        }
    }
    const OvrinDOMString& pooled = m_stringPool->get(units, count);
    // At most three quarters full, so that every probe ends at a free slot.
    if ((m_pooledValueCount + 1) * 4 > m_pooledValues.size() * 3) {
        growPooledValues();
    }
    insertPooledValue(PooledValue{units, &pooled, changes});
    ++m_pooledValueCount;
    return pooled;
}

void BrenicDocumentBridge::insertPooledValue(const PooledValue& value) const {
    const std::size_t mask = m_pooledValues.size() - 1;
    std::size_t slot = homeOf(value.units, mask);
    while (m_pooledValues[slot].units != nullptr) {
        slot = (slot + 1) & mask;
    }
    m_pooledValues[slot] = value;
}

void BrenicDocumentBridge::growPooledValues() const {
    std::vector<PooledValue> old;
    old.swap(m_pooledValues);
    const std::size_t size = old.empty() ? 64 : old.size() * 2;
    m_pooledValues.assign(size, PooledValue{nullptr, nullptr, 0});
    for (const PooledValue& value : old) {
        if (value.units != nullptr) {
            insertPooledValue(value);
        }
    }
}
