/*
 * Builds the exception from a DOM error code, with a message given by the caller or taken from the
 * table in codeName(). The code is stored as given, while the name lookup checks the range itself.
 */
#include "platform/brenic/DOM_DOMException.hpp"

#include <cstring>

namespace {

DOMString messageFor(int code) {
    const char* name = DOM_DOMException::codeName(code);
    return DOMString::fromUTF8(name, std::strlen(name));
}

}  // namespace

// Code 0 lies outside the enumerators, so codeName() reports it as UNKNOWN_ERR.
DOM_DOMException::DOM_DOMException() : code(static_cast<ExceptionCode>(0)) {}

DOM_DOMException::DOM_DOMException(short c, const DOMString& message)
    : code(static_cast<ExceptionCode>(c)), msg(message) {}

DOM_DOMException::DOM_DOMException(ExceptionCode c) : code(c), msg(messageFor(c)) {}

DOM_DOMException::DOM_DOMException(const DOM_DOMException& other) = default;

DOM_DOMException& DOM_DOMException::operator=(const DOM_DOMException& other) = default;

DOM_DOMException::~DOM_DOMException() = default;

const char* DOM_DOMException::codeName(int c) {
    static const char* const names[] = {"UNKNOWN_ERR",         "INDEX_SIZE_ERR",
                                        "DOMSTRING_SIZE_ERR",  "HIERARCHY_REQUEST_ERR",
                                        "WRONG_DOCUMENT_ERR",  "INVALID_CHARACTER_ERR",
                                        "NO_DATA_ALLOWED_ERR", "NO_MODIFICATION_ALLOWED_ERR",
                                        "NOT_FOUND_ERR",       "NOT_SUPPORTED_ERR",
                                        "INUSE_ATTRIBUTE_ERR", "INVALID_STATE_ERR",
                                        "SYNTAX_ERR",          "INVALID_MODIFICATION_ERR",
                                        "NAMESPACE_ERR",       "INVALID_ACCESS_ERR"};
    // The table is indexed by the code itself, so its order must follow the enumerators and slot 0
    // serves as fallback. Code 8 gives NOT_FOUND_ERR; 0, -1 and 16 give UNKNOWN_ERR.
    return (c >= 1 && c <= 15) ? names[c] : names[0];
}
