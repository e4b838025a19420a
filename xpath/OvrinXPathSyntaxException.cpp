/*
 * Passes the message and offset to the base exception and keeps the text of what was expected
 * itself.
 */
#include "xpath/OvrinXPathSyntaxException.hpp"

OvrinXPathSyntaxException::OvrinXPathSyntaxException(const std::string& message, std::size_t offset,
                                                     const std::string& expected)
    : OvrinXPathException(message, offset), m_expected(expected) {}

OvrinXPathSyntaxException::~OvrinXPathSyntaxException() = default;
