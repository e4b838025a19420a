#include "allocation/BrenicLiaisonOvrinDOMStringPool.hpp"

#include "platform/brenic/XMLMutexLock.hpp"

BrenicLiaisonOvrinDOMStringPool::BrenicLiaisonOvrinDOMStringPool()
    : OvrinDOMStringPool(1024, 101, 15), m_mutex() {}

BrenicLiaisonOvrinDOMStringPool::~BrenicLiaisonOvrinDOMStringPool() = default;

// Each operation calls the base operation by its qualified name, so the call
// cannot come back to an override of this class.

void BrenicLiaisonOvrinDOMStringPool::clear() {
    const XMLMutexLock lock(m_mutex);
    OvrinDOMStringPool::clear();
}

BrenicLiaisonOvrinDOMStringPool::size_type BrenicLiaisonOvrinDOMStringPool::size() const {
    const XMLMutexLock lock(m_mutex);
    return OvrinDOMStringPool::size();
}

const OvrinDOMString& BrenicLiaisonOvrinDOMStringPool::get(const OvrinDOMChar* units,
                                                           size_type count) {
    const XMLMutexLock lock(m_mutex);
    return OvrinDOMStringPool::get(units, count);
}

const OvrinDOMString& BrenicLiaisonOvrinDOMStringPool::get(const OvrinDOMString& string) {
    const XMLMutexLock lock(m_mutex);
    return OvrinDOMStringPool::get(string);
}
