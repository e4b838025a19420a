// OvrinXSLTStackThread: runs a piece of work where a stack of a given size
// is free: on the calling thread, or on a thread of its own that it waits
// for, passing on what the work throws.
//
// A transformation walks templates recursively; running it where the stack
// is sized for the depth limit makes that limit the same whatever thread the
// caller transforms from. When no thread can be made, the work runs on the
// caller's thread (the executor's stack check still stops it before the
// stack ends).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace OvrinXSLTStackThread {

// Runs `work` on the calling thread when the stack left to it holds
// `stackBytes`, else on a thread of its own with a stack of that size.
void run(std::size_t stackBytes, const std::function<void()>& work);

// How much stack the calling thread has left below this call (0 when the
// system does not tell).
std::size_t remaining();
// The low end of the calling thread's stack (0 when the system does not
// tell).
std::uintptr_t stackLow();

}  // namespace OvrinXSLTStackThread
