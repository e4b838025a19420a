/*
 * Serves an entity from a block of memory that is either borrowed or held in m_owned. In both
 * cases m_bytes and m_length describe the block, and each stream made from them starts at offset 0
 * and reads it without a copy of its own, so the source must outlive its streams when it owns the
 * bytes.
 */
#include "platform/brenic/MemBufInputSource.hpp"

#include <algorithm>
#include <cstring>

namespace {

// Reads a range of memory in place.
class MemoryStream final : public BinInputStream {
public:
    MemoryStream(const unsigned char* bytes, std::size_t length)
        : m_bytes(bytes), m_length(length) {}

    std::size_t readBytes(unsigned char* buffer, std::size_t capacity) override {
        // With 10 bytes and a capacity of 4, successive reads give 4, 4, 2 and then 0, which marks
        // the end.
        const std::size_t count = std::min(capacity, m_length - m_offset);
        // An empty block may have a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (count != 0) {
            std::memcpy(buffer, m_bytes + m_offset, count);
        }
        m_offset += count;
        return count;
    }

    bool contiguous(const unsigned char*& bytes, std::size_t& length) const override {
        // The whole block is offered only before the first bytes are read; the call leaves
        // m_offset alone.
        if (m_offset != 0) {
            return false;
        }
        bytes = m_bytes;
        length = m_length;
        return true;
    }

private:
    const unsigned char* m_bytes;
    std::size_t m_length;
    std::size_t m_offset = 0;
};

}  // namespace

MemBufInputSource::MemBufInputSource(const unsigned char* bytes, std::size_t length,
                                     const DOMChar* systemId, bool copyBytes)
    : InputSource(systemId), m_bytes(bytes), m_length(length) {
    if (copyBytes) {
        m_owned.assign(reinterpret_cast<const char*>(bytes), length);
        m_bytes = reinterpret_cast<const unsigned char*>(m_owned.data());
    }
}

MemBufInputSource::MemBufInputSource(std::string bytes, const DOMChar* systemId)
    : InputSource(systemId), m_owned(std::move(bytes)) {
    // Taken from m_owned after the move, since moving a short string can change where its bytes
    // are.
    m_bytes = reinterpret_cast<const unsigned char*>(m_owned.data());
    m_length = m_owned.size();
}

MemBufInputSource::~MemBufInputSource() = default;

std::unique_ptr<BinInputStream> MemBufInputSource::makeStream() const {
    return std::make_unique<MemoryStream>(m_bytes, m_length);
}
