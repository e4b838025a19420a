#pragma once

// SAXException: a problem reported by a parser or a handler, with a message.
//
// The message is a terminated UTF-16 string (getMessage never returns null);
// what() gives it in UTF-8. Exceptions are values: copying one (to rethrow
// it, for instance) copies the message.
//
// Thread-safety: a value; its const operations may run on several threads
// at once, assignment needs the object to itself.

#include <exception>
#include <string>

#include "platform/brenic/BrenicDefs.hpp"

class BRENIC_EXPORT SAXException : public std::exception {
public:
    SAXException();
    // `message` is copied; null gives the empty message.
    explicit SAXException(const DOMChar* message);
    SAXException(const SAXException&);
    SAXException& operator=(const SAXException&);
    ~SAXException() override;

    const DOMChar* getMessage() const { return m_message.c_str(); }
    const char* what() const noexcept override;

private:
    std::u16string m_message;
    std::string m_utf8;
};
