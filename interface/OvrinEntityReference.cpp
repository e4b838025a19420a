#include "interface/OvrinEntityReference.hpp"

OvrinEntityReference::OvrinEntityReference() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinEntityReference::~OvrinEntityReference() = default;

OvrinEntityReference::OvrinEntityReference(const OvrinEntityReference&) = default;

OvrinEntityReference& OvrinEntityReference::operator=(const OvrinEntityReference&) = default;
