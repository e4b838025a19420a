// OvrinXPathSyntaxException: the expression is not an XPath 1.0 expression,
// or it exceeds the evaluator's limits (nesting depth, length; see
// OvrinXPath.hpp). getOffset() is where the parser stopped and getExpected()
// says what it expected there ("a step", "']'", "end of expression"...).
#pragma once

#include "xpath/OvrinXPathException.hpp"

class OVRINXPATH_EXPORT OvrinXPathSyntaxException : public OvrinXPathException {
public:
    OvrinXPathSyntaxException(const std::string& message, std::size_t offset,
                              const std::string& expected);
    ~OvrinXPathSyntaxException() override;

    const std::string& getExpected() const { return m_expected; }

private:
    std::string m_expected;
};
