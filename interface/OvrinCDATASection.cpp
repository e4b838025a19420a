#include "interface/OvrinCDATASection.hpp"

OvrinCDATASection::OvrinCDATASection() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinCDATASection::~OvrinCDATASection() = default;

OvrinCDATASection::OvrinCDATASection(const OvrinCDATASection&) = default;

OvrinCDATASection& OvrinCDATASection::operator=(const OvrinCDATASection&) = default;
