#include "platform/ovrin/DOMSupport.hpp"

DOMSupport::DOMSupport() = default;

// Key function: the vtable is emitted here.
DOMSupport::~DOMSupport() = default;
