// The copying instructions of OvrinXSLTExecutor: xsl:copy, xsl:copy-of and
// the namespace nodes they carry over.
#include <vector>

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "platform/ovrin/DOMServices.hpp"
#include "xpath/OvrinXPathNamespaceNode.hpp"
#include "xslt/internal/OvrinXSLTExecutor.hpp"

// With `all`, writes every binding in scope at `element`, inherited ones included; otherwise only
// those the element declares itself. copyNode asks for all at the top of a copy, where the
// source's ancestors are left behind, and for the element's own below it, where the copied
// ancestors have already written theirs. `element` must be an element node, as the cast is
// unchecked.
void OvrinXSLTExecutor::copyNamespaces(const OvrinNode& element, bool all) {
    if (all) {
        for (const OvrinXSLTNamespaceBinding& binding :
             OvrinXSLTNames::inScope(static_cast<const OvrinElement&>(element))) {
            m_out->namespaceNode(binding.first, binding.second);
        }
        return;
    }
    const OvrinNamedNodeMap* attributes = element.getAttributes();
    const unsigned int count = attributes != nullptr ? attributes->getLength() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        const OvrinNode& attr = *attributes->item(i);
        // An empty value, as in xmlns="", binds nothing, so no namespace node is written for it.
        if (OvrinXSLTNames::isNamespaceDeclaration(attr) && !attr.getNodeValue().empty()) {
            const OvrinDOMString& name = attr.getNodeName();
            // The prefix is what follows "xmlns:": "xmlns:a" has 7 characters and gives "a" from
            // index 6, while plain "xmlns" has 5 and gives the empty prefix.
            m_out->namespaceNode(name.length() > 5 ? OvrinDOMString(name, 6) : OvrinDOMString(),
                                 attr.getNodeValue());
        }
    }
}

// Copies the context node alone: an element's source attributes and children appear only if the
// instruction's content produces them.
void OvrinXSLTExecutor::copy(const OvrinXSLTInstruction& instruction) {
    const OvrinNode& node = *m_context.node;
    switch (node.getNodeType()) {
        case OvrinNode::DOCUMENT_NODE:
            execute(instruction.children);
            return;
        case OvrinNode::ELEMENT_NODE: {
            m_out->startElement(node.getNamespaceURI(), node.getNodeName());
            // Entered while the content runs: a copy of a child there finds
            // its parent's namespaces computed.
            const OvrinXSLTCopyScopes::Entered entered(m_copyScopes, node);
            for (const OvrinXSLTNamespaceBinding& binding : entered.bindings()) {
                m_out->namespaceNode(binding.first, binding.second);
            }
            // Attribute sets run before the content, since attributes must precede children and an
            // xsl:attribute in the content has to override one of the same name from a set.
            useAttributeSets(instruction.attributeSets);
            execute(instruction.children);
            m_out->endElement();
            return;
        }
        // Nodes of the remaining types are copied whole, and the instruction's content is not run
        // for them.
        default:
            copyNode(node);
            return;
    }
}

// A value that is not a node-set is written as its string. Each selected node is copied
// separately, so if an element and its child are both selected, the child appears inside the
// element's copy and again on its own.
void OvrinXSLTExecutor::copyOf(const OvrinXSLTInstruction& instruction) {
    const OvrinXPathResult selected = evaluate(instruction.select);
    if (!selected.isNodeSet()) {
        m_out->characters(selected.toString(), false);
        return;
    }
    for (const OvrinNode* node : selected.getNodes()) {
        copyNode(*node);
    }
}

void OvrinXSLTExecutor::copyNode(const OvrinNode& top) {
    // A walk with a stack of its own: the depth of the source never costs
    // the C++ stack.
    std::vector<const OvrinNode*> open;
    const OvrinNode* node = &top;
    while (node != nullptr) {
        bool descend = false;
        switch (node->getNodeType()) {
            // These write nothing themselves; only their children reach the output.
            case OvrinNode::DOCUMENT_NODE:
            case OvrinNode::ENTITY_REFERENCE_NODE:
                descend = true;
                break;
            case OvrinNode::ELEMENT_NODE: {
                m_out->startElement(node->getNamespaceURI(), node->getNodeName());
                copyNamespaces(*node, node == &top);
                const OvrinNamedNodeMap* attributes = node->getAttributes();
                const unsigned int count = attributes != nullptr ? attributes->getLength() : 0;
                for (unsigned int i = 0; i < count; ++i) {
                    const OvrinNode& attr = *attributes->item(i);
                    if (!OvrinXSLTNames::isNamespaceDeclaration(attr)) {
                        m_out->attribute(attr.getNamespaceURI(), attr.getNodeName(),
                                         attr.getNodeValue());
                    }
                }
                descend = true;
                break;
            }
            case OvrinNode::ATTRIBUTE_NODE:
                if (OvrinXSLTNames::isNamespaceDeclaration(*node)) {
                    break;
                }
                // Only a node selected directly gets here, because attributes are not children in
                // the DOM. The output may have no open start tag to take it, hence the check.
                if (!m_out->attribute(node->getNamespaceURI(), node->getNodeName(),
                                      node->getNodeValue())) {
                    warn("the attribute '" + node->getNodeName().toUTF8() +
                         "' comes after content or outside an element; it was left out");
                }
                break;
            case OvrinNode::TEXT_NODE:
            case OvrinNode::CDATA_SECTION_NODE:
                // Below the top, the walk visits adjacent text and CDATA nodes one by one, so each
                // gives just its own value.
                if (node == &top) {
                    m_out->characters(OvrinXPath::stringValue(*node), false);
                } else {
                    m_out->characters(node->getNodeValue(), false);
                }
                break;
            case OvrinNode::COMMENT_NODE:
                m_out->comment(node->getNodeValue());
                break;
            case OvrinNode::PROCESSING_INSTRUCTION_NODE:
                m_out->processingInstruction(node->getNodeName(), node->getNodeValue());
                break;
            default:
                if (OvrinXPathNamespaceNode::isNamespaceNode(*node)) {
                    m_out->namespaceNode(node->getNodeName(), node->getNodeValue());
                }
                break;
        }
        // An element with children stays open on the stack and is ended when the walk climbs back
        // to it.
        if (descend && node->getFirstChild() != nullptr) {
            open.push_back(node);
            node = node->getFirstChild();
            continue;
        }
        // A childless element is never pushed, so it has to be ended here.
        if (descend && node->getNodeType() == OvrinNode::ELEMENT_NODE) {
            m_out->endElement();
        }
        // Up to the next sibling of the nearest open node that has one.
        while (node != &top && node->getNextSibling() == nullptr && !open.empty()) {
            // For <a><b/><c/></a>, c has no next sibling, so a is popped and ended; a is the top,
            // so the climb stops.
            node = open.back();
            open.pop_back();
            if (node->getNodeType() == OvrinNode::ELEMENT_NODE) {
                m_out->endElement();
            }
        }
        // The top's own siblings lie outside the copy, so reaching it again ends the walk.
        node = node == &top ? nullptr : node->getNextSibling();
    }
}
