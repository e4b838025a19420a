#pragma once

// ProcessingInstructionImpl: the target in nameIndex(), data in document
// storage, or in a StringBuffer (OWN_BUFFER) after setData.

#include "platform/brenic/internal/NodeImpl.hpp"
#include "platform/brenic/internal/StrRef.hpp"
#include "platform/brenic/internal/StringBuffer.hpp"

class ProcessingInstructionImpl : public NodeImpl {
public:
    StrRef m_data;
    StringBuffer* m_buffer;

    StrRef data() const noexcept {
        return has(OWN_BUFFER) ? StrRef{m_buffer->units(), m_buffer->length()} : m_data;
    }
};
