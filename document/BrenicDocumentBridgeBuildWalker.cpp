#include "document/BrenicDocumentBridge.hpp"

// The build walk of BrenicDocumentBridge: BuildBridgeTreeWalker.

#include "bridges/BrenicElementBridge.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"

BrenicDocumentBridge::BuildBridgeTreeWalker::BuildBridgeTreeWalker(
    BrenicDocumentBridge* document, BrenicBridgeNavigator* documentNavigator,
    unsigned long startIndex)
    : BuildBridgeTreeWalker(document, documentNavigator, document, startIndex, true) {}

BrenicDocumentBridge::BuildBridgeTreeWalker::BuildBridgeTreeWalker(
    BrenicDocumentBridge* document, BrenicBridgeNavigator* parentNavigator, OvrinNode* parent,
    unsigned long index, bool number)
    : m_document(document), m_currentIndex(index), m_number(number) {
    m_parentNavigatorStack.reserve(100);
    m_siblingNavigatorStack.reserve(100);
    m_parentNavigatorStack.push_back(NavigatorStackEntryType{parentNavigator, parent});
    m_siblingNavigatorStack.push_back(NavigatorStackEntryType{nullptr, nullptr});
}

BrenicDocumentBridge::BuildBridgeTreeWalker::~BuildBridgeTreeWalker() = default;

// Hands out the current index and then advances, so a numbered walk starting at 1 gives 1, 2, 3;
// an unnumbered one does not move.
unsigned long BrenicDocumentBridge::BuildBridgeTreeWalker::takeIndex() {
    return m_number ? m_currentIndex++ : m_currentIndex;
}

void BrenicDocumentBridge::BuildBridgeTreeWalker::enterNode(const DOM_Node& node) {
    OvrinNode* const bridge = m_document->createBridgeNode(node, takeIndex(), false);
    BrenicBridgeNavigator& navigator = slotNavigatorOf(bridge);

    const NavigatorStackEntryType parent = m_parentNavigatorStack.back();
    navigator.setParentNode(parent.m_node);
    if (parent.m_navigator != nullptr) {
        if (parent.m_navigator->getFirstChild() == nullptr) {
            parent.m_navigator->setFirstChild(bridge);
        }
        parent.m_navigator->setLastChild(bridge);
    }

    const NavigatorStackEntryType previous = m_siblingNavigatorStack.back();
    navigator.setPreviousSibling(previous.m_node);
    if (previous.m_navigator != nullptr) {
        previous.m_navigator->setNextSibling(bridge);
    }

    const NavigatorStackEntryType entry{&navigator, bridge};
    m_parentNavigatorStack.push_back(entry);
    m_siblingNavigatorStack.push_back(entry);
    m_siblingNavigatorStack.push_back(NavigatorStackEntryType{nullptr, nullptr});

    bridgeExtras(node, bridge);
}

void BrenicDocumentBridge::BuildBridgeTreeWalker::bridgeExtras(const DOM_Node& node,
                                                               OvrinNode* bridge) {
    const short type = node.getNodeType();
    if (type == DOM_Node::DOCUMENT_TYPE_NODE) {
        const DOM_DocumentType doctype(node);
        // Entities are numbered after their document type; their subtrees
        // and the notations get 0.
        const DOM_NamedNodeMap entities = doctype.getEntities();
        const unsigned int entityCount = entities.getLength();
        for (unsigned int index = 0; index < entityCount; ++index) {
            const DOM_Node entity = entities.item(index);
            OvrinNode* const entityBridge =
                m_document->createBridgeNode(entity, takeIndex(), false);
            bridgeChildren(entity, slotNavigatorOf(entityBridge), entityBridge);
        }
        const DOM_NamedNodeMap notations = doctype.getNotations();
        const unsigned int notationCount = notations.getLength();
        for (unsigned int index = 0; index < notationCount; ++index) {
            m_document->createBridgeNode(notations.item(index), 0, false);
        }
    } else if (type == DOM_Node::ELEMENT_NODE) {
        // Attributes are numbered right after their element; their children
        // get 0. An attribute's owner element is asked of the Brenic
        // attribute (its parent link stays unresolved), so it stays right
        // when attributes are set and removed.
        unsigned int attributeCount = 0;
        m_attributeCursor.moveTo(node);
        for (bool more = m_attributeCursor.moveToFirstAttribute(); more;
             more = m_attributeCursor.moveToNextAttribute()) {
            ++attributeCount;
        }
        // The element's run of built attributes, reserved first: a walk
        // below an attribute adds no run of its own before this one ends.
        std::vector<OvrinNode*>& built = m_document->m_builtAttributes;
        const std::size_t first = built.size();
        built.resize(first + attributeCount);
        // In the order of the element's attribute map.
        m_attributeCursor.moveTo(node);
        bool more = m_attributeCursor.moveToFirstAttribute();
        for (unsigned int index = 0; more; ++index) {
            const DOM_Node& attribute = m_attributeCursor.getNode();
            OvrinNode* const attributeBridge =
                m_document->createBridgeNode(attribute, takeIndex(), false);
            built[first + index] = attributeBridge;
            bridgeChildren(attribute, slotNavigatorOf(attributeBridge), attributeBridge);
            more = m_attributeCursor.moveToNextAttribute();
        }
        static_cast<BrenicElementBridge*>(bridge)->recordBuiltAttributes(first, attributeCount);
    }
}

void BrenicDocumentBridge::BuildBridgeTreeWalker::bridgeChildren(
    const DOM_Node& parent, BrenicBridgeNavigator& parentNavigator, OvrinNode* parentBridge) {
    m_childCursor.moveTo(parent);
    if (!m_childCursor.moveToFirstChild()) {
        return;
    }
    // The usual case, the text of an attribute value, is linked in one pass
    // without the stacks of a walk; children with children of their own (an
    // entity reference, the content of an entity) get a walk.
    bool more = true;
    while (more) {
        const DOM_Node& child = m_childCursor.getNode();
        if (child.hasChildNodes() || child.getNodeType() == DOM_Node::ELEMENT_NODE) {
            BuildBridgeTreeWalker walker(m_document, &parentNavigator, parentBridge, 0, false);
            walker.traverse(parent.getFirstChild(), parent);
            return;
        }
        more = m_childCursor.moveToNextSibling();
    }
    m_childCursor.moveTo(parent);
    BrenicBridgeNavigator* previous = nullptr;
    for (more = m_childCursor.moveToFirstChild(); more; more = m_childCursor.moveToNextSibling()) {
        OvrinNode* const bridge = m_document->createBridgeNode(m_childCursor.getNode(), 0, false);
        BrenicBridgeNavigator& navigator = slotNavigatorOf(bridge);
        navigator.setParentNode(parentBridge);
        if (previous != nullptr) {
            navigator.setPreviousSibling(parentNavigator.getLastChild());
            previous->setNextSibling(bridge);
        } else {
            parentNavigator.setFirstChild(bridge);
        }
        parentNavigator.setLastChild(bridge);
        previous = &navigator;
    }
}

// Drops the siblings entered below this node and then their empty marker, leaving the node itself
// on top as previous sibling for the next. For A with children B and C the stack goes from marker,
// A, marker, B, C to marker, A.
void BrenicDocumentBridge::BuildBridgeTreeWalker::leaveNode(const DOM_Node& /*node*/) {
    m_parentNavigatorStack.pop_back();
    while (m_siblingNavigatorStack.back().m_navigator != nullptr) {
        m_siblingNavigatorStack.pop_back();
    }
    m_siblingNavigatorStack.pop_back();
}
