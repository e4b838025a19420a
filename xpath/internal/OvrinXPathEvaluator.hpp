// OvrinXPathEvaluator: one evaluation of a compiled expression.
//
// Everything an evaluation makes lives here and dies with it, except the
// namespace nodes, which go to the result: the resolved prefixes, the
// document order of nodes of an unindexed document, the namespace nodes,
// and the values of the expressions that do not depend on the node they
// are evaluated for (with the string values of their nodes, for
// comparisons).
//
// Its parts, by concern: values, variables and extension calls here
// (OvrinXPathEvaluator.cpp); comparisons (...Comparisons.cpp); the core
// functions (...Functions.cpp); paths, steps and predicates (...Steps.cpp)
// over the axis walks (OvrinXPathEvaluatorWalks.hpp); the memo of
// following and preceding steps (...Memo.cpp); document order
// (OvrinXPathDocumentOrder).
//
// Node-sets are vectors of node pointers in document order without
// duplicates. Steps walk their axis lazily: a predicate that only asks
// whether a path selects anything stops at the first node, and a numeric
// or last() first predicate stops the walk where it selects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "interface/OvrinNode.hpp"
#include "xpath/OvrinXPathContext.hpp"
#include "xpath/OvrinXPathFunctionResolver.hpp"
#include "xpath/OvrinXPathResult.hpp"
#include "xpath/internal/OvrinXPathConversions.hpp"
#include "xpath/internal/OvrinXPathDataModel.hpp"
#include "xpath/internal/OvrinXPathDocumentOrder.hpp"
#include "xpath/internal/OvrinXPathExprNode.hpp"
#include "xpath/internal/OvrinXPathNodeKeys.hpp"
#include "xpath/internal/OvrinXPathText.hpp"
#include "xpath/internal/OvrinXPathValue.hpp"

class OvrinXPathExpression;
class OvrinXPathNamespaceStore;

class OvrinXPathEvaluator {
public:
    OvrinXPathEvaluator(const OvrinXPathExpression& expression, const OvrinXPathContext& context);
    ~OvrinXPathEvaluator();

    // The value of the whole expression, as a result or converted.
    OvrinXPathResult run();
    bool runBoolean();
    double runNumber();
    std::u16string runString();
    // A node-set of at most the first node of a node-set expression.
    OvrinXPathResult runFirstNode();

private:
    // The names the evaluator's parts use for their helpers.
    using Expr = OvrinXPathExprNode;
    using Step = OvrinXPathStep;
    using Model = OvrinXPathDataModel;
    using Text = OvrinXPathText;
    using Conv = OvrinXPathConversions;
    using Order = OvrinXPathDocumentOrder;
    static constexpr OvrinNode::NodeType kNamespaceNode = OvrinXPathDataModel::kNamespaceNode;
    using NodeVec = std::vector<const OvrinNode*>;
    using Value = OvrinXPathValue;

    // A node vector lent for one ANY or FIRST walk and given back with its
    // capacity: predicates ask for one for each candidate node, and a
    // vector of their own would cost an allocation each time.
    class Lease {
    public:
        explicit Lease(OvrinXPathEvaluator& owner);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        NodeVec& nodes() { return m_nodes; }

    private:
        OvrinXPathEvaluator& m_owner;
        NodeVec m_nodes;
    };

    // The context of one subexpression: node, position and size.
    struct Focus {
        const OvrinNode* node;
        std::size_t position;
        std::size_t size;
    };

    // A remembered value of an expression that does not depend on the
    // context node, for one document root.
    struct CacheEntry {
        bool valid = false;
        const OvrinNode* root = nullptr;
        NodeVec nodes;
        bool hasStrings = false;
        std::unordered_set<std::u16string_view> strings;
        std::deque<std::u16string> stringStorage;
        bool hasNumbers = false;
        std::vector<double> numbers;  // sorted, without NaN
    };

    // Values.
    Value eval(const Expr& expr, const Focus& focus);
    bool evalBoolean(const Expr& expr, const Focus& focus);
    double evalNumber(const Expr& expr, const Focus& focus);
    std::u16string evalString(const Expr& expr, const Focus& focus);
    // How much of a node-set its user needs; the walk stops as soon as it
    // has that. A node-set made for ANY is empty exactly when the whole
    // would be; one made for FIRST starts with the first node of the whole
    // in document order. Either may hold more.
    enum class Walk {
        ALL,    // every node, in document order
        ANY,    // whether there is one
        FIRST,  // the first in document order
    };

    // A node-set value: a reference to `temp` (filled here) or to a cache
    // entry. Throws an OvrinXPathException of kind TYPE when the value is
    // no node-set.
    const NodeVec& evalNodes(const Expr& expr, const Focus& focus, NodeVec& temp,
                             Walk walk = Walk::ALL);
    void evalNodesUncached(const Expr& expr, const Focus& focus, NodeVec& out, Walk walk);
    // The first node in document order of a node-set expression, or null.
    const OvrinNode* firstNode(const Expr& expr, const Focus& focus);
    CacheEntry* cacheEntry(const Expr& expr, const Focus& focus);

    bool compare(const Expr& left, Expr::Op op, const Expr& right, const Focus& focus);
    bool compareValues(const Value& left, Expr::Op op, const Value& right);
    bool compareNodeSets(const NodeVec& left, CacheEntry* leftCache, Expr::Op op,
                         const NodeVec& right, CacheEntry* rightCache);
    // A node-set compared with a value that is not one; `op` reads as
    // node op value.
    bool compareNodesWith(const NodeVec& nodes, CacheEntry* cache, Expr::Op op, const Value& other);
    void fillStrings(CacheEntry& entry);
    void fillNumbers(CacheEntry& entry);

    // The core functions, by family, and their arguments' common forms.
    Value callFunction(const Expr& expr, const Focus& focus);
    Value nodeSetFunction(const Expr& expr, const Focus& focus);
    Value stringFunction(const Expr& expr, const Focus& focus);
    Value booleanFunction(const Expr& expr, const Focus& focus);
    Value numberFunction(const Expr& expr, const Focus& focus);
    // The first node of the call's node-set argument, or the context node
    // without one.
    const OvrinNode* nodeArgument(const Expr& expr, const Focus& focus);
    // Argument i as a string, or the context node's string value without it.
    std::u16string stringArgument(const Expr& expr, std::size_t i, const Focus& focus);
    Value callExtension(const Expr& expr, const Focus& focus);
    Value variableValue(const Expr& expr);
    // The URI of a prefix slot; throws for an unbound prefix.
    const std::u16string& prefixURI(int slot, std::size_t offset);
    // Whether the expression may have a node-set value.
    static bool mayBeNodeSet(const Expr& expr);

    // Counts one step of work against the context's bounds.
    void tick() {
        if (--m_untilCheck == 0) {
            checkBounds();
        }
    }
#if defined(__GNUC__)
    __attribute__((cold, noinline))
#endif
    void
    checkBounds();

    // Paths and steps.
    void evalPath(const Expr& path, const Focus& focus, NodeVec& out, Walk walk);
    // ANY for a path (with steps): all steps but the last as node-sets (or
    // walked depth first where they go down), then the last one node by
    // node until one selects anything; that node, or null.
    const OvrinNode* anyOfPath(const Expr& path, const Focus& focus);
    // Whether the steps of `path` before `end` only go down one level or
    // stay (child, attribute, self), so that a depth-first walk of them
    // from one node meets each node once and in document order.
    static bool walksInOrder(const Expr& path, std::size_t end);
    // Whether such a walk at least meets each node once: the same, but one
    // of the steps may be a descendant step.
    static bool walksOnce(const Expr& path, std::size_t end);
    // The node a path starts from (the root for an absolute path); only
    // for paths without a filter expression.
    const OvrinNode* pathStart(const Expr& path, const Focus& focus);
    // The nodes the first step of a path applies to: the filter's node-set,
    // or the one node pathStart gives; true when none of them lies below
    // another.
    bool pathStartNodes(const Expr& path, const Focus& focus, NodeVec& out);
    // Calls visit(node) for the nodes that steps [i, end) select from
    // `node`, depth first, until it returns false; returns false then. In
    // document order and without repeats when walksInOrder(path, end).
    template <class Visit>
    bool walkSteps(const std::vector<Step>& steps, std::size_t i, std::size_t end,
                   const OvrinNode* node, Visit& visit);
    // Applies a step to a node-set in document order; `antichain` says
    // that no node of `input` lies below another, and is updated for the
    // output.
    void applyStep(const Step& step, const NodeVec& input, bool& antichain, NodeVec& out);
    // The step from one node, appended to `out` in axis order.
    void selectFrom(const Step& step, const OvrinNode* node, NodeVec& out);
    // ANY for one step from one node: a node it selects, or null; the walk
    // stops at the first where the predicates allow.
    const OvrinNode* anyFrom(const Step& step, const OvrinNode* node);
    // The last node of a child or descendant step's axis (before its
    // predicates), in `last`; false for the other axes.
    bool lastOnForwardAxis(const Step& step, const OvrinNode* node, const OvrinNode*& last);
    bool predicatesHold(const Step& step, std::size_t from, const OvrinNode* node);
    void applyPredicates(const std::vector<std::unique_ptr<Expr>>& predicates, std::size_t from,
                         NodeVec& nodes);
    bool predicateHolds(const Expr& predicate, const Focus& focus);

    template <class Visit>
    bool walkAxis(const Step& step, const OvrinNode* node, Visit&& visit);
    bool matches(const Step& step, const OvrinNode* node, OvrinNode::NodeType type,
                 bool principalIsElement);
    const std::u16string* resolvedPrefix(const Step& step);

    // What a following or preceding step found for earlier context nodes.
    struct AxisMemo {
        bool active = false;
        bool broken = false;
        // On a document without indexes the memo numbers the nodes itself
        // as its walk meets them, from the document's first node on, and
        // keeps the numbers of the nodes met in `met`.
        bool selfNumbered = false;
        const OvrinNode* document = nullptr;
        std::uint64_t startKey = 0;       // the nodes kept are all those from here
        const OvrinNode* next = nullptr;  // up to this one, the next to look at
        std::uint64_t nextKey = 0;
        std::vector<const OvrinNode*> nodes;
        std::vector<std::uint64_t> keys;
        OvrinXPathNodeKeys met;
    };
    // The nth node (from 1) on a following or preceding step from `node`,
    // in `found` (null when there is none); false when the step or the
    // document does not allow remembering, and the axis must be walked.
    // With `exact` false only whether it exists counts, and `found` may be
    // another node of the axis.
    bool rememberedOnAxis(const Step& step, const OvrinNode* node, std::size_t nth, bool exact,
                          const OvrinNode*& found);
    void memoAdvance(const Step& step, AxisMemo& memo);
    // Starts `memo` at the first node of the document of `root`.
    static void memoFromRoot(AxisMemo& memo, const OvrinNode* root, bool selfNumbered);
    // The memo's number of a node its walk has met, or 0.
    static std::uint64_t metKey(const AxisMemo& memo, const OvrinNode* node);
    // Whether a node met on a walk through the tree is on the step's axis
    // and passes its node test: no entity reference, nothing outside the
    // model, a text node only as the start of its run.
    bool isCandidate(const Step& step, const OvrinNode* node, OvrinNode::NodeType type);

    // Namespace nodes of an element, made once per evaluation.
    const NodeVec& namespaceNodes(const OvrinNode* element);

    [[noreturn]] static void typeError(const Expr& expr, const char* what);

    Focus start();
    OvrinXPathResult toResult(Value&& value);
    Value fromResult(const OvrinXPathResult& result);

    const OvrinXPathExpression& m_expression;
    const OvrinXPathContext& m_context;
    std::vector<std::optional<std::u16string>> m_prefixes;
    std::vector<CacheEntry> m_cache;
    std::shared_ptr<OvrinXPathNamespaceStore> m_namespaces;  // null until needed
    OvrinXPathDocumentOrder m_order;
    std::vector<std::shared_ptr<const void>> m_keepAlive;
    std::unordered_map<const Step*, AxisMemo> m_axisMemos;
    // Per evaluation: variables' values and extension functions, looked up
    // once each (null until then).
    std::vector<const OvrinXPathResult*> m_variables;
    std::vector<const OvrinXPathFunctionResolver::Function*> m_functions;
    std::vector<NodeVec> m_spare;  // for Lease
    // Steps counted at the checks so far; steps left until the next check,
    // of a chunk of m_chunk.
    std::uint64_t m_steps = 0;
    std::uint64_t m_untilCheck;
    std::uint64_t m_chunk;
};
