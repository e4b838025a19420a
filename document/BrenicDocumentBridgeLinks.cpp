/*
 * Applies changes to the Brenic tree and brings the explicit links of the bridges in line with it.
 * Child insertion, replacement and removal change the Brenic tree first and then patch just the
 * links concerned, whereas changes made elsewhere are reported through the note methods, which
 * reread links from the Brenic nodes. In mapping mode no links are maintained and just the stamp
 * and index state are updated. A change to the document's own children also refreshes the stored
 * document element.
 */
#include "document/BrenicDocumentBridge.hpp"

// BrenicDocumentBridge: keeping the bridge true after modifications.

#include <cassert>

#include "bridges/BrenicCDATASectionBridge.hpp"
#include "bridges/BrenicDOMException.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"
#include "bridges/BrenicTextBridge.hpp"
#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"

// Advances the stamp and steps over 0 when it wraps, so the stamp is never 0 after a change.
void BrenicDocumentBridge::linksChanged() {
    if (++m_structureStamp == 0) {
        m_structureStamp = 1;
    }
}

// For changes that can alter document order: the indexes no longer count as valid.
void BrenicDocumentBridge::structureChanged() {
    linksChanged();
    m_indexValid = false;
}

// The element must be bridged by now, since mapNode creates nothing in build mode and would give
// null. It also gives null when the document has no element left.
void BrenicDocumentBridge::documentChildrenChanged() {
    if (!m_mappingMode) {
        m_documentElement = mapNode(m_brenicDocument.getDocumentElement());
    }
}

// Closes the gap a node leaves. With children A, B, C, taking out B joins A and C; taking out A
// makes B the first child. The parent's ends change only if they name this node. Its own child
// links stay, so its subtree goes with it.
void BrenicDocumentBridge::unlinkBridge(OvrinNode* node, BrenicBridgeNavigator& navigator) {
    OvrinNode* const parent = navigator.getParentNode();
    OvrinNode* const previous = navigator.getPreviousSibling();
    OvrinNode* const next = navigator.getNextSibling();
    if (previous != nullptr) {
        navigatorOf(previous)->setNextSibling(next);
    } else if (parent != nullptr && navigatorOf(parent)->getFirstChild() == node) {
        navigatorOf(parent)->setFirstChild(next);
    }
    if (next != nullptr) {
        navigatorOf(next)->setPreviousSibling(previous);
    } else if (parent != nullptr && navigatorOf(parent)->getLastChild() == node) {
        navigatorOf(parent)->setLastChild(previous);
    }
    navigator.setParentNode(nullptr);
    navigator.setPreviousSibling(nullptr);
    navigator.setNextSibling(nullptr);
}

// Puts a node before next, or at the end when next is null. The node must be unlinked already,
// because its old neighbours are not corrected here.
void BrenicDocumentBridge::linkBridge(OvrinNode* node, BrenicBridgeNavigator& navigator,
                                      OvrinNode* parent, BrenicBridgeNavigator& parentNavigator,
                                      OvrinNode* next) {
    // Read before any link is written, as next's previous link is overwritten below.
    OvrinNode* const previous =
        next != nullptr ? navigatorOf(next)->getPreviousSibling() : parentNavigator.getLastChild();
    navigator.setParentNode(parent);
    navigator.setPreviousSibling(previous);
    navigator.setNextSibling(next);
    if (previous != nullptr) {
        navigatorOf(previous)->setNextSibling(node);
    } else {
        parentNavigator.setFirstChild(node);
    }
    if (next != nullptr) {
        navigatorOf(next)->setPreviousSibling(node);
    } else {
        parentNavigator.setLastChild(node);
    }
}

// Rereads the links of one node from the Brenic tree, bridging neighbours that have no bridge yet.
// A null node is ignored, so callers may pass a missing sibling or parent.
void BrenicDocumentBridge::relinkFromBrenic(const DOM_Node& node) {
    OvrinNode* const bridge = bridgeOf(node);
    if (bridge == nullptr) {
        return;
    }
    BrenicBridgeNavigator& navigator = *navigatorOf(bridge);
    // An attribute's parent link must stay unresolved; its owner is asked of the Brenic attribute.
    if (node.getNodeType() != DOM_Node::ATTRIBUTE_NODE) {
        navigator.setParentNode(bridgeOf(node.getParentNode()));
    }
    navigator.setPreviousSibling(bridgeOf(node.getPreviousSibling()));
    navigator.setNextSibling(bridgeOf(node.getNextSibling()));
    navigator.setFirstChild(bridgeOf(node.getFirstChild()));
    navigator.setLastChild(bridgeOf(node.getLastChild()));
}

// Brings a node and its direct children in line with the Brenic tree, including children that have
// left. Deeper levels are not visited.
void BrenicDocumentBridge::relinkChildren(const DOM_Node& node) {
    OvrinNode* const bridge = bridgeOf(node);
    if (bridge == nullptr) {
        return;
    }
    // The former children, from the links as they were.
    std::vector<OvrinNode*> formerChildren;
    // Collected up front because the relinking below overwrites the very sibling links this loop
    // follows.
    for (OvrinNode* child = navigatorOf(bridge)->getFirstChild(); child != nullptr;
         child = navigatorOf(child)->getNextSibling()) {
        formerChildren.push_back(child);
    }
    // Bridge every present child first, so that each finds its neighbours.
    for (DOM_Node child = node.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        bridgeOf(child);
    }
    for (DOM_Node child = node.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        relinkFromBrenic(child);
    }
    // A former child that left has no parent and no siblings now (or new
    // ones, if the Brenic model put it elsewhere).
    for (OvrinNode* child : formerChildren) {
        relinkFromBrenic(mapNode(child));
    }
    relinkFromBrenic(node);
}

// Lists the bridges an insertion will move: the children of a fragment, or else the node itself.
// An empty fragment gives an empty list. The copy is needed because moveBridges rewrites the
// sibling links while it works.
std::vector<OvrinNode*> BrenicDocumentBridge::bridgesMovedBy(const DOM_Node& newNode,
                                                             OvrinNode* newChild) {
    std::vector<OvrinNode*> moving;
    if (m_mappingMode || newChild == nullptr) {
        return moving;
    }
    if (newNode.getNodeType() == DOM_Node::DOCUMENT_FRAGMENT_NODE) {
        for (OvrinNode* child = navigatorOf(newChild)->getFirstChild(); child != nullptr;
             child = navigatorOf(child)->getNextSibling()) {
            moving.push_back(child);
        }
    } else {
        moving.push_back(newChild);
    }
    return moving;
}

// Moves the bridges in front of next, keeping their order: X and Y before B in A, B give A, X, B
// and then A, X, Y, B. next must not be among them. Returns true if the document is the new parent
// or was the old parent of one of them.
bool BrenicDocumentBridge::moveBridges(const std::vector<OvrinNode*>& moving,
                                       const DOM_Node& parent,
                                       const BrenicBridgeNavigator& parentNavigator,
                                       OvrinNode* next) {
    OvrinNode* const parentBridge = mapNode(parent);
    // The parent's own navigator, found as the document's writable one.
    BrenicBridgeNavigator& parentLinks =
        parentBridge == this ? *m_navigator : *navigatorOf(parentBridge);
    assert(&parentLinks == &parentNavigator);
    (void)parentNavigator;
    bool documentChanged = parentBridge == this;
    for (OvrinNode* child : moving) {
        BrenicBridgeNavigator& links = *navigatorOf(child);
        // Must be asked before unlinkBridge, which clears the parent link.
        documentChanged = documentChanged || links.getParentNode() == this;
        unlinkBridge(child, links);
        linkBridge(child, links, parentBridge, parentLinks, next);
    }
    return documentChanged;
}

// A null refChild appends. A node of another document makes mapNode throw before either tree is
// touched.
OvrinNode* BrenicDocumentBridge::insertChild(DOM_Node& parent,
                                             const BrenicBridgeNavigator& parentNavigator,
                                             OvrinNode* newChild, OvrinNode* refChild) {
    const DOM_Node newNode = mapNode(newChild);
    const DOM_Node refNode = mapNode(refChild);
    const std::vector<OvrinNode*> moving = bridgesMovedBy(newNode, newChild);
    // The Brenic tree goes first, so an exception leaving translate finds the bridge links
    // unchanged.
    BrenicNodeBridgeSupport::translate([&] { parent.insertBefore(newNode, refNode); });
    // Inserting a node before itself must skip the move: once unlinked, it would be linked as its
    // own next sibling.
    if (!m_mappingMode && newChild != refChild &&
        moveBridges(moving, parent, parentNavigator, refChild)) {
        documentChildrenChanged();
    }
    structureChanged();
    return newChild;
}

// Replacing O by N in A, O, C gives A, N, O, C and then A, N, C. A fragment puts all its children
// in the place of the old child. Replacing a node by itself leaves the links alone.
OvrinNode* BrenicDocumentBridge::replaceChildOf(DOM_Node& parent,
                                                const BrenicBridgeNavigator& parentNavigator,
                                                OvrinNode* newChild, OvrinNode* oldChild) {
    const DOM_Node newNode = mapNode(newChild);
    const DOM_Node oldNode = mapNode(oldChild);
    const std::vector<OvrinNode*> moving = bridgesMovedBy(newNode, newChild);
    BrenicNodeBridgeSupport::translate([&] { parent.replaceChild(newNode, oldNode); });
    if (!m_mappingMode && newChild != oldChild) {
        // As the DOM defines it: the new nodes go in before the old child,
        // which then leaves.
        const bool documentChanged = moveBridges(moving, parent, parentNavigator, oldChild);
        unlinkBridge(oldChild, *navigatorOf(oldChild));
        if (documentChanged) {
            documentChildrenChanged();
        }
    }
    structureChanged();
    return oldChild;
}

// The parent is taken from the links of the child, so the navigator passed in is not needed. The
// removed bridge stays in the node map and can be inserted again.
OvrinNode* BrenicDocumentBridge::removeChildOf(DOM_Node& parent,
                                               const BrenicBridgeNavigator& /*parentNavigator*/,
                                               OvrinNode* oldChild) {
    const DOM_Node oldNode = mapNode(oldChild);
    BrenicNodeBridgeSupport::translate([&] { parent.removeChild(oldNode); });
    if (!m_mappingMode) {
        unlinkBridge(oldChild, *navigatorOf(oldChild));
        if (parent == m_brenicDocument) {
            documentChildrenChanged();
        }
    }
    structureChanged();
    return oldChild;
}

// Splits the text in the Brenic tree and returns a bridge for the second part.
OvrinText* BrenicDocumentBridge::splitTextOf(DOM_Text& text, unsigned int offset) {
    DOM_Text rest;
    BrenicNodeBridgeSupport::translate([&] { rest = text.splitText(offset); });
    // Splitting a CDATA section makes a CDATA section.
    OvrinText* const bridge =
        rest.getNodeType() == DOM_Node::CDATA_SECTION_NODE
            ? static_cast<OvrinText*>(createBridgeNode(DOM_CDATASection(rest), 0, m_mappingMode))
            : createBridgeNode(rest, 0, m_mappingMode);
    if (!m_mappingMode) {
        // Four nodes can be affected: both parts, the sibling after them, whose previous link
        // named the old text, and the parent, whose last child may now be the new part.
        relinkFromBrenic(rest);
        relinkFromBrenic(text);
        relinkFromBrenic(rest.getNextSibling());
        relinkFromBrenic(rest.getParentNode());
    }
    structureChanged();
    return bridge;
}

// Other node types return without even advancing the stamp, as their links do not depend on the
// value.
void BrenicDocumentBridge::noteValueChanged(const DOM_Node& node) {
    // Only an attribute changes its children with its value.
    if (node.getNodeType() != DOM_Node::ATTRIBUTE_NODE) {
        return;
    }
    if (!m_mappingMode) {
        relinkChildren(node);
    }
    // The indexes stay valid: the build walk gives the children of attributes 0, so they take no
    // part in the numbering.
    linksChanged();
}

// Covers the attributes present after the change; the bridge of a removed one is not touched.
void BrenicDocumentBridge::noteAttributesChanged(const DOM_Element& element) {
    if (!m_mappingMode) {
        // A new attribute (set, or a default brought back by a removal) gets
        // its bridge; a value set anew has new children.
        const DOM_NamedNodeMap attributes = element.getAttributes();
        const unsigned int count = attributes.getLength();
        for (unsigned int index = 0; index < count; ++index) {
            relinkChildren(attributes.item(index));
        }
    }
    structureChanged();
}

// Repairs a whole subtree after a change that may have removed or merged nodes at any depth. It
// first records the bridges below the node by their old links, then relinks the present nodes, and
// last the recorded ones. A null node just marks the structure as changed.
void BrenicDocumentBridge::noteSubtreeChanged(const DOM_Node& node) {
    if (!m_mappingMode && !node.isNull()) {
        // The nodes of the subtree as the links still have them: a node that
        // the change took out is relinked at the end, also when it lay below
        // a node whose own links were brought in line before its children's.
        std::vector<OvrinNode*> former;
        std::vector<OvrinNode*> pending;
        // Looked up without creating, as a node that had no bridge has no old links to follow.
        if (OvrinNode* const root = m_nodeMap.getNode(node)) {
            pending.push_back(root);
        }
        while (!pending.empty()) {
            OvrinNode* const bridge = pending.back();
            pending.pop_back();
            former.push_back(bridge);
            for (OvrinNode* child = navigatorOf(bridge)->getFirstChild(); child != nullptr;
                 child = navigatorOf(child)->getNextSibling()) {
                pending.push_back(child);
            }
            // Attributes are not reached by child links, so they are added separately.
            if (bridge->getNodeType() == OvrinNode::ELEMENT_NODE) {
                const DOM_NamedNodeMap attributes = mapNode(bridge).getAttributes();
                for (unsigned int index = 0; index < attributes.getLength(); ++index) {
                    if (OvrinNode* const attribute = m_nodeMap.getNode(attributes.item(index))) {
                        pending.push_back(attribute);
                    }
                }
            }
        }
        // Every node of the subtree, and every attribute in it, may have lost
        // or merged children: each gets its children brought in line, in
        // document order, without recursion.
        DOM_Node current = node;
        for (;;) {
            relinkChildren(current);
            if (current.getNodeType() == DOM_Node::ELEMENT_NODE) {
                const DOM_NamedNodeMap attributes = current.getAttributes();
                const unsigned int count = attributes.getLength();
                for (unsigned int index = 0; index < count; ++index) {
                    relinkChildren(attributes.item(index));
                }
            }
            DOM_Node next = current.getFirstChild();
            // Climbs until an ancestor has a next sibling, and stops at the start node so that its
            // own siblings are not visited. With children A and B, and T below A: after T it
            // climbs to A and goes on to B; after B it climbs to the start and the walk ends.
            while (next.isNull() && current != node) {
                next = current.getNextSibling();
                if (next.isNull()) {
                    current = current.getParentNode();
                }
            }
            if (next.isNull()) {
                break;
            }
            current = next;
        }
        for (OvrinNode* bridge : former) {
            relinkFromBrenic(mapNode(bridge));
        }
    }
    structureChanged();
}
