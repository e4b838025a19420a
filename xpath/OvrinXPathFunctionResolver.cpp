/*
 * Anchors the resolver interface by defining its virtual destructor out of line.
 */
#include "xpath/OvrinXPathFunctionResolver.hpp"

OvrinXPathFunctionResolver::~OvrinXPathFunctionResolver() = default;
