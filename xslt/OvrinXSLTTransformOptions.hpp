// OvrinXSLTTransformOptions: the limits of one transformation.
//
// - maxDepth: how deeply template instantiations (apply-templates,
//   call-template, apply-imports, and the built-in rules) may nest. Beyond
//   it the transformation ends with OvrinXSLTException (RECURSION_LIMIT)
//   rather than exhausting the stack. The transformation runs on the
//   calling thread when its stack has room for this depth (2 KiB a level,
//   8 KiB in a sanitizer build, and 1 MiB more; the default needs about
//   7 MiB), else on a thread of its own with a stack that size (for a limit
//   above 65,536, the size of 65,536 levels). Should the stack near its end
//   before the limit (templates with deeply nested content, larger frames),
//   the same error ends the transformation.
// - stepBudget: how many instructions and pattern tests the transformation
//   may perform (0: unlimited); beyond it, OvrinXSLTException(STEP_BUDGET).
// - cancel: when not null, a flag the caller may raise from another thread;
//   the transformation checks it between instructions and ends with
//   OvrinXSLTException(CANCELLED).
// - initialMode: the mode in which the source's root is processed (empty
//   namespace URI and local name for the default mode).
#pragma once

#include <atomic>
#include <cstddef>

#include "ovrinxslt_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

struct OVRINXSLT_EXPORT OvrinXSLTTransformOptions {
    static constexpr std::size_t kDefaultMaxDepth = 3000;

    std::size_t maxDepth = kDefaultMaxDepth;
    unsigned long long stepBudget = 0;
    const std::atomic<bool>* cancel = nullptr;
    OvrinDOMString initialModeNamespaceURI;
    OvrinDOMString initialModeLocalName;
};
