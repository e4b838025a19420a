// OvrinXPathArityException: a function is called with a number of arguments it does not take
// (raised when the expression is compiled).
#pragma once

#include "xpath/OvrinXPathException.hpp"

class OVRINXPATH_EXPORT OvrinXPathArityException : public OvrinXPathException {
public:
    using OvrinXPathException::OvrinXPathException;
    ~OvrinXPathArityException() override;
};
