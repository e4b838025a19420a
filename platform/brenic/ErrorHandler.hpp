#pragma once

// ErrorHandler: receives the problems a parser finds.
//
// warning: something worth knowing that is no error (a missing external
// entity that a non-validating parse may skip, for instance). error: a
// validity error or another recoverable error; the parse goes on. fatalError:
// a well-formedness error (or an input that cannot be read); the document is
// not well-formed. When the parser stops at the first fatal error, this call
// is the last; otherwise the parser recovers and goes on reporting. A handler
// may throw from any of them to end the parse: the parser cleans up and lets
// the exception out of parse() unchanged. resetErrors is called at the start
// of every parse.
//
// Ownership: a parser never owns its error handler.

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/SAXParseException.hpp"

class BRENIC_EXPORT ErrorHandler {
public:
    virtual ~ErrorHandler();

    virtual void warning(const SAXParseException& exception) = 0;
    virtual void error(const SAXParseException& exception) = 0;
    virtual void fatalError(const SAXParseException& exception) = 0;
    virtual void resetErrors() = 0;

protected:
    ErrorHandler() = default;
    ErrorHandler(const ErrorHandler&) = default;
    ErrorHandler& operator=(const ErrorHandler&) = default;
};
