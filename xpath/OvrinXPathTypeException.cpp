/*
 * Defines the destructor out of line, giving the class one home.
 */
#include "xpath/OvrinXPathTypeException.hpp"

OvrinXPathTypeException::~OvrinXPathTypeException() = default;
