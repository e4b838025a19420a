// OvrinXPathUnboundPrefixException: a name test or variable uses a prefix that the evaluation's
// namespace bindings do not bind (raised when the name test is evaluated).
#pragma once

#include "xpath/OvrinXPathException.hpp"

class OVRINXPATH_EXPORT OvrinXPathUnboundPrefixException : public OvrinXPathException {
public:
    using OvrinXPathException::OvrinXPathException;
    ~OvrinXPathUnboundPrefixException() override;
};
