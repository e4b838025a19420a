// OvrinXPathUnknownFunctionException: a function call names a function that XPath 1.0 does not have
// (raised when the expression is compiled).
#pragma once

#include "xpath/OvrinXPathException.hpp"

class OVRINXPATH_EXPORT OvrinXPathUnknownFunctionException : public OvrinXPathException {
public:
    using OvrinXPathException::OvrinXPathException;
    ~OvrinXPathUnknownFunctionException() override;
};
