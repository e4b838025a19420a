#pragma once

// ArenaAllocator<ObjectType, BlockType>: an arena that carves objects out of a
// growing list of blocks and releases them all at once.
//
// Objects are made in two steps: allocateSlot() gives the place for the next
// object, the caller constructs the object there, and commitSlot() counts it.
// create() does the three steps in one call. A constructor that throws
// commits nothing, so its place (and a block added for it) is handed to the
// next call. Only the last block of the list is ever allocated from; every
// earlier one is full. reset() and the destructor destroy every committed
// object, oldest block first and in order of creation within a block, and
// release the blocks.
//
// A block size of 0 would give blocks that can hold nothing, so an arena
// asked for 0 uses blocks of one object.
//
// Ownership: the arena owns every block in its list and, through them, every
// object it committed; an object is never released on its own.
// Thread-safety: none; one thread at a time per arena. Not copyable.

#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "allocation/ArenaBlock.hpp"

template <class ObjectType, class BlockType = ArenaBlock<ObjectType>>
class ArenaAllocator {
public:
    using size_type = unsigned int;

    // An arena with no blocks; allocates nothing.
    explicit ArenaAllocator(size_type blockSize) : m_blockSize(blockSize == 0 ? 1 : blockSize) {}

    ArenaAllocator(const ArenaAllocator&) = delete;
    ArenaAllocator& operator=(const ArenaAllocator&) = delete;

    virtual ~ArenaAllocator() { deleteBlocks(); }

    // The place for the next object: from the last block while it has room,
    // otherwise from a new block appended to the list. Changes no count, so
    // an uncommitted place is handed out again.
    virtual ObjectType* allocateSlot() {
        if (m_blockList.empty() || !m_blockList.back()->hasFreeSlot()) {
            // The list holds the new block before the arena gives up its
            // guard on it, so a failure to grow the list leaks nothing.
            std::unique_ptr<BlockType> block(new BlockType(m_blockSize));
            m_blockList.push_back(block.get());
            block.release();
        }
        return m_blockList.back()->allocateSlot();
    }

    // Counts the object just constructed in the place allocateSlot() gave.
    virtual void commitSlot(ObjectType* object) {
        if (!m_blockList.empty()) {
            m_blockList.back()->commitSlot(object);
        }
    }

    // Whether some block holds `object` among its committed objects; the
    // newest block is asked first.
    virtual bool containsObject(const ObjectType* object) const {
        for (auto block = m_blockList.rbegin(); block != m_blockList.rend(); ++block) {
            if ((*block)->containsObject(object)) {
                return true;
            }
        }
        return false;
    }

    // Destroys every block (and with them every committed object), oldest
    // first, and empties the list. The block size stays.
    virtual void reset() { deleteBlocks(); }

    // Constructs an object from `args` in the next place and commits it. If
    // the constructor (or the allocation of storage) throws, the exception
    // passes on and nothing is committed.
    template <class... Args>
    ObjectType* create(Args&&... args) {
        ObjectType* const slot = allocateSlot();
        if (slot == nullptr) {
            throw std::bad_alloc();
        }
        ::new (static_cast<void*>(slot)) ObjectType(std::forward<Args>(args)...);
        commitSlot(slot);
        return slot;
    }

    size_type getBlockCount() const { return static_cast<size_type>(m_blockList.size()); }

    size_type getBlockSize() const { return m_blockSize; }

private:
    void deleteBlocks() {
        for (BlockType* block : m_blockList) {
            delete block;
        }
        m_blockList.clear();
    }

    const size_type m_blockSize;
    std::vector<BlockType*> m_blockList;
};
