/*
 * Supplies the base behaviour of byte streams, whose contiguous() declines, so callers fall back
 * to readBytes.
 */
#include "platform/brenic/BinInputStream.hpp"

BinInputStream::~BinInputStream() = default;

// Both output arguments stay untouched, so they mean something only after a true result.
bool BinInputStream::contiguous(const unsigned char*&, std::size_t&) const {
    return false;
}
