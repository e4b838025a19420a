#include "platform/brenic/internal/NodeListSteps.hpp"

namespace {

thread_local std::size_t t_steps = 0;

}  // namespace

std::size_t NodeListSteps::onThisThread() noexcept {
    return t_steps;
}

void NodeListSteps::add(std::size_t steps) noexcept {
    t_steps += steps;
}
