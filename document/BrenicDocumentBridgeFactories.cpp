/*
 * Creates nodes on behalf of the document in two steps: the Brenic document makes the node, then
 * bridgeNewNode gives it a bridge of the matching class. Both steps run inside translate, and the
 * result starts outside the tree until an insertion links it. The downcasts hold because
 * createBridgeNode picks the bridge class from the node type.
 */
#include "document/BrenicDocumentBridge.hpp"

#include "bridges/BrenicAttrBridge.hpp"
#include "bridges/BrenicCDATASectionBridge.hpp"
#include "bridges/BrenicCommentBridge.hpp"
#include "bridges/BrenicDOMException.hpp"
#include "bridges/BrenicDocumentFragmentBridge.hpp"
#include "bridges/BrenicElementBridge.hpp"
#include "bridges/BrenicEntityReferenceBridge.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"
#include "bridges/BrenicProcessingInstructionBridge.hpp"
#include "bridges/BrenicTextBridge.hpp"
#include "platform/brenic/DOM_DOMException.hpp"

// BrenicDocumentBridge's factories: the Brenic node, then its bridge (in build mode with explicit
// links, its subtree and its attributes, so that navigation of a built
// document still only reads).

OvrinElement* BrenicDocumentBridge::createElement(const OvrinDOMString& tagName) {
    return BrenicNodeBridgeSupport::translate([&] {
        return static_cast<BrenicElementBridge*>(
            bridgeNewNode(m_brenicDocument.createElement(tagName.c_str())));
    });
}

// A new fragment is empty and so gets a lone bridge. When it is inserted later, its children are
// moved, not the fragment itself.
OvrinDocumentFragment* BrenicDocumentBridge::createDocumentFragment() {
    return BrenicNodeBridgeSupport::translate([&] {
        return static_cast<BrenicDocumentFragmentBridge*>(
            bridgeNewNode(m_brenicDocument.createDocumentFragment()));
    });
}

// Text bridges, like those of elements and attributes, come from an allocator and not from
// m_nodes, so destroyNode does not accept them.
OvrinText* BrenicDocumentBridge::createTextNode(const OvrinDOMString& data) {
    return BrenicNodeBridgeSupport::translate([&] {
        return static_cast<BrenicTextBridge*>(bridgeNewNode(
            m_brenicDocument.createTextNode(BrenicNodeBridgeSupport::toTerminatedDOMString(data))));
    });
}

// A comment bridge is held in m_nodes, so destroyNode can free it singly.
OvrinComment* BrenicDocumentBridge::createComment(const OvrinDOMString& data) {
    return BrenicNodeBridgeSupport::translate([&] {
        return static_cast<BrenicCommentBridge*>(bridgeNewNode(
            m_brenicDocument.createComment(BrenicNodeBridgeSupport::toTerminatedDOMString(data))));
    });
}

OvrinCDATASection* BrenicDocumentBridge::createCDATASection(const OvrinDOMString& data) {
    return BrenicNodeBridgeSupport::translate([&] {
        return static_cast<BrenicCDATASectionBridge*>(
            bridgeNewNode(m_brenicDocument.createCDATASection(
                BrenicNodeBridgeSupport::toTerminatedDOMString(data))));
    });
}

// Target and data are both converted before the Brenic call; the new bridge has index 0, as do all
// made by these factories.
OvrinProcessingInstruction* BrenicDocumentBridge::createProcessingInstruction(
    const OvrinDOMString& target, const OvrinDOMString& data) {
    return BrenicNodeBridgeSupport::translate([&] {
        return static_cast<BrenicProcessingInstructionBridge*>(
            bridgeNewNode(m_brenicDocument.createProcessingInstruction(
                BrenicNodeBridgeSupport::toTerminatedDOMString(target),
                BrenicNodeBridgeSupport::toTerminatedDOMString(data))));
    });
}

// The attribute has no owner element yet. Its parent link is marked unresolved rather than null,
// and stays so when it is set on an element.
OvrinAttr* BrenicDocumentBridge::createAttribute(const OvrinDOMString& name) {
    return BrenicNodeBridgeSupport::translate([&] {
        return static_cast<BrenicAttrBridge*>(bridgeNewNode(m_brenicDocument.createAttribute(
            BrenicNodeBridgeSupport::toTerminatedDOMString(name))));
    });
}

// If the Brenic reference comes with the entity's content as children, build mode bridges that
// whole subtree at once.
OvrinEntityReference* BrenicDocumentBridge::createEntityReference(const OvrinDOMString& name) {
    return BrenicNodeBridgeSupport::translate([&] {
        return static_cast<BrenicEntityReferenceBridge*>(
            bridgeNewNode(m_brenicDocument.createEntityReference(
                BrenicNodeBridgeSupport::toTerminatedDOMString(name))));
    });
}

// Refuses every call before looking at its arguments, so nothing is changed.
OvrinNode* BrenicDocumentBridge::importNode(OvrinNode* /*importedNode*/, bool /*deep*/) {
    throw BrenicDOMException(OvrinDOMException::NOT_SUPPORTED_ERR);
}

// Takes the same path as createElement, default attributes included.
OvrinElement* BrenicDocumentBridge::createElementNS(const OvrinDOMString& namespaceURI,
                                                    const OvrinDOMString& qualifiedName) {
    return BrenicNodeBridgeSupport::translate([&] {
        return static_cast<BrenicElementBridge*>(bridgeNewNode(m_brenicDocument.createElementNS(
            BrenicNodeBridgeSupport::toTerminatedDOMString(namespaceURI),
            BrenicNodeBridgeSupport::toTerminatedDOMString(qualifiedName))));
    });
}

// As with createAttribute, the parent link is left unresolved.
OvrinAttr* BrenicDocumentBridge::createAttributeNS(const OvrinDOMString& namespaceURI,
                                                   const OvrinDOMString& qualifiedName) {
    return BrenicNodeBridgeSupport::translate([&] {
        return static_cast<BrenicAttrBridge*>(bridgeNewNode(m_brenicDocument.createAttributeNS(
            BrenicNodeBridgeSupport::toTerminatedDOMString(namespaceURI),
            BrenicNodeBridgeSupport::toTerminatedDOMString(qualifiedName))));
    });
}
