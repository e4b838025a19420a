#include "xpath/internal/OvrinXPathAnalysis.hpp"

#include <utility>
#include <vector>

namespace {

using Expr = OvrinXPathExprNode;
using Step = OvrinXPathStep;

}  // namespace

void OvrinXPathAnalysis::assignCacheSlots(OvrinXPathExprNode& node, bool repeated,
                                          std::size_t& slots) {
    // Inside a predicate an expression is evaluated once for each candidate
    // node; a node-set that does not depend on the candidate is worth
    // keeping for the rest of the evaluation. The walk nests only as deep
    // as the expression does.
    if (repeated && node.type == Expr::NODE_SET && !node.usesContextNode && !node.usesPosition &&
        !node.usesLast && node.kind != Expr::VARIABLE) {
        node.cacheSlot = static_cast<int>(slots++);
        return;
    }
    for (auto& operand : node.operands) {
        assignCacheSlots(*operand, repeated, slots);
    }
    for (auto& predicate : node.predicates) {
        assignCacheSlots(*predicate, true, slots);
    }
    for (Step& step : node.steps) {
        for (auto& predicate : step.predicates) {
            assignCacheSlots(*predicate, true, slots);
        }
    }
}

void OvrinXPathAnalysis::finishStep(OvrinXPathStep& step) {
    if (step.predicates.empty()) {
        step.first = Step::NONE;
        step.positionFree = true;
        return;
    }
    auto booleanOnly = [](const Expr& predicate) {
        return !predicate.usesPosition && !predicate.usesLast &&
               (predicate.type == Expr::NODE_SET || predicate.type == Expr::BOOLEAN ||
                predicate.type == Expr::STRING);
    };
    const Expr& first = *step.predicates.front();
    if (first.kind == Expr::NUMBER) {
        step.first = Step::NTH;
        step.nth = first.number;
    } else if (first.kind == Expr::FUNCTION && first.function == Expr::F_LAST) {
        step.first = Step::LAST;
    } else if (booleanOnly(first)) {
        step.first = Step::BOOLEAN_ONLY;
    } else {
        step.first = Step::GENERAL;
    }
    step.positionFree = true;
    for (const auto& predicate : step.predicates) {
        if (!booleanOnly(*predicate)) {
            step.positionFree = false;
        }
    }
}

void OvrinXPathAnalysis::finishPath(OvrinXPathExprNode& path) {
    // descendant-or-self::node()/child::T[p] is descendant::T[p] when no
    // predicate reads positions: one walk instead of one per node.
    std::vector<Step>& steps = path.steps;
    // Merged in place: each kept step moves down over the ones dropped.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Step& step = steps[i];
        if (step.axis == Step::DESCENDANT_OR_SELF && step.test == Step::NODE &&
            step.predicates.empty() && i + 1 < steps.size() && steps[i + 1].axis == Step::CHILD &&
            steps[i + 1].positionFree) {
            steps[i + 1].axis = Step::DESCENDANT;
            continue;
        }
        if (kept != i) {
            steps[kept] = std::move(step);
        }
        ++kept;
    }
    steps.resize(kept);
}
