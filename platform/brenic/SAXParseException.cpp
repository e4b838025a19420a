/*
 * Adds a position to the message: both ids are copied, each with a flag that remembers whether it
 * was null, so that the getters can return null again.
 */
#include "platform/brenic/SAXParseException.hpp"

SAXParseException::SAXParseException(const DOMChar* message, const DOMChar* publicId,
                                     const DOMChar* systemId, long lineNumber, long columnNumber)
    : SAXException(message),
      m_systemId(systemId == nullptr ? u"" : systemId),
      m_publicId(publicId == nullptr ? u"" : publicId),
      m_lineNumber(lineNumber),
      m_columnNumber(columnNumber),
      m_hasSystemId(systemId != nullptr),
      m_hasPublicId(publicId != nullptr) {}

// Reads the locator once, here; the exception keeps this position when the locator later moves on
// or is gone.
SAXParseException::SAXParseException(const DOMChar* message, const Locator& locator)
    : SAXParseException(message, locator.getPublicId(), locator.getSystemId(),
                        locator.getLineNumber(), locator.getColumnNumber()) {}

SAXParseException::SAXParseException(const SAXParseException&) = default;
SAXParseException& SAXParseException::operator=(const SAXParseException&) = default;
SAXParseException::~SAXParseException() = default;
