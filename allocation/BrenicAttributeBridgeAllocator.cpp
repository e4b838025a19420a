/*
 * Passes each call for attribute bridges straight to one arena, which owns the bridges, so a
 * pointer from create() is good only until reset() or destruction.
 */
#include "allocation/BrenicAttributeBridgeAllocator.hpp"

#include "bridges/BrenicAttrBridge.hpp"

BrenicAttributeBridgeAllocator::BrenicAttributeBridgeAllocator(size_type blockSize)
    : m_allocator(blockSize) {}

BrenicAttributeBridgeAllocator::~BrenicAttributeBridgeAllocator() = default;

BrenicAttrBridge* BrenicAttributeBridgeAllocator::create(const DOM_Attr& node,
                                                         const BrenicBridgeNavigator& navigator) {
    return m_allocator.create(node, navigator);
}

BrenicAttributeBridgeAllocator::size_type BrenicAttributeBridgeAllocator::getBlockCount() const {
    // Counts full blocks and the one being filled: with a block size of 10, 25 bridges give 3.
    return m_allocator.getBlockCount();
}

BrenicAttributeBridgeAllocator::size_type BrenicAttributeBridgeAllocator::getBlockSize() const {
    return m_allocator.getBlockSize();
}

void BrenicAttributeBridgeAllocator::reset() {
    m_allocator.reset();
}
