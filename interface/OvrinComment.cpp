#include "interface/OvrinComment.hpp"

OvrinComment::OvrinComment() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinComment::~OvrinComment() = default;

OvrinComment::OvrinComment(const OvrinComment&) = default;

OvrinComment& OvrinComment::operator=(const OvrinComment&) = default;
