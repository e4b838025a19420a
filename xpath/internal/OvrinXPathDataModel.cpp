#include "xpath/internal/OvrinXPathDataModel.hpp"

#include "interface/OvrinCharacterData.hpp"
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

using Model = OvrinXPathDataModel;

// Settles a physical candidate into a logical one, moving along siblings
// in one direction: enters entity references, skips the nodes outside the
// model, and climbs out of an entity reference whose children are done.
// `candidate` is the physical neighbour of `from` in that direction.
template <bool Forward>
const OvrinNode* settle(const OvrinNode* candidate, const OvrinNode* from) {
    for (;;) {
        if (candidate == nullptr) {
            const OvrinNode* up = from->getParentNode();
            if (up == nullptr || up->getNodeType() != OvrinNode::ENTITY_REFERENCE_NODE) {
                return nullptr;
            }
            from = up;
            candidate = Model::along<Forward>(up);
            continue;
        }
        OvrinNode::NodeType type = candidate->getNodeType();
        if (type == OvrinNode::ENTITY_REFERENCE_NODE) {
            const OvrinNode* inner = Model::into<Forward>(candidate);
            if (inner != nullptr) {
                // `inner` itself may be an entity reference or outside.
                from = inner;
                candidate = inner;
                if (inner->getNodeType() != OvrinNode::ENTITY_REFERENCE_NODE &&
                    !Model::isOutside(inner->getNodeType())) {
                    return inner;
                }
                continue;
            }
        } else if (!Model::isOutside(type)) {
            return candidate;
        }
        from = candidate;
        candidate = Model::along<Forward>(candidate);
    }
}

// The first (Forward) or last child in the model.
template <bool Forward>
const OvrinNode* edgeChild(const OvrinNode* node) {
    OvrinNode::NodeType type = node->getNodeType();
    if (type != OvrinNode::ELEMENT_NODE && type != OvrinNode::DOCUMENT_NODE &&
        type != OvrinNode::DOCUMENT_FRAGMENT_NODE && type != OvrinNode::ENTITY_REFERENCE_NODE) {
        return nullptr;
    }
    const OvrinNode* child = Model::into<Forward>(node);
    if (child == nullptr) {
        return nullptr;
    }
    OvrinNode::NodeType childType = child->getNodeType();
    if (childType != OvrinNode::ENTITY_REFERENCE_NODE && !Model::isOutside(childType)) {
        return child;
    }
    // settle climbs only out of entity references below `node`.
    return settle<Forward>(child, child);
}

// The next (Forward) or previous sibling in the model.
template <bool Forward>
const OvrinNode* sibling(const OvrinNode* node) {
    OvrinNode::NodeType type = node->getNodeType();
    if (type == OvrinNode::ATTRIBUTE_NODE || type == OvrinXPathNamespaceNode::NAMESPACE_NODE) {
        return nullptr;
    }
    const OvrinNode* next = Model::along<Forward>(node);
    if (next != nullptr) {
        OvrinNode::NodeType nextType = next->getNodeType();
        if (nextType != OvrinNode::ENTITY_REFERENCE_NODE && !Model::isOutside(nextType)) {
            return next;
        }
    }
    return settle<Forward>(next, node);
}

}  // namespace

void OvrinXPathDataModel::appendTextData(const OvrinNode* text, std::u16string& out) {
    // The data by reference, appended: the one copy on the way into a
    // string value. (substringData would hand over a copy of its own,
    // itself made from one.)
    const OvrinDOMString& data = static_cast<const OvrinCharacterData*>(text)->getData();
    out.append(data.c_str(), data.length());
}

const OvrinNode* OvrinXPathDataModel::firstChild(const OvrinNode* node) {
    return edgeChild<true>(node);
}

const OvrinNode* OvrinXPathDataModel::lastChild(const OvrinNode* node) {
    return edgeChild<false>(node);
}

const OvrinNode* OvrinXPathDataModel::nextSibling(const OvrinNode* node) {
    return sibling<true>(node);
}

const OvrinNode* OvrinXPathDataModel::previousSibling(const OvrinNode* node) {
    return sibling<false>(node);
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
                appendTextData(text, out);
            }
            return;
        case OvrinNode::ELEMENT_NODE:
        case OvrinNode::DOCUMENT_NODE:
        case OvrinNode::DOCUMENT_FRAGMENT_NODE:
        case OvrinNode::ENTITY_REFERENCE_NODE: {
            // The text below in document order: one type question per node,
            // and the next node's memory fetched while this one is read.
            // Document types hold no text and are passed over.
            const OvrinNode* inner = node->getFirstChild();
            while (inner != nullptr) {
                OvrinNode::NodeType type = inner->getNodeType();
                const OvrinNode* next = nullptr;
                if (type == OvrinNode::ELEMENT_NODE || type == OvrinNode::ENTITY_REFERENCE_NODE) {
                    next = inner->getFirstChild();
                }
                if (next == nullptr) {
                    for (const OvrinNode* up = inner; up != node && up != nullptr;
                         up = up->getParentNode()) {
                        next = up->getNextSibling();
                        if (next != nullptr) {
                            break;
                        }
                    }
                }
#if defined(__GNUC__)
                __builtin_prefetch(next);
#endif
                if (type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE) {
                    appendTextData(inner, out);
                }
                inner = next;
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
            // Alone in its run: the node's data is the whole value.
            const OvrinNode* next = nextSibling(node);
            if (next == nullptr || !isText(next)) {
                return view(static_cast<const OvrinCharacterData*>(node)->getData());
            }
            break;
        }
        case OvrinNode::ELEMENT_NODE: {
            // One text child and nothing else: its data is the value.
            const OvrinNode* child = node->getFirstChild();
            if (child != nullptr && child->getNextSibling() == nullptr) {
                OvrinNode::NodeType childType = child->getNodeType();
                if (childType == OvrinNode::TEXT_NODE ||
                    childType == OvrinNode::CDATA_SECTION_NODE) {
                    return view(static_cast<const OvrinCharacterData*>(child)->getData());
                }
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
