#include "interface/OvrinNode.hpp"

OvrinNode::OvrinNode() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinNode::~OvrinNode() = default;

OvrinNode::OvrinNode(const OvrinNode&) = default;

OvrinNode& OvrinNode::operator=(const OvrinNode&) = default;
