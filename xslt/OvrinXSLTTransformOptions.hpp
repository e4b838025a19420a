// OvrinXSLTTransformOptions: the limits of one transformation.
//
// - maxDepth: how deeply template instantiations (apply-templates,
//   call-template, apply-imports, and the built-in rules) may nest. Beyond
//   it the transformation ends with OvrinXSLTException (RECURSION_LIMIT)
//   rather than exhausting the stack. The transformation runs on a thread
//   of its own whose stack is sized for this depth (16 KiB a level, at least
//   16 MiB; for a limit above 16,384 the stack stays at 256 MiB), and the
//   same error ends it should the stack near its end before the limit.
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
