#include "interface/OvrinDocumentFragment.hpp"

OvrinDocumentFragment::OvrinDocumentFragment() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinDocumentFragment::~OvrinDocumentFragment() = default;

OvrinDocumentFragment::OvrinDocumentFragment(const OvrinDocumentFragment&) = default;

OvrinDocumentFragment& OvrinDocumentFragment::operator=(const OvrinDocumentFragment&) = default;
