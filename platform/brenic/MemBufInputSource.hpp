#pragma once

// MemBufInputSource: an entity whose bytes are in memory.
//
// By default the source borrows the bytes: they must stay unchanged and alive
// until every parse of the source has finished. With `copyBytes` true, or when
// made from a std::string, the source keeps its own copy. The system id names
// the buffer in error messages and is the base for relative references.
//
// Ownership: see above; the stream made by makeStream() reads the bytes in
// place. External synchronization required: one thread at a time per object.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/brenic/InputSource.hpp"

class BRENIC_EXPORT MemBufInputSource : public InputSource {
public:
    MemBufInputSource(const unsigned char* bytes, std::size_t length, const DOMChar* systemId,
                      bool copyBytes = false);
    // Owns `bytes`.
    MemBufInputSource(std::string bytes, const DOMChar* systemId);
    ~MemBufInputSource() override;
    // Not copyable: a copy would have to decide whether to share borrowed
    // bytes.
    MemBufInputSource(const MemBufInputSource&) = delete;
    MemBufInputSource& operator=(const MemBufInputSource&) = delete;

    std::unique_ptr<BinInputStream> makeStream() const override;

    const unsigned char* getBytes() const { return m_bytes; }
    std::size_t getLength() const { return m_length; }

private:
    std::string m_owned;
    const unsigned char* m_bytes;
    std::size_t m_length;
};
