// LibxmlDriver, the document type declaration: its internal subset taken
// as written, and its end reported to the sink.

#include "platform/brenic/internal/LibxmlDriver.hpp"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <string>

#include "platform/brenic/internal/LibxmlCompat.hpp"
#include "platform/brenic/internal/LibxmlSupport.hpp"

namespace brenic_internal {

using namespace driver_support;

void LibxmlDriver::captureInternalSubset(bool finish) {
    if (!m_state.capturing || m_state.context == nullptr || m_state.context->inputNr == 0) {
        return;
    }
    const libxml_compat::InputPosition in = libxml_compat::firstInputPosition(*m_state.context);
    const std::size_t baseOffset = in.baseOffset;
    const std::size_t curOffset = in.offset;
    if (m_state.captureNext >= baseOffset && curOffset > m_state.captureNext) {
        m_state.internalSubset.append(chars(in.base) + (m_state.captureNext - baseOffset),
                                      curOffset - m_state.captureNext);
        m_state.captureNext = curOffset;
    }
    if (finish) {
        m_state.capturing = false;
        // libxml2 may have let go of text between two declarations; when its
        // text is the document's bytes unconverted, take the subset from
        // those instead.
        const unsigned char* raw = m_state.rawBytes != nullptr
                                       ? m_state.rawBytes
                                       : reinterpret_cast<const unsigned char*>(m_state.tee.data());
        const std::size_t rawLength =
            m_state.rawBytes != nullptr ? m_state.rawLength : m_state.tee.size();
        if (in.unconverted && m_state.captureStart <= curOffset && curOffset <= rawLength) {
            m_state.internalSubset.assign(reinterpret_cast<const char*>(raw) + m_state.captureStart,
                                          curOffset - m_state.captureStart);
        }
        // The text read so far ends with "]" S? ">".
        const std::size_t bracket = m_state.internalSubset.rfind(']');
        m_state.internalSubset.resize(bracket == std::string::npos ? 0 : bracket);
    }
}

void LibxmlDriver::closeDoctype() {
    if (!m_state.doctypeOpen) {
        return;
    }
    m_state.teeing = false;
    m_state.doctypeOpen = false;
    if (m_state.capturing) {
        captureInternalSubset(true);
    }
    // An empty subset ("[]") says no more than none at all: both are null.
    const bool subset = m_state.hadInternalSubset && !m_state.internalSubset.empty();
    m_sink.endDoctype(subset ? Utf8(m_state.internalSubset.data(), m_state.internalSubset.size())
                             : Utf8());
}

}  // namespace brenic_internal
