// OvrinXPathUnboundVariableException: a variable reference names a variable that the evaluation's
// context does not bind (raised when the reference is evaluated).
#pragma once

#include "xpath/OvrinXPathException.hpp"

class OVRINXPATH_EXPORT OvrinXPathUnboundVariableException : public OvrinXPathException {
public:
    using OvrinXPathException::OvrinXPathException;
    ~OvrinXPathUnboundVariableException() override;
};
