/*
 * Turns a parser's callbacks into counts, with the text of the first error and first fatal error;
 * warnings are only counted. The state builds up until resetErrors clears it.
 */
#include "tools/xmlconf/ParseProblems.hpp"

#include "platform/brenic/DOMString.hpp"

std::string ParseProblems::describe(const SAXParseException& exception) {
    return "line " + std::to_string(exception.getLineNumber()) + ", column " +
           std::to_string(exception.getColumnNumber()) + ": " +
           DOMString(exception.getMessage()).toUTF8();
}

void ParseProblems::warning(const SAXParseException&) {
    ++m_warnings;
}

void ParseProblems::error(const SAXParseException& exception) {
    // The post-increment tests the old count, so just the first error since a reset is described.
    if (m_errors++ == 0) {
        m_firstError = describe(exception);
    }
}

void ParseProblems::fatalError(const SAXParseException& exception) {
    if (m_fatalErrors++ == 0) {
        m_firstFatalError = describe(exception);
    }
}

void ParseProblems::resetErrors() {
    m_warnings = 0;
    m_errors = 0;
    m_fatalErrors = 0;
    m_firstError.clear();
    m_firstFatalError.clear();
}
