#include "interface/OvrinProcessingInstruction.hpp"

OvrinProcessingInstruction::OvrinProcessingInstruction() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinProcessingInstruction::~OvrinProcessingInstruction() = default;

OvrinProcessingInstruction::OvrinProcessingInstruction(const OvrinProcessingInstruction&) = default;

OvrinProcessingInstruction& OvrinProcessingInstruction::operator=(
    const OvrinProcessingInstruction&) = default;
