#pragma once

// ParseProblems: an ErrorHandler that counts what a parse reports and keeps
// the first message of each kind, as "line L, column C: message".
//
// Ownership: the parser borrows it. Thread-safety: one parse at a time.

#include <string>

#include "platform/brenic/ErrorHandler.hpp"

class ParseProblems : public ErrorHandler {
public:
    void warning(const SAXParseException& exception) override;
    void error(const SAXParseException& exception) override;
    void fatalError(const SAXParseException& exception) override;
    void resetErrors() override;

    int warnings() const { return m_warnings; }
    int errors() const { return m_errors; }
    int fatalErrors() const { return m_fatalErrors; }
    const std::string& firstError() const { return m_firstError; }
    const std::string& firstFatalError() const { return m_firstFatalError; }

    // The form a reported problem is kept in.
    static std::string describe(const SAXParseException& exception);

private:
    int m_warnings = 0;
    int m_errors = 0;
    int m_fatalErrors = 0;
    std::string m_firstError;
    std::string m_firstFatalError;
};
