#include "interface/OvrinCharacterData.hpp"

OvrinCharacterData::OvrinCharacterData() = default;

// The destructor is the key function: the vtable and type information of
// the interface are emitted here, once, in this library.
OvrinCharacterData::~OvrinCharacterData() = default;

OvrinCharacterData::OvrinCharacterData(const OvrinCharacterData&) = default;

OvrinCharacterData& OvrinCharacterData::operator=(const OvrinCharacterData&) = default;
