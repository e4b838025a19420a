#pragma once

// SharedHolder: the atomic reference count of an object that owns shared
// storage (a document, or a heap buffer of code units). Handles and strings
// take and drop their references inline, without a call into the library.
//
// addRef/release may be called from any thread. When the count drops to 0
// the object destroys itself through destroy(). A new holder starts at 0: the
// first owner takes its reference explicitly.

#include "platform/brenic/BrenicDefs.hpp"

#include <atomic>
#include <cstdint>

class BRENIC_EXPORT SharedHolder {
public:
    SharedHolder(const SharedHolder&) = delete;
    SharedHolder& operator=(const SharedHolder&) = delete;

    // Where every node's block keeps its holder: nodes live in blocks of
    // kNodeBlockSize bytes aligned on their size, whose first word points at
    // the holder (the node's document). The blocks are small so that a small
    // document needs little memory; a big one takes them many at a time.
    static constexpr std::uintptr_t kNodeBlockSize = 4 * 1024;
    static SharedHolder* ofNode(const void* node) noexcept {
        return *reinterpret_cast<SharedHolder* const*>(reinterpret_cast<std::uintptr_t>(node) &
                                                       ~(kNodeBlockSize - 1));
    }

    void addRef() noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept {
        if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            destroy();
        }
    }
    std::uint32_t refCount() const noexcept { return m_refs.load(std::memory_order_acquire); }

protected:
    SharedHolder() noexcept = default;
    virtual ~SharedHolder() = default;
    // Frees the object; called once, when the last reference goes.
    virtual void destroy() noexcept = 0;

private:
    std::atomic<std::uint32_t> m_refs{0};
};
