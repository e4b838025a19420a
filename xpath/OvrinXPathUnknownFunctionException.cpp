/*
 * Defines the destructor out of line, giving the class one home.
 */
#include "xpath/OvrinXPathUnknownFunctionException.hpp"

OvrinXPathUnknownFunctionException::~OvrinXPathUnknownFunctionException() = default;
