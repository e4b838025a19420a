#include "interface/OvrinNodeList.hpp"

OvrinNodeList::OvrinNodeList() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinNodeList::~OvrinNodeList() = default;

OvrinNodeList::OvrinNodeList(const OvrinNodeList&) = default;

OvrinNodeList& OvrinNodeList::operator=(const OvrinNodeList&) = default;
