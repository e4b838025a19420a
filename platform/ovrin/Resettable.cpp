#include "platform/ovrin/Resettable.hpp"

Resettable::Resettable() = default;

// Key function: the vtable is emitted here.
Resettable::~Resettable() = default;

Resettable::Resettable(const Resettable&) = default;

Resettable& Resettable::operator=(const Resettable&) = default;
