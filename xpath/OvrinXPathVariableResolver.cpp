/*
 * Anchors the abstract resolver's virtual destructor in one translation unit.
 */
#include "xpath/OvrinXPathVariableResolver.hpp"

OvrinXPathVariableResolver::~OvrinXPathVariableResolver() = default;
