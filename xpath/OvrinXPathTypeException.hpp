// OvrinXPathTypeException: a value is used where XPath needs another type that it cannot be
// converted to: a number, string or boolean where a node-set is needed (a path step after it, a
// union operand, a predicate's target, an argument of count, sum, id's node-set form or local-name
// and its kin), or a result read as a node-set that is not one.
#pragma once

#include "xpath/OvrinXPathException.hpp"

class OVRINXPATH_EXPORT OvrinXPathTypeException : public OvrinXPathException {
public:
    using OvrinXPathException::OvrinXPathException;
    ~OvrinXPathTypeException() override;
};
