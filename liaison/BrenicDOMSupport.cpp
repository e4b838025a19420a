#include "liaison/BrenicDOMSupport.hpp"

#include <cstdint>

#include "document/BrenicDocumentBridge.hpp"
#include "interface/OvrinDOMException.hpp"
#include "platform/brenic/DOM_Node.hpp"
#include "platform/ovrin/DOMServices.hpp"

namespace {

// Whether the node carries a position of the document's numbering: an
// indexed document, and neither the index of a node made after the build
// (0) nor an unset one.
bool hasUsableIndex(const OvrinNode& node) {
    if (!node.isIndexed()) {
        return false;
    }
    const unsigned long index = node.getIndex();
    return index != 0 && index != BrenicBridgeNavigator::s_unsetIndex;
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
    // The position of the Brenic node of `node`, a bridge node of
    // `document`; 0 when it is outside the Brenic document's tree or has no
    // Brenic node in the document's node map.
    static std::uint32_t of(const BrenicDocumentBridge& document, const OvrinNode& node) {
        if (&node == &document) {
            return 1;
        }
        NodeImpl* impl = nullptr;
        try {
            impl = document.mapNodeToImpl(&node);
        } catch (const OvrinDOMException&) {
            return 0;
        }
        return documentPosition(impl);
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
    // Numbered nodes compare their indexes in the generic service; the
    // others compare the positions of their Brenic nodes when both are in
    // one Brenic document's tree.
    if (!hasUsableIndex(node1) || !hasUsableIndex(node2)) {
        const OvrinDocument* document = documentOf(node1);
        if (document != nullptr && document == documentOf(node2)) {
            const auto* bridge = dynamic_cast<const BrenicDocumentBridge*>(document);
            if (bridge != nullptr) {
                const std::uint32_t position1 = BrenicPosition::of(*bridge, node1);
                const std::uint32_t position2 =
                    position1 != 0 ? BrenicPosition::of(*bridge, node2) : 0;
                if (position1 != 0 && position2 != 0) {
                    return position1 > position2;
                }
            }
        }
    }
    return DOMServices::isNodeAfter(node1, node2);
}
