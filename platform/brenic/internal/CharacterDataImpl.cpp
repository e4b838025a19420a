/*
 * Finds a node's units, either inline behind the node or in the StringBuffer its slot names in the
 * document's table.
 */
#include "platform/brenic/internal/CharacterDataImpl.hpp"

#include "platform/brenic/internal/DocumentImpl.hpp"

StringBuffer* CharacterDataImpl::buffer() const noexcept {
    return storageOf(this)->textBuffer(bufferSlot());
}

StrRef CharacterDataImpl::data() const noexcept {
    if (has(OWN_BUFFER)) {
        StringBuffer* b = buffer();
        return StrRef{b->units(), b->length()};
    }
    return StrRef{inlineUnits(), inlineLength()};
}
