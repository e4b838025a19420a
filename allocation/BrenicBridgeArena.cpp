#include "allocation/BrenicBridgeArena.hpp"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t kFirstChunk = 1024;
constexpr std::size_t kLargestChunk = 64 * 1024;

}  // namespace

void BrenicBridgeArena::addChunk(std::size_t atLeast) {
    // Each chunk twice the one before, up to 64 KB (below the size from
    // which the C library maps blocks of their own), or one slot's size.
    const std::size_t grown =
        m_chunks.empty()
            ? kFirstChunk
            : std::min(kLargestChunk, 2 * static_cast<std::size_t>(m_end - m_chunks.back().begin));
    const std::size_t size = std::max(grown, atLeast);
    // Room for the chunk's entry before the chunk is allocated, so that the
    // push_back below cannot throw and lose it; the list doubles, so that a
    // large build does not copy it once for every chunk.
    if (m_chunks.size() == m_chunks.capacity()) {
        m_chunks.reserve(std::max<std::size_t>(16, 2 * m_chunks.size()));
    }
    char* const chunk = static_cast<char*>(::operator new(size));
    m_chunks.push_back(Chunk{chunk, chunk});
    m_next = chunk;
    m_end = chunk + size;
}

void BrenicBridgeArena::reset() {
    // The vector and the bounds are emptied first, so that a destroyer that
    // reached back into the arena would find it empty, not half walked.
    std::vector<Chunk> chunks;
    chunks.swap(m_chunks);
    m_next = m_end = nullptr;
    for (const Chunk& chunk : chunks) {
        for (char* slot = chunk.begin; slot < chunk.used;) {
            slot += roundUp(m_destroyer(slot));
        }
        ::operator delete(chunk.begin);
    }
}

std::size_t BrenicBridgeArena::getUsedBytes() const {
    std::size_t used = 0;
    for (const Chunk& chunk : m_chunks) {
        used += static_cast<std::size_t>(chunk.used - chunk.begin);
    }
    return used;
}
