#include "interface/OvrinAttr.hpp"

OvrinAttr::OvrinAttr() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinAttr::~OvrinAttr() = default;

OvrinAttr::OvrinAttr(const OvrinAttr&) = default;

OvrinAttr& OvrinAttr::operator=(const OvrinAttr&) = default;
