/*
 * Passes each call straight to a static function of DocumentImpl, so this layer keeps no state and
 * adds no check of its own.
 */
#include "platform/brenic/DocumentMemoryReserve.hpp"

#include "platform/brenic/internal/DocumentImpl.hpp"

void DocumentMemoryReserve::setLimit(std::size_t bytes) noexcept {
    DocumentImpl::setChunkReserveLimit(bytes);
}

std::size_t DocumentMemoryReserve::limit() noexcept {
    return DocumentImpl::chunkReserveLimit();
}

std::size_t DocumentMemoryReserve::bytesHeld() noexcept {
    return DocumentImpl::reservedChunkBytes();
}
