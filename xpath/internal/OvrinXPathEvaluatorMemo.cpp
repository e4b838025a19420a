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
    if (memo.selfNumbered) {
        ++memo.nextKey;
        memo.met.insert(memo.next, memo.nextKey);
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

void OvrinXPathEvaluator::memoFromRoot(AxisMemo& memo, const OvrinNode* root, bool selfNumbered) {
    const OvrinNode* document = memo.document;
    memo = AxisMemo();
    memo.active = true;
    memo.document = document;
    memo.selfNumbered = selfNumbered;
    memo.next = Model::nextInSubtree(root, nullptr);
    if (memo.next == nullptr) {
        memo.nextKey = std::numeric_limits<std::uint64_t>::max();
    } else if (selfNumbered) {
        memo.met.insert(root, 1);
        memo.nextKey = 2;
        memo.met.insert(memo.next, memo.nextKey);
    } else {
        memo.nextKey = Order::indexOf(memo.next);
        memo.broken = memo.nextKey == 0;
    }
    memo.startKey = memo.nextKey;
}

std::uint64_t OvrinXPathEvaluator::metKey(const AxisMemo& memo, const OvrinNode* node) {
    return memo.met.find(node);
}

bool OvrinXPathEvaluator::rememberedOnAxis(const Step& step, const OvrinNode* node, std::size_t nth,
                                           bool exact, const OvrinNode*& found) {
    // Following and preceding nodes of many context nodes overlap: the
    // nodes that pass the step's test and predicates are found once, in
    // document order, and kept with their numbers, so that each context
    // node only looks its answer up. The numbers are the document's indexes
    // where it has them, else the memo's own, given as its walk meets the
    // nodes (for a following step only past its first node). Only for steps whose predicates do not
    // see positions, or that have one numeric predicate.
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
    const bool selfNumbered = anchorKey == 0;
    const OvrinNode* document = anchor->getNodeType() == OvrinNode::DOCUMENT_NODE
                                    ? anchor
                                    : static_cast<const OvrinNode*>(anchor->getOwnerDocument());
    // The anchor's ancestors, on the stack for the usual depths: this runs
    // once for each context node.
    const OvrinNode* shallow[32];
    std::vector<const OvrinNode*> deep;
    std::size_t depth = 0;
    const OvrinNode* root = anchor;
    for (const OvrinNode* up = Model::parent(anchor); up != nullptr; up = Model::parent(up)) {
        if (depth < 32) {
            shallow[depth] = up;
        } else {
            if (deep.empty()) {
                deep.assign(shallow, shallow + 32);
            }
            deep.push_back(up);
        }
        ++depth;
        root = up;
    }
    if (selfNumbered) {
        // The memo's own numbers hold for the one tree its walk goes through.
        document = root;
    }
    AxisMemo& memo = m_axisMemos[&step];
    if (memo.broken) {
        return false;
    }
    if (memo.active && (memo.document != document || memo.selfNumbered != selfNumbered)) {
        memo.active = false;
    }
    found = nullptr;
    if (step.axis == Step::FOLLOWING) {
        const OvrinNode* start = anchor != node ? Model::nextInSubtree(anchor, nullptr)
                                                : Model::nextAfterSubtree(anchor, nullptr);
        if (start == nullptr) {
            return true;
        }
        std::uint64_t startKey = 0;
        if (selfNumbered) {
            if (nth <= 1) {
                // A walk from each context node stops at the first node
                // after it: cheaper than numbering the document.
                return false;
            }
            // The memo's walk starts at the document's first node and goes
            // on up to the start when it has not met it yet.
            if (!memo.active) {
                memo.document = document;
                memoFromRoot(memo, root, true);
            }
            startKey = metKey(memo, start);
            while (startKey == 0 && memo.next != nullptr) {
                memoAdvance(step, memo);
                startKey = metKey(memo, start);
            }
        } else {
            startKey = Order::indexOf(start);
            if (startKey != 0 &&
                (!memo.active || startKey < memo.startKey || startKey > memo.nextKey)) {
                memo = AxisMemo();
                memo.active = true;
                memo.document = document;
                memo.startKey = startKey;
                memo.next = start;
                memo.nextKey = startKey;
            }
        }
        if (startKey == 0) {
            return false;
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
    if (!memo.active) {
        memo.document = document;
        memoFromRoot(memo, root, selfNumbered);
        if (memo.broken) {
            return false;
        }
    }
    const OvrinNode* const* ancestorsBegin = depth <= 32 ? shallow : deep.data();
    const OvrinNode* const* ancestorsEnd = ancestorsBegin + depth;
    // Whether the walk has come to the anchor: then every node before it
    // has been met. Until then, on the memo's own numbers, every node kept
    // lies before the anchor.
    auto reached = [&]() {
        if (!selfNumbered) {
            return memo.next == nullptr || memo.nextKey >= anchorKey;
        }
        anchorKey = metKey(memo, anchor);
        return anchorKey != 0 || memo.next == nullptr;
    };
    for (;;) {
        // Any match tells that one exists; the nearest needs all of them.
        bool lazy = !exact && nth == 1;
        bool complete = reached();
        if (complete && anchorKey == 0) {
            // The walk never met the anchor.
            return false;
        }
        if (complete || lazy) {
            std::size_t end =
                complete || !selfNumbered
                    ? static_cast<std::size_t>(
                          std::lower_bound(memo.keys.begin(), memo.keys.end(), anchorKey) -
                          memo.keys.begin())
                    : memo.nodes.size();
            std::size_t seen = 0;
            for (std::size_t i = end; i > 0; --i) {
                if (std::find(ancestorsBegin, ancestorsEnd, memo.nodes[i - 1]) != ancestorsEnd) {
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
        while (!reached() && (!lazy || memo.nodes.size() == had)) {
            memoAdvance(step, memo);
            if (memo.broken) {
                return false;
            }
        }
    }
}
