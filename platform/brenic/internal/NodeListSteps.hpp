#pragma once

// NodeListSteps: the number of steps DOM_NodeList::item and getLength have
// taken through the tree on the calling thread.
//
// A step is one move from a node to the next or previous candidate (a
// sibling, or the next or previous node in document order for a list of
// matching descendants); counting a list's length takes one step per node it
// passes. The count lets a test check what reading a list costs in any
// order, which a timing cannot show reliably: item() and getLength() count
// their steps locally and add them here once per call. Nothing to own; the
// count only grows. Thread contract: one counter per thread, no
// synchronization needed.

#include <cstddef>

#include "platform/brenic/BrenicDefs.hpp"

class NodeListSteps {
public:
    static std::size_t onThisThread() noexcept;
    // One add to a thread-local word, in the initial-exec model so that it
    // costs no call on item()'s path.
    static void add(std::size_t steps) noexcept { s_steps += steps; }

private:
    __attribute__((tls_model("initial-exec"))) static thread_local std::size_t s_steps;
};
