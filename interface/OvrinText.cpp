#include "interface/OvrinText.hpp"

OvrinText::OvrinText() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinText::~OvrinText() = default;

OvrinText::OvrinText(const OvrinText&) = default;

OvrinText& OvrinText::operator=(const OvrinText&) = default;
