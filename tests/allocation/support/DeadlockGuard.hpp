#pragma once

#include <functional>

// Runs `work` on a thread of its own and waits for it to finish. Work that
// never returns (a lock taken twice, or never released) would hang the test
// run; after a generous wait the program stops instead, with a message
// naming `what`.
void runOrReportDeadlock(const char* what, const std::function<void()>& work);
