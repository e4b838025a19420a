/*
 * Walks a source tree in document order and rebuilds it as a new read-only tree, dropping
 * whitespace runs that the caller's predicate rejects. The walk keeps its own stack, where an
 * entry pairs the next source sibling with the node of the copy that receives it; going down into
 * an element or entity reference pushes an entry, and a null sibling pops it. Adjacent text is
 * gathered into one string before the predicate is asked, so a run is kept or dropped as a whole.
 */
#include "xslt/internal/OvrinXSLTStrippedCopy.hpp"

#include <vector>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "xslt/internal/OvrinXSLTNames.hpp"

namespace OvrinXSLTStrippedCopy {

namespace {

bool isText(const OvrinNode& node) {
    // CDATA counts as text here, so a CDATA section can start, continue or extend a run like an
    // ordinary text node.
    return node.getNodeType() == OvrinNode::TEXT_NODE ||
           node.getNodeType() == OvrinNode::CDATA_SECTION_NODE;
}

// The text of a run of text nodes starting at `first`, across entity
// references; `next` is set to the node after the run among the siblings
// the walk is at.
OvrinDOMString runText(const OvrinNode* first, const OvrinNode*& next) {
    OvrinDOMString text;
    const OvrinNode* node = first;
    for (; node != nullptr; node = node->getNextSibling()) {
        if (isText(*node)) {
            text.append(node->getNodeValue());
        } else if (node->getNodeType() == OvrinNode::ENTITY_REFERENCE_NODE &&
                   node->getFirstChild() != nullptr && isText(*node->getFirstChild())) {
            // The position inside the reference is not needed: the outer loop goes on with the
            // reference's own next sibling.
            const OvrinNode* inner = nullptr;
            text.append(runText(node->getFirstChild(), inner));
        } else {
            break;
        }
    }
    // For the siblings "a", CDATA "b", <c/> the result is "ab" and `next` is <c/>; it is null when
    // the run reaches the last sibling.
    next = node;
    return text;
}

}  // namespace

std::unique_ptr<OvrinXSLTTreeDocument> copy(const OvrinNode& source,
                                            const std::function<bool(const OvrinNode&)>& strip) {
    auto out = std::make_unique<OvrinXSLTTreeDocument>();
    const OvrinDocument* original = source.getNodeType() == OvrinNode::DOCUMENT_NODE
                                        ? static_cast<const OvrinDocument*>(&source)
                                        : source.getOwnerDocument();
    if (original != nullptr) {
        // Only the pointer is handed over, so the source's document type must outlive its use
        // through the copy.
        out->setDoctype(original->getDoctype());
    }
    // (source sibling to copy next, copy parent); a walk of its own, so that
    // a deep source costs no C++ stack.
    struct Pending {
        const OvrinNode* node;
        OvrinNode* parent;
    };
    std::vector<Pending> pending;
    if (source.getNodeType() == OvrinNode::DOCUMENT_NODE) {
        pending.push_back({source.getFirstChild(), out.get()});
    } else {
        pending.push_back({&source, out.get()});
    }
    while (!pending.empty()) {
        Pending& top = pending.back();
        const OvrinNode* node = top.node;
        OvrinNode* parent = top.parent;
        if (node == nullptr || (node == &source && pending.size() > 1)) {
            pending.pop_back();
            continue;
        }
        // The entry is moved on before the switch because a push_back below may reallocate the
        // vector and leave `top` dangling. The source node gets null instead of its sibling, which
        // keeps the walk inside the requested subtree.
        top.node = node == &source ? nullptr : node->getNextSibling();
        switch (node->getNodeType()) {
            case OvrinNode::TEXT_NODE:
            case OvrinNode::CDATA_SECTION_NODE: {
                const OvrinNode* next = nullptr;
                const OvrinDOMString text = runText(node, next);
                // This replaces the single step made above with a jump past the whole run;
                // otherwise its later nodes would be copied a second time.
                pending.back().node = node == &source ? nullptr : next;
                // The predicate is asked only for whitespace runs, and sees the first node of the
                // run, not the joined text.
                if (!(OvrinXSLTNames::isWhitespace(text) && strip(*node))) {
                    out->addText(*parent, text);
                }
                break;
            }
            case OvrinNode::ENTITY_REFERENCE_NODE:
                // The reference leaves no node of its own: its children go under the same parent.
                // An empty one pushes a null entry, which the next round pops.
                pending.push_back({node->getFirstChild(), parent});
                break;
            case OvrinNode::COMMENT_NODE:
                out->addComment(*parent, node->getNodeValue());
                break;
            case OvrinNode::PROCESSING_INSTRUCTION_NODE:
                out->addProcessingInstruction(*parent, node->getNodeName(), node->getNodeValue());
                break;
            case OvrinNode::ELEMENT_NODE: {
                OvrinXSLTTreeElement* element =
                    out->addElement(*parent, node->getNamespaceURI(), node->getNodeName());
                const OvrinNamedNodeMap* attributes = node->getAttributes();
                const unsigned int count = attributes != nullptr ? attributes->getLength() : 0;
                for (unsigned int i = 0; i < count; ++i) {
                    const OvrinNode& attr = *attributes->item(i);
                    out->addAttribute(*element, attr.getNamespaceURI(), attr.getNodeName(),
                                      attr.getNodeValue());
                    // No attribute type is consulted: the value counts as an ID only if the
                    // source's own lookup leads back to this very element.
                    if (original != nullptr &&
                        original->getElementById(attr.getNodeValue()) == node) {
                        out->addId(attr.getNodeValue(), *element);
                    }
                }
                pending.push_back({node->getFirstChild(), static_cast<OvrinElement*>(element)});
                break;
            }
            default:
                break;
        }
    }
    return out;
}

}  // namespace OvrinXSLTStrippedCopy
