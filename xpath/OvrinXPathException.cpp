/*
 * Builds the exception's two texts: what() carries the offset, getMessage() does not.
 */
#include "xpath/OvrinXPathException.hpp"

namespace {

// With offset 4 and message "unknown function 'foo'" this gives "at offset 4: unknown function
// 'foo'"; npos leaves the message alone.
std::string withOffset(const std::string& message, std::size_t offset) {
    if (offset == OvrinXPathException::npos) {
        return message;
    }
    return "at offset " + std::to_string(offset) + ": " + message;
}

}  // namespace

OvrinXPathException::OvrinXPathException(const std::string& message, std::size_t offset)
    : std::runtime_error(withOffset(message, offset)), m_message(message), m_offset(offset) {}

OvrinXPathException::~OvrinXPathException() = default;
