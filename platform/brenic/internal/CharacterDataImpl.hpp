#pragma once

// CharacterDataImpl: text, CDATA section or comment (32 bytes plus data).
//
// Without OWN_BUFFER the data length is inlineLength() and the units follow
// the node in the same block (at least 8 bytes are reserved); they never
// change, so strings handed out may share them. With OWN_BUFFER (data that an
// edit made, or too long for a block) bufferSlot() is the index of the node's
// slot in its document's buffer table, whose StringBuffer the document holds a
// reference on: edits put a new buffer in the slot.

#include "platform/brenic/internal/NodeImpl.hpp"
#include "platform/brenic/internal/StrRef.hpp"
#include "platform/brenic/internal/StringBuffer.hpp"

#include <cstddef>

class CharacterDataImpl : public NodeImpl {
public:
    // Bytes a node with `length` inline units takes.
    static std::size_t sizeFor(std::uint32_t length) noexcept {
        std::size_t bytes = (std::size_t(length) * sizeof(DOMChar) + 7) & ~std::size_t(7);
        return sizeof(CharacterDataImpl) + (bytes < 8 ? 8 : bytes);
    }

    DOMChar* inlineUnits() noexcept { return reinterpret_cast<DOMChar*>(this + 1); }
    const DOMChar* inlineUnits() const noexcept {
        return reinterpret_cast<const DOMChar*>(this + 1);
    }
    // The number of inline units of a node without OWN_BUFFER.
    std::uint32_t inlineLength() const noexcept {
        assert(!has(OWN_BUFFER));
        return m_word;
    }
    void setInlineLength(std::uint32_t units) noexcept {
        assert(!has(OWN_BUFFER));
        m_word = units;
    }
    // The slot in the document's buffer table of a node with OWN_BUFFER. The
    // document sets it while it moves the data out, before it sets the flag.
    std::uint32_t bufferSlot() const noexcept {
        assert(has(OWN_BUFFER));
        return m_word;
    }
    void setBufferSlot(std::uint32_t slot) noexcept { m_word = slot; }

    // The buffer of a node with OWN_BUFFER.
    StringBuffer* buffer() const noexcept;
    StrRef data() const noexcept;
    std::uint32_t length() const noexcept {
        return has(OWN_BUFFER) ? buffer()->length() : inlineLength();
    }
};

static_assert(sizeof(CharacterDataImpl) == 32, "text must stay compact");
