#pragma once

// DocumentMemoryReserve: the process-wide reserve of document memory that
// dead documents leave for the next ones, and its limit.
//
// A document keeps its nodes and strings in chunks of memory of its own.
// When a document dies, its full-size chunks are kept (up to the limit)
// instead of going back to the C library, so that a program that parses one
// document after another works in memory it has already touched rather
// than taking fresh pages, each zeroed by a fault, for every parse. What it
// costs: up to limit() bytes that the C library counts as in use but that
// no document holds, for as long as the process runs (the reserve is never
// freed, so that documents dying during static destruction still find it).
// The default limit is kDefaultLimitBytes; setLimit(0) switches the reserve
// off, and every chunk of a dead document is then freed at once.
//
// Nothing here is owned by the caller: the functions only read or change
// the process-wide setting.
//
// Thread-safety: safe for concurrent use; documents on any thread put
// chunks into the reserve and take them out under its mutex.

#include <cstddef>

#include "platform/brenic/BrenicDefs.hpp"

class BRENIC_EXPORT DocumentMemoryReserve {
public:
    static constexpr std::size_t kDefaultLimitBytes = 64u * 1024u * 1024u;

    // The most bytes the reserve keeps. Lowering the limit frees at once
    // the chunks above it; 0 frees them all and keeps none from now on.
    static void setLimit(std::size_t bytes) noexcept;
    static std::size_t limit() noexcept;
    // The bytes the reserve holds now (whole chunks).
    static std::size_t bytesHeld() noexcept;

    DocumentMemoryReserve() = delete;
};
