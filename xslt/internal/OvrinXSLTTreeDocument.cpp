/*
 * Builds the tree and answers lookups in it. The add methods create a node, pass it to adopt(),
 * which numbers it, links it to its neighbours and takes ownership, and then fill in its name and
 * value. Numbers come from a counter that only grows, so the order of the add calls is the
 * document order that later readers see. Raw pointers between nodes stay valid as long as the
 * document lives, because nodes are not removed.
 */
#include "xslt/internal/OvrinXSLTTreeDocument.hpp"

#include <atomic>

namespace {

// Numbers of the processor's documents, far from those a parser gives.
std::atomic<unsigned long> s_nextNumber{0x40000000UL};

// Splits at the first colon: "a:b" gives prefix "a" and local name "b". Without a colon `prefix`
// is left untouched, so callers pass one that is still empty.
void splitName(const OvrinDOMString& qualifiedName, OvrinDOMString& prefix,
               OvrinDOMString& localName) {
    for (OvrinDOMString::size_type i = 0; i < qualifiedName.length(); ++i) {
        if (qualifiedName[i] == u':') {
            prefix = OvrinDOMString(qualifiedName, 0, i);
            localName = OvrinDOMString(qualifiedName, i + 1);
            return;
        }
    }
    localName = qualifiedName;
}

}  // namespace

// A linear search by qualified name; the first match wins, and null means there is none.
OvrinNode* OvrinXSLTTreeNodeList::getNamedItem(const OvrinDOMString& name) const {
    for (OvrinNode* node : nodes) {
        if (node->getNodeName() == name) {
            return node;
        }
    }
    return nullptr;
}

OvrinNode* OvrinXSLTTreeNodeList::getNamedItemNS(const OvrinDOMString& namespaceURI,
                                                 const OvrinDOMString& localName) const {
    // Both parts must match, and the prefix plays no role: two names with different prefixes bound
    // to the same URI are found alike.
    for (OvrinNode* node : nodes) {
        if (node->getNamespaceURI() == namespaceURI && node->getLocalName() == localName) {
            return node;
        }
    }
    return nullptr;
}

const OvrinDOMString& OvrinXSLTTreeElement::getAttribute(const OvrinDOMString& name) const {
    const OvrinNode* node = data.attributes.getNamedItem(name);
    // A missing attribute and one with an empty value both give the empty string; getAttributeNode
    // tells them apart. The reference points into the attribute node, so it lasts no longer than
    // the tree.
    return node != nullptr ? node->getNodeValue() : OvrinDOMString::emptyString();
}

OvrinAttr* OvrinXSLTTreeElement::getAttributeNode(const OvrinDOMString& name) const {
    // The downcast relies on addAttribute being what fills this list, with attribute nodes alone.
    return static_cast<OvrinAttr*>(data.attributes.getNamedItem(name));
}

const OvrinDOMString& OvrinXSLTTreeElement::getAttributeNS(const OvrinDOMString& namespaceURI,
                                                           const OvrinDOMString& localName) const {
    const OvrinNode* node = data.attributes.getNamedItemNS(namespaceURI, localName);
    return node != nullptr ? node->getNodeValue() : OvrinDOMString::emptyString();
}

OvrinAttr* OvrinXSLTTreeElement::getAttributeNodeNS(const OvrinDOMString& namespaceURI,
                                                    const OvrinDOMString& localName) const {
    return static_cast<OvrinAttr*>(data.attributes.getNamedItemNS(namespaceURI, localName));
}

// The atomic counter gives each document its own number even when several threads create trees at
// once. Index 0 puts the document before its nodes, whose numbering starts at 1.
OvrinXSLTTreeDocument::OvrinXSLTTreeDocument() : m_number(s_nextNumber++) {
    data.type = DOCUMENT_NODE;
    data.name = OvrinDOMString("#document");
    data.index = 0;
}

OvrinXSLTTreeDocument::~OvrinXSLTTreeDocument() = default;

// Picks the cast from the node type, so the type must be set before a node gets here, and the node
// must belong to a tree of this kind. The default branch takes processing instructions; a new node
// class would need a case of its own.
OvrinXSLTTreeData& OvrinXSLTTreeDocument::dataOf(OvrinNode& node) {
    // Every node of the tree is one of the classes below; the document
    // itself is one too.
    switch (node.getNodeType()) {
        case ELEMENT_NODE:
            return static_cast<OvrinXSLTTreeElement&>(static_cast<OvrinElement&>(node)).data;
        case DOCUMENT_NODE:
            return static_cast<OvrinXSLTTreeDocument&>(static_cast<OvrinDocument&>(node)).data;
        case TEXT_NODE:
            return static_cast<OvrinXSLTTreeText&>(static_cast<OvrinText&>(node)).data;
        case ATTRIBUTE_NODE:
            return static_cast<OvrinXSLTTreeAttr&>(static_cast<OvrinAttr&>(node)).data;
        case COMMENT_NODE:
            return static_cast<OvrinXSLTTreeComment&>(static_cast<OvrinComment&>(node)).data;
        default:
            return static_cast<OvrinXSLTTreeProcessingInstruction&>(
                       static_cast<OvrinProcessingInstruction&>(node))
                .data;
    }
}

template <class Node>
Node* OvrinXSLTTreeDocument::adopt(std::unique_ptr<Node> node, OvrinNode::NodeType type,
                                   OvrinNode* parent) {
    Node* raw = node.get();
    raw->data.type = type;
    raw->data.document = this;
    // For <a x="1"><b/></a> the element a gets 1, the attribute x gets 2 and b gets 3. Adding x
    // after b would put it behind b in document order.
    raw->data.index = m_nextIndex++;
    raw->data.parent = parent;
    // An attribute keeps the parent pointer, as its owner element, but gets no sibling links and
    // no place among the children; addAttribute lists it separately.
    if (parent != nullptr && type != ATTRIBUTE_NODE) {
        std::vector<OvrinNode*>& siblings = dataOf(*parent).children.nodes;
        if (!siblings.empty()) {
            raw->data.previous = siblings.back();
            // The link back from the old last child must be set before the new node is pushed,
            // while back() is still that child.
            dataOf(*siblings.back()).next = raw;
        }
        siblings.push_back(raw);
    }
    // Ownership moves here; the pointers in the child and attribute lists do not own their nodes.
    m_nodes.push_back(std::move(node));
    return raw;
}

OvrinXSLTTreeElement* OvrinXSLTTreeDocument::addElement(OvrinNode& parent,
                                                        const OvrinDOMString& namespaceURI,
                                                        const OvrinDOMString& qualifiedName) {
    OvrinXSLTTreeElement* element =
        adopt(std::make_unique<OvrinXSLTTreeElement>(), ELEMENT_NODE, &parent);
    element->data.name = qualifiedName;
    element->data.namespaceURI = namespaceURI;
    splitName(qualifiedName, element->data.prefix, element->data.localName);
    return element;
}

OvrinXSLTTreeAttr* OvrinXSLTTreeDocument::addAttribute(OvrinXSLTTreeElement& element,
                                                       const OvrinDOMString& namespaceURI,
                                                       const OvrinDOMString& qualifiedName,
                                                       const OvrinDOMString& value) {
    OvrinXSLTTreeAttr* attr = adopt(std::make_unique<OvrinXSLTTreeAttr>(), ATTRIBUTE_NODE,
                                    static_cast<OvrinElement*>(&element));
    attr->data.name = qualifiedName;
    attr->data.value = value;
    attr->data.namespaceURI = namespaceURI;
    splitName(qualifiedName, attr->data.prefix, attr->data.localName);
    // adopt() leaves attributes out of the child list, so without this step the lookups by name
    // would not find the new one.
    element.data.attributes.nodes.push_back(attr);
    return attr;
}

void OvrinXSLTTreeDocument::addText(OvrinNode& parent, const OvrinDOMString& text) {
    // Empty text makes no node, so a tree holds no empty text nodes.
    if (text.empty()) {
        return;
    }
    OvrinNode* last = parent.getLastChild();
    if (last != nullptr && last->getNodeType() == TEXT_NODE) {
        // Adding "ab" and then "cd" gives one node "abcd", which keeps the index it got with "ab".
        dataOf(*last).value.append(text);
        return;
    }
    OvrinXSLTTreeText* node = adopt(std::make_unique<OvrinXSLTTreeText>(), TEXT_NODE, &parent);
    node->data.name = OvrinDOMString("#text");
    node->data.value = text;
}

void OvrinXSLTTreeDocument::addComment(OvrinNode& parent, const OvrinDOMString& text) {
    OvrinXSLTTreeComment* node =
        adopt(std::make_unique<OvrinXSLTTreeComment>(), COMMENT_NODE, &parent);
    node->data.name = OvrinDOMString("#comment");
    node->data.value = text;
}

void OvrinXSLTTreeDocument::addProcessingInstruction(OvrinNode& parent,
                                                     const OvrinDOMString& target,
                                                     const OvrinDOMString& text) {
    OvrinXSLTTreeProcessingInstruction* node =
        adopt(std::make_unique<OvrinXSLTTreeProcessingInstruction>(), PROCESSING_INSTRUCTION_NODE,
              &parent);
    // The target serves as the node name; prefix and local name stay empty, as they do for text
    // and comments.
    node->data.name = target;
    node->data.value = text;
}

OvrinElement* OvrinXSLTTreeDocument::getDocumentElement() const {
    // A fragment may have text or several elements at its top level; the first element is the
    // answer, and null if there is none.
    for (OvrinNode* child : data.children.nodes) {
        if (child->getNodeType() == ELEMENT_NODE) {
            return static_cast<OvrinElement*>(child);
        }
    }
    return nullptr;
}

void OvrinXSLTTreeDocument::addId(const OvrinDOMString& id, OvrinXSLTTreeElement& element) {
    // emplace keeps an existing entry, so when an ID is added twice the first element stays.
    m_ids.emplace(id, &element);
}

OvrinElement* OvrinXSLTTreeDocument::getElementById(const OvrinDOMString& elementId) const {
    // Only IDs registered through addId are known; adding an attribute does not register its
    // value.
    auto found = m_ids.find(elementId);
    return found != m_ids.end() ? found->second : nullptr;
}
