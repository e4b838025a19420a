/*
 * Hands text bridge work to one arena, which takes its first block on the first create() and not
 * at construction.
 */
#include "allocation/BrenicTextBridgeAllocator.hpp"

#include "bridges/BrenicTextBridge.hpp"

BrenicTextBridgeAllocator::BrenicTextBridgeAllocator(size_type blockSize)
    : m_allocator(blockSize) {}

BrenicTextBridgeAllocator::~BrenicTextBridgeAllocator() = default;

BrenicTextBridge* BrenicTextBridgeAllocator::create(const DOM_Text& node,
                                                    const BrenicBridgeNavigator& navigator) {
    return m_allocator.create(node, navigator);
}

BrenicTextBridgeAllocator::size_type BrenicTextBridgeAllocator::getBlockCount() const {
    return m_allocator.getBlockCount();
}

BrenicTextBridgeAllocator::size_type BrenicTextBridgeAllocator::getBlockSize() const {
    return m_allocator.getBlockSize();
}

void BrenicTextBridgeAllocator::reset() {
    // The block count falls to 0, so the next create() has to allocate a new block, of the same
    // size as before.
    m_allocator.reset();
}
