#include "liaison/BrenicDOMSupport.hpp"

#include <cstdint>

#include "document/BrenicDocumentBridge.hpp"
#include "interface/OvrinDOMException.hpp"
#include "platform/brenic/DOM_Node.hpp"
#include "platform/ovrin/DOMServices.hpp"

namespace {

// The node's index when it carries a position of the document's numbering
// (an indexed document, and neither the index of a node made after the
// build nor an unset one); otherwise 0.
unsigned long usableIndex(const OvrinNode& node) {
    if (!node.isIndexed()) {
        return 0;
    }
    const unsigned long index = node.getIndex();
    return index != BrenicBridgeNavigator::s_unsetIndex ? index : 0;
}

const OvrinDocument* documentOf(const OvrinNode& node) {
    if (node.getNodeType() == OvrinNode::DOCUMENT_NODE) {
        return static_cast<const OvrinDocument*>(&node);
    }
    return node.getOwnerDocument();
}

// The positions in document order of the Brenic nodes beneath bridges: a
// service DOM_Node gives its subclasses, which works on implementation
// pointers and so takes no reference on the document.
class BrenicPosition : public DOM_Node {
public:
    // The positions of the Brenic nodes of `node1` and `node2`, bridge nodes
    // of `document`; false when either has none (outside the Brenic
    // document's tree, or without a Brenic node in the document's node map).
    static bool of(const BrenicDocumentBridge& document, const OvrinNode& node1,
                   const OvrinNode& node2, std::uint32_t& position1, std::uint32_t& position2) {
        try {
            const NodeImpl* const brenicDocument = document.mapNodeToImpl(&document);
            position1 = documentPosition(brenicDocument, document.mapNodeToImpl(&node1));
            position2 = position1 == 0
                            ? 0
                            : documentPosition(brenicDocument, document.mapNodeToImpl(&node2));
        } catch (const OvrinDOMException&) {
            return false;
        }
        return position1 != 0 && position2 != 0;
    }
};

}  // namespace

BrenicDOMSupport::BrenicDOMSupport() = default;

BrenicDOMSupport::~BrenicDOMSupport() = default;

void BrenicDOMSupport::reset() {
    m_domSupportDefault.reset();
}

const OvrinDOMString* BrenicDOMSupport::getNamespaceForPrefix(
    const OvrinDOMString& prefix, const OvrinElement& namespaceContext) const {
    return DOMServices::getNamespaceForPrefix(prefix, namespaceContext);
}

const OvrinDOMString& BrenicDOMSupport::getUnparsedEntityURI(const OvrinDOMString& name,
                                                             const OvrinDocument& document) const {
    return m_domSupportDefault.getUnparsedEntityURI(name, document);
}

bool BrenicDOMSupport::isNodeAfter(const OvrinNode& node1, const OvrinNode& node2) const {
    if (&node1 == &node2) {
        return false;
    }
    // Two nodes numbered in one document compare their indexes, as the
    // generic service does; the others the positions of their Brenic nodes
    // when both are in one Brenic document's tree. What neither answers
    // goes to the generic service.
    const OvrinDocument* const document = documentOf(node1);
    const bool sameDocument = document != nullptr && document == documentOf(node2);
    const unsigned long index1 = usableIndex(node1);
    const unsigned long index2 = index1 != 0 ? usableIndex(node2) : 0;
    if (index1 != 0 && index2 != 0) {
        if (sameDocument) {
            return index1 > index2;
        }
    } else if (sameDocument) {
        const auto* bridge = dynamic_cast<const BrenicDocumentBridge*>(document);
        std::uint32_t position1 = 0;
        std::uint32_t position2 = 0;
        if (bridge != nullptr && BrenicPosition::of(*bridge, node1, node2, position1, position2)) {
            return position1 > position2;
        }
    }
    return DOMServices::isNodeAfter(node1, node2);
}
