#include "interface/OvrinDocument.hpp"

OvrinDocument::OvrinDocument() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinDocument::~OvrinDocument() = default;

OvrinDocument::OvrinDocument(const OvrinDocument&) = default;

OvrinDocument& OvrinDocument::operator=(const OvrinDocument&) = default;
