#pragma once

// CharacterDataImpl: text, CDATA section or comment (32 bytes plus data).
//
// The data length is m_word. Without OWN_BUFFER the units follow the node in
// the same block (at least 8 bytes are reserved) and never change. With
// OWN_BUFFER the first 8 bytes after the node hold a StringBuffer* on which
// the node holds one reference: edits replace that buffer.

#include "platform/brenic/internal/NodeImpl.hpp"
#include "platform/brenic/internal/StrRef.hpp"
#include "platform/brenic/internal/StringBuffer.hpp"

#include <cstring>

class BRENIC_EXPORT CharacterDataImpl : public NodeImpl {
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
    StringBuffer* buffer() const noexcept {
        StringBuffer* b;
        std::memcpy(&b, this + 1, sizeof b);
        return b;
    }
    void setBufferSlot(StringBuffer* b) noexcept { std::memcpy(this + 1, &b, sizeof b); }

    StrRef data() const noexcept {
        if (has(OWN_BUFFER)) {
            StringBuffer* b = buffer();
            return StrRef{b->units(), b->length()};
        }
        return StrRef{inlineUnits(), m_word};
    }
};

static_assert(sizeof(CharacterDataImpl) == 32, "text must stay compact");
