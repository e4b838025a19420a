/*
 * Keeps the message in UTF-16 and UTF-8 side by side, converting once at construction.
 */
#include "platform/brenic/SAXException.hpp"

#include "platform/brenic/internal/TextCodec.hpp"

SAXException::SAXException() = default;

// m_utf8 is built from m_message, so m_message must stay declared first.
SAXException::SAXException(const DOMChar* message)
    : m_message(message == nullptr ? u"" : message),
      m_utf8(brenic_internal::toUtf8(m_message.c_str())) {}

SAXException::SAXException(const SAXException&) = default;
SAXException& SAXException::operator=(const SAXException&) = default;
SAXException::~SAXException() = default;

// Returns the stored conversion, so nothing here can throw; the pointer lasts as long as the
// object is unchanged.
const char* SAXException::what() const noexcept {
    return m_utf8.c_str();
}
