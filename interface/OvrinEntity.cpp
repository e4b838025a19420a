#include "interface/OvrinEntity.hpp"

OvrinEntity::OvrinEntity() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinEntity::~OvrinEntity() = default;

OvrinEntity::OvrinEntity(const OvrinEntity&) = default;

OvrinEntity& OvrinEntity::operator=(const OvrinEntity&) = default;
