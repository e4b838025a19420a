/*
 * Composes the what() text once, at construction, and keeps the kind, bare message, offset and
 * expected text beside it for the getters. The offset is thus part of what() but not of
 * getMessage().
 */
#include "xpath/OvrinXPathException.hpp"

namespace {

// Offset 7 with message "bad step" gives "at offset 7: bad step". Without the npos test, an error
// with no place would show the largest size_t value as its offset.
std::string withOffset(const std::string& message, std::size_t offset) {
    if (offset == OvrinXPathException::npos) {
        return message;
    }
    return "at offset " + std::to_string(offset) + ": " + message;
}

}  // namespace

OvrinXPathException::OvrinXPathException(Kind kind, const std::string& message, std::size_t offset,
                                         const std::string& expected)
    : std::runtime_error(withOffset(message, offset)),
      m_kind(kind),
      m_message(message),
      m_offset(offset),
      m_expected(expected) {}

OvrinXPathException::~OvrinXPathException() = default;

const char* OvrinXPathException::kindName(Kind kind) {
    switch (kind) {
        case SYNTAX:
            return "syntax";
        case UNKNOWN_FUNCTION:
            return "unknown function";
        case ARITY:
            return "arity";
        case UNBOUND_PREFIX:
            return "unbound prefix";
        case UNBOUND_VARIABLE:
            return "unbound variable";
        case TYPE:
            return "type";
        case EXTENSION_FUNCTION:
            return "extension function";
        case STOPPED:
            return "stopped";
        case CONTEXT:
            return "context";
    }
    // Reached only by a value that is none of the enumerators. Having no default case lets
    // compilers warn when a new kind is not handled above.
    return "unknown";
}
