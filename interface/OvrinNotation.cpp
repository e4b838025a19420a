#include "interface/OvrinNotation.hpp"

OvrinNotation::OvrinNotation() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinNotation::~OvrinNotation() = default;

OvrinNotation::OvrinNotation(const OvrinNotation&) = default;

OvrinNotation& OvrinNotation::operator=(const OvrinNotation&) = default;
