#include "platform/ovrin/DOMServices.hpp"

#include <algorithm>
#include <functional>
#include <vector>

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNode.hpp"

// Only virtual operations of the node interface are called here, and
// downcasts are static ones chosen by node type, so this library does not
// depend on the one that defines the interface classes.

namespace {

const unsigned long kUnsetIndex = 4294967295ul;

bool isAttribute(const OvrinNode& node) {
    return node.getNodeType() == OvrinNode::ATTRIBUTE_NODE;
}

// The parent in document order: an attribute's is its owner element.
const OvrinNode* parentOf(const OvrinNode& node) {
    if (isAttribute(node)) {
        return static_cast<const OvrinAttr&>(node).getOwnerElement();
    }
    return node.getParentNode();
}

// The node and its ancestors, root first.
std::vector<const OvrinNode*> pathFromRoot(const OvrinNode& node) {
    std::vector<const OvrinNode*> path;
    for (const OvrinNode* n = &node; n != nullptr; n = parentOf(*n)) {
        path.push_back(n);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

const OvrinDocument* documentOf(const OvrinNode& node) {
    if (node.getNodeType() == OvrinNode::DOCUMENT_NODE) {
        return static_cast<const OvrinDocument*>(&node);
    }
    return node.getOwnerDocument();
}

bool hasUsableIndex(const OvrinNode& node) {
    if (!node.isIndexed()) {
        return false;
    }
    // 0 marks a node made after the numbering, the largest value one not
    // numbered yet: neither tells a position.
    const unsigned long index = node.getIndex();
    return index != 0 && index != kUnsetIndex;
}

// The position of `attr` among the attributes of `owner`.
unsigned int attributePosition(const OvrinNode& owner, const OvrinNode& attr) {
    const OvrinNamedNodeMap* attributes = owner.getAttributes();
    if (attributes == nullptr) {
        return 0;
    }
    const unsigned int length = attributes->getLength();
    for (unsigned int i = 0; i < length; ++i) {
        if (attributes->item(i) == &attr) {
            return i;
        }
    }
    return length;
}

// Whether `node1` follows `node2`, both children (or attributes) of `parent`.
bool isSiblingAfter(const OvrinNode& parent, const OvrinNode& node1, const OvrinNode& node2) {
    const bool attr1 = isAttribute(node1);
    const bool attr2 = isAttribute(node2);
    if (attr1 && attr2) {
        return attributePosition(parent, node1) > attributePosition(parent, node2);
    }
    if (attr1 != attr2) {
        // Attributes come before every child of their element.
        return attr2;
    }
    for (const OvrinNode* n = node2.getNextSibling(); n != nullptr; n = n->getNextSibling()) {
        if (n == &node1) {
            return true;
        }
    }
    return false;
}

const OvrinDOMString& xmlnsName() {
    static const OvrinDOMString s_name(u"xmlns");
    return s_name;
}

}  // namespace

const OvrinDOMString& DOMServices::xmlNamespaceURI() {
    static const OvrinDOMString s_uri(u"http://www.w3.org/XML/1998/namespace");
    return s_uri;
}

const OvrinDOMString& DOMServices::xmlnsNamespaceURI() {
    static const OvrinDOMString s_uri(u"http://www.w3.org/2000/xmlns/");
    return s_uri;
}

bool DOMServices::isNodeAfter(const OvrinNode& node1, const OvrinNode& node2) {
    if (&node1 == &node2) {
        return false;
    }
    if (hasUsableIndex(node1) && hasUsableIndex(node2) && documentOf(node1) == documentOf(node2)) {
        return node1.getIndex() > node2.getIndex();
    }
    const std::vector<const OvrinNode*> path1 = pathFromRoot(node1);
    const std::vector<const OvrinNode*> path2 = pathFromRoot(node2);
    if (path1.front() != path2.front()) {
        return std::less<const OvrinNode*>()(path2.front(), path1.front());
    }
    const std::size_t common = std::min(path1.size(), path2.size());
    std::size_t i = 1;
    while (i < common && path1[i] == path2[i]) {
        ++i;
    }
    if (i == path1.size()) {
        // node1 is an ancestor of node2.
        return false;
    }
    if (i == path2.size()) {
        // node2 is an ancestor of node1.
        return true;
    }
    return isSiblingAfter(*path1[i - 1], *path1[i], *path2[i]);
}

const OvrinDOMString* DOMServices::getNamespaceForPrefix(const OvrinDOMString& prefix,
                                                         const OvrinElement& element) {
    static const OvrinDOMString s_xml(u"xml");
    if (prefix == s_xml) {
        return &xmlNamespaceURI();
    }
    if (prefix == xmlnsName()) {
        return &xmlnsNamespaceURI();
    }
    OvrinDOMString declaration(xmlnsName());
    if (!prefix.empty()) {
        declaration.append(u":", 1);
        declaration.append(prefix);
    }
    // Walk out through the ancestors; entity references and other
    // non-elements in between pass the scope on unchanged.
    for (const OvrinNode* node = &element; node != nullptr; node = node->getParentNode()) {
        if (node->getNodeType() != OvrinNode::ELEMENT_NODE) {
            continue;
        }
        const OvrinNamedNodeMap* attributes = node->getAttributes();
        if (attributes == nullptr) {
            continue;
        }
        const OvrinNode* attr = attributes->getNamedItem(declaration);
        if (attr != nullptr) {
            const OvrinDOMString& uri = attr->getNodeValue();
            return uri.empty() ? nullptr : &uri;
        }
    }
    return nullptr;
}
