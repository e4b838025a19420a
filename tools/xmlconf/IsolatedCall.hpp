#pragma once

// IsolatedCall: runs one piece of work in a child process with a time limit,
// so that a case that hangs or crashes the parser is reported as a failure
// of that case and the run goes on.
//
// The child runs `work`, sends the result back through a pipe and ends with
// _exit (no destructors, no atexit handlers, nothing flushed twice). The
// parent waits at most `timeoutSeconds`; past that it kills the child.
// Results: the work's own result; or FAILED with "timed out after N s",
// "crashed with signal N" or "ended with status N before giving a result".
// Standard output and error are flushed before the fork.
//
// Thread-safety: call from a single-threaded process (it forks).

#include <functional>

#include "tools/xmlconf/ConformanceRunner.hpp"

class IsolatedCall {
public:
    static ConformanceResult run(const std::function<ConformanceResult()>& work,
                                 int timeoutSeconds);
};
