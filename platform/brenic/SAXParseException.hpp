#pragma once

// SAXParseException: a problem found at a place in a parsed entity.
//
// Besides the message it carries the system id and public id of the entity
// (each a terminated UTF-16 string, or null when unknown) and the line and
// column (from 1; 0 when unknown). A parser gives these to its ErrorHandler;
// a parser without an error handler throws its first fatal error as one.
// Copyable, so that a handler can rethrow a copy.
//
// Thread-safety: a value; its const operations may run on several threads
// at once, assignment needs the object to itself.

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/Locator.hpp"
#include "platform/brenic/SAXException.hpp"

class BRENIC_EXPORT SAXParseException : public SAXException {
public:
    // Null ids stay null.
    SAXParseException(const DOMChar* message, const DOMChar* publicId, const DOMChar* systemId,
                      long lineNumber, long columnNumber);
    // The ids and the position of `locator`.
    SAXParseException(const DOMChar* message, const Locator& locator);
    SAXParseException(const SAXParseException&);
    SAXParseException& operator=(const SAXParseException&);
    ~SAXParseException() override;

    const DOMChar* getSystemId() const { return m_hasSystemId ? m_systemId.c_str() : nullptr; }
    const DOMChar* getPublicId() const { return m_hasPublicId ? m_publicId.c_str() : nullptr; }
    long getLineNumber() const { return m_lineNumber; }
    long getColumnNumber() const { return m_columnNumber; }

private:
    std::u16string m_systemId;
    std::u16string m_publicId;
    long m_lineNumber;
    long m_columnNumber;
    bool m_hasSystemId;
    bool m_hasPublicId;
};
