// OvrinXPathEvaluator: what following and preceding steps found for earlier
// context nodes, kept for the later ones.
#include <algorithm>
#include <limits>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinNode.hpp"
#include "xpath/OvrinXPathException.hpp"
#include "xpath/internal/OvrinXPathConversions.hpp"
#include "xpath/internal/OvrinXPathDataModel.hpp"
#include "xpath/internal/OvrinXPathDocumentOrder.hpp"
#include "xpath/internal/OvrinXPathEvaluator.hpp"
#include "xpath/internal/OvrinXPathText.hpp"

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
    std::uint64_t key = Order::indexOf(memo.next);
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
    std::uint64_t anchorKey = Order::indexOf(anchor);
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
        std::uint64_t startKey = Order::indexOf(start);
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
        memo.nextKey = memo.next == nullptr ? std::numeric_limits<std::uint64_t>::max()
                                            : Order::indexOf(memo.next);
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
        keep(Order::indexOf(up));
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
