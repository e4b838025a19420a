#pragma once

// ArenaBlock<ObjectType>: one block of storage for a fixed number of objects,
// handed out one place at a time and released all at once.
//
// The block's storage is allocated uninitialised, in one piece, by the first
// allocateSlot(); no constructor runs then. A caller constructs an object in
// the place allocateSlot() returns and then calls commitSlot(): only committed
// objects count, and only they are destroyed with the block. A place that was
// handed out and not committed is handed out again by the next allocateSlot(),
// so a constructor that throws leaves nothing behind. Objects never move: a
// pointer to a committed object stays valid until the block is destroyed.
//
// Ownership: the block owns its storage and every committed object in it.
// Thread-safety: none; one thread at a time per block. Not copyable.

#include <functional>
#include <memory>

template <class ObjectType>
class ArenaBlock {
public:
    using size_type = unsigned int;

    // A block for `capacity` objects, with no objects and no storage yet. A
    // capacity of 0 gives a block that can hold nothing.
    explicit ArenaBlock(size_type capacity)
        : m_committedCount(0), m_capacity(capacity), m_storage(nullptr) {}

    ArenaBlock(const ArenaBlock&) = delete;
    ArenaBlock& operator=(const ArenaBlock&) = delete;

    // Destroys every committed object for which mustDestroyObject() answers
    // true, from the first place to the last, then releases the storage. The
    // call of mustDestroyObject() is made from this destructor, so it is
    // ArenaBlock's own answer (always true) even in a subclass.
    virtual ~ArenaBlock() {
        for (size_type index = 0; index < m_committedCount; ++index) {
            ObjectType* const object = m_storage + index;
            if (mustDestroyObject(object)) {
                // The complete-object destructor in place, without virtual
                // dispatch: the block knows the exact type it made.
                object->ObjectType::~ObjectType();
            }
        }
        m_committedCount = 0;
        if (m_storage != nullptr) {
            std::allocator<ObjectType>().deallocate(m_storage, m_capacity);
            m_storage = nullptr;
        }
    }

    // The place for the next object, or null when the block is full. The
    // first call allocates the storage (and may throw std::bad_alloc, leaving
    // the block as it was). The count does not change.
    virtual ObjectType* allocateSlot() {
        if (m_committedCount == m_capacity) {
            return nullptr;
        }
        if (m_storage == nullptr) {
            m_storage = std::allocator<ObjectType>().allocate(m_capacity);
        }
        return m_storage + m_committedCount;
    }

    // Counts the object just constructed in the place that allocateSlot()
    // returned. The address is not looked at. A full block, or one whose
    // storage was never allocated, counts nothing: there is no place that
    // could hold the object.
    virtual void commitSlot(ObjectType* /*object*/) {
        if (m_storage != nullptr && m_committedCount < m_capacity) {
            ++m_committedCount;
        }
    }

    virtual bool hasFreeSlot() const { return m_committedCount < m_capacity; }

    virtual size_type getCommittedCount() const { return m_committedCount; }

    // Whether `object` lies in the committed part of the storage. Addresses
    // are compared with std::less, which orders any two pointers.
    virtual bool containsObject(const ObjectType* object) const {
        if (m_storage == nullptr) {
            return false;
        }
        const std::less<const ObjectType*> before;
        const ObjectType* const first = m_storage;
        const ObjectType* const end = m_storage + m_committedCount;
        return !before(object, first) && before(object, end);
    }

    // Whether the destructor must destroy the committed object at `object`.
    virtual bool mustDestroyObject(const ObjectType* /*object*/) const { return true; }

    size_type getCapacity() const { return m_capacity; }

private:
    size_type m_committedCount;
    size_type m_capacity;
    ObjectType* m_storage;
};
