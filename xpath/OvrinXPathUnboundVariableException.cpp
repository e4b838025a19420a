/*
 * Defines the destructor out of line, giving the class one home.
 */
#include "xpath/OvrinXPathUnboundVariableException.hpp"

OvrinXPathUnboundVariableException::~OvrinXPathUnboundVariableException() = default;
