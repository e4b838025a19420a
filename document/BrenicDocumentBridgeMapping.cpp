/*
 * Translates between Brenic nodes and their bridges through the node map, and creates the bridges
 * that are missing. In mapping mode a lookup makes one bridge at a time on demand, while in build
 * mode lookups create nothing and bridgeInPlace makes a whole subtree with its links. Each
 * creation follows one order: take a navigator, construct the bridge on it, then record the pair
 * in the map with the navigator as context. Elements, attributes and texts belong to allocators;
 * the other kinds are held in m_nodes and can be destroyed singly.
 */
#include "document/BrenicDocumentBridge.hpp"

#include <cassert>

// BrenicDocumentBridge: mapping between Brenic nodes and bridges, and the
// creation of bridges.

#include <memory>

#include "bridges/BrenicAttrBridge.hpp"
#include "bridges/BrenicCDATASectionBridge.hpp"
#include "bridges/BrenicCommentBridge.hpp"
#include "bridges/BrenicDOMException.hpp"
#include "bridges/BrenicDOM_NodeHack.hpp"
#include "bridges/BrenicDocumentFragmentBridge.hpp"
#include "bridges/BrenicDocumentTypeBridge.hpp"
#include "bridges/BrenicElementBridge.hpp"
#include "bridges/BrenicEntityBridge.hpp"
#include "bridges/BrenicEntityReferenceBridge.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"
#include "bridges/BrenicNotationBridge.hpp"
#include "bridges/BrenicProcessingInstructionBridge.hpp"
#include "bridges/BrenicTextBridge.hpp"
#include "platform/brenic/DOM_DOMException.hpp"

// In build mode, null can also mean that a node of this document has no bridge yet.
OvrinNode* BrenicDocumentBridge::mapNode(NodeImpl* node) const {
    if (node == nullptr) {
        return nullptr;
    }
    OvrinNode* const found = m_nodeMap.getNode(node);
    if (found != nullptr) {
        return found;
    }
    const BrenicDOM_NodeHack handle(node);
    // Tested on a miss alone; a node found in the map is returned without it. Any one of the three
    // relations to the document is enough.
    if (!(handle == m_brenicDocument || handle.getOwnerDocument() == m_brenicDocument ||
          handle.getParentNode() == m_brenicDocument)) {
        throw OvrinDOMException(OvrinDOMException::WRONG_DOCUMENT_ERR);
    }
    return m_mappingMode ? createBridgeNode(handle, 0, true) : nullptr;
}

OvrinNode* BrenicDocumentBridge::mapNode(const DOM_Node& node) const {
    return mapNode(BrenicDOM_NodeHack::getImpl(node));
}

// The cast holds because createBridgeNode makes an element bridge for every element node.
OvrinElement* BrenicDocumentBridge::mapNode(const DOM_Element& element) const {
    return static_cast<OvrinElement*>(mapNode(BrenicDOM_NodeHack::getImpl(element)));
}

OvrinAttr* BrenicDocumentBridge::mapNode(const DOM_Attr& attr) const {
    return static_cast<OvrinAttr*>(mapNode(BrenicDOM_NodeHack::getImpl(attr)));
}

// A null bridge gives a null handle, which is how insertChild passes on a missing reference child.
DOM_Node BrenicDocumentBridge::mapNode(const OvrinNode* node) const {
    if (node == nullptr) {
        return DOM_Node();
    }
    return BrenicDOM_NodeHack(mapNodeToImpl(node));
}

DOM_Attr BrenicDocumentBridge::mapNode(const OvrinAttr* attr) const {
    if (attr == nullptr) {
        return DOM_Attr();
    }
    return DOM_Attr(BrenicDOM_NodeHack(mapNodeToImpl(attr)));
}

// Throws for a bridge the map does not know, so callers that map their arguments first reject a
// foreign node before changing anything.
NodeImpl* BrenicDocumentBridge::mapNodeToImpl(const OvrinNode* node) const {
    if (node == nullptr) {
        return nullptr;
    }
    NodeImpl* const impl = m_nodeMap.getNodeImpl(node);
    if (impl == nullptr) {
        throw OvrinDOMException(OvrinDOMException::WRONG_DOCUMENT_ERR);
    }
    return impl;
}

// The cast relies on every addAssociation call here passing the navigator as context; storing
// something else there would break it.
BrenicBridgeNavigator* BrenicDocumentBridge::navigatorOf(const OvrinNode* node) const {
    return static_cast<BrenicBridgeNavigator*>(m_nodeMap.getContext(node));
}

// Picks the typed overload by node type. For a type without a bridge class it returns null and
// pushes no navigator, so m_navigators.back() would then belong to another node.
OvrinNode* BrenicDocumentBridge::createBridgeNode(const DOM_Node& node, unsigned long index,
                                                  bool mappingFlag) const {
    switch (node.getNodeType()) {
        case DOM_Node::ELEMENT_NODE:
            return createBridgeNode(DOM_Element(node), index, mappingFlag);
        case DOM_Node::ATTRIBUTE_NODE:
            return createBridgeNode(DOM_Attr(node), index, mappingFlag);
        case DOM_Node::TEXT_NODE:
            return createBridgeNode(DOM_Text(node), index, mappingFlag);
        case DOM_Node::CDATA_SECTION_NODE:
            return createBridgeNode(DOM_CDATASection(node), index, mappingFlag);
        case DOM_Node::ENTITY_REFERENCE_NODE:
            return createBridgeNode(DOM_EntityReference(node), index, mappingFlag);
        case DOM_Node::ENTITY_NODE:
            return createBridgeNode(DOM_Entity(node), index, mappingFlag);
        case DOM_Node::PROCESSING_INSTRUCTION_NODE:
            return createBridgeNode(DOM_ProcessingInstruction(node), index, mappingFlag);
        case DOM_Node::COMMENT_NODE:
            return createBridgeNode(DOM_Comment(node), index, mappingFlag);
        case DOM_Node::DOCUMENT_TYPE_NODE:
            return createBridgeNode(DOM_DocumentType(node), index, mappingFlag);
        case DOM_Node::DOCUMENT_FRAGMENT_NODE:
            return createBridgeNode(DOM_DocumentFragment(node), index, mappingFlag);
        case DOM_Node::NOTATION_NODE:
            return createBridgeNode(DOM_Notation(node), index, mappingFlag);
        default:
            return nullptr;
    }
}

// Common first step of every typed overload. The navigator must exist before the bridge, whose
// constructor takes it.
BrenicBridgeNavigator& BrenicDocumentBridge::navigatorForNewBridge(const DOM_Node& node,
                                                                   unsigned long index,
                                                                   bool mappingFlag) const {
    // One bridge per Brenic node: a node is bridged only while it has none.
    assert(m_nodeMap.getNode(node) == nullptr);
    // Bridges made on demand are numbered 0; only the build walk numbers
    // (with explicit links), and an unset index is never given.
    assert(!mappingFlag || index == 0);
    assert(index != BrenicBridgeNavigator::s_unsetIndex);
    (void)node;
    BrenicBridgeNavigator& navigator = pushNavigator(mappingFlag);
    navigator.setIndex(index);
    return navigator;
}

// The allocator owns the bridge, so it is not put into m_nodes.
BrenicElementBridge* BrenicDocumentBridge::createBridgeNode(const DOM_Element& node,
                                                            unsigned long index,
                                                            bool mappingFlag) const {
    BrenicBridgeNavigator& navigator = navigatorForNewBridge(node, index, mappingFlag);
    BrenicElementBridge* const bridge = m_elementAllocator.create(node, navigator);
    m_nodeMap.addAssociation(node, bridge, &navigator);
    return bridge;
}

BrenicAttrBridge* BrenicDocumentBridge::createBridgeNode(const DOM_Attr& node, unsigned long index,
                                                         bool mappingFlag) const {
    BrenicBridgeNavigator& navigator = navigatorForNewBridge(node, index, mappingFlag);
    // The owner element is always asked of the Brenic attribute.
    navigator.setParentNode(BrenicBridgeNavigator::unresolvedLink());
    BrenicAttrBridge* const bridge = m_attributeAllocator.create(node, navigator);
    m_nodeMap.addAssociation(node, bridge, &navigator);
    return bridge;
}

BrenicTextBridge* BrenicDocumentBridge::createBridgeNode(const DOM_Text& node, unsigned long index,
                                                         bool mappingFlag) const {
    BrenicBridgeNavigator& navigator = navigatorForNewBridge(node, index, mappingFlag);
    BrenicTextBridge* const bridge = m_textAllocator.create(node, navigator);
    m_nodeMap.addAssociation(node, bridge, &navigator);
    return bridge;
}

// The kinds made with new and held in the queue of nodes.
#define BRENIC_CREATE_HELD_BRIDGE(Bridge, Handle)                                           \
    Bridge* BrenicDocumentBridge::createBridgeNode(const Handle& node, unsigned long index, \
                                                   bool mappingFlag) const {                \
        BrenicBridgeNavigator& navigator = navigatorForNewBridge(node, index, mappingFlag); \
        std::unique_ptr<Bridge> bridge(new Bridge(node, navigator));                        \
        m_nodes.push_back(bridge.get());                                                    \
        m_nodeMap.addAssociation(node, bridge.get(), &navigator);                           \
        return bridge.release();                                                            \
    }

// Each use defines one overload. A new kind of node also needs its case in the switch of the
// general createBridgeNode.
BRENIC_CREATE_HELD_BRIDGE(BrenicCDATASectionBridge, DOM_CDATASection)
BRENIC_CREATE_HELD_BRIDGE(BrenicEntityReferenceBridge, DOM_EntityReference)
BRENIC_CREATE_HELD_BRIDGE(BrenicEntityBridge, DOM_Entity)
BRENIC_CREATE_HELD_BRIDGE(BrenicProcessingInstructionBridge, DOM_ProcessingInstruction)
BRENIC_CREATE_HELD_BRIDGE(BrenicCommentBridge, DOM_Comment)
BRENIC_CREATE_HELD_BRIDGE(BrenicDocumentFragmentBridge, DOM_DocumentFragment)
BRENIC_CREATE_HELD_BRIDGE(BrenicNotationBridge, DOM_Notation)

#undef BRENIC_CREATE_HELD_BRIDGE

BrenicDocumentTypeBridge* BrenicDocumentBridge::createBridgeNode(const DOM_DocumentType& node,
                                                                 unsigned long index,
                                                                 bool mappingFlag) const {
    BrenicBridgeNavigator& navigator = navigatorForNewBridge(node, index, mappingFlag);
    std::unique_ptr<BrenicDocumentTypeBridge> bridge(new BrenicDocumentTypeBridge(node, navigator));
    // From here m_nodes holds the bridge, and the release at the end gives up the local ownership.
    m_nodes.push_back(bridge.get());
    m_nodeMap.addAssociation(node, bridge.get(), &navigator);
    // Only the document's own document type is its doctype, not a clone.
    if (node == m_brenicDocument.getDoctype()) {
        m_doctype = bridge.get();
    }
    return bridge.release();
}

// Frees one bridge held in m_nodes, found by a linear search. The node must already be out of the
// tree, as links of its neighbours are not updated. Allocator-made bridges and unknown nodes end
// in the exception.
void BrenicDocumentBridge::destroyNode(OvrinNode* node) {
    for (std::deque<OvrinNode*>::iterator held = m_nodes.begin(); held != m_nodes.end(); ++held) {
        if (*held == node) {
            if (node == m_doctype) {
                m_doctype = nullptr;
            }
            // Forgotten first, so that the node map never leads to it.
            m_nodeMap.removeAssociation(node);
            m_nodes.erase(held);
            delete node;
            // Returns at once, since erase has invalidated the iterator of the loop.
            return;
        }
    }
    throw BrenicDOMException(OvrinDOMException::WRONG_DOCUMENT_ERR);
}

// The bridge given serves just to check the owner; the copy is made from brenicNode. With deep
// set, build mode bridges the whole copied subtree now, mapping mode its root alone.
OvrinNode* BrenicDocumentBridge::internalCloneNode(const OvrinNode* node,
                                                   const DOM_Node& brenicNode, bool deep) {
    if (node == nullptr || node->getOwnerDocument() != this) {
        throw BrenicDOMException(OvrinDOMException::WRONG_DOCUMENT_ERR);
    }
    return BrenicNodeBridgeSupport::translate(
        [&] { return bridgeNewNode(brenicNode.cloneNode(deep)); });
}

OvrinNode* BrenicDocumentBridge::bridgeNewNode(const DOM_Node& node) {
    if (m_mappingMode) {
        return createBridgeNode(node, 0, true);
    }
    return bridgeInPlace(node);
}

// Creates the bridge of a node and of everything below it, all with index 0. The links of the root
// to its own parent and siblings are left to the caller.
OvrinNode* BrenicDocumentBridge::bridgeInPlace(const DOM_Node& node) {
    OvrinNode* const bridge = createBridgeNode(node, 0, false);
    if (bridge == nullptr) {
        return nullptr;
    }
    // A lone node (what most factory calls make) needs no walk.
    if (!node.hasChildNodes() && !node.hasAttributes() &&
        node.getNodeType() != DOM_Node::DOCUMENT_TYPE_NODE) {
        return bridge;
    }
    // Must be read before bridgeExtras, which may append navigators for attributes or entities.
    BrenicBridgeNavigator& navigator = m_navigators.back();
    // The root is already bridged, so it starts as the parent on the stack and the walk begins at
    // its first child.
    BuildBridgeTreeWalker walker(this, &navigator, bridge, m_navigators, 0, false);
    walker.bridgeExtras(node, bridge);
    const DOM_Node firstChild = node.getFirstChild();
    if (!firstChild.isNull()) {
        walker.traverse(firstChild, node);
    }
    return bridge;
}

// Unlike mapNode, this creates a missing bridge in build mode, with its subtree, and does not
// check the owner document. The relinking methods depend on it to take in nodes that the Brenic
// tree has added by itself.
OvrinNode* BrenicDocumentBridge::bridgeOf(const DOM_Node& node) {
    if (node.isNull()) {
        return nullptr;
    }
    OvrinNode* const found = m_nodeMap.getNode(node);
    return found != nullptr ? found : bridgeInPlace(node);
}
