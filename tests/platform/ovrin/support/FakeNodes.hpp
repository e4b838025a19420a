// A small in-memory node tree that implements the node interface, for tests
// of code that works through the interface alone. Only what such code reads
// is implemented; every other operation throws NOT_SUPPORTED_ERR, so a test
// notices when the code under test reaches for more than it should.
//
// Nodes are linked by the helpers at the end (appendChild, addAttribute);
// the test owns every node, usually as locals. Header-only so that test
// programs of several folders can use it.
#pragma once

#include <utility>
#include <vector>

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinCDATASection.hpp"
#include "interface/OvrinComment.hpp"
#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDOMImplementation.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinDocumentFragment.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinEntity.hpp"
#include "interface/OvrinEntityReference.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNodeList.hpp"
#include "interface/OvrinNotation.hpp"
#include "interface/OvrinProcessingInstruction.hpp"
#include "interface/OvrinText.hpp"

namespace fake {

// Marked noreturn so that overrides returning a reference or pointer can consist of this call
// alone, without a made-up return value.
[[noreturn]] inline void unsupported() {
    throw OvrinDOMException(OvrinDOMException::NOT_SUPPORTED_ERR);
}

// Tree links of one fake node.
struct Links {
    // Stays null for a node that has not been appended, and for attributes, since addAttribute
    // leaves it alone.
    OvrinNode* parent = nullptr;
    // Both sibling links are written by the free appendChild when a later sibling arrives, so the
    // last child keeps a null next.
    OvrinNode* previous = nullptr;
    OvrinNode* next = nullptr;
    // Copied from the parent or element at the moment of linking and not updated later. Null for a
    // document itself and for a tree built outside one.
    OvrinDocument* owner = nullptr;
    // Pairs each child with its Links, because the OvrinNode interface gives no way to reach
    // m_links and the children may be of different Node types. Both pointers are borrowed and
    // point at the child object, so a linked child must stay at its address for as long as the
    // tree is used.
    std::vector<std::pair<OvrinNode*, Links*>> children;
    // The helpers do not touch this or index; a test that needs an indexed node sets both through
    // m_links.
    bool indexed = false;
    unsigned long index = 0;
};

// Implements every OvrinNode operation on top of any node interface.
template <class Interface>
class Node : public Interface {
public:
    // Name and value go through the narrow constructor of OvrinDOMString, which maps each byte to
    // one unit. Text outside ASCII given as UTF-8 bytes would therefore not be decoded.
    Node(OvrinNode::NodeType type, const char* name, const char* value = "")
        : m_type(type), m_name(name), m_value(value) {}

    const OvrinDOMString& getNodeName() const override { return m_name; }
    const OvrinDOMString& getNodeValue() const override { return m_value; }
    OvrinNode::NodeType getNodeType() const override { return m_type; }
    OvrinNode* getParentNode() const override { return m_links.parent; }
    // Code under test has to walk children with getFirstChild and getNextSibling, as no list is
    // offered.
    const OvrinNodeList* getChildNodes() const override { unsupported(); }
    // Derived from the children vector, so there is no separate first or last pointer to keep in
    // step with it.
    OvrinNode* getFirstChild() const override {
        return m_links.children.empty() ? nullptr : m_links.children.front().first;
    }
    OvrinNode* getLastChild() const override {
        return m_links.children.empty() ? nullptr : m_links.children.back().first;
    }
    OvrinNode* getPreviousSibling() const override { return m_links.previous; }
    OvrinNode* getNextSibling() const override { return m_links.next; }
    // Null is the answer for nodes without attributes; Element overrides this with its map.
    const OvrinNamedNodeMap* getAttributes() const override { return nullptr; }
    OvrinDocument* getOwnerDocument() const override { return m_links.owner; }
    OvrinNode* cloneNode(bool) const override { unsupported(); }
    OvrinNode* insertBefore(OvrinNode*, OvrinNode*) override { unsupported(); }
    OvrinNode* replaceChild(OvrinNode*, OvrinNode*) override { unsupported(); }
    OvrinNode* removeChild(OvrinNode*) override { unsupported(); }
    // The interface operation is refused even though trees can be built: linking goes through the
    // free appendChild below, so code under test cannot change the tree through the interface.
    OvrinNode* appendChild(OvrinNode*) override { unsupported(); }
    bool hasChildNodes() const override { return !m_links.children.empty(); }
    void setNodeValue(const OvrinDOMString&) override { unsupported(); }
    void normalize() override { unsupported(); }
    bool supports(const OvrinDOMString&, const OvrinDOMString&) const override { unsupported(); }
    // Namespace queries throw instead of returning an empty string, so a test notices code that
    // asks for them.
    const OvrinDOMString& getNamespaceURI() const override { unsupported(); }
    const OvrinDOMString& getPrefix() const override { unsupported(); }
    const OvrinDOMString& getLocalName() const override { unsupported(); }
    void setPrefix(const OvrinDOMString&) override { unsupported(); }
    bool isIndexed() const override { return m_links.indexed; }
    unsigned long getIndex() const override { return m_links.index; }

    // Public so that the free helpers and the tests can write the links directly.
    Links m_links;

protected:
    // Protected members are shared with derived classes, which return the same strings under other
    // names, such as a tag name or a target.
    OvrinNode::NodeType m_type;
    OvrinDOMString m_name;
    OvrinDOMString m_value;
};

// A map of nodes found by node name.
class NamedNodeMap : public OvrinNamedNodeMap {
public:
    OvrinNode* setNamedItem(OvrinNode*) override { unsupported(); }
    // An index at or past the end gives null, so a caller may loop until null as well as up to
    // getLength().
    OvrinNode* item(unsigned int index) const override {
        return index < m_nodes.size() ? m_nodes[index] : nullptr;
    }
    // Searches in insertion order and returns the first match. If two nodes have the same name,
    // the later one is reachable by index but not by name.
    OvrinNode* getNamedItem(const OvrinDOMString& name) const override {
        for (OvrinNode* node : m_nodes) {
            if (node->getNodeName() == name) {
                return node;
            }
        }
        return nullptr;
    }
    unsigned int getLength() const override { return static_cast<unsigned int>(m_nodes.size()); }
    OvrinNode* removeNamedItem(const OvrinDOMString&) override { unsupported(); }
    OvrinNode* getNamedItemNS(const OvrinDOMString&, const OvrinDOMString&) const override {
        unsupported();
    }
    OvrinNode* setNamedItemNS(OvrinNode*) override { unsupported(); }
    OvrinNode* removeNamedItemNS(const OvrinDOMString&, const OvrinDOMString&) override {
        unsupported();
    }

    // Filled directly, since the setters throw. Insertion order is the index order, and the nodes
    // are borrowed from the test.
    std::vector<OvrinNode*> m_nodes;
};

class Element;

// An attribute hangs off its element's map and not its child list, so it has an owner element but
// no parent or siblings.
class Attr : public Node<OvrinAttr> {
public:
    Attr(const char* name, const char* value) : Node(OvrinNode::ATTRIBUTE_NODE, name, value) {}

    // Name and value are the node name and node value under another name, so both ways of asking
    // return the same string object.
    const OvrinDOMString& getName() const override { return m_name; }
    bool getSpecified() const override { return true; }
    const OvrinDOMString& getValue() const override { return m_value; }
    void setValue(const OvrinDOMString&) override { unsupported(); }
    OvrinElement* getOwnerElement() const override { return m_ownerElement; }

    // Null until addAttribute sets it.
    OvrinElement* m_ownerElement = nullptr;
};

class Element : public Node<OvrinElement> {
public:
    explicit Element(const char* tagName) : Node(OvrinNode::ELEMENT_NODE, tagName) {}

    // Returns a map even when the element has no attributes; its length is then 0. Callers get
    // null for other node kinds, not for an element.
    const OvrinNamedNodeMap* getAttributes() const override { return &m_attributes; }

    const OvrinDOMString& getTagName() const override { return m_name; }
    // The result is a reference, so a missing attribute must yield the long-lived shared empty
    // string and not a temporary. An attribute whose value is empty looks the same here;
    // getAttributeNode tells the two apart by returning null for a missing one.
    const OvrinDOMString& getAttribute(const OvrinDOMString& name) const override {
        const OvrinNode* attr = m_attributes.getNamedItem(name);
        return attr != nullptr ? attr->getNodeValue() : OvrinDOMString::emptyString();
    }
    OvrinAttr* getAttributeNode(const OvrinDOMString& name) const override {
        // The downcast is unchecked and relies on the map holding nothing but attributes.
        // addAttribute guarantees that by its parameter type; a test pushing into m_nodes directly
        // has to keep to it.
        return static_cast<OvrinAttr*>(m_attributes.getNamedItem(name));
    }
    OvrinNodeList* getElementsByTagName(const OvrinDOMString&) const override { unsupported(); }
    void setAttribute(const OvrinDOMString&, const OvrinDOMString&) override { unsupported(); }
    OvrinAttr* setAttributeNode(OvrinAttr*) override { unsupported(); }
    OvrinAttr* removeAttributeNode(OvrinAttr*) override { unsupported(); }
    void removeAttribute(const OvrinDOMString&) override { unsupported(); }
    const OvrinDOMString& getAttributeNS(const OvrinDOMString&,
                                         const OvrinDOMString&) const override {
        unsupported();
    }
    void setAttributeNS(const OvrinDOMString&, const OvrinDOMString&,
                        const OvrinDOMString&) override {
        unsupported();
    }
    void removeAttributeNS(const OvrinDOMString&, const OvrinDOMString&) override { unsupported(); }
    OvrinAttr* getAttributeNodeNS(const OvrinDOMString&, const OvrinDOMString&) const override {
        unsupported();
    }
    OvrinAttr* setAttributeNodeNS(OvrinAttr*) override { unsupported(); }
    OvrinNodeList* getElementsByTagNameNS(const OvrinDOMString&,
                                          const OvrinDOMString&) const override {
        unsupported();
    }

    NamedNodeMap m_attributes;
};

// Character data of any kind (text, CDATA section, comment).
template <class Interface>
class CharacterData : public Node<Interface> {
public:
    CharacterData(OvrinNode::NodeType type, const char* name, const char* data)
        : Node<Interface>(type, name, data) {}

    // Needs this-> because the base class depends on the template parameter, so a plain m_value
    // would not be looked up there. Data and node value are the same string.
    const OvrinDOMString& getData() const override { return this->m_value; }
    // Counts UTF-16 units, so a character outside the basic plane counts as two.
    unsigned int getLength() const override { return this->m_value.length(); }
    OvrinDOMString substringData(unsigned int offset, unsigned int count) const override {
        // The substring constructor quietly gives an empty string for a start past the end, so the
        // error has to be raised here. With "hello", offset 3 and count 99 give "lo", offset 5
        // gives an empty string, and offset 6 throws.
        if (offset > this->m_value.length()) {
            throw OvrinDOMException(OvrinDOMException::INDEX_SIZE_ERR);
        }
        return OvrinDOMString(this->m_value, offset, count);
    }
    void appendData(const OvrinDOMString&) override { unsupported(); }
    void insertData(unsigned int, const OvrinDOMString&) override { unsupported(); }
    void deleteData(unsigned int, unsigned int) override { unsupported(); }
    void replaceData(unsigned int, unsigned int, const OvrinDOMString&) override { unsupported(); }
};

// Holds what text and CDATA sections share beyond character data; comments derive from
// CharacterData directly.
template <class Interface>
class TextLike : public CharacterData<Interface> {
public:
    TextLike(OvrinNode::NodeType type, const char* name, const char* data, bool ignorable)
        : CharacterData<Interface>(type, name, data), m_ignorable(ignorable) {}

    OvrinText* splitText(unsigned int) override { unsupported(); }
    bool isIgnorableWhitespace() const override { return m_ignorable; }

    // Stated by whoever creates the node and not worked out from the data, so even non-blank text
    // can be marked ignorable.
    bool m_ignorable;
};

class Text : public TextLike<OvrinText> {
public:
    // With the default, blank text is not ignorable either; a test has to pass true to get that.
    explicit Text(const char* data, bool ignorable = false)
        : TextLike(OvrinNode::TEXT_NODE, "#text", data, ignorable) {}
};

class CDATASection : public TextLike<OvrinCDATASection> {
public:
    // Passes false for the ignorable flag, so a CDATA section made of blanks is still reported as
    // content.
    explicit CDATASection(const char* data)
        : TextLike(OvrinNode::CDATA_SECTION_NODE, "#cdata-section", data, false) {}
};

class Comment : public CharacterData<OvrinComment> {
public:
    explicit Comment(const char* data) : CharacterData(OvrinNode::COMMENT_NODE, "#comment", data) {}
};

// The target serves as node name and the data as node value, so generic code reading the node sees
// the same strings.
class ProcessingInstruction : public Node<OvrinProcessingInstruction> {
public:
    ProcessingInstruction(const char* target, const char* data)
        : Node(OvrinNode::PROCESSING_INSTRUCTION_NODE, target, data) {}

    const OvrinDOMString& getTarget() const override { return m_name; }
    const OvrinDOMString& getData() const override { return m_value; }
    void setData(const OvrinDOMString&) override { unsupported(); }
};

class Notation : public Node<OvrinNotation> {
public:
    // The node value stays empty; the system identifier is reachable just through getSystemId.
    Notation(const char* name, const char* systemId)
        : Node(OvrinNode::NOTATION_NODE, name), m_systemId(systemId) {}

    // The public identifier is fixed as empty, and the shared string gives the returned reference
    // something lasting to refer to.
    const OvrinDOMString& getPublicId() const override { return OvrinDOMString::emptyString(); }
    const OvrinDOMString& getSystemId() const override { return m_systemId; }

    OvrinDOMString m_systemId;
};

// Carries a name and no expansion. A test that wants replacement content appends it as children.
class EntityReference : public Node<OvrinEntityReference> {
public:
    explicit EntityReference(const char* name) : Node(OvrinNode::ENTITY_REFERENCE_NODE, name) {}
};

// Starts with a null owner; children appended to it take over that null unless the test sets the
// owner first.
class DocumentFragment : public Node<OvrinDocumentFragment> {
public:
    DocumentFragment() : Node(OvrinNode::DOCUMENT_FRAGMENT_NODE, "#document-fragment") {}
};

// A list over nodes the test owns.
class NodeList : public OvrinNodeList {
public:
    OvrinNode* item(unsigned int index) const override {
        return index < m_nodes.size() ? m_nodes[index] : nullptr;
    }
    unsigned int getLength() const override { return static_cast<unsigned int>(m_nodes.size()); }

    // Filled by the test in the order wanted. It is independent of the tree: linking nodes does
    // not change a list, and getChildNodes does not hand one out.
    std::vector<OvrinNode*> m_nodes;
};

// Knows the features it is given; creates nothing.
class DOMImplementation : public OvrinDOMImplementation {
public:
    // Compares the feature name exactly, including case, and ignores the version argument. Until
    // m_feature is set it is empty, so an empty feature name is then the one that matches.
    bool hasFeature(const OvrinDOMString& feature, const OvrinDOMString&) override {
        return feature == m_feature;
    }
    OvrinDocumentType* createDocumentType(const OvrinDOMString&, const OvrinDOMString&,
                                          const OvrinDOMString&) override {
        // Uses a different code from unsupported(), so a test can tell a refused creation from an
        // operation the fakes do not implement.
        throw OvrinDOMException(OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR);
    }
    OvrinDocument* createDocument(const OvrinDOMString&, const OvrinDOMString&,
                                  const OvrinDocumentType&) override {
        throw OvrinDOMException(OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR);
    }

    OvrinDOMString m_feature;
};

class Entity : public Node<OvrinEntity> {
public:
    // All three arguments have the same type, so swapping the system identifier and the notation
    // name compiles without complaint. A null for either becomes an empty string.
    Entity(const char* name, const char* systemId, const char* notationName)
        : Node(OvrinNode::ENTITY_NODE, name), m_systemId(systemId), m_notationName(notationName) {}

    const OvrinDOMString& getPublicId() const override { return OvrinDOMString::emptyString(); }
    const OvrinDOMString& getSystemId() const override { return m_systemId; }
    const OvrinDOMString& getNotationName() const override { return m_notationName; }

    OvrinDOMString m_systemId;
    OvrinDOMString m_notationName;
};

class DocumentType : public Node<OvrinDocumentType> {
public:
    explicit DocumentType(const char* name) : Node(OvrinNode::DOCUMENT_TYPE_NODE, name) {}

    const OvrinDOMString& getName() const override { return m_name; }
    // Entities live in this map and not among the children, so walking the tree does not meet
    // them. A test adds them by pushing into m_entities.m_nodes.
    const OvrinNamedNodeMap* getEntities() const override { return &m_entities; }
    const OvrinNamedNodeMap* getNotations() const override { unsupported(); }
    const OvrinDOMString& getPublicId() const override { unsupported(); }
    const OvrinDOMString& getSystemId() const override { unsupported(); }
    const OvrinDOMString& getInternalSubset() const override { unsupported(); }

    NamedNodeMap m_entities;
};

class Document : public Node<OvrinDocument> {
public:
    Document() : Node(OvrinNode::DOCUMENT_NODE, "#document") {}

    OvrinElement* createElement(const OvrinDOMString&) override { unsupported(); }
    OvrinDocumentFragment* createDocumentFragment() override { unsupported(); }
    OvrinText* createTextNode(const OvrinDOMString&) override { unsupported(); }
    OvrinComment* createComment(const OvrinDOMString&) override { unsupported(); }
    OvrinCDATASection* createCDATASection(const OvrinDOMString&) override { unsupported(); }
    OvrinProcessingInstruction* createProcessingInstruction(const OvrinDOMString&,
                                                            const OvrinDOMString&) override {
        unsupported();
    }
    OvrinAttr* createAttribute(const OvrinDOMString&) override { unsupported(); }
    OvrinEntityReference* createEntityReference(const OvrinDOMString&) override { unsupported(); }
    // Returns what the test stored and does not search the children. Appending a DocumentType to
    // the document leaves this null until m_doctype is set as well.
    OvrinDocumentType* getDoctype() const override { return m_doctype; }
    OvrinDOMImplementation* getImplementation() const override { unsupported(); }
    // Throws, so code under test has to find the root element by walking the document's children.
    OvrinElement* getDocumentElement() const override { unsupported(); }
    OvrinNodeList* getElementsByTagName(const OvrinDOMString&) const override { unsupported(); }
    OvrinNode* importNode(OvrinNode*, bool) override { unsupported(); }
    OvrinElement* createElementNS(const OvrinDOMString&, const OvrinDOMString&) override {
        unsupported();
    }
    OvrinAttr* createAttributeNS(const OvrinDOMString&, const OvrinDOMString&) override {
        unsupported();
    }
    OvrinNodeList* getElementsByTagNameNS(const OvrinDOMString&,
                                          const OvrinDOMString&) const override {
        unsupported();
    }
    OvrinElement* getElementById(const OvrinDOMString&) const override { unsupported(); }
    unsigned long getNumber() const override { return m_number; }

    OvrinDocumentType* m_doctype = nullptr;
    // Zero for every document unless set, so a test that needs to tell documents apart by number
    // must assign different values.
    unsigned long m_number = 0;
};

// Appends `child` as the last child of `parent`, in `parent`'s document.
template <class P, class C>
void appendChild(Node<P>& parent, Node<C>& child) {
    // A reference, so the emplace_back at the end changes the parent's own list.
    auto& siblings = parent.m_links.children;
    // Sibling links are set before the child joins the list, while back() is still the old last
    // child. With children a and b and a new c, b's next becomes c and c's previous becomes b.
    // Nothing detaches the child from an earlier parent, so a node should be appended once.
    if (!siblings.empty()) {
        siblings.back().second->next = &child;
        child.m_links.previous = siblings.back().first;
    }
    child.m_links.parent = &parent;
    // The owner is read from the parent now, so trees must be linked from the top down. Appending
    // a to the document and then b to a gives both the document as owner; in the reverse order b
    // keeps null. The cast goes through OvrinNode because this template is also compiled for
    // parents unrelated to OvrinDocument, and the type check keeps it from running for them.
    child.m_links.owner = parent.getNodeType() == OvrinNode::DOCUMENT_NODE
                              ? static_cast<OvrinDocument*>(static_cast<OvrinNode*>(&parent))
                              : parent.m_links.owner;
    siblings.emplace_back(&child, &child.m_links);
}

// Gives `attr` to `element`, after its other attributes.
inline void addAttribute(Element& element, Attr& attr) {
    // The parent link is left null, as an attribute is not a child of its element.
    attr.m_ownerElement = &element;
    // Taken from the element as it is now, so the element should already be linked into its
    // document; otherwise the attribute keeps a null owner.
    attr.m_links.owner = element.m_links.owner;
    // Does not look for an attribute of the same name. A second one is added and counted, while
    // lookups by name go on returning the first.
    element.m_attributes.m_nodes.push_back(&attr);
}

}  // namespace fake
