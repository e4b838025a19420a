#include "interface/OvrinDocumentType.hpp"

OvrinDocumentType::OvrinDocumentType() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinDocumentType::~OvrinDocumentType() = default;

OvrinDocumentType::OvrinDocumentType(const OvrinDocumentType&) = default;

OvrinDocumentType& OvrinDocumentType::operator=(const OvrinDocumentType&) = default;
