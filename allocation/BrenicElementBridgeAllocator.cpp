/*
 * Element bridges are built in, counted by and destroyed with a single arena; the methods here add
 * no state or checks of their own.
 */
#include "allocation/BrenicElementBridgeAllocator.hpp"

#include "bridges/BrenicElementBridge.hpp"

BrenicElementBridgeAllocator::BrenicElementBridgeAllocator(size_type blockSize)
    : m_allocator(blockSize) {}

BrenicElementBridgeAllocator::~BrenicElementBridgeAllocator() = default;

BrenicElementBridge* BrenicElementBridgeAllocator::create(const DOM_Element& node,
                                                          const BrenicBridgeNavigator& navigator) {
    return m_allocator.create(node, navigator);
}

BrenicElementBridgeAllocator::size_type BrenicElementBridgeAllocator::getBlockCount() const {
    return m_allocator.getBlockCount();
}

BrenicElementBridgeAllocator::size_type BrenicElementBridgeAllocator::getBlockSize() const {
    // May differ from the constructor's argument: a blockSize of 0 is stored as 1, so this returns
    // 1.
    return m_allocator.getBlockSize();
}

void BrenicElementBridgeAllocator::reset() {
    m_allocator.reset();
}
