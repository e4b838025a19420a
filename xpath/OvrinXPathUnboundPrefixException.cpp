/*
 * Defines the destructor out of line, giving the class one home.
 */
#include "xpath/OvrinXPathUnboundPrefixException.hpp"

OvrinXPathUnboundPrefixException::~OvrinXPathUnboundPrefixException() = default;
