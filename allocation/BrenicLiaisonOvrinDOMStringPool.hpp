#pragma once

// BrenicLiaisonOvrinDOMStringPool: the string pool with every operation
// serialised by a mutex, for documents used from several threads.
//
// Each operation takes the pool's mutex, makes exactly one call of the base
// pool's operation of the same name, and releases the mutex on the way out,
// on a return and on an exception alike. The base pool's operations never
// call another virtual operation of the pool, so no path takes the mutex
// twice, and no other lock is ever taken while it is held.
//
// Ownership: the pool owns its strings, as the base pool does. A reference
// returned by get() stays valid until clear() or the pool's destruction, and
// is read by the caller after the lock is released.
// Thread-safety: clear(), size() and both get() may be called from any
// number of threads at once; destruction needs one thread and no call in
// progress.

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
    // Locked in size() as well, hence mutable.
    mutable XMLMutex m_mutex;
};
