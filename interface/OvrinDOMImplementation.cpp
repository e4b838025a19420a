#include "interface/OvrinDOMImplementation.hpp"

OvrinDOMImplementation::OvrinDOMImplementation() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinDOMImplementation::~OvrinDOMImplementation() = default;

OvrinDOMImplementation::OvrinDOMImplementation(const OvrinDOMImplementation&) = default;

OvrinDOMImplementation& OvrinDOMImplementation::operator=(const OvrinDOMImplementation&) = default;
