// OvrinXPathException: the base of every error the XPath evaluator raises.
//
// Each error carries a one-line message and, where the error belongs to a
// place in the expression, the offset of that place in UTF-16 code units
// from the start of the expression (npos when there is none). The derived
// classes tell the kinds of error apart; a caller that only reports errors
// catches this class.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "ovrinxpath_export.hpp"

class OVRINXPATH_EXPORT OvrinXPathException : public std::runtime_error {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    explicit OvrinXPathException(const std::string& message, std::size_t offset = npos);
    ~OvrinXPathException() override;

    // The message without the offset ("unknown function 'foo'").
    const std::string& getMessage() const { return m_message; }
    // The offset of the construct in the expression, or npos.
    std::size_t getOffset() const { return m_offset; }

private:
    std::string m_message;
    std::size_t m_offset;
};
