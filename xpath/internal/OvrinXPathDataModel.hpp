// OvrinXPathDataModel: XPath's tree read from the node interface (the rules
// are stated in xpath/OvrinXPath.hpp).
//
// The navigation here is "logical": entity reference nodes are entered as
// if their children stood in their place, and document type, entity and
// notation nodes are skipped. Adjacent text nodes are still separate here;
// isRunStart tells the node that identifies an XPath text node.
#pragma once

#include <string>
#include <string_view>

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinNode.hpp"
#include "xpath/OvrinXPathNamespaceNode.hpp"

class OvrinXPathDataModel {
public:
    OvrinXPathDataModel() = delete;

    static bool isText(const OvrinNode* node) {
        OvrinNode::NodeType type = node->getNodeType();
        return type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE;
    }
    // Whether the node has no place in XPath's tree.
    static bool isOutside(OvrinNode::NodeType type) {
        return type == OvrinNode::DOCUMENT_TYPE_NODE || type == OvrinNode::ENTITY_NODE ||
               type == OvrinNode::NOTATION_NODE;
    }
    // Whether an attribute is a namespace declaration (xmlns, xmlns:*).
    static bool isNamespaceDeclaration(const OvrinNode* attribute) {
        const OvrinDOMString& name = attribute->getNodeName();
        const OvrinDOMChar* units = name.c_str();
        return name.length() >= 5 && units[0] == u'x' && units[1] == u'm' && units[2] == u'l' &&
               units[3] == u'n' && units[4] == u's' && (name.length() == 5 || units[5] == u':');
    }

    // The physical neighbour in one direction: the next (Forward) or
    // previous sibling, and the first (Forward) or last child.
    template <bool Forward>
    static const OvrinNode* along(const OvrinNode* node) {
        return Forward ? node->getNextSibling() : node->getPreviousSibling();
    }
    template <bool Forward>
    static const OvrinNode* into(const OvrinNode* node) {
        return Forward ? node->getFirstChild() : node->getLastChild();
    }

    // The XPath parent: an attribute's or namespace node's element, else
    // the nearest ancestor that is not an entity reference.
    static const OvrinNode* parent(const OvrinNode* node);
    static const OvrinNode* firstChild(const OvrinNode* node);
    static const OvrinNode* lastChild(const OvrinNode* node);
    static const OvrinNode* nextSibling(const OvrinNode* node);
    static const OvrinNode* previousSibling(const OvrinNode* node);

    // Whether a text node starts its run of adjacent text nodes (and so is
    // the XPath text node).
    static bool isRunStart(const OvrinNode* text) {
        const OvrinNode* previous = previousSibling(text);
        return previous == nullptr || !isText(previous);
    }
    // The first text node of the run that `text` belongs to.
    static const OvrinNode* runStart(const OvrinNode* text);

    // The next node after `node` in a pre-order walk of the physical tree
    // below `root` (entity references included, document types skipped),
    // or null at its end.
    static const OvrinNode* nextInSubtree(const OvrinNode* node, const OvrinNode* root) {
        const OvrinNode* child = node->getFirstChild();
        if (child != nullptr) {
            if (child->getNodeType() != OvrinNode::DOCUMENT_TYPE_NODE) {
                return child;
            }
            node = child;
        }
        return nextAfterSubtree(node, root);
    }
    // The next node after `node`'s subtree in the same walk.
    static const OvrinNode* nextAfterSubtree(const OvrinNode* node, const OvrinNode* root) {
        while (node != root && node != nullptr) {
            const OvrinNode* sibling = node->getNextSibling();
            while (sibling != nullptr && sibling->getNodeType() == OvrinNode::DOCUMENT_TYPE_NODE) {
                sibling = sibling->getNextSibling();
            }
            if (sibling != nullptr) {
                return sibling;
            }
            node = node->getParentNode();
        }
        return nullptr;
    }

    // The data of a text or CDATA section node, appended to `out`.
    static void appendTextData(const OvrinNode* text, std::u16string& out);
    // The last node of `node`'s physical subtree in document order: the
    // node itself, or the last child's last child and so on.
    static const OvrinNode* lastInSubtree(const OvrinNode* node) {
        for (const OvrinNode* last = node->getLastChild(); last != nullptr;
             last = node->getLastChild()) {
            node = last;
        }
        return node;
    }

    // The string value, appended to `out`.
    static void appendStringValue(const OvrinNode* node, std::u16string& out);
    // The string value as a view: of the node's own string where one string
    // holds it (an attribute, a comment, a namespace node, a text node alone
    // in its run, an element whose one child is text), else of `scratch`,
    // which is overwritten.
    static std::u16string_view stringView(const OvrinNode* node, std::u16string& scratch);

    static std::u16string_view view(const OvrinDOMString& string) {
        return std::u16string_view(string.c_str(), string.length());
    }

    // The node type of the evaluator's namespace nodes.
    static constexpr OvrinNode::NodeType kNamespaceNode = OvrinXPathNamespaceNode::NAMESPACE_NODE;

    // Asks the processor to fetch a node's memory ahead of its use: walks
    // through the node interface wait on memory more than on anything else.
    static void prefetch(const OvrinNode* node) {
#if defined(__GNUC__)
        __builtin_prefetch(node);
#else
        (void)node;
#endif
    }

    // The XPath next (Forward) or previous sibling of a node that is not an
    // attribute, with its type: the physical one when it is neither an
    // entity reference nor outside the model and the node is not at the
    // edge of an entity reference; the data model's answer otherwise.
    // `next` is the node's physical neighbour in that direction, when the
    // caller has it already.
    template <bool Forward>
    static const OvrinNode* logicalSibling(const OvrinNode* node, const OvrinNode* next,
                                           OvrinNode::NodeType& type) {
        if (next != nullptr) {
            type = next->getNodeType();
            if (type != OvrinNode::ENTITY_REFERENCE_NODE && !isOutside(type)) {
                return next;
            }
        } else {
            const OvrinNode* up = node->getParentNode();
            if (up == nullptr || up->getNodeType() != OvrinNode::ENTITY_REFERENCE_NODE) {
                return nullptr;
            }
        }
        next = Forward ? nextSibling(node) : previousSibling(node);
        if (next != nullptr) {
            type = next->getNodeType();
        }
        return next;
    }

    template <bool Forward>
    static const OvrinNode* logicalSibling(const OvrinNode* node, OvrinNode::NodeType& type) {
        return logicalSibling<Forward>(node, along<Forward>(node), type);
    }
};
