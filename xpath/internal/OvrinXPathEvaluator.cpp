/*
 * Evaluates an XPath expression tree for one context and returns a boolean, number, string or
 * node-set. The run methods take a starting focus and enter the evaluator for the type wanted;
 * eval, evalBoolean, evalNumber and evalString then recurse and pass kinds they don't handle to
 * one another. Node-sets go through evalNodes, which uses a cached set where the expression has a
 * cache slot and otherwise computes one, as far as the Walk asks: ALL, FIRST or ANY. Variables,
 * functions and cached sets fill slots on first use, and m_order keeps node-sets in document
 * order.
 */
#include "xpath/internal/OvrinXPathEvaluator.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "interface/OvrinNode.hpp"
#include "xpath/OvrinXPathException.hpp"
#include "xpath/OvrinXPathFunctionCall.hpp"
#include "xpath/internal/OvrinXPathConversions.hpp"
#include "xpath/internal/OvrinXPathDataModel.hpp"
#include "xpath/internal/OvrinXPathDocumentOrder.hpp"
#include "xpath/internal/OvrinXPathExpression.hpp"
#include "xpath/internal/OvrinXPathNamespaceStore.hpp"
#include "xpath/internal/OvrinXPathNumbers.hpp"
#include "xpath/internal/OvrinXPathText.hpp"

// m_order gets a reference to m_namespaces, so it sees the store once the evaluation makes one.
// The slot vectors get their full size here, and later code indexes them without growing them.
OvrinXPathEvaluator::OvrinXPathEvaluator(const OvrinXPathExpression& expression,
                                         const OvrinXPathContext& context)
    : m_expression(expression),
      m_context(context),
      m_cache(expression.getSlots().cache),
      m_order(m_namespaces, context.getDOMSupport()),
      m_variables(expression.getSlots().variables, nullptr),
      m_functions(expression.getSlots().functions, nullptr) {
    const std::vector<std::optional<std::u16string>>& fixed = expression.getFixedURIs();
    const std::vector<std::u16string>& prefixes = expression.getPrefixes();
    m_prefixes.reserve(prefixes.size());
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        // A URI fixed in the expression wins over the context's binding, which is then not asked
        // for.
        if (fixed[i]) {
            m_prefixes.push_back(fixed[i]);
            continue;
        }
        const std::u16string& prefix = prefixes[i];
        OvrinDOMString key(prefix.data(), static_cast<OvrinDOMString::size_type>(prefix.size()));
        const OvrinDOMString* uri = context.lookupNamespace(key);
        if (uri == nullptr) {
            // An unbound prefix is stored as an empty optional rather than reported, so the error
            // comes from prefixURI, and only if evaluation reaches a name that uses the prefix.
            m_prefixes.emplace_back();
        } else {
            m_prefixes.emplace_back(Text::units(*uri));
        }
    }
    bool bounded = context.getMaxSteps() != 0 || context.getCancelFlag() != nullptr;
    // A bounded evaluation checks at its first step (a flag raised before
    // it began stops it there); an unbounded one never counts down to 0.
    m_untilCheck = bounded ? 1 : std::numeric_limits<std::uint64_t>::max();
    // checkBounds adds m_chunk to the steps taken, so it must equal what m_untilCheck was last set
    // to.
    m_chunk = m_untilCheck;
}

OvrinXPathEvaluator::~OvrinXPathEvaluator() = default;

void OvrinXPathEvaluator::typeError(const Expr& expr, const char* what) {
    throw OvrinXPathException(OvrinXPathException::TYPE, what, expr.offset);
}

OvrinXPathEvaluator::Focus OvrinXPathEvaluator::start() {
    const OvrinNode* node = m_context.getContextNode();
    if (node == nullptr) {
        throw OvrinXPathException(OvrinXPathException::CONTEXT, "no context node");
    }
    // XPath treats adjoining text as one text node, so a text context node is replaced by the
    // start of its run.
    if (Model::isText(node)) {
        node = Model::runStart(node);
    }
    return Focus{node, m_context.getPosition(), m_context.getSize()};
}

OvrinXPathResult OvrinXPathEvaluator::run() {
    Focus focus = start();
    return toResult(eval(m_expression.getRoot(), focus));
}

// Asks for a boolean directly instead of converting the outcome of run(), so a path can stop at
// any node it finds. runNumber and runString likewise need only the first node of a path, filter
// or union.
bool OvrinXPathEvaluator::runBoolean() {
    Focus focus = start();
    return evalBoolean(m_expression.getRoot(), focus);
}

double OvrinXPathEvaluator::runNumber() {
    Focus focus = start();
    return evalNumber(m_expression.getRoot(), focus);
}

std::u16string OvrinXPathEvaluator::runString() {
    Focus focus = start();
    return evalString(m_expression.getRoot(), focus);
}

OvrinXPathResult OvrinXPathEvaluator::runFirstNode() {
    Focus focus = start();
    const Expr& root = m_expression.getRoot();
    // Rejects by static type before any evaluation. An expression of type ANY passes, and if its
    // value proves not to be a node-set, evalNodesUncached raises the same kind of error.
    if (!mayBeNodeSet(root)) {
        typeError(root, "the expression is not a node-set");
    }
    Value value;
    if (const OvrinNode* first = firstNode(root, focus)) {
        value.nodes.push_back(first);
    }
    return toResult(std::move(value));
}

void OvrinXPathEvaluator::checkBounds() {
    // The whole chunk is charged when it has run out. With a bound of 300 the checks fall at steps
    // 1, 257 and 301, and the last one throws.
    m_steps += m_chunk;
    std::uint64_t maxSteps = m_context.getMaxSteps();
    if (maxSteps != 0 && m_steps > maxSteps) {
        throw OvrinXPathException(
            OvrinXPathException::STOPPED,
            "the evaluation took more than " + std::to_string(maxSteps) + " steps");
    }
    const std::atomic<bool>* cancel = m_context.getCancelFlag();
    // Relaxed order is enough because the flag only leads to a throw; no other data is read on the
    // strength of it.
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
        throw OvrinXPathException(OvrinXPathException::STOPPED, "the evaluation was cancelled");
    }
    // The flag is read every 256 steps; the bound is met exactly.
    std::uint64_t chunk = 256;
    // Shortens the last chunk to end on the first step over the bound: after 257 of 300 steps it
    // is 301 - 257 = 44. It can't be 0, since m_steps is at most maxSteps here.
    if (maxSteps != 0 && maxSteps + 1 - m_steps < chunk) {
        chunk = maxSteps + 1 - m_steps;
    }
    m_chunk =
        cancel == nullptr && maxSteps == 0 ? std::numeric_limits<std::uint64_t>::max() : chunk;
    m_untilCheck = m_chunk;
}

OvrinXPathResult OvrinXPathEvaluator::toResult(Value&& value) {
    switch (value.type) {
        case Value::BOOLEAN:
            return OvrinXPathResult::fromBoolean(value.boolean);
        case Value::NUMBER:
            return OvrinXPathResult::fromNumber(value.number);
        case Value::STRING:
            return OvrinXPathResult::fromString(OvrinDOMString(
                value.string.data(), static_cast<OvrinDOMString::size_type>(value.string.size())));
        case Value::NODE_SET:
            break;
    }
    // A node-set result carries plain pointers, and namespace nodes belong to stores rather than
    // to the document. The result shares ownership of those stores so that its nodes outlive this
    // evaluator.
    std::shared_ptr<const void> keepAlive;
    if (!m_keepAlive.empty()) {
        // Namespace nodes of variables' results and of this evaluation.
        auto all = std::make_shared<std::vector<std::shared_ptr<const void>>>(m_keepAlive);
        if (m_namespaces && !m_namespaces->empty()) {
            all->push_back(m_namespaces);
        }
        keepAlive = all;
    } else if (m_namespaces && !m_namespaces->empty()) {
        keepAlive = m_namespaces;
    }
    return OvrinXPathResult::fromOrderedNodes(std::move(value.nodes), std::move(keepAlive));
}

OvrinXPathValue OvrinXPathEvaluator::fromResult(const OvrinXPathResult& result) {
    switch (result.getType()) {
        case OvrinXPathResult::BOOLEAN:
            return Value::ofBoolean(result.toBoolean());
        case OvrinXPathResult::NUMBER:
            return Value::ofNumber(result.toNumber());
        case OvrinXPathResult::STRING:
            return Value::ofString(Text::units(result.toString()));
        case OvrinXPathResult::NODE_SET:
            break;
    }
    // The result object may be gone while its nodes are still in use, so its owner is held until
    // the evaluation ends.
    if (result.m_keepAlive) {
        m_keepAlive.push_back(result.m_keepAlive);
    }
    return Value::ofNodes(result.getNodes());
}

// Throws UNBOUND_PREFIX for a prefix the constructor could not resolve; `offset` places the error
// in the expression.
const std::u16string& OvrinXPathEvaluator::prefixURI(int slot, std::size_t offset) {
    assert(slot >= 0 && static_cast<std::size_t>(slot) < m_prefixes.size());
    const std::optional<std::u16string>& uri = m_prefixes[static_cast<std::size_t>(slot)];
    if (!uri) {
        const std::u16string& prefix = m_expression.getPrefixes()[static_cast<std::size_t>(slot)];
        throw OvrinXPathException(
            OvrinXPathException::UNBOUND_PREFIX,
            "unbound namespace prefix '" +
                OvrinDOMString(prefix.data(), static_cast<OvrinDOMString::size_type>(prefix.size()))
                    .toUTF8() +
                "'",
            offset);
    }
    return *uri;
}

namespace {

// The name as written, for messages.
std::string qualifiedName(const OvrinXPathExpression& expression, const OvrinXPathExprNode& expr) {
    std::string name = expr.localName.toUTF8();
    if (expr.prefixSlot >= 0) {
        name = OvrinXPathText::domString(
                   expression.getPrefixes()[static_cast<std::size_t>(expr.prefixSlot)])
                   .toUTF8() +
               ":" + name;
    }
    return name;
}

}  // namespace

OvrinXPathValue OvrinXPathEvaluator::variableValue(const Expr& expr) {
    // Looked up once in an evaluation: its value does not change there.
    assert(expr.nameSlot >= 0 && static_cast<std::size_t>(expr.nameSlot) < m_variables.size());
    // A reference into m_variables, so the assignment below fills the slot for later uses. The
    // result it points to must stay in place for the whole evaluation.
    const OvrinXPathResult*& slot = m_variables[static_cast<std::size_t>(expr.nameSlot)];
    if (slot == nullptr) {
        OvrinDOMString uri;
        if (expr.prefixSlot >= 0) {
            uri = Text::domString(prefixURI(expr.prefixSlot, expr.offset));
        }
        slot = m_context.lookupVariable(uri, expr.localName);
        if (slot == nullptr) {
            throw OvrinXPathException(
                OvrinXPathException::UNBOUND_VARIABLE,
                "unbound variable '$" + qualifiedName(m_expression, expr) + "'", expr.offset);
        }
        // Done only when the slot is filled, so a variable used many times adds its owner once.
        if (slot->isNodeSet() && slot->m_keepAlive) {
            m_keepAlive.push_back(slot->m_keepAlive);
        }
    }
    const OvrinXPathResult& value = *slot;
    if (value.isNodeSet()) {
        return Value::ofNodes(value.getNodes());
    }
    switch (value.getType()) {
        case OvrinXPathResult::BOOLEAN:
            return Value::ofBoolean(value.toBoolean());
        case OvrinXPathResult::NUMBER:
            return Value::ofNumber(value.toNumber());
        default:
            return Value::ofString(Text::units(value.toString()));
    }
}

OvrinXPathValue OvrinXPathEvaluator::callExtension(const Expr& expr, const Focus& focus) {
    tick();
    assert(expr.nameSlot >= 0 && static_cast<std::size_t>(expr.nameSlot) < m_functions.size());
    // The slot remembers a single function, so calls sharing a nameSlot must agree in URI, local
    // name and number of arguments.
    const OvrinXPathFunctionResolver::Function*& function =
        m_functions[static_cast<std::size_t>(expr.nameSlot)];
    // Resolved before the arguments are evaluated, so an unknown function is reported without
    // spending steps on its operands.
    if (function == nullptr) {
        OvrinDOMString uri;
        if (expr.prefixSlot >= 0) {
            uri = Text::domString(prefixURI(expr.prefixSlot, expr.offset));
        }
        const OvrinXPathFunctionResolver* resolver = m_context.getFunctionResolver();
        if (resolver != nullptr) {
            function = resolver->findFunction(uri, expr.localName, expr.operands.size());
        }
        if (function == nullptr) {
            std::size_t count = expr.operands.size();
            throw OvrinXPathException(OvrinXPathException::UNKNOWN_FUNCTION,
                                      "unknown function '" + qualifiedName(m_expression, expr) +
                                          "' of " + std::to_string(count) + " argument" +
                                          (count == 1 ? "" : "s"),
                                      expr.offset);
        }
    }
    std::vector<OvrinXPathResult> arguments;
    arguments.reserve(expr.operands.size());
    for (const auto& operand : expr.operands) {
        arguments.push_back(toResult(eval(*operand, focus)));
    }
    OvrinXPathFunctionCall call(arguments, *focus.node, focus.position, focus.size, m_context);
    OvrinXPathResult result;
    try {
        result = (*function)(call);
    } catch (const OvrinXPathException&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        throw OvrinXPathException(OvrinXPathException::EXTENSION_FUNCTION,
                                  qualifiedName(m_expression, expr) + "(): " + error.what(),
                                  expr.offset);
    }
    return fromResult(result);
}

// Judged by static type alone: ANY marks an expression whose value type is known only once it is
// evaluated.
bool OvrinXPathEvaluator::mayBeNodeSet(const Expr& expr) {
    return expr.type == Expr::NODE_SET || expr.type == Expr::ANY;
}

// ---------------------------------------------------------------- values

OvrinXPathValue OvrinXPathEvaluator::eval(const Expr& expr, const Focus& focus) {
    switch (expr.kind) {
        case Expr::OR:
        case Expr::AND:
        case Expr::EQUALITY:
        case Expr::RELATIONAL:
            return Value::ofBoolean(evalBoolean(expr, focus));
        case Expr::ADDITIVE:
        case Expr::MULTIPLICATIVE:
        case Expr::NEGATE:
            return Value::ofNumber(evalNumber(expr, focus));
        case Expr::LITERAL:
            return Value::ofString(expr.text);
        case Expr::NUMBER:
            return Value::ofNumber(expr.number);
        // Must be answered here, since evalNodesUncached calls eval for a variable and would
        // otherwise recurse without end.
        case Expr::VARIABLE:
            return variableValue(expr);
        case Expr::FUNCTION:
            // Functions typed ANY go this way too, as their result may be of any type; only those
            // known to give a node-set take the node path below.
            if (expr.type != Expr::NODE_SET) {
                return callFunction(expr, focus);
            }
            break;
        case Expr::UNION:
        case Expr::PATH:
        case Expr::FILTER:
            break;
    }
    NodeVec temp;
    const NodeVec& nodes = evalNodes(expr, focus, temp);
    // evalNodes may return a cache entry instead of `temp`. Only our own vector may be moved from;
    // emptying the entry would spoil it for later uses.
    if (&nodes == &temp) {
        return Value::ofNodes(std::move(temp));
    }
    return Value::ofNodes(nodes);
}

bool OvrinXPathEvaluator::evalBoolean(const Expr& expr, const Focus& focus) {
    switch (expr.kind) {
        case Expr::OR:
            for (const auto& operand : expr.operands) {
                if (evalBoolean(*operand, focus)) {
                    return true;
                }
            }
            return false;
        case Expr::AND:
            for (const auto& operand : expr.operands) {
                if (!evalBoolean(*operand, focus)) {
                    return false;
                }
            }
            return true;
        case Expr::EQUALITY:
        case Expr::RELATIONAL: {
            // Left to right: each result is a boolean compared with the next.
            bool result = compare(*expr.operands[0], expr.ops[0], *expr.operands[1], focus);
            for (std::size_t i = 2; i < expr.operands.size(); ++i) {
                Value left = Value::ofBoolean(result);
                Value right = eval(*expr.operands[i], focus);
                result = compareValues(left, expr.ops[i - 1], right);
            }
            return result;
        }
        case Expr::PATH:
            // A path with a cache slot is left to evalNodes, which builds the whole set once and
            // answers later tests from it.
            if (expr.cacheSlot < 0 && !expr.steps.empty()) {
                // The usual predicate: straight to the path's ANY walk.
                return anyOfPath(expr, focus) != nullptr;
            }
            [[fallthrough]];
        case Expr::UNION:
        case Expr::FILTER: {
            // This runs for each node a predicate tests, so the vector is borrowed from the spare
            // ones rather than allocated anew.
            Lease temp(*this);
            return !evalNodes(expr, focus, temp.nodes(), Walk::ANY).empty();
        }
        case Expr::FUNCTION:
            switch (expr.function) {
                case Expr::F_NOT:
                    return !evalBoolean(*expr.operands[0], focus);
                case Expr::F_BOOLEAN:
                    return evalBoolean(*expr.operands[0], focus);
                case Expr::F_TRUE:
                    return true;
                case Expr::F_FALSE:
                    return false;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    // eval sends the operators handled above back here, so each of those kinds needs its own case
    // or the two would call each other forever.
    return Conv::booleanOf(eval(expr, focus));
}

double OvrinXPathEvaluator::evalNumber(const Expr& expr, const Focus& focus) {
    switch (expr.kind) {
        case Expr::NUMBER:
            return expr.number;
        case Expr::NEGATE: {
            double value = evalNumber(*expr.operands[0], focus);
            // A row of minus signs is stored as a count: two cancel out, three negate once.
            return expr.negations % 2 == 1 ? -value : value;
        }
        case Expr::ADDITIVE:
        case Expr::MULTIPLICATIVE: {
            // Folds from the left, so 10 - 3 - 2 goes 10, 7, 5.
            double result = evalNumber(*expr.operands[0], focus);
            for (std::size_t i = 1; i < expr.operands.size(); ++i) {
                double operand = evalNumber(*expr.operands[i], focus);
                switch (expr.ops[i - 1]) {
                    case Expr::PLUS:
                        result += operand;
                        break;
                    case Expr::MINUS:
                        result -= operand;
                        break;
                    case Expr::MULTIPLY:
                        result *= operand;
                        break;
                    case Expr::DIV:
                        result /= operand;
                        break;
                    case Expr::MOD:
                        // fmod gives the remainder the sign of the dividend, as XPath's mod does:
                        // -5 mod 2 is -1 and 5 mod -2 is 1.
                        result = std::fmod(result, operand);
                        break;
                    default:
                        break;
                }
            }
            return result;
        }
        case Expr::PATH:
        case Expr::FILTER:
        case Expr::UNION: {
            // XPath converts a node-set through its first node in document order, so the rest need
            // not be found; an empty set is NaN.
            const OvrinNode* first = firstNode(expr, focus);
            if (first == nullptr) {
                return std::numeric_limits<double>::quiet_NaN();
            }
            std::u16string scratch;
            return Conv::nodeNumber(first, scratch);
        }
        default:
            return Conv::numberOf(eval(expr, focus));
    }
}

std::u16string OvrinXPathEvaluator::evalString(const Expr& expr, const Focus& focus) {
    switch (expr.kind) {
        case Expr::LITERAL:
            return expr.text;
        case Expr::PATH:
        case Expr::FILTER:
        case Expr::UNION: {
            const OvrinNode* first = firstNode(expr, focus);
            std::u16string text;
            // With no node the text stays empty, which is how XPath turns an empty node-set into a
            // string.
            if (first != nullptr) {
                Model::appendStringValue(first, text);
            }
            return text;
        }
        default:
            return Conv::stringOf(eval(expr, focus));
    }
}

OvrinXPathEvaluator::CacheEntry* OvrinXPathEvaluator::cacheEntry(const Expr& expr,
                                                                 const Focus& focus) {
    if (expr.cacheSlot < 0) {
        return nullptr;
    }
    assert(static_cast<std::size_t>(expr.cacheSlot) < m_cache.size());
    // The reference survives nested evaluations that fill other slots, because m_cache does not
    // grow.
    CacheEntry& entry = m_cache[static_cast<std::size_t>(expr.cacheSlot)];
    // An absolute path's value depends on the document: the entry is kept
    // for the root it was made for.
    const OvrinNode* root = Order::rootOf(focus.node);
    if (entry.valid && entry.root == root) {
        return &entry;
    }
    NodeVec nodes;
    // Built with Walk::ALL whatever the caller wanted, since later uses may need every node. The
    // entry is replaced only afterwards, so an exception leaves it as it was.
    evalNodesUncached(expr, focus, nodes, Walk::ALL);
    entry = CacheEntry();
    entry.valid = true;
    entry.root = root;
    entry.nodes = std::move(nodes);
    return &entry;
}

// Returns either the cache entry's nodes or `temp`, so callers must read the returned reference
// and not `temp`. A cached set ignores `walk` and may hold more nodes than FIRST or ANY asked for.
const OvrinXPathEvaluator::NodeVec& OvrinXPathEvaluator::evalNodes(const Expr& expr,
                                                                   const Focus& focus,
                                                                   NodeVec& temp, Walk walk) {
    if (CacheEntry* entry = cacheEntry(expr, focus)) {
        return entry->nodes;
    }
    evalNodesUncached(expr, focus, temp, walk);
    assert(walk != Walk::ALL || m_order.isOrdered(temp));
    return temp;
}

const OvrinNode* OvrinXPathEvaluator::firstNode(const Expr& expr, const Focus& focus) {
    Lease temp(*this);
    const NodeVec& nodes = evalNodes(expr, focus, temp.nodes(), Walk::FIRST);
    // front() is right in both cases: a cached set is in document order, and a FIRST walk puts the
    // first node there.
    return nodes.empty() ? nullptr : nodes.front();
}

// Takes over a spare vector with the capacity it has gained. Nested evaluations each hold their
// own lease, and the evaluator must outlive them all.
OvrinXPathEvaluator::Lease::Lease(OvrinXPathEvaluator& owner) : m_owner(owner) {
    if (!owner.m_spare.empty()) {
        m_nodes = std::move(owner.m_spare.back());
        owner.m_spare.pop_back();
    }
}

OvrinXPathEvaluator::Lease::~Lease() {
    // Clearing keeps the capacity, which is what makes the vector worth handing back.
    m_nodes.clear();
    // Growing m_spare can fail, and an exception leaving a destructor would end the program.
    try {
        m_owner.m_spare.push_back(std::move(m_nodes));
    } catch (const std::bad_alloc&) {
        // Not kept: the next lease starts empty.
    }
}

void OvrinXPathEvaluator::evalNodesUncached(const Expr& expr, const Focus& focus, NodeVec& out,
                                            Walk walk) {
    switch (expr.kind) {
        case Expr::PATH:
            evalPath(expr, focus, out, walk);
            return;
        case Expr::UNION: {
            // The branches below append to `out` or merge into it, so anything left in the
            // caller's vector would join the union.
            out.clear();
            // ANY asks only whether a node exists, so operands are tried as written and the node
            // found need not be first in document order.
            if (walk == Walk::ANY) {
                // The first operand that has a node.
                for (const auto& operand : expr.operands) {
                    NodeVec temp;
                    const NodeVec& nodes = evalNodes(*operand, focus, temp, Walk::ANY);
                    if (!nodes.empty()) {
                        out.push_back(nodes.front());
                        return;
                    }
                }
                return;
            }
            if (walk == Walk::FIRST) {
                // The first of the operands' first nodes.
                for (const auto& operand : expr.operands) {
                    if (const OvrinNode* first = firstNode(*operand, focus)) {
                        out.push_back(first);
                    }
                }
                // Operands are written in no particular order: if their first nodes stand 9th and
                // 4th in the document, the 4th is kept. The resize leaves an empty result empty.
                m_order.sortUnique(out);
                out.resize(std::min<std::size_t>(out.size(), 1));
                return;
            }
            // Merged operand by operand: the union never holds more than
            // its nodes and one operand's.
            for (const auto& operand : expr.operands) {
                NodeVec temp;
                const NodeVec& nodes = evalNodes(*operand, focus, temp);
                // mergeInto needs both sides sorted without duplicates; `out` starts empty and
                // each operand's full set arrives in order.
                m_order.mergeInto(out, nodes);
            }
            return;
        }
        case Expr::FILTER: {
            NodeVec temp;
            // Evaluated in full even for FIRST or ANY, because predicates depend on positions and
            // size: (//a)[last()] needs every node.
            const NodeVec& nodes = evalNodes(*expr.operands[0], focus, temp);
            // Copied because `nodes` may belong to the cache, while the predicates cut `out` down
            // in place.
            out = nodes;
            // Positions count in document order: a filter is not an axis.
            applyPredicates(expr.predicates, 0, out);
            return;
        }
        case Expr::VARIABLE: {
            Value value = eval(expr, focus);
            // A variable's type is known only now, so this is where one holding a string or number
            // is refused as a node-set.
            if (value.type != Value::NODE_SET) {
                typeError(expr, "the variable does not hold a node-set");
            }
            out = std::move(value.nodes);
            return;
        }
        case Expr::FUNCTION:
            if (expr.function == Expr::F_ID || expr.function == Expr::F_EXTENSION) {
                Value value = callFunction(expr, focus);
                if (value.type != Value::NODE_SET) {
                    typeError(expr, "the function does not return a node-set");
                }
                out = std::move(value.nodes);
                return;
            }
            break;
        default:
            break;
    }
    // Reached by kinds and functions that cannot give nodes, such as a literal, so a caller gets a
    // TYPE error instead of an empty set.
    typeError(expr, "the expression is not a node-set");
}
