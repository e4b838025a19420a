// OvrinXPathStep: one step of a location path, its axis, node test and
// predicates, with what the compiler found out about the predicates.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct OvrinXPathExprNode;

struct OvrinXPathStep {
    enum Axis {
        ANCESTOR,
        ANCESTOR_OR_SELF,
        ATTRIBUTE,
        CHILD,
        DESCENDANT,
        DESCENDANT_OR_SELF,
        FOLLOWING,
        FOLLOWING_SIBLING,
        NAMESPACE,
        PARENT,
        PRECEDING,
        PRECEDING_SIBLING,
        SELF
    };

    enum Test {
        NAME,        // prefix (maybe empty) and local name
        ANY_NAME,    // '*'
        PREFIX_ANY,  // 'p:*'
        NODE,        // node()
        TEXT,        // text()
        COMMENT,     // comment()
        PI,          // processing-instruction(), with `local` as target if `piTarget`
    };

    // How the first predicate selects by position, so that the axis need
    // not be walked past what it selects.
    enum FirstPredicate {
        NONE,         // no predicates
        GENERAL,      // needs the whole candidate list
        NTH,          // a number literal: stop after that many candidates
        LAST,         // last(): only the last candidate
        BOOLEAN_ONLY  // no position or size used and not a number: candidates one by one
    };

    OvrinXPathStep();
    OvrinXPathStep(OvrinXPathStep&&) noexcept;
    OvrinXPathStep& operator=(OvrinXPathStep&&) noexcept;
    ~OvrinXPathStep();

    static bool isReverse(Axis axis) {
        return axis == ANCESTOR || axis == ANCESTOR_OR_SELF || axis == PRECEDING ||
               axis == PRECEDING_SIBLING || axis == PARENT;
    }

    Axis axis = CHILD;
    Test test = NODE;
    std::u16string prefix;
    std::u16string local;
    bool piTarget = false;
    int prefixSlot = -1;  // index into the expression's prefixes
    std::size_t offset = 0;
    std::vector<std::unique_ptr<OvrinXPathExprNode>> predicates;
    FirstPredicate first = NONE;
    double nth = 0;  // NTH: the number
    // Whether no predicate reads position or size and none is a number:
    // the step's result is then the same whatever proximity positions are.
    bool positionFree = true;
};
