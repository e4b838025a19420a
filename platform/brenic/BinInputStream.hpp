#pragma once

// BinInputStream: a forward-only source of raw bytes, read in pieces.
//
// An input source makes one stream per parse; the parser pulls bytes from it
// as it needs them, so a file or a pipe never has to be held in memory whole.
// A stream over bytes that are already in memory can also hand them out in
// one piece (contiguous()), which lets the parser read them in place.
//
// Ownership: the caller of InputSource::makeStream owns the stream.
// External synchronization required: one thread at a time per object.

#include <cstddef>

#include "platform/brenic/BrenicDefs.hpp"

class BRENIC_EXPORT BinInputStream {
public:
    virtual ~BinInputStream();

    // Copies up to `capacity` next bytes into `buffer` and returns how many it
    // copied; 0 means the end of the stream. A read failure throws
    // std::runtime_error.
    virtual std::size_t readBytes(unsigned char* buffer, std::size_t capacity) = 0;

    // When every byte of the stream is already in memory and none has been
    // read yet, sets `bytes` and `length` to them and returns true; the bytes
    // stay valid while the stream lives. Returns false by default.
    virtual bool contiguous(const unsigned char*& bytes, std::size_t& length) const;

protected:
    BinInputStream() = default;
    BinInputStream(const BinInputStream&) = default;
    BinInputStream& operator=(const BinInputStream&) = default;
};
