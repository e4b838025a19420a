// OvrinXPathEvaluator: comparisons of values, node-sets among them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "interface/OvrinNode.hpp"
#include "xpath/OvrinXPathException.hpp"
#include "xpath/internal/OvrinXPathConversions.hpp"
#include "xpath/internal/OvrinXPathDataModel.hpp"
#include "xpath/internal/OvrinXPathDocumentOrder.hpp"
#include "xpath/internal/OvrinXPathEvaluator.hpp"
#include "xpath/internal/OvrinXPathEvaluatorWalks.hpp"
#include "xpath/internal/OvrinXPathNumbers.hpp"
#include "xpath/internal/OvrinXPathText.hpp"

// Decides whether a comparison holds between two operands, mostly by looking for one node, or one
// pair of nodes, that satisfies it; against a boolean, a node-set counts only as empty or not.
// compare chooses the route from the operands' static types and hands values to compareNodeSets,
// compareNodesWith or compareValues, swapping the operator when the node-set stands on the right.
// A remembered node-set arrives with its CacheEntry, whose string set and sorted numbers
// fillStrings and fillNumbers build on first use, so later comparisons look values up instead of
// reading the nodes again. Without an entry the nodes are read directly.
bool OvrinXPathEvaluator::compare(const Expr& left, Expr::Op op, const Expr& right,
                                  const Focus& focus) {
    bool leftNodes = left.type == Expr::NODE_SET;
    bool rightNodes = right.type == Expr::NODE_SET;
    if (leftNodes && rightNodes) {
        NodeVec leftTemp;
        NodeVec rightTemp;
        const NodeVec& a = evalNodes(left, focus, leftTemp);
        const NodeVec& b = evalNodes(right, focus, rightTemp);
        // The node-sets may live in the temporaries or in cache entries; the entry is passed
        // along, null when there is none, so that the comparison can use strings or numbers
        // already derived from it.
        return compareNodeSets(a, cacheEntry(left, focus), op, b, cacheEntry(right, focus));
    }
    if (leftNodes != rightNodes) {
        // A path against a literal or number: its nodes are compared as the
        // walk meets them, and the walk stops at the first that holds.
        const Expr& path = leftNodes ? left : right;
        const Expr& constant = leftNodes ? right : left;
        // A path with a cache slot is left to the code below, where its remembered strings and
        // numbers can be reused. walksInOrder keeps this to paths whose depth-first walk meets
        // each node once, so no node is compared twice.
        if ((constant.kind == Expr::LITERAL || constant.kind == Expr::NUMBER) &&
            path.kind == Expr::PATH && path.cacheSlot < 0 &&
            walksInOrder(path, path.steps.size())) {
            // nodeComparesWith takes the node on the left, so 5 < path is tested as path > 5.
            Expr::Op oriented = leftNodes ? op : Conv::swapped(op);
            // A literal is compared as a string under = and != but as a number under the
            // relational operators, so path < '10' is a numeric test.
            bool numeric = constant.kind == Expr::NUMBER || Conv::isRelational(oriented);
            double number = constant.kind == Expr::NUMBER ? constant.number
                                                          : OvrinXPathNumbers::parse(constant.text);
            std::u16string scratch;
            auto differs = [&](const OvrinNode* node) {
                return !Conv::nodeComparesWith(node, oriented, numeric, number, constant.text,
                                               scratch);
            };
            // The visitor returns false at a node that satisfies the comparison, which makes
            // walkSteps stop and return false; hence the negation. A path that selects nothing
            // runs to the end and gives false.
            return !walkSteps(path.steps, 0, path.steps.size(), pathStart(path, focus), differs);
        }
    }
    if (leftNodes) {
        NodeVec temp;
        const NodeVec& a = evalNodes(left, focus, temp);
        Value other = eval(right, focus);
        // An expression not typed as a node-set can still evaluate to one. Its nodes belong to
        // this local value, so there is no cache entry to pass for them.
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
        // compareNodesWith reads its operator as node op value, so the operator is turned round
        // here: 3 >= path becomes path <= 3.
        return compareNodesWith(b, cacheEntry(right, focus), Conv::swapped(op), other);
    }
    Value a = eval(left, focus);
    Value b = eval(right, focus);
    return compareValues(a, op, b);
}

// Compares two values whose types are known only now. Node-sets are dispatched first, because they
// compare node by node and not by one converted value; after that the relational operators convert
// both sides to numbers, and equality picks the type to convert to.
bool OvrinXPathEvaluator::compareValues(const Value& left, Expr::Op op, const Value& right) {
    if (left.type == Value::NODE_SET && right.type == Value::NODE_SET) {
        return compareNodeSets(left.nodes, nullptr, op, right.nodes, nullptr);
    }
    if (left.type == Value::NODE_SET) {
        return compareNodesWith(left.nodes, nullptr, op, right);
    }
    if (right.type == Value::NODE_SET) {
        return compareNodesWith(right.nodes, nullptr, Conv::swapped(op), left);
    }
    if (Conv::isRelational(op)) {
        return Conv::compareNumbers(Conv::numberOf(left), op, Conv::numberOf(right));
    }
    bool equal;
    // A boolean on either side outranks a number, and a number outranks a string. So true = 2
    // compares true with true and holds, whereas 1 = '1.0' compares 1 with 1.
    if (left.type == Value::BOOLEAN || right.type == Value::BOOLEAN) {
        equal = Conv::booleanOf(left) == Conv::booleanOf(right);
    } else if (left.type == Value::NUMBER || right.type == Value::NUMBER) {
        double a = Conv::numberOf(left);
        double b = Conv::numberOf(right);
        return op == Expr::EQUAL ? a == b : a != b;
    } else {
        equal = left.string == right.string;
    }
    return op == Expr::EQUAL ? equal : !equal;
}

// Fills the entry's set of distinct string values once. The set holds views, so whatever they
// point to must stay in place as long as the entry uses them.
void OvrinXPathEvaluator::fillStrings(CacheEntry& entry) {
    if (entry.hasStrings) {
        return;
    }
    entry.hasStrings = true;
    std::u16string scratch;
    for (const OvrinNode* node : entry.nodes) {
        std::u16string_view text = Model::stringView(node, scratch);
        // A view into scratch means the string was put together for this call, and the next node
        // may overwrite it. Any other view points at text held elsewhere and is inserted without a
        // copy.
        if (text.data() == scratch.data()) {
            // Built here: kept where it never moves, for the view.
            entry.stringStorage.push_back(scratch);
            text = entry.stringStorage.back();
        }
        entry.strings.insert(text);
    }
}

// Fills the entry's numbers once, in ascending order, so that the front and back are the extremes
// and binary search works. NaN is left out because it has no place in a sort order. Duplicates
// stay, since compareNodesWith takes a size smaller than the node count to mean that some node was
// NaN.
void OvrinXPathEvaluator::fillNumbers(CacheEntry& entry) {
    if (entry.hasNumbers) {
        return;
    }
    entry.hasNumbers = true;
    std::u16string scratch;
    for (const OvrinNode* node : entry.nodes) {
        double value = Conv::nodeNumber(node, scratch);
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
        // The storage gets its full size before any view is taken. Growing it later could move the
        // strings, and a short string carries its characters with it, which would leave the views
        // dangling.
        m_storage.resize(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            m_views[i] = OvrinXPathDataModel::stringView(nodes[i], m_storage[i]);
        }
    }
    std::size_t size() const { return m_views.size(); }
    std::u16string_view operator[](std::size_t i) const { return m_views[i]; }

private:
    std::vector<std::u16string_view> m_views;
    std::vector<std::u16string> m_storage;
};

}  // namespace

// Looks for a pair, one node from each side, that satisfies the operator. A cache passed in must
// belong to the node-set beside it, as its strings or numbers stand in for those nodes.
bool OvrinXPathEvaluator::compareNodeSets(const NodeVec& left, CacheEntry* leftCache, Expr::Op op,
                                          const NodeVec& right, CacheEntry* rightCache) {
    // Without nodes on both sides there is no pair, so = and != are both false here; neither is
    // the negation of the other.
    if (left.empty() || right.empty()) {
        return false;
    }
    if (Conv::isRelational(op)) {
        // Some pair compares true exactly when the extremes do.
        auto extremes = [](const NodeVec& nodes, CacheEntry* cache, double& low, double& high) {
            low = std::numeric_limits<double>::infinity();
            high = -std::numeric_limits<double>::infinity();
            bool any = false;
            // The cached numbers must have been filled before this point; being sorted, they give
            // both extremes without a scan.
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
                double value = Conv::nodeNumber(node, scratch);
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
        // A side on which every node is NaN has no extremes and can satisfy no relational
        // operator.
        if (!extremes(left, leftCache, leftLow, leftHigh) ||
            !extremes(right, rightCache, rightLow, rightHigh)) {
            return false;
        }
        // With 1 and 8 on the left and 3 and 5 on the right, < tests 1 < 5 and > tests 8 > 3, so
        // both hold.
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
        // The single string has its own scratch, because the loop reuses the other one for each
        // node and would overwrite it.
        std::u16string oneScratch;
        std::u16string_view one =
            Model::stringView(left.size() == 1 ? left[0] : right[0], oneScratch);
        std::u16string scratch;
        for (const OvrinNode* node : others) {
            // Under = this stops at an equal string, under != at a different one: 'a' != {'a',
            // 'b'} passes over the first and holds at the second.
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
        // For few pairs, direct comparison avoids building a hash set: 8 by 8 nodes still take
        // this route, 8 by 9 do not.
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
        // The set is built from the smaller side and the larger side is looked up in it, which
        // keeps the number of insertions low.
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
    // Both sides are known to be non-empty here. If all of the left equals its first string, any
    // right string that differs from it completes a pair: {'x', 'x'} != {'x', 'y'} holds through
    // 'y'.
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

// Tests a node-set against a boolean, number or string; callers send a node-set value to
// compareNodeSets instead. When a cache is given, it must be the entry of these same nodes.
bool OvrinXPathEvaluator::compareNodesWith(const NodeVec& nodes, CacheEntry* cache, Expr::Op op,
                                           const Value& other) {
    // `op` is oriented as node op other.
    if (other.type == Value::BOOLEAN) {
        // The set is converted as a whole, so an empty one equals false and = can hold without any
        // node.
        bool mine = !nodes.empty();
        if (Conv::isRelational(op)) {
            return Conv::compareNumbers(mine ? 1 : 0, op, other.boolean ? 1 : 0);
        }
        return op == Expr::EQUAL ? mine == other.boolean : mine != other.boolean;
    }
    if (other.type == Value::NUMBER || Conv::isRelational(op)) {
        double value = Conv::numberOf(other);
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
                    // One of the extremes satisfies a relational operator whenever any number
                    // does: for 2, 5, 9 against 4, the front settles < and the back settles >.
                    return Conv::compareNumbers(numbers.front(), op, value) ||
                           Conv::compareNumbers(numbers.back(), op, value);
            }
        }
        std::u16string scratch;
        for (const OvrinNode* node : nodes) {
            if (Conv::compareNumbers(Conv::nodeNumber(node, scratch), op, value)) {
                return true;
            }
        }
        return false;
    }
    // A string, compared as strings.
    std::u16string_view value = other.string;
    // The set can tell whether the value occurs, which answers =. For != some other string must be
    // found, so the nodes are read below until one differs.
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
