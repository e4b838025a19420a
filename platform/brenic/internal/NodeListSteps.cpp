/*
 * Defines the per-thread step counter, which starts at zero, and reads it.
 */
#include "platform/brenic/internal/NodeListSteps.hpp"

__attribute__((tls_model("initial-exec"))) thread_local std::size_t NodeListSteps::s_steps = 0;

std::size_t NodeListSteps::onThisThread() noexcept {
    return s_steps;
}
