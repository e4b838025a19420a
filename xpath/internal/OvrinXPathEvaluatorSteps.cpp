// OvrinXPathEvaluator: location paths, steps and predicates.
#include <algorithm>
#include <cmath>

#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNode.hpp"
#include "xpath/OvrinXPathException.hpp"
#include "xpath/internal/OvrinXPathConversions.hpp"
#include "xpath/internal/OvrinXPathDataModel.hpp"
#include "xpath/internal/OvrinXPathDocumentOrder.hpp"
#include "xpath/internal/OvrinXPathEvaluator.hpp"
#include "xpath/internal/OvrinXPathEvaluatorWalks.hpp"
#include "xpath/internal/OvrinXPathNamespaceStore.hpp"
#include "xpath/internal/OvrinXPathText.hpp"

// Turns location paths into nodes. evalPath chooses between a search for any one node, a
// depth-first walk, a shortcut for a single step and the general way, which passes a whole
// node-set from step to step through applyStep. Under these, selectFrom runs one step from one
// context node and delivers in axis order, because predicates count positions that way; its
// callers turn the nodes of reverse axes into document order. The antichain flag travels along
// with the node-set and tells whether no node in it lies below another, which lets applyStep leave
// out sorting.
const std::u16string* OvrinXPathEvaluator::resolvedPrefix(const Step& step) {
    return &prefixURI(step.prefixSlot, step.offset);
}

// The node must be an element, since the cast below does not check it. The vector is handed out by
// reference from the store, which m_namespaces keeps alive.
const OvrinXPathEvaluator::NodeVec& OvrinXPathEvaluator::namespaceNodes(const OvrinNode* element) {
    // Made on first use: most evaluations never ask for a namespace node.
    if (!m_namespaces) {
        m_namespaces = std::make_shared<OvrinXPathNamespaceStore>();
    }
    return m_namespaces->nodesOf(*static_cast<const OvrinElement*>(element));
}

// A number as predicate is compared with the position, anything else is taken as a boolean. So [3]
// holds for the third node, while [2.5] and a NaN hold for none.
bool OvrinXPathEvaluator::predicateHolds(const Expr& predicate, const Focus& focus) {
    if (predicate.type == Expr::NUMBER_TYPE) {
        return evalNumber(predicate, focus) == static_cast<double>(focus.position);
    }
    if (predicate.type != Expr::ANY) {
        return evalBoolean(predicate, focus);
    }
    // The type of the expression is not known beforehand, so the value itself has to tell whether
    // it is a position or a condition.
    Value value = eval(predicate, focus);
    if (value.type == Value::NUMBER) {
        return value.number == static_cast<double>(focus.position);
    }
    return Conv::booleanOf(value);
}

// Tests the predicates from index `from` on against one node and stops at the first that fails;
// with none left to test the answer is true.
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

// Each predicate sees the survivors of the one before, numbered anew from 1, so nodes must come in
// axis order. Of five nodes, [position() > 1][1] keeps the second: the first predicate leaves
// nodes 2 to 5, and node 2 is then at position 1.
void OvrinXPathEvaluator::applyPredicates(const std::vector<std::unique_ptr<Expr>>& predicates,
                                          std::size_t from, NodeVec& nodes) {
    for (std::size_t i = from; i < predicates.size() && !nodes.empty(); ++i) {
        const Expr& predicate = *predicates[i];
        std::size_t size = nodes.size();
        std::size_t kept = 0;
        for (std::size_t j = 0; j < size; ++j) {
            // The survivors are moved up in the same vector. kept never exceeds j, so no node is
            // overwritten before it has been tested, and size stays the count from before this
            // predicate.
            if (predicateHolds(predicate, Focus{nodes[j], j + 1, size})) {
                nodes[kept++] = nodes[j];
            }
        }
        nodes.resize(kept);
    }
}

// Appends to out and leaves what it already holds alone, because applyStep gathers the nodes of
// several context nodes there. step.first tells how the first predicate can be handled during the
// walk. Cases that end in break leave further predicates to the code after the switch; those that
// return are complete.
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
            // Written as !(nth >= 1) so that NaN is turned down too, which nth < 1 would let
            // through. A fraction never equals a position.
            if (!(nth >= 1) || nth != std::floor(nth)) {
                return;
            }
            if (step.axis == Step::FOLLOWING || step.axis == Step::PRECEDING) {
                const OvrinNode* found = nullptr;
                // An infinite nth passes the tests above, and converting infinity to an integer
                // type is undefined, so 1e15 takes its place. The argument true asks for exactly
                // the nth node and not just some match.
                if (rememberedOnAxis(step, node, static_cast<std::size_t>(std::min(nth, 1e15)),
                                     true, found)) {
                    // A true return with found still null is an answer as well: the axis has fewer
                    // than nth matches. Only a false return leads on to the walk below.
                    if (found != nullptr) {
                        out.push_back(found);
                    }
                    break;
                }
            }
            double seen = 0;
            walkAxis(step, node, [&](const OvrinNode* candidate) {
                seen += 1;
                // The walk ends at the nth candidate, so the rest of the axis is not visited.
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
            // A false return means that the axis cannot be searched from its end. The full walk
            // then overwrites last with each candidate and is left with the final one.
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
            // No predicate of the step reads a position, so all of them can be tested on the walk
            // and nothing is left for the code after the switch.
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
                // Only the first predicate is known not to read a position. The 1, 1 in the focus
                // are fillers, and the later predicates have to wait until the survivors can be
                // numbered.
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
            // The predicates may ask for last(), which is known only once the walk is over. The
            // candidates move to their own vector so that positions start at 1 and nodes of
            // earlier context nodes are not counted.
            NodeVec candidates(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end());
            out.resize(begin);
            applyPredicates(step.predicates, 0, candidates);
            out.insert(out.end(), candidates.begin(), candidates.end());
            return;
        }
    }
    // The first predicate is done; the others see the survivors.
    if (step.predicates.size() > 1 && out.size() > begin) {
        // Again a vector of its own, for the numbering: if out held 4 nodes before this call,
        // begin is 4 and the first survivor at index 4 must get position 1.
        NodeVec rest(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end());
        out.resize(begin);
        applyPredicates(step.predicates, 1, rest);
        out.insert(out.end(), rest.begin(), rest.end());
    }
}

// The return value tells whether the axis was handled, not whether a node was found: true with
// last still null means that the step selects nothing.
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
        // The result is dropped. The lookup is made here so that it takes place even when the node
        // has no children to test.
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
                    // Adjacent text and CDATA nodes are one text node in XPath, represented by the
                    // first of them. Going back to it lets isCandidate accept the run, and the
                    // loop goes on before it.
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
                // Goes through the subtree in reverse document order: with children a and d, and b
                // and c inside a, the order is d, c, b, a. A parent comes after its children
                // because it precedes them in the document. This walk also meets entity references
                // and later parts of text runs, which isCandidate rejects.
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
            // The node itself comes before its descendants in document order, so it is the last
            // match only when none of them matched.
            if (step.axis == Step::DESCENDANT_OR_SELF && matches(step, node, nodeType, true)) {
                last = node;
            }
            return true;
        }
        default:
            return false;
    }
}

// Returns some node that the step selects, or null if there is none. The node need not be the
// first in document order, so the result serves to tell that one exists.
const OvrinNode* OvrinXPathEvaluator::anyFrom(const Step& step, const OvrinNode* node) {
    if (step.axis == Step::FOLLOWING || step.axis == Step::PRECEDING) {
        const OvrinNode* found = nullptr;
        double nth = step.first == Step::NTH ? step.nth : 1;
        if (!(nth >= 1) || nth != std::floor(nth)) {
            return nullptr;
        }
        // With false for exact and nth 1, a preceding step may settle for a match that is not the
        // nearest, which can spare walking all the way to the context node.
        if (rememberedOnAxis(step, node, static_cast<std::size_t>(std::min(nth, 1e15)), false,
                             found)) {
            return found;
        }
    }
    const OvrinNode* found = nullptr;
    if (step.first == Step::NONE || step.positionFree) {
        // The first candidate that passes the predicates (which see no
        // position) ends the walk.
        walkAxis(step, node, [&](const OvrinNode* candidate) {
            if (step.first != Step::NONE && !predicatesHold(step, 0, candidate)) {
                return true;
            }
            found = candidate;
            return false;
        });
        return found;
    }
    // Predicates that depend on positions need the complete selection, of which just the front is
    // used.
    Lease selected(*this);
    selectFrom(step, node, selected.nodes());
    return selected.nodes().empty() ? nullptr : selected.nodes().front();
}

// Expects input in document order without duplicates and leaves out in the same state. antichain
// describes input on entry and out on return. out is cleared first, so it must not be the same
// vector as input.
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
        // Turned per context node, and only after selectFrom has applied the predicates, which
        // count from the nearest node outwards.
        if (reverse) {
            std::reverse(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end());
        }
    };
    bool siblingLike = step.axis == Step::CHILD || step.axis == Step::ATTRIBUTE ||
                       step.axis == Step::NAMESPACE || step.axis == Step::SELF;
    if (input.size() == 1) {
        selectOne(input[0]);
        // From one node, each of these axes gives nodes that lie side by side or a single node.
        // Descendant, ancestor, following and preceding nodes can contain one another.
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
                    // The following axis of an attribute or namespace node starts with the
                    // descendants of its element, so the rule about the subtree that ends first
                    // does not apply. chosen stays null and the general way below is taken.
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
                    // Input a, b inside a, and c after a: chosen moves from a to b and the loop
                    // ends at c. As the input is in document order, the nodes after one that lies
                    // outside chosen lie outside it as well.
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
    // The results of unrelated nodes follow one another without overlap. With nested input they do
    // not: if a has the children b and c, and b has the child d, a child step from a and b
    // collects b, c, d, while document order is b, d, c.
    bool ordered =
        step.axis == Step::SELF || (antichain && (siblingLike || step.axis == Step::DESCENDANT ||
                                                  step.axis == Step::DESCENDANT_OR_SELF));
    if (!ordered) {
        m_order.sortUnique(out);
    }
    // Children, attributes and the like of unrelated nodes are unrelated again. Once the flag is
    // lost, the later steps here with several input nodes do not regain it.
    antichain = antichain && siblingLike;
}

// walk says how much the caller needs: ANY is content with whichever node, FIRST wants the first
// in document order. Where FIRST cannot use the walk, out gets the whole set, whose front is that
// node.
void OvrinXPathEvaluator::evalPath(const Expr& path, const Focus& focus, NodeVec& out, Walk walk) {
    if (walk == Walk::ANY && !path.steps.empty()) {
        out.clear();
        if (const OvrinNode* found = anyOfPath(path, focus)) {
            out.push_back(found);
        }
        return;
    }
    if (walk == Walk::FIRST && walksInOrder(path, path.steps.size())) {
        // Depth first in document order: the first node met is the first.
        out.clear();
        auto take = [&out](const OvrinNode* node) {
            out.push_back(node);
            return false;
        };
        walkSteps(path.steps, 0, path.steps.size(), pathStart(path, focus), take);
        return;
    }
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
    bool antichain = pathStartNodes(path, focus, current);
    NodeVec next;
    for (const Step& step : path.steps) {
        applyStep(step, current, antichain, next);
        // The new set becomes the input of the next step, and the old vector is reused as the
        // output, which applyStep clears.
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
        // A path that starts from another expression is excluded, since the walk sets out from the
        // single node that pathStart gives.
        return false;
    }
    for (std::size_t i = 0; i < end; ++i) {
        OvrinXPathStep::Axis axis = path.steps[i].axis;
        if (axis == OvrinXPathStep::DESCENDANT || axis == OvrinXPathStep::DESCENDANT_OR_SELF) {
            // With descents 1 the first descendant step lowers it to 0 and passes, and a second
            // one makes it -1 and fails. With 0 the first one already fails.
            if (--descents < 0) {
                return false;
            }
        } else if (axis != OvrinXPathStep::CHILD && axis != OvrinXPathStep::ATTRIBUTE &&
                   axis != OvrinXPathStep::SELF) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Without a descendant step, the nodes reached at each level are unrelated and in document order,
// so the depth-first walk meets the results in that order too.
bool OvrinXPathEvaluator::walksInOrder(const Expr& path, std::size_t end) {
    return downward(path, end, 0);
}

// Promises no repeats but no document order either, which is enough for counting and for asking
// whether a node exists.
bool OvrinXPathEvaluator::walksOnce(const Expr& path, std::size_t end) {
    // After one descendant step a node may lie below another, but their
    // children, attributes and selves are still all different.
    return downward(path, end, 1);
}

bool OvrinXPathEvaluator::pathStartNodes(const Expr& path, const Focus& focus, NodeVec& out) {
    if (!path.operands.empty()) {
        NodeVec temp;
        out = evalNodes(*path.operands[0], focus, temp);
        // Returns the first antichain flag. A set of one node or none cannot be nested; for a
        // larger set nothing is known about it, so the flag is false and applyStep sorts.
        return out.size() <= 1;
    }
    out.assign(1, pathStart(path, focus));
    return true;
}

// The root of an absolute path is that of the context node's own tree, which need not be a
// document.
const OvrinNode* OvrinXPathEvaluator::pathStart(const Expr& path, const Focus& focus) {
    return path.absolute ? Order::rootOf(focus.node) : focus.node;
}

// The path must have at least one step. Every step but the last is carried out in full or walked;
// the last one is left to anyFrom, which can stop at its first match.
const OvrinNode* OvrinXPathEvaluator::anyOfPath(const Expr& path, const Focus& focus) {
    const Step& last = path.steps.back();
    if (path.steps.size() == 1 && path.operands.empty() && !path.absolute) {
        return anyFrom(last, focus.node);
    }
    std::size_t lastStep = path.steps.size() - 1;
    const OvrinNode* found = nullptr;
    // Only the steps before the last have to go down, so the last may use any axis, such as
    // following.
    if (walksOnce(path, lastStep)) {
        // Depth first through the steps that go down: no node-sets, and the
        // walk stops at the first node that the last step selects from.
        auto none = [&](const OvrinNode* node) {
            found = anyFrom(last, node);
            return found == nullptr;
        };
        walkSteps(path.steps, 0, lastStep, pathStart(path, focus), none);
        return found;
    }
    NodeVec current;
    bool antichain = pathStartNodes(path, focus, current);
    NodeVec next;
    for (std::size_t i = 0; i < lastStep; ++i) {
        applyStep(path.steps[i], current, antichain, next);
        current.swap(next);
        if (current.empty()) {
            return nullptr;
        }
    }
    for (const OvrinNode* node : current) {
        if ((found = anyFrom(last, node)) != nullptr) {
            return found;
        }
    }
    return nullptr;
}

// Filters nodes taken straight from the tree, as the backward search above and the memo of
// following and preceding steps do, down to those that XPath knows.
bool OvrinXPathEvaluator::isCandidate(const Step& step, const OvrinNode* node,
                                      OvrinNode::NodeType type) {
    if (type == OvrinNode::ENTITY_REFERENCE_NODE || Model::isOutside(type)) {
        return false;
    }
    // A run of adjacent text and CDATA nodes counts once, through its first node: of "a", "b" and
    // "c" side by side only "a" is a candidate. The node test comes first, so isRunStart is not
    // called for steps that cannot select text.
    if ((type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE) &&
        (!(step.test == Step::NODE || step.test == Step::TEXT) || !Model::isRunStart(node))) {
        return false;
    }
    return matches(step, node, type, true);
}
