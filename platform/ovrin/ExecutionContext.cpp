#include "platform/ovrin/ExecutionContext.hpp"

ExecutionContext::ExecutionContext() = default;

// Key function: the vtable is emitted here.
ExecutionContext::~ExecutionContext() = default;
