// OvrinXSLTPattern: a match pattern (XSLT 1.0 §5.2), parsed into
// alternatives of location path patterns, each a list of step patterns
// matched from the right: a node matches when the last step's test accepts
// it and the steps before it match its parent (after '/') or some ancestor
// (after '//').
//
// A step's node test is checked directly; a step with predicates is checked
// through XPath: the node matches `test[p]` when it is among the nodes that
// `child::test[p]` (or `attribute::test[p]`) selects from its parent, which
// gives predicates their positions exactly as XPath does. A pattern that
// starts with id() or key() matches below the nodes that call selects.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/OvrinXPathResult.hpp"
#include "xslt/internal/OvrinXSLTExpression.hpp"

class OvrinElement;
class OvrinNode;

class OvrinXSLTPattern {
public:
    // How a pattern evaluates its XPath parts: the executor's evaluation,
    // with its variables and functions.
    class Evaluator {
    public:
        virtual ~Evaluator();
        virtual OvrinXPathResult evaluatePatternPart(const OvrinXSLTExpression& expression,
                                                     const OvrinNode& contextNode) = 0;
        // Called for each node a step is tried at, so that the caller's
        // bounds (a step budget, a cancel flag) hold within matching too.
        virtual void patternStep() {}
    };

    // Compiles XPath texts for the pattern (predicates with their step, id()
    // and key() calls) where the pattern stands.
    class ExpressionCompiler {
    public:
        virtual ~ExpressionCompiler();
        virtual OvrinXSLTExpression compileExpression(const OvrinDOMString& text) = 0;
        // The namespace URI of `prefix` where the pattern stands, or null.
        virtual const OvrinDOMString* lookupPrefix(const OvrinDOMString& prefix) = 0;
    };

    enum TestKind { NAME, ANY_NAME, NAMESPACE_ANY, ANY_NODE, TEXT, COMMENT, PI };

    struct Step {
        bool attribute = false;
        TestKind test = NAME;
        OvrinDOMString namespaceURI;
        // The local name for NAME, the target for PI (empty: any).
        OvrinDOMString name;
        // With predicates: the step as an XPath expression from the parent.
        OvrinXSLTExpression withPredicates;
        // The predicates alone, and whether one of them calls position() or
        // last(). Predicates that do not are tried on the node itself; only
        // a numeric result (a position) needs the walk from the parent.
        std::vector<OvrinXSLTExpression> predicates;
        bool positional = false;
        // How the step is joined to the one before it: '//' or '/'.
        bool afterDescendant = false;
    };

    struct Alternative {
        // Starts with '/': the first step's node is a child of the root
        // (or, without steps, the node is the root).
        bool fromRoot = false;
        // Starts with '//'.
        bool fromAnywhere = false;
        // Starts with id(...) or key(...): the call.
        OvrinXSLTExpression idOrKey;
        std::vector<Step> steps;
        // The default priority (XSLT 1.0 §5.5).
        double priority = 0.5;
    };

    std::vector<Alternative> alternatives;

    // The most steps an alternative may have (matching recurses on them).
    static constexpr std::size_t kMaxSteps = 256;

    // Parses `text`; throws std::invalid_argument with a message for a
    // pattern that is not one (the caller reports it as a static error).
    static OvrinXSLTPattern parse(const OvrinDOMString& text, ExpressionCompiler& compiler);

    // Whether `node` matches the alternative.
    static bool matches(const Alternative& alternative, const OvrinNode& node,
                        Evaluator& evaluator);
    bool matches(const OvrinNode& node, Evaluator& evaluator) const;

    // The parent in the XPath sense: an attribute's element, and entity
    // references passed through.
    static const OvrinNode* parentOf(const OvrinNode& node);

private:
    // The (step, node) pairs known not to match within one test: with
    // several '//' joins the same pair is reached along many roads.
    using Failures = std::set<std::pair<std::size_t, const OvrinNode*>>;
    static bool matchFrom(const Alternative& alternative, std::size_t step, const OvrinNode& node,
                          Failures& failures, Evaluator& evaluator);
    static bool testMatches(const Step& step, const OvrinNode& node);
};
