// OvrinXSLTStackThread: runs a piece of work on a thread of its own with a
// stack of a given size, and waits for it, passing on what it throws.
//
// A transformation walks templates recursively; running it on a thread whose
// stack is sized for the depth limit makes that limit the same whatever
// thread the caller transforms from. When no thread can be made, the work
// runs on the caller's thread (the executor's stack check still stops it
// before the stack ends).
#pragma once

#include <cstddef>
#include <functional>

namespace OvrinXSLTStackThread {

void run(std::size_t stackBytes, const std::function<void()>& work);

}  // namespace OvrinXSLTStackThread
