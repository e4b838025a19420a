#include "xpath/internal/OvrinXPathEvaluator.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <utility>

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNode.hpp"
#include "interface/OvrinProcessingInstruction.hpp"
#include "platform/ovrin/DOMServices.hpp"
#include "xpath/OvrinXPathException.hpp"
#include "xpath/OvrinXPathFunctionCall.hpp"
#include "xpath/OvrinXPathNamespaceNode.hpp"
#include "xpath/internal/OvrinXPathDataModel.hpp"
#include "xpath/internal/OvrinXPathExpression.hpp"
#include "xpath/internal/OvrinXPathNamespaceStore.hpp"
#include "xpath/internal/OvrinXPathNumbers.hpp"

namespace {

using Model = OvrinXPathDataModel;
using Expr = OvrinXPathExprNode;
using Step = OvrinXPathStep;

constexpr OvrinNode::NodeType kNamespaceNode = OvrinXPathNamespaceNode::NAMESPACE_NODE;
constexpr unsigned long kUnsetIndex = 4294967295ul;

bool equalUnits(const OvrinDOMString& a, const std::u16string& b) {
    return a.length() == b.size() &&
           std::memcmp(a.c_str(), b.data(), b.size() * sizeof(char16_t)) == 0;
}

// The same for a name: short, so compared unit by unit in place rather
// than through a call of memcmp.
inline bool equalName(const OvrinDOMString& a, const std::u16string& b) {
    std::size_t length = b.size();
    if (a.length() != length) {
        return false;
    }
    const OvrinDOMChar* left = a.c_str();
    const char16_t* right = b.data();
    for (std::size_t i = 0; i < length; ++i) {
        if (left[i] != right[i]) {
            return false;
        }
    }
    return true;
}

// The local name of an element or attribute; a node made without
// namespaces has none and its node name stands in.
const OvrinDOMString& localNameOf(const OvrinNode* node) {
    const OvrinDOMString& local = node->getLocalName();
    return local.empty() ? node->getNodeName() : local;
}

std::u16string units(const OvrinDOMString& string) {
    return std::u16string(string.c_str(), string.length());
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The length of the character at `at` in code units.
std::size_t charUnits(std::u16string_view text, std::size_t at) {
    if (isHighSurrogate(text[at]) && at + 1 < text.size() && isLowSurrogate(text[at + 1])) {
        return 2;
    }
    return 1;
}

std::size_t countChars(std::u16string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += charUnits(text, i)) {
        ++count;
    }
    return count;
}

bool booleanOf(const OvrinXPathValue& value) {
    switch (value.type) {
        case OvrinXPathValue::NODE_SET:
            return !value.nodes.empty();
        case OvrinXPathValue::BOOLEAN:
            return value.boolean;
        case OvrinXPathValue::NUMBER:
            return value.number != 0 && !std::isnan(value.number);
        case OvrinXPathValue::STRING:
            return !value.string.empty();
    }
    return false;
}

std::u16string stringOf(const OvrinXPathValue& value) {
    switch (value.type) {
        case OvrinXPathValue::NODE_SET: {
            std::u16string text;
            if (!value.nodes.empty()) {
                Model::appendStringValue(value.nodes.front(), text);
            }
            return text;
        }
        case OvrinXPathValue::BOOLEAN:
            return value.boolean ? u"true" : u"false";
        case OvrinXPathValue::NUMBER:
            return OvrinXPathNumbers::format(value.number);
        case OvrinXPathValue::STRING:
            return value.string;
    }
    return std::u16string();
}

double numberOf(const OvrinXPathValue& value) {
    switch (value.type) {
        case OvrinXPathValue::NUMBER:
            return value.number;
        case OvrinXPathValue::BOOLEAN:
            return value.boolean ? 1 : 0;
        case OvrinXPathValue::STRING:
            return OvrinXPathNumbers::parse(value.string);
        case OvrinXPathValue::NODE_SET:
            return OvrinXPathNumbers::parse(stringOf(value));
    }
    return 0;
}

double nodeNumber(const OvrinNode* node, std::u16string& scratch) {
    std::u16string_view text = Model::stringView(node, scratch);
    return OvrinXPathNumbers::parse(text.data(), text.size());
}

bool compareNumbers(double a, Expr::Op op, double b) {
    switch (op) {
        case Expr::EQUAL:
            return a == b;
        case Expr::NOT_EQUAL:
            return a != b;
        case Expr::LESS:
            return a < b;
        case Expr::LESS_EQUAL:
            return a <= b;
        case Expr::GREATER:
            return a > b;
        case Expr::GREATER_EQUAL:
            return a >= b;
        default:
            return false;
    }
}

// The operator with its operands swapped: a op b == b swapped(op) a.
Expr::Op swapped(Expr::Op op) {
    switch (op) {
        case Expr::LESS:
            return Expr::GREATER;
        case Expr::LESS_EQUAL:
            return Expr::GREATER_EQUAL;
        case Expr::GREATER:
            return Expr::LESS;
        case Expr::GREATER_EQUAL:
            return Expr::LESS_EQUAL;
        default:
            return op;
    }
}

bool isRelational(Expr::Op op) {
    return op != Expr::EQUAL && op != Expr::NOT_EQUAL;
}

// Whether one node compares true with a number or string, `op` read as
// node op value: as numbers when `numeric` (the value is a number or the
// operator relational), else as strings.
bool nodeComparesWith(const OvrinNode* node, Expr::Op op, bool numeric, double number,
                      std::u16string_view string, std::u16string& scratch) {
    if (numeric) {
        return compareNumbers(nodeNumber(node, scratch), op, number);
    }
    return (Model::stringView(node, scratch) == string) == (op == Expr::EQUAL);
}

[[noreturn]] void typeError(const Expr& expr, const char* what) {
    throw OvrinXPathException(OvrinXPathException::TYPE, what, expr.offset);
}

// Asks the processor to fetch a node's memory ahead of its use: walks
// through the node interface wait on memory more than on anything else.
inline void prefetch(const OvrinNode* node) {
#if defined(__GNUC__)
    __builtin_prefetch(node);
#else
    (void)node;
#endif
}

// The XPath next (Forward) or previous sibling of a node that is not an
// attribute, with its type: the physical one when it is neither an entity
// reference nor outside the model and the node is not at the edge of an
// entity reference; the data model's answer otherwise.
// `next` is the node's physical neighbour in that direction, when the
// caller has it already.
template <bool Forward>
const OvrinNode* logicalSibling(const OvrinNode* node, const OvrinNode* next,
                                OvrinNode::NodeType& type) {
    if (next != nullptr) {
        type = next->getNodeType();
        if (type != OvrinNode::ENTITY_REFERENCE_NODE && !Model::isOutside(type)) {
            return next;
        }
    } else {
        const OvrinNode* parent = node->getParentNode();
        if (parent == nullptr || parent->getNodeType() != OvrinNode::ENTITY_REFERENCE_NODE) {
            return nullptr;
        }
    }
    next = Forward ? Model::nextSibling(node) : Model::previousSibling(node);
    if (next != nullptr) {
        type = next->getNodeType();
    }
    return next;
}

template <bool Forward>
const OvrinNode* logicalSibling(const OvrinNode* node, OvrinNode::NodeType& type) {
    return logicalSibling<Forward>(node, Model::along<Forward>(node), type);
}

}  // namespace

OvrinXPathEvaluator::OvrinXPathEvaluator(const OvrinXPathExpression& expression,
                                         const OvrinXPathContext& context)
    : m_expression(expression),
      m_context(context),
      m_cache(expression.getSlots().cache),
      m_variables(expression.getSlots().variables, nullptr),
      m_functions(expression.getSlots().functions, nullptr) {
    const std::vector<std::optional<std::u16string>>& fixed = expression.getFixedURIs();
    const std::vector<std::u16string>& prefixes = expression.getPrefixes();
    m_prefixes.reserve(prefixes.size());
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        if (fixed[i]) {
            m_prefixes.push_back(fixed[i]);
            continue;
        }
        const std::u16string& prefix = prefixes[i];
        OvrinDOMString key(prefix.data(), static_cast<OvrinDOMString::size_type>(prefix.size()));
        const OvrinDOMString* uri = context.lookupNamespace(key);
        if (uri == nullptr) {
            m_prefixes.emplace_back();
        } else {
            m_prefixes.emplace_back(units(*uri));
        }
    }
    bool bounded = context.getMaxSteps() != 0 || context.getCancelFlag() != nullptr;
    m_nextCheck = bounded ? 0 : std::numeric_limits<std::uint64_t>::max();
}

OvrinXPathEvaluator::~OvrinXPathEvaluator() = default;

OvrinXPathEvaluator::Focus OvrinXPathEvaluator::start() {
    const OvrinNode* node = m_context.getContextNode();
    if (node == nullptr) {
        throw OvrinXPathException(OvrinXPathException::CONTEXT, "no context node");
    }
    if (Model::isText(node)) {
        node = Model::runStart(node);
    }
    return Focus{node, m_context.getPosition(), m_context.getSize()};
}

OvrinXPathResult OvrinXPathEvaluator::run() {
    Focus focus = start();
    return toResult(eval(m_expression.getRoot(), focus));
}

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
    std::uint64_t maxSteps = m_context.getMaxSteps();
    if (maxSteps != 0 && m_steps > maxSteps) {
        throw OvrinXPathException(
            OvrinXPathException::STOPPED,
            "the evaluation took more than " + std::to_string(maxSteps) + " steps");
    }
    const std::atomic<bool>* cancel = m_context.getCancelFlag();
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
        throw OvrinXPathException(OvrinXPathException::STOPPED, "the evaluation was cancelled");
    }
    // The flag is read every 256 steps; the bound is met exactly.
    std::uint64_t next = m_steps + 256;
    if (maxSteps != 0 && maxSteps + 1 < next) {
        next = maxSteps + 1;
    }
    m_nextCheck =
        cancel == nullptr && maxSteps == 0 ? std::numeric_limits<std::uint64_t>::max() : next;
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
            return Value::ofString(units(result.toString()));
        case OvrinXPathResult::NODE_SET:
            break;
    }
    if (result.m_keepAlive) {
        m_keepAlive.push_back(result.m_keepAlive);
    }
    return Value::ofNodes(result.getNodes());
}

const std::u16string& OvrinXPathEvaluator::prefixURI(int slot, std::size_t offset) {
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

OvrinDOMString domString(const std::u16string& text) {
    return OvrinDOMString(text.data(), static_cast<OvrinDOMString::size_type>(text.size()));
}

// The name as written, for messages.
std::string qualifiedName(const OvrinXPathExpression& expression, const OvrinXPathExprNode& expr) {
    std::string name = expr.localName.toUTF8();
    if (expr.prefixSlot >= 0) {
        name = domString(expression.getPrefixes()[static_cast<std::size_t>(expr.prefixSlot)])
                   .toUTF8() +
               ":" + name;
    }
    return name;
}

}  // namespace

OvrinXPathValue OvrinXPathEvaluator::variableValue(const Expr& expr) {
    // Looked up once in an evaluation: its value does not change there.
    const OvrinXPathResult*& slot = m_variables[static_cast<std::size_t>(expr.nameSlot)];
    if (slot == nullptr) {
        OvrinDOMString uri;
        if (expr.prefixSlot >= 0) {
            uri = domString(prefixURI(expr.prefixSlot, expr.offset));
        }
        slot = m_context.lookupVariable(uri, expr.localName);
        if (slot == nullptr) {
            throw OvrinXPathException(
                OvrinXPathException::UNBOUND_VARIABLE,
                "unbound variable '$" + qualifiedName(m_expression, expr) + "'", expr.offset);
        }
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
            return Value::ofString(units(value.toString()));
    }
}

OvrinXPathValue OvrinXPathEvaluator::callExtension(const Expr& expr, const Focus& focus) {
    tick();
    const OvrinXPathFunctionResolver::Function*& function =
        m_functions[static_cast<std::size_t>(expr.nameSlot)];
    if (function == nullptr) {
        OvrinDOMString uri;
        if (expr.prefixSlot >= 0) {
            uri = domString(prefixURI(expr.prefixSlot, expr.offset));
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
        case Expr::VARIABLE:
            return variableValue(expr);
        case Expr::FUNCTION:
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
            if (expr.cacheSlot >= 0) {
                return !cacheEntry(expr, focus)->nodes.empty();
            }
            return pathExists(expr, focus);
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
    return booleanOf(eval(expr, focus));
}

double OvrinXPathEvaluator::evalNumber(const Expr& expr, const Focus& focus) {
    switch (expr.kind) {
        case Expr::NUMBER:
            return expr.number;
        case Expr::NEGATE: {
            double value = evalNumber(*expr.operands[0], focus);
            return expr.negations % 2 == 1 ? -value : value;
        }
        case Expr::ADDITIVE:
        case Expr::MULTIPLICATIVE: {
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
            const OvrinNode* first = firstNode(expr, focus);
            if (first == nullptr) {
                return std::numeric_limits<double>::quiet_NaN();
            }
            std::u16string scratch;
            return nodeNumber(first, scratch);
        }
        default:
            return numberOf(eval(expr, focus));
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
            if (first != nullptr) {
                Model::appendStringValue(first, text);
            }
            return text;
        }
        default:
            return stringOf(eval(expr, focus));
    }
}

OvrinXPathEvaluator::CacheEntry* OvrinXPathEvaluator::cacheEntry(const Expr& expr,
                                                                 const Focus& focus) {
    if (expr.cacheSlot < 0) {
        return nullptr;
    }
    CacheEntry& entry = m_cache[static_cast<std::size_t>(expr.cacheSlot)];
    // An absolute path's value depends on the document: the entry is kept
    // for the root it was made for.
    const OvrinNode* root = rootOf(focus.node);
    if (entry.valid && entry.root == root) {
        return &entry;
    }
    NodeVec nodes;
    evalNodesUncached(expr, focus, nodes);
    entry = CacheEntry();
    entry.valid = true;
    entry.root = root;
    entry.nodes = std::move(nodes);
    return &entry;
}

const OvrinXPathEvaluator::NodeVec& OvrinXPathEvaluator::evalNodes(const Expr& expr,
                                                                   const Focus& focus,
                                                                   NodeVec& temp) {
    if (CacheEntry* entry = cacheEntry(expr, focus)) {
        return entry->nodes;
    }
    evalNodesUncached(expr, focus, temp);
    return temp;
}

void OvrinXPathEvaluator::evalNodesUncached(const Expr& expr, const Focus& focus, NodeVec& out) {
    switch (expr.kind) {
        case Expr::PATH:
            evalPath(expr, focus, out);
            return;
        case Expr::UNION: {
            // Merged operand by operand: the union never holds more than
            // its nodes and one operand's.
            out.clear();
            for (const auto& operand : expr.operands) {
                NodeVec temp;
                const NodeVec& nodes = evalNodes(*operand, focus, temp);
                mergeInto(out, nodes);
            }
            return;
        }
        case Expr::FILTER: {
            NodeVec temp;
            const NodeVec& nodes = evalNodes(*expr.operands[0], focus, temp);
            out = nodes;
            // Positions count in document order: a filter is not an axis.
            applyPredicates(expr.predicates, 0, out);
            return;
        }
        case Expr::VARIABLE: {
            Value value = eval(expr, focus);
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
    typeError(expr, "the expression is not a node-set");
}

// ----------------------------------------------------------- comparisons

bool OvrinXPathEvaluator::compare(const Expr& left, Expr::Op op, const Expr& right,
                                  const Focus& focus) {
    bool leftNodes = left.type == Expr::NODE_SET;
    bool rightNodes = right.type == Expr::NODE_SET;
    if (leftNodes && rightNodes) {
        NodeVec leftTemp;
        NodeVec rightTemp;
        const NodeVec& a = evalNodes(left, focus, leftTemp);
        const NodeVec& b = evalNodes(right, focus, rightTemp);
        return compareNodeSets(a, cacheEntry(left, focus), op, b, cacheEntry(right, focus));
    }
    if (leftNodes != rightNodes) {
        // A path against a literal or number: its nodes are compared as the
        // walk meets them, and the walk stops at the first that holds.
        const Expr& path = leftNodes ? left : right;
        const Expr& constant = leftNodes ? right : left;
        if ((constant.kind == Expr::LITERAL || constant.kind == Expr::NUMBER) &&
            path.kind == Expr::PATH && path.cacheSlot < 0 &&
            walksInOrder(path, path.steps.size())) {
            Expr::Op oriented = leftNodes ? op : swapped(op);
            bool numeric = constant.kind == Expr::NUMBER || isRelational(oriented);
            double number = constant.kind == Expr::NUMBER ? constant.number
                                                          : OvrinXPathNumbers::parse(constant.text);
            std::u16string scratch;
            auto differs = [&](const OvrinNode* node) {
                return !nodeComparesWith(node, oriented, numeric, number, constant.text, scratch);
            };
            return !walkSteps(path.steps, 0, path.steps.size(), pathStart(path, focus), differs);
        }
    }
    if (leftNodes) {
        NodeVec temp;
        const NodeVec& a = evalNodes(left, focus, temp);
        Value other = eval(right, focus);
        if (other.type == Value::NODE_SET) {
            return compareNodeSets(a, cacheEntry(left, focus), op, other.nodes, nullptr);
        }
        return compareNodesWith(a, cacheEntry(left, focus), op, other);
    }
    if (rightNodes) {
        Value other = eval(left, focus);
        NodeVec temp;
        const NodeVec& b = evalNodes(right, focus, temp);
        if (other.type == Value::NODE_SET) {
            return compareNodeSets(other.nodes, nullptr, op, b, cacheEntry(right, focus));
        }
        return compareNodesWith(b, cacheEntry(right, focus), swapped(op), other);
    }
    Value a = eval(left, focus);
    Value b = eval(right, focus);
    return compareValues(a, op, b);
}

bool OvrinXPathEvaluator::compareValues(const Value& left, Expr::Op op, const Value& right) {
    if (left.type == Value::NODE_SET && right.type == Value::NODE_SET) {
        return compareNodeSets(left.nodes, nullptr, op, right.nodes, nullptr);
    }
    if (left.type == Value::NODE_SET) {
        return compareNodesWith(left.nodes, nullptr, op, right);
    }
    if (right.type == Value::NODE_SET) {
        return compareNodesWith(right.nodes, nullptr, swapped(op), left);
    }
    if (isRelational(op)) {
        return compareNumbers(numberOf(left), op, numberOf(right));
    }
    bool equal;
    if (left.type == Value::BOOLEAN || right.type == Value::BOOLEAN) {
        equal = booleanOf(left) == booleanOf(right);
    } else if (left.type == Value::NUMBER || right.type == Value::NUMBER) {
        double a = numberOf(left);
        double b = numberOf(right);
        return op == Expr::EQUAL ? a == b : a != b;
    } else {
        equal = left.string == right.string;
    }
    return op == Expr::EQUAL ? equal : !equal;
}

void OvrinXPathEvaluator::fillStrings(CacheEntry& entry) {
    if (entry.hasStrings) {
        return;
    }
    entry.hasStrings = true;
    std::u16string scratch;
    for (const OvrinNode* node : entry.nodes) {
        std::u16string_view text = Model::stringView(node, scratch);
        if (text.data() == scratch.data()) {
            // Built here: kept where it never moves, for the view.
            entry.stringStorage.push_back(scratch);
            text = entry.stringStorage.back();
        }
        entry.strings.insert(text);
    }
}

void OvrinXPathEvaluator::fillNumbers(CacheEntry& entry) {
    if (entry.hasNumbers) {
        return;
    }
    entry.hasNumbers = true;
    std::u16string scratch;
    for (const OvrinNode* node : entry.nodes) {
        double value = nodeNumber(node, scratch);
        if (!std::isnan(value)) {
            entry.numbers.push_back(value);
        }
    }
    std::sort(entry.numbers.begin(), entry.numbers.end());
}

namespace {

// The string values of a node-set, each built at most once.
class StringValues {
public:
    explicit StringValues(const std::vector<const OvrinNode*>& nodes) : m_views(nodes.size()) {
        m_storage.resize(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            m_views[i] = Model::stringView(nodes[i], m_storage[i]);
        }
    }
    std::size_t size() const { return m_views.size(); }
    std::u16string_view operator[](std::size_t i) const { return m_views[i]; }

private:
    std::vector<std::u16string_view> m_views;
    std::vector<std::u16string> m_storage;
};

}  // namespace

bool OvrinXPathEvaluator::compareNodeSets(const NodeVec& left, CacheEntry* leftCache, Expr::Op op,
                                          const NodeVec& right, CacheEntry* rightCache) {
    if (left.empty() || right.empty()) {
        return false;
    }
    if (isRelational(op)) {
        // Some pair compares true exactly when the extremes do.
        auto extremes = [](const NodeVec& nodes, CacheEntry* cache, double& low, double& high) {
            low = std::numeric_limits<double>::infinity();
            high = -std::numeric_limits<double>::infinity();
            bool any = false;
            if (cache != nullptr) {
                if (!cache->numbers.empty()) {
                    low = cache->numbers.front();
                    high = cache->numbers.back();
                    any = true;
                }
                return any;
            }
            std::u16string scratch;
            for (const OvrinNode* node : nodes) {
                double value = nodeNumber(node, scratch);
                if (!std::isnan(value)) {
                    low = std::min(low, value);
                    high = std::max(high, value);
                    any = true;
                }
            }
            return any;
        };
        if (leftCache != nullptr) {
            fillNumbers(*leftCache);
        }
        if (rightCache != nullptr) {
            fillNumbers(*rightCache);
        }
        double leftLow, leftHigh, rightLow, rightHigh;
        if (!extremes(left, leftCache, leftLow, leftHigh) ||
            !extremes(right, rightCache, rightLow, rightHigh)) {
            return false;
        }
        switch (op) {
            case Expr::LESS:
                return leftLow < rightHigh;
            case Expr::LESS_EQUAL:
                return leftLow <= rightHigh;
            case Expr::GREATER:
                return leftHigh > rightLow;
            default:
                return leftHigh >= rightLow;
        }
    }
    if (leftCache == nullptr && rightCache == nullptr && (left.size() == 1 || right.size() == 1)) {
        // One string against each of the other side's, read as they come.
        const NodeVec& others = left.size() == 1 ? right : left;
        std::u16string oneScratch;
        std::u16string_view one =
            Model::stringView(left.size() == 1 ? left[0] : right[0], oneScratch);
        std::u16string scratch;
        for (const OvrinNode* node : others) {
            if ((Model::stringView(node, scratch) == one) == (op == Expr::EQUAL)) {
                return true;
            }
        }
        return false;
    }
    if (op == Expr::EQUAL) {
        // Probe the cached side's set, or the larger side's when neither
        // is cached.
        CacheEntry* cache = rightCache != nullptr ? rightCache : leftCache;
        const NodeVec& probe = cache == rightCache ? left : right;
        if (cache != nullptr) {
            fillStrings(*cache);
            std::u16string scratch;
            for (const OvrinNode* node : probe) {
                if (cache->strings.count(Model::stringView(node, scratch)) != 0) {
                    return true;
                }
            }
            return false;
        }
        StringValues a(left);
        StringValues b(right);
        if (a.size() * b.size() <= 64) {
            for (std::size_t i = 0; i < a.size(); ++i) {
                for (std::size_t j = 0; j < b.size(); ++j) {
                    if (a[i] == b[j]) {
                        return true;
                    }
                }
            }
            return false;
        }
        const StringValues& small = a.size() <= b.size() ? a : b;
        const StringValues& large = a.size() <= b.size() ? b : a;
        std::unordered_set<std::u16string_view> set;
        for (std::size_t i = 0; i < small.size(); ++i) {
            set.insert(small[i]);
        }
        for (std::size_t i = 0; i < large.size(); ++i) {
            if (set.count(large[i]) != 0) {
                return true;
            }
        }
        return false;
    }
    // '!=': some pair differs unless both sides hold one same string.
    StringValues a(left);
    StringValues b(right);
    std::u16string_view first = a[0];
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (a[i] != first) {
            return true;
        }
    }
    for (std::size_t j = 0; j < b.size(); ++j) {
        if (b[j] != first) {
            return true;
        }
    }
    return false;
}

bool OvrinXPathEvaluator::compareNodesWith(const NodeVec& nodes, CacheEntry* cache, Expr::Op op,
                                           const Value& other) {
    // `op` is oriented as node op other.
    if (other.type == Value::BOOLEAN) {
        bool mine = !nodes.empty();
        if (isRelational(op)) {
            return compareNumbers(mine ? 1 : 0, op, other.boolean ? 1 : 0);
        }
        return op == Expr::EQUAL ? mine == other.boolean : mine != other.boolean;
    }
    if (other.type == Value::NUMBER || isRelational(op)) {
        double value = numberOf(other);
        if (std::isnan(value)) {
            // NaN equals nothing and is in no order: only '!=' holds, for
            // any node.
            return op == Expr::NOT_EQUAL && !nodes.empty();
        }
        if (cache != nullptr) {
            fillNumbers(*cache);
            const std::vector<double>& numbers = cache->numbers;
            if (numbers.empty()) {
                // Every node is NaN, which differs from everything.
                return op == Expr::NOT_EQUAL && !nodes.empty();
            }
            switch (op) {
                case Expr::EQUAL:
                    return std::binary_search(numbers.begin(), numbers.end(), value);
                case Expr::NOT_EQUAL:
                    // NaN nodes differ from every number too.
                    return numbers.size() < nodes.size() || numbers.front() != value ||
                           numbers.back() != value;
                default:
                    return compareNumbers(numbers.front(), op, value) ||
                           compareNumbers(numbers.back(), op, value);
            }
        }
        std::u16string scratch;
        for (const OvrinNode* node : nodes) {
            if (compareNumbers(nodeNumber(node, scratch), op, value)) {
                return true;
            }
        }
        return false;
    }
    // A string, compared as strings.
    std::u16string_view value = other.string;
    if (cache != nullptr && op == Expr::EQUAL) {
        fillStrings(*cache);
        return cache->strings.count(value) != 0;
    }
    std::u16string scratch;
    for (const OvrinNode* node : nodes) {
        bool equal = Model::stringView(node, scratch) == value;
        if (equal == (op == Expr::EQUAL)) {
            return true;
        }
    }
    return false;
}

// -------------------------------------------------------------- functions

OvrinXPathValue OvrinXPathEvaluator::callFunction(const Expr& expr, const Focus& focus) {
    const auto& args = expr.operands;
    auto nodeArgument = [&]() -> const OvrinNode* {
        // The first node of the argument, or the context node without one.
        if (args.empty()) {
            return focus.node;
        }
        if (!mayBeNodeSet(*args[0])) {
            typeError(*args[0], "the argument is not a node-set");
        }
        return firstNode(*args[0], focus);
    };
    auto stringArgument = [&](std::size_t i) -> std::u16string {
        if (i < args.size()) {
            return evalString(*args[i], focus);
        }
        std::u16string text;
        Model::appendStringValue(focus.node, text);
        return text;
    };
    switch (expr.function) {
        case Expr::F_LAST:
            return Value::ofNumber(static_cast<double>(focus.size));
        case Expr::F_POSITION:
            return Value::ofNumber(static_cast<double>(focus.position));
        case Expr::F_COUNT: {
            if (!mayBeNodeSet(*args[0])) {
                typeError(*args[0], "count() needs a node-set");
            }
            const Expr& path = *args[0];
            if (path.kind == Expr::PATH && path.cacheSlot < 0 &&
                walksOnce(path, path.steps.size())) {
                // Counted on the walk: the nodes are met once each.
                double count = 0;
                auto counter = [&count](const OvrinNode*) {
                    count += 1;
                    return true;
                };
                walkSteps(path.steps, 0, path.steps.size(), pathStart(path, focus), counter);
                return Value::ofNumber(count);
            }
            NodeVec temp;
            return Value::ofNumber(static_cast<double>(evalNodes(path, focus, temp).size()));
        }
        case Expr::F_ID: {
            std::vector<std::u16string> tokens;
            auto split = [&tokens](std::u16string_view text) {
                std::size_t i = 0;
                while (i < text.size()) {
                    while (i < text.size() && OvrinXPathNumbers::isXMLWhitespace(text[i])) {
                        ++i;
                    }
                    std::size_t start = i;
                    while (i < text.size() && !OvrinXPathNumbers::isXMLWhitespace(text[i])) {
                        ++i;
                    }
                    if (i > start) {
                        tokens.emplace_back(text.substr(start, i - start));
                    }
                }
            };
            Value argument = eval(*args[0], focus);
            if (argument.type == Value::NODE_SET) {
                std::u16string scratch;
                for (const OvrinNode* node : argument.nodes) {
                    split(Model::stringView(node, scratch));
                }
            } else {
                split(stringOf(argument));
            }
            const OvrinNode* root = rootOf(focus.node);
            NodeVec found;
            if (root->getNodeType() == OvrinNode::DOCUMENT_NODE) {
                const OvrinDocument* document = static_cast<const OvrinDocument*>(root);
                for (const std::u16string& token : tokens) {
                    OvrinDOMString id(token.data(),
                                      static_cast<OvrinDOMString::size_type>(token.size()));
                    if (const OvrinElement* element = document->getElementById(id)) {
                        found.push_back(element);
                    }
                }
            }
            sortUnique(found);
            return Value::ofNodes(std::move(found));
        }
        case Expr::F_LOCAL_NAME:
        case Expr::F_NAMESPACE_URI:
        case Expr::F_NAME: {
            const OvrinNode* node = nodeArgument();
            if (node == nullptr) {
                return Value::ofString(std::u16string());
            }
            OvrinNode::NodeType type = node->getNodeType();
            if (type == kNamespaceNode) {
                return Value::ofString(
                    expr.function == Expr::F_NAMESPACE_URI ? u"" : units(node->getNodeName()));
            }
            if (type == OvrinNode::PROCESSING_INSTRUCTION_NODE) {
                return Value::ofString(expr.function == Expr::F_NAMESPACE_URI
                                           ? std::u16string()
                                           : units(node->getNodeName()));
            }
            if (type != OvrinNode::ELEMENT_NODE && type != OvrinNode::ATTRIBUTE_NODE) {
                return Value::ofString(std::u16string());
            }
            switch (expr.function) {
                case Expr::F_LOCAL_NAME:
                    return Value::ofString(units(localNameOf(node)));
                case Expr::F_NAMESPACE_URI:
                    return Value::ofString(units(node->getNamespaceURI()));
                default:
                    return Value::ofString(units(node->getNodeName()));
            }
        }
        case Expr::F_STRING:
            return Value::ofString(stringArgument(0));
        case Expr::F_CONCAT: {
            std::u16string text;
            for (std::size_t i = 0; i < args.size(); ++i) {
                text += evalString(*args[i], focus);
            }
            return Value::ofString(std::move(text));
        }
        case Expr::F_STARTS_WITH: {
            std::u16string text = evalString(*args[0], focus);
            std::u16string prefix = evalString(*args[1], focus);
            return Value::ofBoolean(text.compare(0, prefix.size(), prefix) == 0);
        }
        case Expr::F_CONTAINS: {
            std::u16string text = evalString(*args[0], focus);
            std::u16string part = evalString(*args[1], focus);
            return Value::ofBoolean(text.find(part) != std::u16string::npos);
        }
        case Expr::F_SUBSTRING_BEFORE: {
            std::u16string text = evalString(*args[0], focus);
            std::u16string part = evalString(*args[1], focus);
            std::size_t at = text.find(part);
            return Value::ofString(at == std::u16string::npos ? std::u16string()
                                                              : text.substr(0, at));
        }
        case Expr::F_SUBSTRING_AFTER: {
            std::u16string text = evalString(*args[0], focus);
            std::u16string part = evalString(*args[1], focus);
            std::size_t at = text.find(part);
            return Value::ofString(at == std::u16string::npos ? std::u16string()
                                                              : text.substr(at + part.size()));
        }
        case Expr::F_SUBSTRING: {
            std::u16string text = evalString(*args[0], focus);
            double start = OvrinXPathNumbers::round(evalNumber(*args[1], focus));
            double end = std::numeric_limits<double>::infinity();
            if (args.size() == 3) {
                end = start + OvrinXPathNumbers::round(evalNumber(*args[2], focus));
            }
            // Characters at positions p (from 1) with start <= p < end;
            // NaN bounds select nothing.
            std::u16string out;
            double position = 1;
            for (std::size_t i = 0; i < text.size(); position += 1) {
                std::size_t length = charUnits(text, i);
                if (position >= start && position < end) {
                    out.append(text, i, length);
                }
                i += length;
            }
            return Value::ofString(std::move(out));
        }
        case Expr::F_STRING_LENGTH:
            return Value::ofNumber(static_cast<double>(countChars(stringArgument(0))));
        case Expr::F_NORMALIZE_SPACE: {
            std::u16string text = stringArgument(0);
            std::u16string out;
            bool pendingSpace = false;
            for (char16_t unit : text) {
                if (OvrinXPathNumbers::isXMLWhitespace(unit)) {
                    pendingSpace = !out.empty();
                } else {
                    if (pendingSpace) {
                        out.push_back(u' ');
                        pendingSpace = false;
                    }
                    out.push_back(unit);
                }
            }
            return Value::ofString(std::move(out));
        }
        case Expr::F_TRANSLATE: {
            std::u16string text = evalString(*args[0], focus);
            std::u16string from = evalString(*args[1], focus);
            std::u16string to = evalString(*args[2], focus);
            // Characters, not code units, are mapped.
            std::vector<std::u16string_view> fromChars;
            std::vector<std::u16string_view> toChars;
            for (std::size_t i = 0; i < from.size(); i += charUnits(from, i)) {
                fromChars.push_back(std::u16string_view(from).substr(i, charUnits(from, i)));
            }
            for (std::size_t i = 0; i < to.size(); i += charUnits(to, i)) {
                toChars.push_back(std::u16string_view(to).substr(i, charUnits(to, i)));
            }
            std::u16string out;
            for (std::size_t i = 0; i < text.size();) {
                std::size_t length = charUnits(text, i);
                std::u16string_view c = std::u16string_view(text).substr(i, length);
                std::size_t k = 0;
                while (k < fromChars.size() && fromChars[k] != c) {
                    ++k;
                }
                if (k == fromChars.size()) {
                    out.append(c);
                } else if (k < toChars.size()) {
                    out.append(toChars[k]);
                }
                i += length;
            }
            return Value::ofString(std::move(out));
        }
        case Expr::F_BOOLEAN:
        case Expr::F_NOT:
        case Expr::F_TRUE:
        case Expr::F_FALSE:
            return Value::ofBoolean(evalBoolean(expr, focus));
        case Expr::F_LANG: {
            std::u16string wanted = evalString(*args[0], focus);
            const OvrinNode* node = focus.node;
            if (node->getNodeType() != OvrinNode::ELEMENT_NODE) {
                node = Model::parent(node);
            }
            for (; node != nullptr && node->getNodeType() == OvrinNode::ELEMENT_NODE;
                 node = Model::parent(node)) {
                const OvrinNamedNodeMap* attributes = node->getAttributes();
                if (attributes == nullptr) {
                    continue;
                }
                const OvrinNode* lang = nullptr;
                unsigned int length = attributes->getLength();
                for (unsigned int i = 0; i < length && lang == nullptr; ++i) {
                    const OvrinNode* attribute = attributes->item(i);
                    if (equalUnits(attribute->getNodeName(), u"xml:lang")) {
                        lang = attribute;
                    }
                }
                if (lang == nullptr) {
                    continue;
                }
                const OvrinDOMString& value = lang->getNodeValue();
                if (value.length() < wanted.size()) {
                    return Value::ofBoolean(false);
                }
                for (std::size_t i = 0; i < wanted.size(); ++i) {
                    char16_t a = value[static_cast<OvrinDOMString::size_type>(i)];
                    char16_t b = wanted[i];
                    if (a >= u'A' && a <= u'Z') {
                        a = static_cast<char16_t>(a - u'A' + u'a');
                    }
                    if (b >= u'A' && b <= u'Z') {
                        b = static_cast<char16_t>(b - u'A' + u'a');
                    }
                    if (a != b) {
                        return Value::ofBoolean(false);
                    }
                }
                return Value::ofBoolean(
                    value.length() == wanted.size() ||
                    value[static_cast<OvrinDOMString::size_type>(wanted.size())] == u'-');
            }
            return Value::ofBoolean(false);
        }
        case Expr::F_NUMBER:
            if (args.empty()) {
                std::u16string scratch;
                return Value::ofNumber(nodeNumber(focus.node, scratch));
            }
            return Value::ofNumber(evalNumber(*args[0], focus));
        case Expr::F_SUM: {
            if (!mayBeNodeSet(*args[0])) {
                typeError(*args[0], "sum() needs a node-set");
            }
            double total = 0;
            std::u16string scratch;
            const Expr& path = *args[0];
            if (path.kind == Expr::PATH && path.cacheSlot < 0 &&
                walksInOrder(path, path.steps.size())) {
                // Added on the walk, in document order as over the node-set.
                auto add = [&](const OvrinNode* node) {
                    total += nodeNumber(node, scratch);
                    return true;
                };
                walkSteps(path.steps, 0, path.steps.size(), pathStart(path, focus), add);
                return Value::ofNumber(total);
            }
            NodeVec temp;
            const NodeVec& nodes = evalNodes(path, focus, temp);
            for (const OvrinNode* node : nodes) {
                total += nodeNumber(node, scratch);
            }
            return Value::ofNumber(total);
        }
        case Expr::F_FLOOR:
            return Value::ofNumber(std::floor(evalNumber(*args[0], focus)));
        case Expr::F_CEILING:
            return Value::ofNumber(std::ceil(evalNumber(*args[0], focus)));
        case Expr::F_ROUND:
            return Value::ofNumber(OvrinXPathNumbers::round(evalNumber(*args[0], focus)));
        case Expr::F_EXTENSION:
            return callExtension(expr, focus);
    }
    return Value();
}

// ------------------------------------------------------------------ steps

const std::u16string* OvrinXPathEvaluator::resolvedPrefix(const Step& step) {
    return &prefixURI(step.prefixSlot, step.offset);
}

bool OvrinXPathEvaluator::matches(const Step& step, const OvrinNode* node, OvrinNode::NodeType type,
                                  bool principalIsElement) {
    tick();
    if (step.test == Step::NAME && principalIsElement) {
        // The common case first: an element name test.
        if (type != OvrinNode::ELEMENT_NODE) {
            return false;
        }
        const OvrinDOMString& local = node->getLocalName();
        if (!equalName(local.empty() ? node->getNodeName() : local, step.local)) {
            return false;
        }
        const OvrinDOMString& uri = node->getNamespaceURI();
        return step.prefixSlot < 0 ? uri.empty() : equalUnits(uri, *resolvedPrefix(step));
    }
    switch (step.test) {
        case Step::NODE:
            return true;
        case Step::TEXT:
            return type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE;
        case Step::COMMENT:
            return type == OvrinNode::COMMENT_NODE;
        case Step::PI:
            return type == OvrinNode::PROCESSING_INSTRUCTION_NODE &&
                   (!step.piTarget || equalUnits(node->getNodeName(), step.local));
        case Step::ANY_NAME:
            return principalIsElement ? type == OvrinNode::ELEMENT_NODE
                                      : type != OvrinNode::ELEMENT_NODE;
        case Step::NAME:
        case Step::PREFIX_ANY:
            break;
    }
    if (principalIsElement ? type != OvrinNode::ELEMENT_NODE : type == OvrinNode::ELEMENT_NODE) {
        return false;
    }
    if (type == kNamespaceNode) {
        // A namespace node's name is its prefix, in no namespace.
        return step.test == Step::NAME && step.prefixSlot < 0 &&
               equalUnits(node->getNodeName(), step.local);
    }
    if (step.test == Step::NAME && !equalUnits(localNameOf(node), step.local)) {
        return false;
    }
    const OvrinDOMString& uri = node->getNamespaceURI();
    if (step.prefixSlot < 0) {
        return uri.empty();
    }
    return equalUnits(uri, *resolvedPrefix(step));
}

template <class Visit>
bool OvrinXPathEvaluator::walkAxis(const Step& step, const OvrinNode* node, Visit&& visit) {
    // Calls visit(candidate) for each node on the axis that passes the node
    // test, in axis order, until it returns false; returns false then.
    // A text node stands for its whole run: only a run's first node is a
    // candidate.
    if (step.prefixSlot >= 0) {
        // An unbound prefix is an error wherever the step is taken.
        resolvedPrefix(step);
    }
    OvrinNode::NodeType nodeType = node->getNodeType();
    bool isAttributeLike = nodeType == OvrinNode::ATTRIBUTE_NODE || nodeType == kNamespaceNode;
    switch (step.axis) {
        case Step::SELF:
            return !matches(step, node, nodeType, true) || visit(node);
        case Step::CHILD: {
            if (nodeType != OvrinNode::ELEMENT_NODE && nodeType != OvrinNode::DOCUMENT_NODE &&
                nodeType != OvrinNode::DOCUMENT_FRAGMENT_NODE) {
                return true;
            }
            // The physical children, entering entity references (`inside`
            // holds the ones entered, innermost last).
            std::vector<const OvrinNode*> inside;
            bool previousText = false;
            const OvrinNode* child = node->getFirstChild();
            for (;;) {
                while (child == nullptr) {
                    if (inside.empty()) {
                        return true;
                    }
                    child = inside.back()->getNextSibling();
                    inside.pop_back();
                }
                OvrinNode::NodeType type = child->getNodeType();
                if (type == OvrinNode::ENTITY_REFERENCE_NODE) {
                    inside.push_back(child);
                    child = child->getFirstChild();
                    continue;
                }
                // The next sibling is asked for first, and its memory
                // fetched while this child's name is read.
                const OvrinNode* next = child->getNextSibling();
                prefetch(next);
                bool text = type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE;
                bool continued = text && previousText;
                previousText = text;
                if (!continued && !Model::isOutside(type) && matches(step, child, type, true) &&
                    !visit(child)) {
                    return false;
                }
                child = next;
            }
        }
        case Step::DESCENDANT:
        case Step::DESCENDANT_OR_SELF: {
            if (step.axis == Step::DESCENDANT_OR_SELF && matches(step, node, nodeType, true) &&
                !visit(node)) {
                return false;
            }
            if (nodeType != OvrinNode::ELEMENT_NODE && nodeType != OvrinNode::DOCUMENT_NODE &&
                nodeType != OvrinNode::DOCUMENT_FRAGMENT_NODE &&
                nodeType != OvrinNode::ENTITY_REFERENCE_NODE) {
                return true;
            }
            // Pre-order over the physical subtree, one type question per
            // node; entity references are walked through, document types
            // skipped with what they hold.
            const OvrinNode* inner = node->getFirstChild();
            while (inner != nullptr) {
                OvrinNode::NodeType type = inner->getNodeType();
                const OvrinNode* down = nullptr;
                if (type == OvrinNode::ELEMENT_NODE) {
                    // Where the walk goes next is fetched while the name is read.
                    down = inner->getFirstChild();
                    if (down != nullptr) {
                        prefetch(down);
                    } else {
                        prefetch(inner->getNextSibling());
                    }
                    if (matches(step, inner, type, true) && !visit(inner)) {
                        return false;
                    }
                } else if (type == OvrinNode::ENTITY_REFERENCE_NODE) {
                    down = inner->getFirstChild();
                } else if (isCandidate(step, inner, type) && !visit(inner)) {
                    return false;
                }
                if (down != nullptr) {
                    inner = down;
                    continue;
                }
                for (;;) {
                    const OvrinNode* sibling = inner->getNextSibling();
                    if (sibling != nullptr) {
                        inner = sibling;
                        break;
                    }
                    inner = inner->getParentNode();
                    if (inner == node || inner == nullptr) {
                        return true;
                    }
                }
            }
            return true;
        }
        case Step::PARENT: {
            const OvrinNode* parent = Model::parent(node);
            return parent == nullptr || !matches(step, parent, parent->getNodeType(), true) ||
                   visit(parent);
        }
        case Step::ANCESTOR:
        case Step::ANCESTOR_OR_SELF: {
            if (step.axis == Step::ANCESTOR_OR_SELF && matches(step, node, nodeType, true) &&
                !visit(node)) {
                return false;
            }
            for (const OvrinNode* up = Model::parent(node); up != nullptr; up = Model::parent(up)) {
                if (matches(step, up, up->getNodeType(), true) && !visit(up)) {
                    return false;
                }
            }
            return true;
        }
        case Step::FOLLOWING_SIBLING: {
            if (isAttributeLike) {
                return true;
            }
            bool previousText =
                nodeType == OvrinNode::TEXT_NODE || nodeType == OvrinNode::CDATA_SECTION_NODE;
            OvrinNode::NodeType type;
            for (const OvrinNode* sibling = logicalSibling<true>(node, type); sibling != nullptr;) {
                const OvrinNode* physicalNext = sibling->getNextSibling();
                prefetch(physicalNext);
                bool text = type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE;
                bool continued = text && previousText;
                previousText = text;
                if (!continued && matches(step, sibling, type, true) && !visit(sibling)) {
                    return false;
                }
                sibling = logicalSibling<true>(sibling, physicalNext, type);
            }
            return true;
        }
        case Step::PRECEDING_SIBLING: {
            if (isAttributeLike) {
                return true;
            }
            OvrinNode::NodeType type;
            // Only a test that takes text needs the start of a text run.
            bool takesText = step.test == Step::NODE || step.test == Step::TEXT;
            for (const OvrinNode* sibling = logicalSibling<false>(node, type); sibling != nullptr;
                 sibling = logicalSibling<false>(sibling, type)) {
                if (type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE) {
                    if (!takesText) {
                        continue;
                    }
                    sibling = Model::runStart(sibling);
                }
                if (matches(step, sibling, type, true) && !visit(sibling)) {
                    return false;
                }
            }
            return true;
        }
        case Step::FOLLOWING: {
            // Everything after the node's subtree in document order; for an
            // attribute or namespace node, after its element's start.
            const OvrinNode* start;
            if (isAttributeLike) {
                const OvrinNode* element = Model::parent(node);
                if (element == nullptr) {
                    return true;
                }
                start = Model::nextInSubtree(element, nullptr);
            } else {
                start = Model::nextAfterSubtree(node, nullptr);
            }
            for (const OvrinNode* next = start; next != nullptr;
                 next = Model::nextInSubtree(next, nullptr)) {
                if (isCandidate(step, next, next->getNodeType()) && !visit(next)) {
                    return false;
                }
            }
            return true;
        }
        case Step::PRECEDING: {
            // Reverse document order, leaving out the ancestors.
            const OvrinNode* current = node;
            if (isAttributeLike) {
                current = Model::parent(node);
                if (current == nullptr) {
                    return true;
                }
            }
            const OvrinNode* nextAncestor = current->getParentNode();
            for (;;) {
                const OvrinNode* previous = current->getPreviousSibling();
                while (previous != nullptr &&
                       previous->getNodeType() == OvrinNode::DOCUMENT_TYPE_NODE) {
                    previous = previous->getPreviousSibling();
                }
                if (previous != nullptr) {
                    current = Model::lastInSubtree(previous);
                } else {
                    current = current->getParentNode();
                    if (current == nullptr) {
                        return true;
                    }
                    if (current == nextAncestor) {
                        nextAncestor = current->getParentNode();
                        continue;
                    }
                }
                if (isCandidate(step, current, current->getNodeType()) && !visit(current)) {
                    return false;
                }
            }
        }
        case Step::ATTRIBUTE: {
            if (nodeType != OvrinNode::ELEMENT_NODE) {
                return true;
            }
            const OvrinNamedNodeMap* attributes = node->getAttributes();
            if (attributes == nullptr) {
                return true;
            }
            unsigned int length = attributes->getLength();
            for (unsigned int i = 0; i < length; ++i) {
                const OvrinNode* attribute = attributes->item(i);
                if (Model::isNamespaceDeclaration(attribute)) {
                    continue;
                }
                if (matches(step, attribute, OvrinNode::ATTRIBUTE_NODE, false) &&
                    !visit(attribute)) {
                    return false;
                }
            }
            return true;
        }
        case Step::NAMESPACE: {
            if (nodeType != OvrinNode::ELEMENT_NODE) {
                return true;
            }
            for (const OvrinNode* namespaceNode : namespaceNodes(node)) {
                if (matches(step, namespaceNode, kNamespaceNode, false) && !visit(namespaceNode)) {
                    return false;
                }
            }
            return true;
        }
    }
    return true;
}

const OvrinXPathEvaluator::NodeVec& OvrinXPathEvaluator::namespaceNodes(const OvrinNode* element) {
    // Made on first use: most evaluations never ask for a namespace node.
    if (!m_namespaces) {
        m_namespaces = std::make_shared<OvrinXPathNamespaceStore>();
    }
    return m_namespaces->nodesOf(*static_cast<const OvrinElement*>(element));
}

bool OvrinXPathEvaluator::predicateHolds(const Expr& predicate, const Focus& focus) {
    if (predicate.type == Expr::NUMBER_TYPE) {
        return evalNumber(predicate, focus) == static_cast<double>(focus.position);
    }
    if (predicate.type != Expr::ANY) {
        return evalBoolean(predicate, focus);
    }
    Value value = eval(predicate, focus);
    if (value.type == Value::NUMBER) {
        return value.number == static_cast<double>(focus.position);
    }
    return booleanOf(value);
}

bool OvrinXPathEvaluator::predicatesHold(const Step& step, std::size_t from,
                                         const OvrinNode* node) {
    // Only for predicates that read neither position nor size.
    for (std::size_t i = from; i < step.predicates.size(); ++i) {
        if (!predicateHolds(*step.predicates[i], Focus{node, 1, 1})) {
            return false;
        }
    }
    return true;
}

void OvrinXPathEvaluator::applyPredicates(const std::vector<std::unique_ptr<Expr>>& predicates,
                                          std::size_t from, NodeVec& nodes) {
    for (std::size_t i = from; i < predicates.size() && !nodes.empty(); ++i) {
        const Expr& predicate = *predicates[i];
        std::size_t size = nodes.size();
        std::size_t kept = 0;
        for (std::size_t j = 0; j < size; ++j) {
            if (predicateHolds(predicate, Focus{nodes[j], j + 1, size})) {
                nodes[kept++] = nodes[j];
            }
        }
        nodes.resize(kept);
    }
}

void OvrinXPathEvaluator::selectFrom(const Step& step, const OvrinNode* node, NodeVec& out) {
    std::size_t begin = out.size();
    switch (step.first) {
        case Step::NONE:
            walkAxis(step, node, [&out](const OvrinNode* candidate) {
                out.push_back(candidate);
                return true;
            });
            return;
        case Step::NTH: {
            double nth = step.nth;
            if (!(nth >= 1) || nth != std::floor(nth)) {
                return;
            }
            if (step.axis == Step::FOLLOWING || step.axis == Step::PRECEDING) {
                const OvrinNode* found = nullptr;
                if (rememberedOnAxis(step, node, static_cast<std::size_t>(std::min(nth, 1e15)),
                                     true, found)) {
                    if (found != nullptr) {
                        out.push_back(found);
                    }
                    break;
                }
            }
            double seen = 0;
            walkAxis(step, node, [&](const OvrinNode* candidate) {
                seen += 1;
                if (seen == nth) {
                    out.push_back(candidate);
                    return false;
                }
                return true;
            });
            break;
        }
        case Step::LAST: {
            const OvrinNode* last = nullptr;
            if (!lastOnForwardAxis(step, node, last)) {
                walkAxis(step, node, [&last](const OvrinNode* candidate) {
                    last = candidate;
                    return true;
                });
            }
            if (last != nullptr) {
                out.push_back(last);
            }
            break;
        }
        case Step::BOOLEAN_ONLY:
            if (step.positionFree) {
                walkAxis(step, node, [&](const OvrinNode* candidate) {
                    if (predicatesHold(step, 0, candidate)) {
                        out.push_back(candidate);
                    }
                    return true;
                });
                return;
            }
            walkAxis(step, node, [&](const OvrinNode* candidate) {
                if (predicateHolds(*step.predicates[0], Focus{candidate, 1, 1})) {
                    out.push_back(candidate);
                }
                return true;
            });
            break;
        case Step::GENERAL: {
            walkAxis(step, node, [&out](const OvrinNode* candidate) {
                out.push_back(candidate);
                return true;
            });
            NodeVec candidates(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end());
            out.resize(begin);
            applyPredicates(step.predicates, 0, candidates);
            out.insert(out.end(), candidates.begin(), candidates.end());
            return;
        }
    }
    // The first predicate is done; the others see the survivors.
    if (step.predicates.size() > 1 && out.size() > begin) {
        NodeVec rest(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end());
        out.resize(begin);
        applyPredicates(step.predicates, 1, rest);
        out.insert(out.end(), rest.begin(), rest.end());
    }
}

bool OvrinXPathEvaluator::lastOnForwardAxis(const Step& step, const OvrinNode* node,
                                            const OvrinNode*& last) {
    // The last node of a child or descendant axis, found from the end
    // backwards: nothing before it is looked at.
    auto candidate = [&](const OvrinNode* n, OvrinNode::NodeType type) {
        return isCandidate(step, n, type);
    };
    last = nullptr;
    OvrinNode::NodeType nodeType = node->getNodeType();
    bool parentLike = nodeType == OvrinNode::ELEMENT_NODE || nodeType == OvrinNode::DOCUMENT_NODE ||
                      nodeType == OvrinNode::DOCUMENT_FRAGMENT_NODE;
    if (step.prefixSlot >= 0) {
        resolvedPrefix(step);
    }
    switch (step.axis) {
        case Step::CHILD: {
            if (!parentLike) {
                return true;
            }
            for (const OvrinNode* child = Model::lastChild(node); child != nullptr;
                 child = Model::previousSibling(child)) {
                OvrinNode::NodeType type = child->getNodeType();
                if (type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE) {
                    child = Model::runStart(child);
                }
                if (candidate(child, type)) {
                    last = child;
                    return true;
                }
            }
            return true;
        }
        case Step::DESCENDANT:
        case Step::DESCENDANT_OR_SELF: {
            if (parentLike) {
                const OvrinNode* current = node->getLastChild();
                if (current != nullptr) {
                    current = Model::lastInSubtree(current);
                }
                while (current != nullptr && current != node) {
                    if (candidate(current, current->getNodeType())) {
                        last = current;
                        return true;
                    }
                    const OvrinNode* previous = current->getPreviousSibling();
                    if (previous != nullptr) {
                        current = Model::lastInSubtree(previous);
                    } else {
                        current = current->getParentNode();
                    }
                }
            }
            if (step.axis == Step::DESCENDANT_OR_SELF && matches(step, node, nodeType, true)) {
                last = node;
            }
            return true;
        }
        default:
            return false;
    }
}

bool OvrinXPathEvaluator::stepSelectsAny(const Step& step, const OvrinNode* node) {
    if (step.axis == Step::FOLLOWING || step.axis == Step::PRECEDING) {
        const OvrinNode* found = nullptr;
        double nth = step.first == Step::NTH ? step.nth : 1;
        if (!(nth >= 1) || nth != std::floor(nth)) {
            return false;
        }
        if (rememberedOnAxis(step, node, static_cast<std::size_t>(std::min(nth, 1e15)), false,
                             found)) {
            return found != nullptr;
        }
    }
    if (step.first == Step::NONE) {
        return !walkAxis(step, node, [](const OvrinNode*) { return false; });
    }
    if (step.positionFree) {
        return !walkAxis(step, node, [&](const OvrinNode* candidate) {
            return !predicatesHold(step, 0, candidate);
        });
    }
    NodeVec selected;
    selectFrom(step, node, selected);
    return !selected.empty();
}

std::uint64_t OvrinXPathEvaluator::indexOf(const OvrinNode* node) {
    if (!node->isIndexed()) {
        return 0;
    }
    unsigned long index = node->getIndex();
    return index == kUnsetIndex ? 0 : index;
}

bool OvrinXPathEvaluator::isCandidate(const Step& step, const OvrinNode* node,
                                      OvrinNode::NodeType type) {
    if (type == OvrinNode::ENTITY_REFERENCE_NODE || Model::isOutside(type)) {
        return false;
    }
    if ((type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE) &&
        (!(step.test == Step::NODE || step.test == Step::TEXT) || !Model::isRunStart(node))) {
        return false;
    }
    return matches(step, node, type, true);
}

void OvrinXPathEvaluator::memoAdvance(const Step& step, AxisMemo& memo) {
    const OvrinNode* node = memo.next;
    OvrinNode::NodeType type = node->getNodeType();
    if (isCandidate(step, node, type) &&
        (step.first == Step::NTH || predicatesHold(step, 0, node))) {
        memo.nodes.push_back(node);
        memo.keys.push_back(memo.nextKey);
    }
    memo.next = Model::nextInSubtree(node, nullptr);
    if (memo.next == nullptr) {
        memo.nextKey = std::numeric_limits<std::uint64_t>::max();
        return;
    }
    std::uint64_t key = indexOf(memo.next);
    if (key <= memo.nextKey) {
        // Not numbered in document order (made after the numbering): the
        // memo cannot be trusted for this step any more.
        memo.broken = true;
    }
    memo.nextKey = key;
}

bool OvrinXPathEvaluator::rememberedOnAxis(const Step& step, const OvrinNode* node, std::size_t nth,
                                           bool exact, const OvrinNode*& found) {
    // Following and preceding nodes of many context nodes overlap: on an
    // indexed document the nodes that pass the step's test and predicates
    // are found once, in document order, and kept with their numbers, so
    // that each context node only looks its answer up. Only for steps whose
    // predicates do not see positions, or that have one numeric predicate.
    bool memoable = step.first == Step::NONE || step.positionFree ||
                    (step.first == Step::NTH && step.predicates.size() == 1);
    if (!memoable) {
        return false;
    }
    OvrinNode::NodeType nodeType = node->getNodeType();
    const OvrinNode* anchor = node;
    if (nodeType == OvrinNode::ATTRIBUTE_NODE || nodeType == kNamespaceNode) {
        anchor = Model::parent(node);
        if (anchor == nullptr) {
            return false;
        }
    }
    std::uint64_t anchorKey = indexOf(anchor);
    if (anchorKey == 0) {
        return false;
    }
    const OvrinNode* document = anchor->getNodeType() == OvrinNode::DOCUMENT_NODE
                                    ? anchor
                                    : static_cast<const OvrinNode*>(anchor->getOwnerDocument());
    AxisMemo& memo = m_axisMemos[&step];
    if (memo.broken) {
        return false;
    }
    found = nullptr;
    if (step.axis == Step::FOLLOWING) {
        const OvrinNode* start = anchor != node ? Model::nextInSubtree(anchor, nullptr)
                                                : Model::nextAfterSubtree(anchor, nullptr);
        if (start == nullptr) {
            return true;
        }
        std::uint64_t startKey = indexOf(start);
        if (startKey == 0) {
            return false;
        }
        if (!memo.active || memo.document != document || startKey < memo.startKey ||
            startKey > memo.nextKey) {
            memo = AxisMemo();
            memo.active = true;
            memo.document = document;
            memo.startKey = startKey;
            memo.next = start;
            memo.nextKey = startKey;
        }
        std::size_t first = static_cast<std::size_t>(
            std::lower_bound(memo.keys.begin(), memo.keys.end(), startKey) - memo.keys.begin());
        while (memo.nodes.size() - first < nth && memo.next != nullptr) {
            memoAdvance(step, memo);
            if (memo.broken) {
                return false;
            }
        }
        if (memo.nodes.size() - first >= nth) {
            found = memo.nodes[first + nth - 1];
        }
        return true;
    }
    // Preceding: the nodes before the anchor that are not its ancestors,
    // nearest first.
    if (!memo.active || memo.document != document) {
        const OvrinNode* root = anchor;
        for (const OvrinNode* up = Model::parent(anchor); up != nullptr; up = Model::parent(up)) {
            root = up;
        }
        memo = AxisMemo();
        memo.active = true;
        memo.document = document;
        memo.next = Model::nextInSubtree(root, nullptr);
        memo.nextKey =
            memo.next == nullptr ? std::numeric_limits<std::uint64_t>::max() : indexOf(memo.next);
        if (memo.next != nullptr && memo.nextKey == 0) {
            memo.broken = true;
            return false;
        }
    }
    // The numbers of the anchor's ancestors and its own, on the stack for
    // the usual depths: this runs once for each context node.
    std::uint64_t shallow[32];
    std::vector<std::uint64_t> deep;
    std::size_t depth = 0;
    auto keep = [&](std::uint64_t key) {
        if (depth < 32) {
            shallow[depth] = key;
        } else {
            if (deep.empty()) {
                deep.assign(shallow, shallow + 32);
            }
            deep.push_back(key);
        }
        ++depth;
    };
    for (const OvrinNode* up = Model::parent(anchor); up != nullptr; up = Model::parent(up)) {
        keep(indexOf(up));
    }
    keep(anchorKey);
    const std::uint64_t* ancestorsBegin = depth <= 32 ? shallow : deep.data();
    const std::uint64_t* ancestorsEnd = ancestorsBegin + depth;
    for (;;) {
        // Any match tells that one exists; the nearest needs all of them.
        bool lazy = !exact && nth == 1;
        bool complete = memo.next == nullptr || memo.nextKey >= anchorKey;
        if (complete || lazy) {
            std::size_t end = static_cast<std::size_t>(
                std::lower_bound(memo.keys.begin(), memo.keys.end(), anchorKey) -
                memo.keys.begin());
            std::size_t seen = 0;
            for (std::size_t i = end; i > 0; --i) {
                if (std::find(ancestorsBegin, ancestorsEnd, memo.keys[i - 1]) != ancestorsEnd) {
                    continue;
                }
                if (++seen == nth) {
                    found = memo.nodes[i - 1];
                    return true;
                }
            }
            if (complete) {
                return true;
            }
        }
        // More of the document before the anchor is needed: one more node
        // for a first match, else all of it.
        std::size_t had = memo.nodes.size();
        while (memo.next != nullptr && memo.nextKey < anchorKey &&
               (!lazy || memo.nodes.size() == had)) {
            memoAdvance(step, memo);
            if (memo.broken) {
                return false;
            }
        }
    }
}

void OvrinXPathEvaluator::applyStep(const Step& step, const NodeVec& input, bool& antichain,
                                    NodeVec& out) {
    out.clear();
    if (input.empty()) {
        return;
    }
    bool reverse = Step::isReverse(step.axis);
    auto selectOne = [&](const OvrinNode* node) {
        std::size_t begin = out.size();
        selectFrom(step, node, out);
        if (reverse) {
            std::reverse(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end());
        }
    };
    bool siblingLike = step.axis == Step::CHILD || step.axis == Step::ATTRIBUTE ||
                       step.axis == Step::NAMESPACE || step.axis == Step::SELF;
    if (input.size() == 1) {
        selectOne(input[0]);
        antichain = siblingLike || step.axis == Step::PARENT ||
                    step.axis == Step::FOLLOWING_SIBLING || step.axis == Step::PRECEDING_SIBLING;
        return;
    }
    if (step.positionFree && (step.axis == Step::FOLLOWING || step.axis == Step::PRECEDING)) {
        // The union of the nodes' axes is one node's axis: for preceding,
        // the last node's; for following, the node whose subtree ends
        // first (the first node, or its deepest descendant in the set).
        const OvrinNode* chosen = nullptr;
        if (step.axis == Step::PRECEDING) {
            chosen = input.back();
        } else {
            bool plain = true;
            for (const OvrinNode* node : input) {
                OvrinNode::NodeType type = node->getNodeType();
                if (type == OvrinNode::ATTRIBUTE_NODE || type == kNamespaceNode) {
                    plain = false;
                    break;
                }
            }
            if (plain) {
                chosen = input[0];
                for (std::size_t i = 1; i < input.size(); ++i) {
                    bool inside = false;
                    for (const OvrinNode* up = Model::parent(input[i]); up != nullptr;
                         up = Model::parent(up)) {
                        if (up == chosen) {
                            inside = true;
                            break;
                        }
                    }
                    if (!inside) {
                        break;
                    }
                    chosen = input[i];
                }
            }
        }
        if (chosen != nullptr) {
            selectOne(chosen);
            antichain = false;
            return;
        }
    }
    for (const OvrinNode* node : input) {
        selectOne(node);
    }
    bool ordered =
        step.axis == Step::SELF || (antichain && (siblingLike || step.axis == Step::DESCENDANT ||
                                                  step.axis == Step::DESCENDANT_OR_SELF));
    if (!ordered) {
        sortUnique(out);
    }
    antichain = antichain && siblingLike;
}

void OvrinXPathEvaluator::evalPath(const Expr& path, const Focus& focus, NodeVec& out) {
    if (path.steps.size() == 1 && path.operands.empty() && !path.absolute) {
        // One step from the context node: its nodes in axis order, turned
        // into document order for a reverse axis.
        const Step& step = path.steps[0];
        out.clear();
        selectFrom(step, focus.node, out);
        if (Step::isReverse(step.axis)) {
            std::reverse(out.begin(), out.end());
        }
        return;
    }
    NodeVec current;
    bool antichain = true;
    if (!path.operands.empty()) {
        NodeVec temp;
        const NodeVec& start = evalNodes(*path.operands[0], focus, temp);
        current = start;
        antichain = current.size() <= 1;
    } else if (path.absolute) {
        current.push_back(rootOf(focus.node));
    } else {
        current.push_back(focus.node);
    }
    NodeVec next;
    for (const Step& step : path.steps) {
        applyStep(step, current, antichain, next);
        current.swap(next);
        if (current.empty()) {
            break;
        }
    }
    out = std::move(current);
}

namespace {

// Whether the steps before `end` are child, attribute or self steps, but
// for at most `descents` descendant steps.
bool downward(const OvrinXPathExprNode& path, std::size_t end, int descents) {
    // The bound keeps the depth-first walk's recursion short.
    if (!path.operands.empty() || path.steps.empty() || path.steps.size() > 64) {
        return false;
    }
    for (std::size_t i = 0; i < end; ++i) {
        Step::Axis axis = path.steps[i].axis;
        if (axis == Step::DESCENDANT || axis == Step::DESCENDANT_OR_SELF) {
            if (--descents < 0) {
                return false;
            }
        } else if (axis != Step::CHILD && axis != Step::ATTRIBUTE && axis != Step::SELF) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool OvrinXPathEvaluator::walksInOrder(const Expr& path, std::size_t end) {
    return downward(path, end, 0);
}

bool OvrinXPathEvaluator::walksOnce(const Expr& path, std::size_t end) {
    // After one descendant step a node may lie below another, but their
    // children, attributes and selves are still all different.
    return downward(path, end, 1);
}

const OvrinNode* OvrinXPathEvaluator::pathStart(const Expr& path, const Focus& focus) {
    return path.absolute ? rootOf(focus.node) : focus.node;
}

template <class Visit>
bool OvrinXPathEvaluator::walkSteps(const std::vector<Step>& steps, std::size_t i, std::size_t end,
                                    const OvrinNode* node, Visit& visit) {
    if (i == end) {
        return visit(node);
    }
    const Step& step = steps[i];
    if (step.first == Step::NONE && i + 1 == end) {
        return walkAxis(step, node, visit);
    }
    if (step.first == Step::NONE || step.positionFree) {
        return walkAxis(step, node, [&](const OvrinNode* candidate) {
            return !predicatesHold(step, 0, candidate) ||
                   walkSteps(steps, i + 1, end, candidate, visit);
        });
    }
    NodeVec selected;
    selectFrom(step, node, selected);
    if (Step::isReverse(step.axis)) {
        std::reverse(selected.begin(), selected.end());
    }
    for (const OvrinNode* candidate : selected) {
        if (!walkSteps(steps, i + 1, end, candidate, visit)) {
            return false;
        }
    }
    return true;
}

const OvrinNode* OvrinXPathEvaluator::firstNode(const Expr& expr, const Focus& focus) {
    const OvrinNode* first = nullptr;
    if (firstOfPath(expr, focus, first)) {
        return first;
    }
    NodeVec temp;
    const NodeVec& nodes = evalNodes(expr, focus, temp);
    return nodes.empty() ? nullptr : nodes.front();
}

bool OvrinXPathEvaluator::firstOfPath(const Expr& expr, const Focus& focus,
                                      const OvrinNode*& first) {
    first = nullptr;
    if (expr.kind != Expr::PATH || expr.cacheSlot >= 0 || !walksInOrder(expr, expr.steps.size())) {
        return false;
    }
    auto take = [&first](const OvrinNode* node) {
        first = node;
        return false;
    };
    walkSteps(expr.steps, 0, expr.steps.size(), pathStart(expr, focus), take);
    return true;
}

bool OvrinXPathEvaluator::pathExists(const Expr& path, const Focus& focus) {
    // All steps but the last as node-sets, then the last one node by node
    // until one selects anything.
    if (path.steps.empty()) {
        NodeVec temp;
        return !evalNodes(path, focus, temp).empty();
    }
    if (path.steps.size() == 1 && path.operands.empty() && !path.absolute) {
        return stepSelectsAny(path.steps[0], focus.node);
    }
    std::size_t lastStep = path.steps.size() - 1;
    if (walksOnce(path, lastStep)) {
        // Depth first through the steps that go down: no node-sets, and the
        // walk stops at the first node that the last step selects from.
        const Step& last = path.steps[lastStep];
        auto none = [&](const OvrinNode* node) { return !stepSelectsAny(last, node); };
        return !walkSteps(path.steps, 0, lastStep, pathStart(path, focus), none);
    }
    NodeVec current;
    bool antichain = true;
    if (!path.operands.empty()) {
        NodeVec temp;
        current = evalNodes(*path.operands[0], focus, temp);
        antichain = current.size() <= 1;
    } else if (path.absolute) {
        current.push_back(rootOf(focus.node));
    } else {
        current.push_back(focus.node);
    }
    NodeVec next;
    for (std::size_t i = 0; i + 1 < path.steps.size(); ++i) {
        applyStep(path.steps[i], current, antichain, next);
        current.swap(next);
        if (current.empty()) {
            return false;
        }
    }
    const Step& last = path.steps.back();
    for (const OvrinNode* node : current) {
        if (stepSelectsAny(last, node)) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------- document order

const OvrinNode* OvrinXPathEvaluator::rootOf(const OvrinNode* node) {
    if (node->getNodeType() == OvrinNode::DOCUMENT_NODE) {
        return node;
    }
    const OvrinNode* root = node;
    for (const OvrinNode* up = Model::parent(node); up != nullptr; up = Model::parent(up)) {
        root = up;
    }
    return root;
}

void OvrinXPathEvaluator::buildOrder(const OvrinNode* root) {
    if (!m_orderedRoots.insert(root).second) {
        return;
    }
    // One walk numbers every node of the tree: a node, then its attributes,
    // then its children.
    std::uint64_t counter = m_order.size() + 1;
    for (const OvrinNode* node = root; node != nullptr; node = Model::nextInSubtree(node, root)) {
        m_order[node] = counter++;
        if (node->getNodeType() == OvrinNode::ELEMENT_NODE) {
            if (const OvrinNamedNodeMap* attributes = node->getAttributes()) {
                unsigned int length = attributes->getLength();
                for (unsigned int i = 0; i < length; ++i) {
                    m_order[attributes->item(i)] = counter++;
                }
            }
        }
    }
}

std::uint64_t OvrinXPathEvaluator::orderKey(const OvrinNode* node) {
    // Room below each node's number for its element's namespace nodes.
    if (node->getNodeType() == kNamespaceNode) {
        std::uint64_t element = orderKey(node->getParentNode());
        if (element == 0) {
            return 0;
        }
        std::uint32_t ordinal = m_namespaces ? m_namespaces->ordinalOf(node) : 0;
        return element + 1 + std::min<std::uint32_t>(ordinal, 0xFFFE);
    }
    auto found = m_order.find(node);
    if (found != m_order.end()) {
        return found->second << 16;
    }
    if (node->isIndexed()) {
        unsigned long index = node->getIndex();
        if (index != 0 && index != kUnsetIndex) {
            return static_cast<std::uint64_t>(index) << 16;
        }
    }
    return 0;
}

namespace {

const OvrinNode* ownerOf(const OvrinNode* node) {
    return node->getNodeType() == OvrinNode::DOCUMENT_NODE
               ? node
               : static_cast<const OvrinNode*>(node->getOwnerDocument());
}

}  // namespace

void OvrinXPathEvaluator::mergeInto(NodeVec& into, const NodeVec& nodes) {
    if (nodes.empty()) {
        return;
    }
    if (into.empty()) {
        into = nodes;
        return;
    }
    // Each side is in order, and a document's nodes stand together: when
    // both ends of both sides are of one document, so is everything.
    const OvrinNode* document = ownerOf(into.front());
    if (ownerOf(into.back()) != document || ownerOf(nodes.front()) != document ||
        ownerOf(nodes.back()) != document) {
        into.insert(into.end(), nodes.begin(), nodes.end());
        sortUnique(into);
        return;
    }
    // Keys from the nodes' indexes, unless one has none: then the document
    // is numbered by one walk, and the merge starts again on those numbers.
    bool renumbered = false;
    auto key = [&](const OvrinNode* node) {
        std::uint64_t found = orderKey(node);
        if (found == 0 && !renumbered) {
            buildOrder(rootOf(node));
            renumbered = true;
            found = orderKey(node);
        }
        return found;
    };
    NodeVec merged;
    std::size_t i;
    std::size_t j;
    for (;;) {
        bool before = renumbered;
        if (key(into.back()) < key(nodes.front()) && renumbered == before) {
            into.insert(into.end(), nodes.begin(), nodes.end());
            return;
        }
        // One pass over both, each node's key asked for once.
        merged.clear();
        merged.reserve(into.size() + nodes.size());
        i = 0;
        j = 0;
        std::uint64_t left = key(into[0]);
        std::uint64_t right = key(nodes[0]);
        while (i < into.size() && j < nodes.size()) {
            if (into[i] == nodes[j]) {
                merged.push_back(into[i]);
                if (++i < into.size()) {
                    left = key(into[i]);
                }
                if (++j < nodes.size()) {
                    right = key(nodes[j]);
                }
            } else if (left < right) {
                merged.push_back(into[i]);
                if (++i < into.size()) {
                    left = key(into[i]);
                }
            } else {
                merged.push_back(nodes[j]);
                if (++j < nodes.size()) {
                    right = key(nodes[j]);
                }
            }
        }
        if (renumbered == before) {
            break;
        }
    }
    merged.insert(merged.end(), into.begin() + static_cast<std::ptrdiff_t>(i), into.end());
    merged.insert(merged.end(), nodes.begin() + static_cast<std::ptrdiff_t>(j), nodes.end());
    into.swap(merged);
}

void OvrinXPathEvaluator::sortUnique(NodeVec& nodes) {
    if (nodes.size() <= 1) {
        return;
    }
    std::vector<std::pair<std::uint64_t, const OvrinNode*>> keyed;
    keyed.reserve(nodes.size());
    const OvrinNode* firstDocument = nullptr;
    bool sameDocument = true;
    bool indexed = true;
    for (const OvrinNode* node : nodes) {
        std::uint64_t key = orderKey(node);
        if (key == 0) {
            indexed = false;
        }
        const OvrinNode* owner = node->getNodeType() == OvrinNode::DOCUMENT_NODE
                                     ? node
                                     : static_cast<const OvrinNode*>(node->getOwnerDocument());
        if (firstDocument == nullptr) {
            firstDocument = owner;
        } else if (owner != firstDocument) {
            sameDocument = false;
        }
        keyed.emplace_back(key, node);
    }
    if (!sameDocument) {
        // Nodes of several documents: the tree decides, document by document.
        std::stable_sort(nodes.begin(), nodes.end(), [](const OvrinNode* a, const OvrinNode* b) {
            return a != b && DOMServices::isNodeAfter(*b, *a);
        });
        nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
        return;
    }
    if (!indexed) {
        buildOrder(rootOf(nodes.front()));
        for (auto& entry : keyed) {
            entry.first = orderKey(entry.second);
        }
    }
    std::sort(keyed.begin(), keyed.end());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        if (kept == 0 || keyed[i].second != nodes[kept - 1]) {
            nodes[kept++] = keyed[i].second;
        }
    }
    nodes.resize(kept);
}
