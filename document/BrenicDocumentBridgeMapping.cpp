/*
 * Translates between Brenic nodes and the bridges that stand for them, and makes, clones and
 * destroys those bridges. A lookup asks m_nodeMap first; on a miss, mapNode makes the bridge in
 * mapping mode and answers null otherwise. Creation picks the bridge class by node type and ends
 * in makeBridge, which builds the navigator, places both in a slot and records the pair in
 * m_nodeMap. Outside mapping mode a new node is bridged together with its subtree, because later
 * lookups will not fill the gaps. The document bridge itself has no slot, so it is handled apart
 * wherever a bridge is turned back into a node or a navigator.
 */
#include "document/BrenicDocumentBridge.hpp"

#include <cassert>
#include <utility>

// BrenicDocumentBridge: mapping between Brenic nodes and bridges, and the
// creation of bridges.

#include <cstdlib>

#include "allocation/BrenicBridgeSlot.hpp"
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

// The map is asked before the ownership test, so a node that already has a bridge skips that test.
// A null result means either a null node or one of this document that has no bridge and gets none
// here.
OvrinNode* BrenicDocumentBridge::mapNode(NodeImpl* node) const {
    if (node == nullptr) {
        return nullptr;
    }
    OvrinNode* const found = m_nodeMap.getNode(node);
    if (found != nullptr) {
        return found;
    }
    // Any one of the three matches is enough. DOM gives a document node no owner document, so the
    // document must be compared directly; the parent test admits a direct child of the document
    // whatever owner it reports.
    const BrenicDOM_NodeHack handle(node);
    if (!(handle == m_brenicDocument || handle.getOwnerDocument() == m_brenicDocument ||
          handle.getParentNode() == m_brenicDocument)) {
        throw OvrinDOMException(OvrinDOMException::WRONG_DOCUMENT_ERR);
    }
    // A bridge made on demand covers this node alone and takes index 0. If the node is the
    // document itself, createBridgeNode has no case for it and the answer is null here too.
    return m_mappingMode ? createBridgeNode(handle, 0, true) : nullptr;
}

OvrinNode* BrenicDocumentBridge::mapNode(const DOM_Node& node) const {
    return mapNode(BrenicDOM_NodeHack::getImpl(node));
}

OvrinElement* BrenicDocumentBridge::mapNode(const DOM_Element& element) const {
    // The cast is unchecked: it relies on createBridgeNode having given an element node an element
    // bridge. A null result stays null through the cast.
    return static_cast<OvrinElement*>(mapNode(BrenicDOM_NodeHack::getImpl(element)));
}

OvrinAttr* BrenicDocumentBridge::mapNode(const DOM_Attr& attr) const {
    return static_cast<OvrinAttr*>(mapNode(BrenicDOM_NodeHack::getImpl(attr)));
}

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

// Unlike the opposite direction, a miss is never answered with null: a bridge that is neither null
// nor the document must have an entry in m_nodeMap, or the call throws.
NodeImpl* BrenicDocumentBridge::mapNodeToImpl(const OvrinNode* node) const {
    if (node == nullptr) {
        return nullptr;
    }
    // The document is always mapped to its Brenic document: no lookup.
    if (node == this) {
        return BrenicDOM_NodeHack::getImpl(m_brenicDocument);
    }
    NodeImpl* const impl = m_nodeMap.getNodeImpl(node);
    if (impl == nullptr) {
        throw OvrinDOMException(OvrinDOMException::WRONG_DOCUMENT_ERR);
    }
    return impl;
}

BrenicBridgeNavigator* BrenicDocumentBridge::navigatorOf(const OvrinNode* node) const {
    // Every caller holds a bridge of this document: one found through the
    // links or mapped (which refuses a bridge of another document).
    assert(node == nullptr || node == this || m_nodeMap.getNodeImpl(node) != nullptr);
    if (node == nullptr) {
        return nullptr;
    }
    // The document must be told apart before the slot is read: its navigator is held through
    // m_navigator, while the other bridges have theirs in the slot in front of them.
    return node == this ? m_navigator : BrenicBridgeSlot::navigatorOf(node);
}

// The return type is deduced, so this definition has to stay above the createBridgeNode overloads
// that call it. A temporary handle is moved into the bridge, a named one is copied.
template <class Allocator, class Handle>
auto BrenicDocumentBridge::makeBridge(Allocator& allocator, const DOM_Node& node, Handle&& handle,
                                      unsigned long index, bool mappingFlag) const {
    // The navigator is built before the association is added; the other way round, the assertion
    // that the node has no bridge yet would fail.
    auto* const bridge = allocator.create(std::forward<Handle>(handle),
                                          navigatorForNewBridge(node, index, mappingFlag));
    // The key is the untyped node, not the handle, which may have been moved from by now.
    m_nodeMap.addAssociation(node, bridge);
    return bridge;
}

// Returns its argument so that it can wrap makeBridge. Both ways of creating an attribute bridge
// go through it, whatever the mapping flag, so a new attribute's parent link starts as unresolved.
BrenicAttrBridge* BrenicDocumentBridge::withUnresolvedParent(BrenicAttrBridge* attribute) {
    slotNavigatorOf(attribute).setParentNode(BrenicBridgeNavigator::unresolvedLink());
    return attribute;
}

OvrinNode* BrenicDocumentBridge::createBridgeNode(const DOM_Node& node, unsigned long index,
                                                  bool mappingFlag) const {
    // The type decides the bridge class, and slotSizeOf must name the same class for the same
    // type. A new kind of node needs a case in both.
    switch (node.getNodeType()) {
        // The three common kinds: the typed handle made here is the one the
        // bridge keeps, moved in, so that each costs one reference change.
        case DOM_Node::ELEMENT_NODE:
            return makeBridge(m_elementAllocator, node, DOM_Element(node), index, mappingFlag);
        case DOM_Node::ATTRIBUTE_NODE:
            return withUnresolvedParent(
                makeBridge(m_attributeAllocator, node, DOM_Attr(node), index, mappingFlag));
        case DOM_Node::TEXT_NODE:
            return makeBridge(m_textAllocator, node, DOM_Text(node), index, mappingFlag);
        case DOM_Node::CDATA_SECTION_NODE:
            // The typed handle selects the overload for that kind, here and in the cases below.
            // Passing the plain node on would call this same function again without end.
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
        // A document node ends here as well; callers must expect null.
        default:
            return nullptr;
    }
}

// The node serves the first assertion alone and has no effect on the navigator. For example,
// mappingFlag true with index 3 stops at the second assertion, while false with index 3 is
// accepted.
BrenicBridgeNavigator BrenicDocumentBridge::navigatorForNewBridge(const DOM_Node& node,
                                                                  unsigned long index,
                                                                  bool mappingFlag) const {
    // One bridge per Brenic node: a node is bridged only while it has none.
    assert(m_nodeMap.getNode(node) == nullptr);
    // Bridges made on demand are numbered 0; only the build walk numbers
    // (with explicit links), and an unset index is never given.
    assert(!mappingFlag || index == 0);
    assert(index != BrenicBridgeNavigator::s_unsetIndex);
    (void)node;
    // The owner as the document's own navigator holds it: the bridge
    // itself, as its constructor gave it.
    BrenicBridgeNavigator navigator(m_navigator->getOwnerDocument(), mappingFlag);
    navigator.setIndex(index);
    return navigator;
}

// Requires a bridge that lives in a slot. The document bridge must not be passed, and null is not
// accepted; navigatorOf handles both.
BrenicBridgeNavigator& BrenicDocumentBridge::slotNavigatorOf(const OvrinNode* bridge) {
    assert(bridge != nullptr);
    return *BrenicBridgeSlot::navigatorOf(bridge);
}

// For callers that already hold a typed handle. The node is passed twice, once as the map key and
// once as the handle the bridge copies.
BrenicElementBridge* BrenicDocumentBridge::createBridgeNode(const DOM_Element& node,
                                                            unsigned long index,
                                                            bool mappingFlag) const {
    return makeBridge(m_elementAllocator, node, node, index, mappingFlag);
}

BrenicAttrBridge* BrenicDocumentBridge::createBridgeNode(const DOM_Attr& node, unsigned long index,
                                                         bool mappingFlag) const {
    return withUnresolvedParent(makeBridge(m_attributeAllocator, node, node, index, mappingFlag));
}

BrenicTextBridge* BrenicDocumentBridge::createBridgeNode(const DOM_Text& node, unsigned long index,
                                                         bool mappingFlag) const {
    return makeBridge(m_textAllocator, node, node, index, mappingFlag);
}

// The other kinds, through views of the arena made for the call.
#define BRENIC_CREATE_SLOT_BRIDGE(Bridge, Handle)                                           \
    Bridge* BrenicDocumentBridge::createBridgeNode(const Handle& node, unsigned long index, \
                                                   bool mappingFlag) const {                \
        BrenicBridgeAllocator<Bridge, Handle> allocator(m_bridgeArena);                     \
        return makeBridge(allocator, node, node, index, mappingFlag);                       \
    }

// Each expansion defines the overload that the switch above reaches with the matching handle. The
// allocator ends with the call but the bridge does not, since its slot belongs to m_bridgeArena.
BRENIC_CREATE_SLOT_BRIDGE(BrenicCDATASectionBridge, DOM_CDATASection)
BRENIC_CREATE_SLOT_BRIDGE(BrenicEntityReferenceBridge, DOM_EntityReference)
BRENIC_CREATE_SLOT_BRIDGE(BrenicEntityBridge, DOM_Entity)
BRENIC_CREATE_SLOT_BRIDGE(BrenicProcessingInstructionBridge, DOM_ProcessingInstruction)
BRENIC_CREATE_SLOT_BRIDGE(BrenicCommentBridge, DOM_Comment)
BRENIC_CREATE_SLOT_BRIDGE(BrenicDocumentFragmentBridge, DOM_DocumentFragment)
BRENIC_CREATE_SLOT_BRIDGE(BrenicNotationBridge, DOM_Notation)

#undef BRENIC_CREATE_SLOT_BRIDGE

BrenicDocumentTypeBridge* BrenicDocumentBridge::createBridgeNode(const DOM_DocumentType& node,
                                                                 unsigned long index,
                                                                 bool mappingFlag) const {
    // Written out instead of using the macro because the document also keeps a pointer to its
    // doctype bridge.
    BrenicBridgeAllocator<BrenicDocumentTypeBridge, DOM_DocumentType> allocator(m_bridgeArena);
    BrenicDocumentTypeBridge* const bridge = makeBridge(allocator, node, node, index, mappingFlag);
    // Only the document's own document type is its doctype, not a clone.
    if (node == m_brenicDocument.getDoctype()) {
        m_doctype = bridge;
    }
    return bridge;
}

namespace {

// The size of the slot of a bridge of the node type `type`: each type has
// one bridge class.
std::size_t slotSizeOf(OvrinNode::NodeType type) {
    // The size has to be that of the class createBridgeNode made for this type, not of the
    // OvrinNode base.
    switch (type) {
        case OvrinNode::ELEMENT_NODE:
            return BrenicBridgeSlot::sizeFor<BrenicElementBridge>();
        case OvrinNode::ATTRIBUTE_NODE:
            return BrenicBridgeSlot::sizeFor<BrenicAttrBridge>();
        case OvrinNode::TEXT_NODE:
            return BrenicBridgeSlot::sizeFor<BrenicTextBridge>();
        case OvrinNode::CDATA_SECTION_NODE:
            return BrenicBridgeSlot::sizeFor<BrenicCDATASectionBridge>();
        case OvrinNode::ENTITY_REFERENCE_NODE:
            return BrenicBridgeSlot::sizeFor<BrenicEntityReferenceBridge>();
        case OvrinNode::ENTITY_NODE:
            return BrenicBridgeSlot::sizeFor<BrenicEntityBridge>();
        case OvrinNode::PROCESSING_INSTRUCTION_NODE:
            return BrenicBridgeSlot::sizeFor<BrenicProcessingInstructionBridge>();
        case OvrinNode::COMMENT_NODE:
            return BrenicBridgeSlot::sizeFor<BrenicCommentBridge>();
        case OvrinNode::DOCUMENT_TYPE_NODE:
            return BrenicBridgeSlot::sizeFor<BrenicDocumentTypeBridge>();
        case OvrinNode::DOCUMENT_FRAGMENT_NODE:
            return BrenicBridgeSlot::sizeFor<BrenicDocumentFragmentBridge>();
        case OvrinNode::NOTATION_NODE:
            return BrenicBridgeSlot::sizeFor<BrenicNotationBridge>();
        default:
            // No slot holds anything else; walking on would misread memory.
            std::abort();
    }
}

}  // namespace

// Ends the bridge's life but does not release the slot's memory. The returned size tells the
// caller how far the slot reaches.
std::size_t BrenicDocumentBridge::destroyBridgeSlot(void* slot) {
    OvrinNode* const bridge = static_cast<OvrinNode*>(BrenicBridgeSlot::bridgeIn(slot));
    // Must come before the destructor: the node type can be asked only of a live bridge.
    const std::size_t size = slotSizeOf(bridge->getNodeType());
    // The navigator before it is trivial and needs nothing.
    bridge->~OvrinNode();
    return size;
}

// The node is used just for the ownership check; what gets cloned is brenicNode, so the caller
// must pass a matching pair.
OvrinNode* BrenicDocumentBridge::internalCloneNode(const OvrinNode* node,
                                                   const DOM_Node& brenicNode, bool deep) {
    if (node == nullptr || node->getOwnerDocument() != this) {
        throw BrenicDOMException(OvrinDOMException::WRONG_DOCUMENT_ERR);
    }
    // Cloning and bridging both run inside translate, so an exception from either passes through
    // it.
    return BrenicNodeBridgeSupport::translate(
        [&] { return bridgeNewNode(brenicNode.cloneNode(deep)); });
}

OvrinNode* BrenicDocumentBridge::bridgeNewNode(const DOM_Node& node) {
    // In mapping mode one bridge is enough, since mapNode makes those of the descendants when they
    // are first asked for. Otherwise mapNode would answer null for them, so the subtree is bridged
    // now.
    if (m_mappingMode) {
        return createBridgeNode(node, 0, true);
    }
    return bridgeInPlace(node);
}

// The node must not have a bridge yet. Passing false for the mapping flag marks the bridge as part
// of a built tree.
OvrinNode* BrenicDocumentBridge::bridgeInPlace(const DOM_Node& node) {
    OvrinNode* const bridge = createBridgeNode(node, 0, false);
    if (bridge == nullptr) {
        return nullptr;
    }
    // A lone node (what most factory calls make) needs no walk.
    if (!node.hasChildNodes() && !node.hasAttributes() &&
        node.getNodeType() != DOM_Node::DOCUMENT_TYPE_NODE) {
        // A document type does not leave here: in DOM its entities and notations are kept in maps,
        // which neither the child test nor the attribute test sees.
        return bridge;
    }
    BuildBridgeTreeWalker walker(this, &slotNavigatorOf(bridge), bridge, 0, false);
    // The walk below starts at the first child, so what hangs on the top node itself is bridged
    // here. An element with one attribute and no children gets this step and skips traverse.
    walker.bridgeExtras(node, bridge);
    const DOM_Node firstChild = node.getFirstChild();
    if (!firstChild.isNull()) {
        walker.traverse(firstChild, node);
    }
    return bridge;
}

// Finds or makes, in either mode: unlike mapNode it makes no ownership check, and on a miss it
// bridges the whole subtree.
OvrinNode* BrenicDocumentBridge::bridgeOf(const DOM_Node& node) {
    if (node.isNull()) {
        return nullptr;
    }
    // Looking first keeps one bridge per node; a second call for the same node returns the bridge
    // the first one made.
    OvrinNode* const found = m_nodeMap.getNode(node);
    return found != nullptr ? found : bridgeInPlace(node);
}
