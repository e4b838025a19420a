// OvrinXPathEvaluator: the walks along an axis and down a path's steps,
// templates over what is done with each node they meet (included by the
// parts of the evaluator that walk).
#pragma once

#include <vector>

#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNode.hpp"
#include "xpath/internal/OvrinXPathDataModel.hpp"
#include "xpath/internal/OvrinXPathEvaluator.hpp"

// In the header with the walks, so that each walk inlines it.
inline bool OvrinXPathEvaluator::matches(const Step& step, const OvrinNode* node,
                                         OvrinNode::NodeType type, bool principalIsElement) {
    // Runs before any early return, so nodes that fail the test are ticked as well as those that
    // pass.
    tick();
    // Handles a name test on every axis but attribute and namespace. Those two pass
    // principalIsElement as false from walkAxis() and take the longer way below.
    if (step.test == Step::NAME && principalIsElement) {
        // The common case first: an element name test.
        if (type != OvrinNode::ELEMENT_NODE) {
            return false;
        }
        // DOM nodes made without namespace support have no local name, so the node name stands in
        // for it.
        const OvrinDOMString& local = node->getLocalName();
        if (!Text::equalName(local.empty() ? node->getNodeName() : local, step.local)) {
            return false;
        }
        const OvrinDOMString& uri = node->getNamespaceURI();
        // A name without a prefix matches only nodes in no namespace; a default namespace is not
        // applied. The step `a` therefore does not match `<a xmlns="urn:x"/>`.
        return step.prefixSlot < 0 ? uri.empty() : Text::equalUnits(uri, *resolvedPrefix(step));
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
                   (!step.piTarget || Text::equalUnits(node->getNodeName(), step.local));
        // When the principal type is not element, any non-element passes. That is enough because
        // walkAxis() passes false only with attributes or namespace nodes.
        case Step::ANY_NAME:
            return principalIsElement ? type == OvrinNode::ELEMENT_NODE
                                      : type != OvrinNode::ELEMENT_NODE;
        // A NAME test gets here only when principalIsElement is false, since the block at the top
        // returns for element names.
        case Step::NAME:
        case Step::PREFIX_ANY:
            break;
    }
    if (principalIsElement ? type != OvrinNode::ELEMENT_NODE : type == OvrinNode::ELEMENT_NODE) {
        return false;
    }
    // Both prefixed names and PREFIX_ANY fail here, because a namespace node has no URI that a
    // prefix could match.
    if (type == kNamespaceNode) {
        // A namespace node's name is its prefix, in no namespace.
        return step.test == Step::NAME && step.prefixSlot < 0 &&
               Text::equalUnits(node->getNodeName(), step.local);
    }
    // PREFIX_ANY skips this comparison and is decided by the namespace URI alone.
    if (step.test == Step::NAME && !Text::equalUnits(Text::localNameOf(node), step.local)) {
        return false;
    }
    const OvrinDOMString& uri = node->getNamespaceURI();
    if (step.prefixSlot < 0) {
        return uri.empty();
    }
    return Text::equalUnits(uri, *resolvedPrefix(step));
}

// An axis with nothing on it returns true, just as one walked to its end does; false comes only
// from visit. Callers pass that false upwards, which is how one visitor stops a whole nest of
// walks.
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
    bool isAttributeLike =
        nodeType == OvrinNode::ATTRIBUTE_NODE || nodeType == OvrinXPathDataModel::kNamespaceNode;
    switch (step.axis) {
        case OvrinXPathStep::SELF:
            // A node that fails the test returns true, since the walk was not stopped. Elements
            // are the principal type here even for an attribute, so `@id/self::id` finds nothing
            // while `@id/self::node()` finds the attribute.
            return !matches(step, node, nodeType, true) || visit(node);
        case OvrinXPathStep::CHILD: {
            // In the DOM an attribute can hold text children, but in XPath it has none. This check
            // keeps them off the axis.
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
                // The end of a sibling list is the end of the axis only when no entity reference
                // is open. Otherwise the walk resumes after the innermost reference. This is a
                // loop because several nested references can end at the same place, and an empty
                // one ends as soon as it is entered.
                while (child == nullptr) {
                    if (inside.empty()) {
                        return true;
                    }
                    child = inside.back()->getNextSibling();
                    inside.pop_back();
                }
                OvrinNode::NodeType type = child->getNodeType();
                // previousText is left as it is on entering or leaving a reference, so a text run
                // may cross its borders. For `a&e;b`, where e holds the text x, only the node a is
                // a candidate; x and b continue its run.
                if (type == OvrinNode::ENTITY_REFERENCE_NODE) {
                    inside.push_back(child);
                    child = child->getFirstChild();
                    continue;
                }
                // The next sibling is asked for first, and its memory
                // fetched while this child's name is read.
                const OvrinNode* next = child->getNextSibling();
                OvrinXPathDataModel::prefetch(next);
                bool text = type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE;
                bool continued = text && previousText;
                // Set for each child, whether or not it passes the test. In `a<!--c-->b` the
                // comment clears it, so b starts a new run and is a candidate.
                previousText = text;
                if (!continued && !OvrinXPathDataModel::isOutside(type) &&
                    matches(step, child, type, true) && !visit(child)) {
                    return false;
                }
                child = next;
            }
        }
        case OvrinXPathStep::DESCENDANT:
        case OvrinXPathStep::DESCENDANT_OR_SELF: {
            // The node itself goes first, because it precedes its descendants in document order.
            if (step.axis == OvrinXPathStep::DESCENDANT_OR_SELF &&
                matches(step, node, nodeType, true) && !visit(node)) {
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
                // An element is never part of a text run, so it goes straight to matches(); other
                // kinds, apart from entity references, go through isCandidate().
                if (type == OvrinNode::ELEMENT_NODE) {
                    // Where the walk goes next is fetched while the name is read.
                    down = inner->getFirstChild();
                    if (down != nullptr) {
                        OvrinXPathDataModel::prefetch(down);
                    } else {
                        OvrinXPathDataModel::prefetch(inner->getNextSibling());
                    }
                    if (matches(step, inner, type, true) && !visit(inner)) {
                        return false;
                    }
                } else if (type == OvrinNode::ENTITY_REFERENCE_NODE) {
                    down = inner->getFirstChild();
                } else if (isCandidate(step, inner, type) && !visit(inner)) {
                    return false;
                }
                // `down` stays null for a document type, so its contents are never entered.
                if (down != nullptr) {
                    inner = down;
                    continue;
                }
                // Climbs until some ancestor has a next sibling. Nodes met on the way up were
                // dealt with on the way down and are not visited again. With node r holding a and
                // c, and a holding b, the walk takes a, b, climbs to a, takes c, then climbs to r
                // and ends. Stopping at `node` before asking for its sibling keeps the walk inside
                // the subtree.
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
        case OvrinXPathStep::PARENT: {
            // The data model's parent() is used because the DOM's getParentNode() gives null for
            // an attribute, whose XPath parent is its element.
            const OvrinNode* parent = OvrinXPathDataModel::parent(node);
            return parent == nullptr || !matches(step, parent, parent->getNodeType(), true) ||
                   visit(parent);
        }
        case OvrinXPathStep::ANCESTOR:
        case OvrinXPathStep::ANCESTOR_OR_SELF: {
            if (step.axis == OvrinXPathStep::ANCESTOR_OR_SELF &&
                matches(step, node, nodeType, true) && !visit(node)) {
                return false;
            }
            // Goes from the nearest ancestor outwards, which is reverse document order. The
            // document node can pass `node()` but not `*`, which takes elements only.
            for (const OvrinNode* up = OvrinXPathDataModel::parent(node); up != nullptr;
                 up = OvrinXPathDataModel::parent(up)) {
                if (matches(step, up, up->getNodeType(), true) && !visit(up)) {
                    return false;
                }
            }
            return true;
        }
        case OvrinXPathStep::FOLLOWING_SIBLING: {
            // Attribute and namespace nodes have no siblings in XPath.
            if (isAttributeLike) {
                return true;
            }
            // Starts from the node's own type, so that if it is text, the adjoining text nodes
            // count as the rest of its run and are not candidates.
            bool previousText =
                nodeType == OvrinNode::TEXT_NODE || nodeType == OvrinNode::CDATA_SECTION_NODE;
            OvrinNode::NodeType type;
            for (const OvrinNode* sibling =
                     OvrinXPathDataModel::template logicalSibling<true>(node, type);
                 sibling != nullptr;) {
                // The physical sibling is read before the visit and then handed to
                // logicalSibling(), which also sets `type` for the node it returns.
                const OvrinNode* physicalNext = sibling->getNextSibling();
                OvrinXPathDataModel::prefetch(physicalNext);
                bool text = type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE;
                bool continued = text && previousText;
                previousText = text;
                if (!continued && matches(step, sibling, type, true) && !visit(sibling)) {
                    return false;
                }
                sibling =
                    OvrinXPathDataModel::template logicalSibling<true>(sibling, physicalNext, type);
            }
            return true;
        }
        case OvrinXPathStep::PRECEDING_SIBLING: {
            if (isAttributeLike) {
                return true;
            }
            OvrinNode::NodeType type;
            // Only a test that takes text needs the start of a text run.
            bool takesText = step.test == OvrinXPathStep::NODE || step.test == OvrinXPathStep::TEXT;
            for (const OvrinNode* sibling =
                     OvrinXPathDataModel::template logicalSibling<false>(node, type);
                 sibling != nullptr;
                 sibling = OvrinXPathDataModel::template logicalSibling<false>(sibling, type)) {
                if (type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE) {
                    if (!takesText) {
                        continue;
                    }
                    // Walking backwards meets the last node of a run first, so this moves to the
                    // node that stands for the run. The loop then goes on from there, and the run
                    // yields one candidate.
                    sibling = OvrinXPathDataModel::runStart(sibling);
                }
                if (matches(step, sibling, type, true) && !visit(sibling)) {
                    return false;
                }
            }
            return true;
        }
        case OvrinXPathStep::FOLLOWING: {
            // Everything after the node's subtree in document order; for an
            // attribute or namespace node, after its element's start.
            const OvrinNode* start;
            // An attribute comes before its element's children in document order, so those
            // children are on the axis. From the attribute in `<e id="1"><c/></e><f/>` the walk
            // meets c and f; from e itself it meets only f.
            if (isAttributeLike) {
                const OvrinNode* element = OvrinXPathDataModel::parent(node);
                if (element == nullptr) {
                    return true;
                }
                start = OvrinXPathDataModel::nextInSubtree(element, nullptr);
            } else {
                start = OvrinXPathDataModel::nextAfterSubtree(node, nullptr);
            }
            for (const OvrinNode* next = start; next != nullptr;
                 next = OvrinXPathDataModel::nextInSubtree(next, nullptr)) {
                if (isCandidate(step, next, next->getNodeType()) && !visit(next)) {
                    return false;
                }
            }
            return true;
        }
        case OvrinXPathStep::PRECEDING: {
            // Reverse document order, leaving out the ancestors.
            const OvrinNode* current = node;
            // The element that owns the attribute is its ancestor. It is only the starting point
            // and is not tested, since `current` moves before the first test.
            if (isAttributeLike) {
                current = OvrinXPathDataModel::parent(node);
                if (current == nullptr) {
                    return true;
                }
            }
            // The nearest ancestor not yet passed. Climbing onto it means skipping it; climbing
            // onto any other parent means a preceding subtree has been finished, and its top is
            // due. In `<r><a><b/></a><c/></r>`, starting from c, the walk takes b, then a, then
            // reaches r, which equals nextAncestor and is left out.
            const OvrinNode* nextAncestor = current->getParentNode();
            for (;;) {
                const OvrinNode* previous = current->getPreviousSibling();
                while (previous != nullptr &&
                       previous->getNodeType() == OvrinNode::DOCUMENT_TYPE_NODE) {
                    previous = previous->getPreviousSibling();
                }
                if (previous != nullptr) {
                    current = OvrinXPathDataModel::lastInSubtree(previous);
                } else {
                    current = current->getParentNode();
                    // Climbing past the topmost node is the only way this loop ends by itself.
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
        case OvrinXPathStep::ATTRIBUTE: {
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
                // Namespace declarations are attributes in the DOM but not in XPath, where they
                // show up as namespace nodes instead.
                if (OvrinXPathDataModel::isNamespaceDeclaration(attribute)) {
                    continue;
                }
                if (matches(step, attribute, OvrinNode::ATTRIBUTE_NODE, false) &&
                    !visit(attribute)) {
                    return false;
                }
            }
            return true;
        }
        case OvrinXPathStep::NAMESPACE: {
            if (nodeType != OvrinNode::ELEMENT_NODE) {
                return true;
            }
            for (const OvrinNode* namespaceNode : namespaceNodes(node)) {
                // The type constant leads matches() to its namespace branch, where `namespace::p`
                // is compared with the prefix.
                if (matches(step, namespaceNode, OvrinXPathDataModel::kNamespaceNode, false) &&
                    !visit(namespaceNode)) {
                    return false;
                }
            }
            return true;
        }
    }
    // Reached only if step.axis holds none of the values above, as each case returns.
    return true;
}

template <class Visit>
bool OvrinXPathEvaluator::walkSteps(const std::vector<Step>& steps, std::size_t i, std::size_t end,
                                    const OvrinNode* node, Visit& visit) {
    // An empty range of steps passes the starting node itself to visit.
    if (i == end) {
        return visit(node);
    }
    const Step& step = steps[i];
    if (step.first == OvrinXPathStep::NONE && i + 1 == end) {
        return walkAxis(step, node, visit);
    }
    // Such a step needs no list of its nodes: each candidate is checked and followed while the
    // axis is being walked, so a false from visit also spares the rest of the axis. A candidate
    // whose predicates fail returns true, and the walk goes on.
    if (step.first == OvrinXPathStep::NONE || step.positionFree) {
        return walkAxis(step, node, [&](const OvrinNode* candidate) {
            return !predicatesHold(step, 0, candidate) ||
                   walkSteps(steps, i + 1, end, candidate, visit);
        });
    }
    // Here the step's nodes are gathered before any is followed. The predicates are not tested
    // again in the loop below, so `selected` must hold only nodes that passed them.
    NodeVec selected;
    selectFrom(step, node, selected);
    // Positions on a reverse axis count from the nearest node, so `ancestor::*[1]` is the closest
    // one. The list may be turned into document order only after the selection.
    if (OvrinXPathStep::isReverse(step.axis)) {
        std::reverse(selected.begin(), selected.end());
    }
    for (const OvrinNode* candidate : selected) {
        if (!walkSteps(steps, i + 1, end, candidate, visit)) {
            return false;
        }
    }
    return true;
}
