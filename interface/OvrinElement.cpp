#include "interface/OvrinElement.hpp"

OvrinElement::OvrinElement() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinElement::~OvrinElement() = default;

OvrinElement::OvrinElement(const OvrinElement&) = default;

OvrinElement& OvrinElement::operator=(const OvrinElement&) = default;
