/*
 * Defines the destructor out of line, so its code is emitted here.
 */
#include "xpath/OvrinXPathArityException.hpp"

OvrinXPathArityException::~OvrinXPathArityException() = default;
