// OvrinXPathAnalysis: the static facts the parser works out for the
// evaluator once an expression's parts are parsed: the shape of a step's
// predicates, the steps a path can merge, and which subexpressions an
// evaluation keeps in its cache.
#pragma once

#include <cstddef>

#include "xpath/internal/OvrinXPathExprNode.hpp"

class OvrinXPathAnalysis {
public:
    OvrinXPathAnalysis() = delete;

    // Sets how the step's first predicate selects and whether any
    // predicate reads positions.
    static void finishStep(OvrinXPathStep& step);
    // Merges steps where one walk does the work of several.
    static void finishPath(OvrinXPathExprNode& path);
    // Gives a cache slot (counted in `slots`) to each node-set that a
    // predicate evaluates again and again without depending on its node;
    // `repeated` says that `node` stands in a predicate.
    static void assignCacheSlots(OvrinXPathExprNode& node, bool repeated, std::size_t& slots);
};
