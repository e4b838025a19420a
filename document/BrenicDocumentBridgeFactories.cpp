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
    try {
        return static_cast<BrenicElementBridge*>(
            bridgeNewNode(m_brenicDocument.createElement(tagName.c_str())));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinDocumentFragment* BrenicDocumentBridge::createDocumentFragment() {
    try {
        return static_cast<BrenicDocumentFragmentBridge*>(
            bridgeNewNode(m_brenicDocument.createDocumentFragment()));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinText* BrenicDocumentBridge::createTextNode(const OvrinDOMString& data) {
    try {
        return static_cast<BrenicTextBridge*>(bridgeNewNode(
            m_brenicDocument.createTextNode(BrenicNodeBridgeSupport::toTerminatedDOMString(data))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinComment* BrenicDocumentBridge::createComment(const OvrinDOMString& data) {
    try {
        return static_cast<BrenicCommentBridge*>(bridgeNewNode(
            m_brenicDocument.createComment(BrenicNodeBridgeSupport::toTerminatedDOMString(data))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinCDATASection* BrenicDocumentBridge::createCDATASection(const OvrinDOMString& data) {
    try {
        return static_cast<BrenicCDATASectionBridge*>(
            bridgeNewNode(m_brenicDocument.createCDATASection(
                BrenicNodeBridgeSupport::toTerminatedDOMString(data))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinProcessingInstruction* BrenicDocumentBridge::createProcessingInstruction(
    const OvrinDOMString& target, const OvrinDOMString& data) {
    try {
        return static_cast<BrenicProcessingInstructionBridge*>(
            bridgeNewNode(m_brenicDocument.createProcessingInstruction(
                BrenicNodeBridgeSupport::toTerminatedDOMString(target),
                BrenicNodeBridgeSupport::toTerminatedDOMString(data))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinAttr* BrenicDocumentBridge::createAttribute(const OvrinDOMString& name) {
    try {
        return static_cast<BrenicAttrBridge*>(bridgeNewNode(m_brenicDocument.createAttribute(
            BrenicNodeBridgeSupport::toTerminatedDOMString(name))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinEntityReference* BrenicDocumentBridge::createEntityReference(const OvrinDOMString& name) {
    try {
        return static_cast<BrenicEntityReferenceBridge*>(
            bridgeNewNode(m_brenicDocument.createEntityReference(
                BrenicNodeBridgeSupport::toTerminatedDOMString(name))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinNode* BrenicDocumentBridge::importNode(OvrinNode* /*importedNode*/, bool /*deep*/) {
    throw BrenicDOMException(OvrinDOMException::NOT_SUPPORTED_ERR);
}

OvrinElement* BrenicDocumentBridge::createElementNS(const OvrinDOMString& namespaceURI,
                                                    const OvrinDOMString& qualifiedName) {
    try {
        return static_cast<BrenicElementBridge*>(bridgeNewNode(m_brenicDocument.createElementNS(
            BrenicNodeBridgeSupport::toTerminatedDOMString(namespaceURI),
            BrenicNodeBridgeSupport::toTerminatedDOMString(qualifiedName))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

OvrinAttr* BrenicDocumentBridge::createAttributeNS(const OvrinDOMString& namespaceURI,
                                                   const OvrinDOMString& qualifiedName) {
    try {
        return static_cast<BrenicAttrBridge*>(bridgeNewNode(m_brenicDocument.createAttributeNS(
            BrenicNodeBridgeSupport::toTerminatedDOMString(namespaceURI),
            BrenicNodeBridgeSupport::toTerminatedDOMString(qualifiedName))));
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}
