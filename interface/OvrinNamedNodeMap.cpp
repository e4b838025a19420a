#include "interface/OvrinNamedNodeMap.hpp"

OvrinNamedNodeMap::OvrinNamedNodeMap() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinNamedNodeMap::~OvrinNamedNodeMap() = default;

OvrinNamedNodeMap::OvrinNamedNodeMap(const OvrinNamedNodeMap&) = default;

OvrinNamedNodeMap& OvrinNamedNodeMap::operator=(const OvrinNamedNodeMap&) = default;
