#include "xpath/internal/OvrinXPathDataModel.hpp"

#include "interface/OvrinElement.hpp"
#include "interface/OvrinProcessingInstruction.hpp"
#include "xpath/OvrinXPathNamespaceNode.hpp"

const OvrinNode* OvrinXPathDataModel::parent(const OvrinNode* node) {
    OvrinNode::NodeType type = node->getNodeType();
    if (type == OvrinNode::ATTRIBUTE_NODE) {
        return static_cast<const OvrinAttr*>(node)->getOwnerElement();
    }
    const OvrinNode* up = node->getParentNode();
    while (up != nullptr && up->getNodeType() == OvrinNode::ENTITY_REFERENCE_NODE) {
        up = up->getParentNode();
    }
    return up;
}

namespace {

// Settles a physical candidate into a logical one, moving forwards: enters
// entity references, skips the nodes outside the model, and climbs out of
// an entity reference whose children are done. `candidate` is the physical
// next node after `from`.
const OvrinNode* settleForward(const OvrinNode* candidate, const OvrinNode* from) {
    for (;;) {
        if (candidate == nullptr) {
            const OvrinNode* up = from->getParentNode();
            if (up == nullptr || up->getNodeType() != OvrinNode::ENTITY_REFERENCE_NODE) {
                return nullptr;
            }
            from = up;
            candidate = up->getNextSibling();
            continue;
        }
        OvrinNode::NodeType type = candidate->getNodeType();
        if (type == OvrinNode::ENTITY_REFERENCE_NODE) {
            const OvrinNode* inner = candidate->getFirstChild();
            if (inner != nullptr) {
                from = inner;
                candidate = inner;
                // `inner` itself may be an entity reference or outside.
                if (inner->getNodeType() != OvrinNode::ENTITY_REFERENCE_NODE &&
                    !OvrinXPathDataModel::isOutside(inner->getNodeType())) {
                    return inner;
                }
                continue;
            }
            from = candidate;
            candidate = candidate->getNextSibling();
            continue;
        }
        if (OvrinXPathDataModel::isOutside(type)) {
            from = candidate;
            candidate = candidate->getNextSibling();
            continue;
        }
        return candidate;
    }
}

const OvrinNode* settleBackward(const OvrinNode* candidate, const OvrinNode* from) {
    for (;;) {
        if (candidate == nullptr) {
            const OvrinNode* up = from->getParentNode();
            if (up == nullptr || up->getNodeType() != OvrinNode::ENTITY_REFERENCE_NODE) {
                return nullptr;
            }
            from = up;
            candidate = up->getPreviousSibling();
            continue;
        }
        OvrinNode::NodeType type = candidate->getNodeType();
        if (type == OvrinNode::ENTITY_REFERENCE_NODE) {
            const OvrinNode* inner = candidate->getLastChild();
            if (inner != nullptr) {
                from = inner;
                candidate = inner;
                if (inner->getNodeType() != OvrinNode::ENTITY_REFERENCE_NODE &&
                    !OvrinXPathDataModel::isOutside(inner->getNodeType())) {
                    return inner;
                }
                continue;
            }
            from = candidate;
            candidate = candidate->getPreviousSibling();
            continue;
        }
        if (OvrinXPathDataModel::isOutside(type)) {
            from = candidate;
            candidate = candidate->getPreviousSibling();
            continue;
        }
        return candidate;
    }
}

}  // namespace

const OvrinNode* OvrinXPathDataModel::firstChild(const OvrinNode* node) {
    OvrinNode::NodeType type = node->getNodeType();
    if (type != OvrinNode::ELEMENT_NODE && type != OvrinNode::DOCUMENT_NODE &&
        type != OvrinNode::DOCUMENT_FRAGMENT_NODE && type != OvrinNode::ENTITY_REFERENCE_NODE) {
        return nullptr;
    }
    const OvrinNode* child = node->getFirstChild();
    if (child == nullptr) {
        return nullptr;
    }
    OvrinNode::NodeType childType = child->getNodeType();
    if (childType != OvrinNode::ENTITY_REFERENCE_NODE && !isOutside(childType)) {
        return child;
    }
    // settleForward climbs only out of entity references below `node`.
    const OvrinNode* found = settleForward(child, child);
    return found;
}

const OvrinNode* OvrinXPathDataModel::lastChild(const OvrinNode* node) {
    OvrinNode::NodeType type = node->getNodeType();
    if (type != OvrinNode::ELEMENT_NODE && type != OvrinNode::DOCUMENT_NODE &&
        type != OvrinNode::DOCUMENT_FRAGMENT_NODE && type != OvrinNode::ENTITY_REFERENCE_NODE) {
        return nullptr;
    }
    const OvrinNode* child = node->getLastChild();
    if (child == nullptr) {
        return nullptr;
    }
    OvrinNode::NodeType childType = child->getNodeType();
    if (childType != OvrinNode::ENTITY_REFERENCE_NODE && !isOutside(childType)) {
        return child;
    }
    return settleBackward(child, child);
}

const OvrinNode* OvrinXPathDataModel::nextSibling(const OvrinNode* node) {
    OvrinNode::NodeType type = node->getNodeType();
    if (type == OvrinNode::ATTRIBUTE_NODE || type == OvrinXPathNamespaceNode::NAMESPACE_NODE) {
        return nullptr;
    }
    const OvrinNode* next = node->getNextSibling();
    if (next != nullptr) {
        OvrinNode::NodeType nextType = next->getNodeType();
        if (nextType != OvrinNode::ENTITY_REFERENCE_NODE && !isOutside(nextType)) {
            return next;
        }
    }
    return settleForward(next, node);
}

const OvrinNode* OvrinXPathDataModel::previousSibling(const OvrinNode* node) {
    OvrinNode::NodeType type = node->getNodeType();
    if (type == OvrinNode::ATTRIBUTE_NODE || type == OvrinXPathNamespaceNode::NAMESPACE_NODE) {
        return nullptr;
    }
    const OvrinNode* previous = node->getPreviousSibling();
    if (previous != nullptr) {
        OvrinNode::NodeType previousType = previous->getNodeType();
        if (previousType != OvrinNode::ENTITY_REFERENCE_NODE && !isOutside(previousType)) {
            return previous;
        }
    }
    return settleBackward(previous, node);
}

const OvrinNode* OvrinXPathDataModel::runStart(const OvrinNode* text) {
    for (;;) {
        const OvrinNode* previous = previousSibling(text);
        if (previous == nullptr || !isText(previous)) {
            return text;
        }
        text = previous;
    }
}

void OvrinXPathDataModel::appendStringValue(const OvrinNode* node, std::u16string& out) {
    switch (node->getNodeType()) {
        case OvrinNode::TEXT_NODE:
        case OvrinNode::CDATA_SECTION_NODE:
            for (const OvrinNode* text = node; text != nullptr && isText(text);
                 text = nextSibling(text)) {
                const OvrinDOMString& data = text->getNodeValue();
                out.append(data.c_str(), data.length());
            }
            return;
        case OvrinNode::ELEMENT_NODE:
        case OvrinNode::DOCUMENT_NODE:
        case OvrinNode::DOCUMENT_FRAGMENT_NODE:
        case OvrinNode::ENTITY_REFERENCE_NODE:
            for (const OvrinNode* inner = nextInSubtree(node, node); inner != nullptr;
                 inner = nextInSubtree(inner, node)) {
                OvrinNode::NodeType type = inner->getNodeType();
                if (type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE) {
                    const OvrinDOMString& data = inner->getNodeValue();
                    out.append(data.c_str(), data.length());
                }
            }
            return;
        case OvrinNode::PROCESSING_INSTRUCTION_NODE: {
            const OvrinDOMString& data =
                static_cast<const OvrinProcessingInstruction*>(node)->getData();
            out.append(data.c_str(), data.length());
            return;
        }
        default: {
            // Attributes, comments and namespace nodes hold their value.
            const OvrinDOMString& value = node->getNodeValue();
            out.append(value.c_str(), value.length());
            return;
        }
    }
}

std::u16string_view OvrinXPathDataModel::stringView(const OvrinNode* node,
                                                    std::u16string& scratch) {
    OvrinNode::NodeType type = node->getNodeType();
    if (type == OvrinXPathNamespaceNode::NAMESPACE_NODE) {
        return view(node->getNodeValue());
    }
    switch (type) {
        case OvrinNode::ATTRIBUTE_NODE:
        case OvrinNode::COMMENT_NODE:
            return view(node->getNodeValue());
        case OvrinNode::TEXT_NODE:
        case OvrinNode::CDATA_SECTION_NODE: {
            const OvrinNode* next = nextSibling(node);
            if (next == nullptr || !isText(next)) {
                return view(node->getNodeValue());
            }
            break;
        }
        case OvrinNode::ELEMENT_NODE: {
            const OvrinNode* child = node->getFirstChild();
            if (child == nullptr) {
                return std::u16string_view();
            }
            if (child->getNodeType() == OvrinNode::TEXT_NODE &&
                child->getNextSibling() == nullptr) {
                return view(child->getNodeValue());
            }
            break;
        }
        default:
            break;
    }
    scratch.clear();
    appendStringValue(node, scratch);
    return scratch;
}
