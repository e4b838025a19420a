/*
 * Describes a tree as text lines twice, from the Brenic nodes and through the node interface, in
 * the same order and format, so that the two results can be compared line by line. Each describer
 * walks depth first and records a route for every node it visits; the element lists come last
 * because they name their members by these routes. The interface side also checks links and
 * lookups against each other and adds a "!" line for a mismatch. The free functions at the end
 * find the first differing line and test the document order comparison on the nodes collected by
 * the walk.
 */
#include "TreeDescription.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "bridges/BrenicDOM_NodeHack.hpp"
#include "interface/OvrinAttr.hpp"
#include "interface/OvrinCharacterData.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinEntity.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNodeList.hpp"
#include "interface/OvrinNotation.hpp"
#include "interface/OvrinProcessingInstruction.hpp"
#include "interface/OvrinText.hpp"
#include "liaison/BrenicDOMSupport.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_CharacterData.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_Entity.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_NodeList.hpp"
#include "platform/brenic/DOM_Notation.hpp"
#include "platform/brenic/DOM_ProcessingInstruction.hpp"
#include "platform/ovrin/DOMServices.hpp"

namespace bridge_test {

namespace {

// Printable ASCII stays, everything else becomes \uXXXX, so that a line
// shows every code unit, zeros and line ends included.
std::string quote(const char16_t* units, std::size_t length) {
    std::string out = "\"";
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t c = units[i];
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            // Backslash, u, four hex digits and the ending zero take 7 bytes; a 16-bit unit never
            // needs more than four digits.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    return out + "\"";
}

std::string quote(const DOMString& s) {
    // The length goes along with the buffer, so a zero unit inside the string does not cut it
    // short, and for length 0 the buffer is not read at all.
    return quote(s.rawBuffer(), s.length());
}

std::string quote(const OvrinDOMString& s) {
    return quote(s.c_str(), s.length());
}

// Works out on the Brenic side what the bridge answers through isIgnorableWhitespace. The empty
// string counts as whitespace, as no unit speaks against it.
bool isWhitespaceOnly(const DOMString& s) {
    for (unsigned int i = 0; i < s.length(); ++i) {
        const char16_t c = s.rawBuffer()[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}

// Where a node stands: in the tree (numbered when the document is built),
// or in a part that the numbering leaves at 0.
enum class Place { Tree, Extra };

const char* const kAnyName = "*";

// The element lists asked for: by tag name, or by namespace URI and local
// name, each ending at the first zero code unit as the Brenic model reads
// them.
struct ListQuery {
    bool byNamespace;
    std::u16string name;          // tag name, or local name
    std::u16string namespaceURI;  // by namespace only
    // The strings are quoted so that a comma or a parenthesis in a name cannot blur the label:
    // ns("urn:a","r") or name("r").
    std::string label() const {
        if (byNamespace) {
            return "ns(" + quote(namespaceURI.data(), namespaceURI.size()) + "," +
                   quote(name.data(), name.size()) + ")";
        }
        return "name(" + quote(name.data(), name.size()) + ")";
    }
    // Lets a std::set drop duplicate queries and fixes their order, tag names before namespace
    // queries. Both describers go through such a set, so their list lines come in the same order.
    // The URI takes part, which keeps equal local names from two namespaces apart.
    bool operator<(const ListQuery& o) const {
        return std::tie(byNamespace, name, namespaceURI) <
               std::tie(o.byNamespace, o.name, o.namespaceURI);
    }
};

// The two wildcard queries, any tag name and any namespace with any local name. They are asked of
// the document and of each tree element; queries for particular names go to the document alone.
std::vector<ListQuery> perElementQueries() {
    return {{false, u"*", u""}, {true, u"*", u"*"}};
}

// ---------------------------------------------------------------- Brenic

class BrenicDescriber {
public:
    // Both references are kept, not copied, so the options and the output must outlive the
    // describer.
    BrenicDescriber(const DescriptionOptions& options, BrenicDescription& out)
        : m_options(options), m_out(out) {}

    void describeRoot(const DOM_Node& root) {
        describe(root, "", Place::Tree, true);
        // The lists need the finished walk: it fills m_treeElements, and routeOf would not know
        // nodes that are still to come.
        if (m_options.elementLists) {
            describeLists(root);
        }
    }

private:
    // Writes one node and then what hangs below it. The route is the path from the root, which
    // itself has an empty route shown as ".": "/1@0/0" is the first child of the first attribute
    // of the root's second child. The order of fields and of visits must match
    // BridgeDescriber::describe, or the two descriptions differ for equal trees.
    void describe(const DOM_Node& node, const std::string& route, Place place, bool isRoot) {
        const short type = node.getNodeType();
        std::string line = route.empty() ? "." : route;
        line += " t=" + std::to_string(type) + " name=" + quote(node.getNodeName()) +
                " value=" + quote(node.getNodeValue()) + " ns=" + quote(node.getNamespaceURI()) +
                " pre=" + quote(node.getPrefix()) + " local=" + quote(node.getLocalName()) +
                " has=" + std::to_string(node.hasChildNodes()) +
                " len=" + std::to_string(node.getChildNodes().getLength());
        // The parent is written for the root and for entities and notations, which are described
        // with isRoot set. For the others the route already gives the parent. An attribute has no
        // parent node in the DOM, so its owner element is asked for instead.
        if (isRoot) {
            const bool hasParent = type == DOM_Node::ATTRIBUTE_NODE
                                       ? !DOM_Attr(node).getOwnerElement().isNull()
                                       : !node.getParentNode().isNull();
            line += hasParent ? " par=set" : " par=null";
        }
        const DOM_NamedNodeMap attributes = node.getAttributes();
        if (type == DOM_Node::ELEMENT_NODE) {
            line += " attrs=" + std::to_string(attributes.getLength());
            // Elements inside entity or attribute subtrees are left out, so no element lists are
            // asked of them.
            if (place == Place::Tree) {
                m_treeElements.push_back(DOM_Element(node));
            }
        }
        line += extras(node, type);
        if (m_options.indexed) {
            // Counts in the order of the visits, attributes before children, and gives 0 outside
            // the tree. For a document whose element has one attribute and one text child:
            // document 1, element 2, attribute 3, the attribute's own text 0, text child 4. The
            // counter moves for Place::Tree alone.
            line += " idx=" + std::to_string(place == Place::Tree ? m_nextIndex++ : 0);
        }
        m_out.lines.push_back(line);
        // One handle for each described node. The lines also hold lookup and list lines, so a
        // position in nodes is not a position in lines.
        m_out.nodes.push_back(node);
        // Keyed by the implementation node, since a DOM_Node is just a handle and many handles can
        // refer to one node.
        m_routes[BrenicDOM_NodeHack::getImpl(node)] = route.empty() ? "." : route;

        if (type == DOM_Node::ELEMENT_NODE) {
            const DOM_Element element(node);
            for (unsigned int i = 0; i < attributes.getLength(); ++i) {
                const DOM_Node attribute = attributes.item(i);
                const std::string attributeRoute = route + "@" + std::to_string(i);
                // The lookup line stands before the attribute's own line, and the results of
                // asking the map and of asking the element share it.
                m_out.lines.push_back(lookups(attributes, attribute, attributeRoute) +
                                      elementLookups(element, attributes, attribute));
                describe(attribute, attributeRoute, place, false);
                // The attribute keeps the place of its element, but its children become Extra and
                // so get index 0. That is why describe does not go down by itself from an
                // attribute.
                describeChildren(attribute, attributeRoute, Place::Extra);
            }
        } else if (type == DOM_Node::DOCUMENT_TYPE_NODE) {
            const DOM_DocumentType doctype(node);
            const DOM_NamedNodeMap entities = doctype.getEntities();
            for (unsigned int i = 0; i < entities.getLength(); ++i) {
                const std::string entityRoute = route + "!e" + std::to_string(i);
                m_out.lines.push_back(lookups(entities, entities.item(i), entityRoute));
                // An entity of a document type in the tree takes a number of its own; its subtree,
                // described next as Extra, does not.
                describe(entities.item(i), entityRoute, place, true);
                describeChildren(entities.item(i), entityRoute, Place::Extra);
            }
            const DOM_NamedNodeMap notations = doctype.getNotations();
            for (unsigned int i = 0; i < notations.getLength(); ++i) {
                const std::string notationRoute = route + "!n" + std::to_string(i);
                m_out.lines.push_back(lookups(notations, notations.item(i), notationRoute));
                // Notations are Extra, so unlike entities they show index 0 and leave the counter
                // alone.
                describe(notations.item(i), notationRoute, Place::Extra, true);
            }
        }
        // The callers above describe the children of attributes and entities with a different
        // place; going down here as well would list them twice. An attribute or entity passed as
        // the root therefore gets its own line without its children.
        if (type != DOM_Node::ATTRIBUTE_NODE && type != DOM_Node::ENTITY_NODE) {
            describeChildren(node, route, place);
        }
    }

    void describeChildren(const DOM_Node& node, const std::string& route, Place place) {
        unsigned int i = 0;
        for (DOM_Node child = node.getFirstChild(); !child.isNull();
             child = child.getNextSibling(), ++i) {
            describe(child, route + "/" + std::to_string(i), place, false);
        }
    }

    // Where a lookup in `map` lands: the index of the item found, or null.
    static std::string indexIn(const DOM_NamedNodeMap& map, const DOM_Node& found) {
        if (found.isNull()) {
            return "null";
        }
        for (unsigned int i = 0; i < map.getLength(); ++i) {
            if (map.item(i) == found) {
                return std::to_string(i);
            }
        }
        // The lookup gave a node that the map does not list by index.
        return "elsewhere";
    }

    // Looks an item up in its own map by the names it reports. For the item at index 2 the
    // expected result is byname=2; another number means that an earlier or later item answers to
    // the same name.
    static std::string lookups(const DOM_NamedNodeMap& map, const DOM_Node& item,
                               const std::string& route) {
        std::string line =
            "lookup " + route + " byname=" + indexIn(map, map.getNamedItem(item.getNodeName()));
        // Without a local name there is nothing to ask a namespace lookup for, so the field is
        // left out on both sides.
        if (!item.getLocalName().empty()) {
            line += " byns=" +
                    indexIn(map, map.getNamedItemNS(item.getNamespaceURI(), item.getLocalName()));
        }
        return line;
    }

    // Asks the element for the attribute that lookups asked the map for. The result starts with a
    // space because it is appended to that line.
    static std::string elementLookups(const DOM_Element& element, const DOM_NamedNodeMap& map,
                                      const DOM_Node& attribute) {
        const DOMString name = attribute.getNodeName();
        std::string line = " node=" + indexIn(map, element.getAttributeNode(name)) +
                           " get=" + quote(element.getAttribute(name));
        if (!attribute.getLocalName().empty()) {
            const DOMString uri = attribute.getNamespaceURI();
            const DOMString local = attribute.getLocalName();
            line += " nodens=" + indexIn(map, element.getAttributeNodeNS(uri, local)) +
                    " getns=" + quote(element.getAttributeNS(uri, local));
        }
        return line;
    }

    // The fields that belong to one kind of node, each with a leading space. Kinds without a case,
    // such as elements and entity references, add nothing.
    static std::string extras(const DOM_Node& node, short type) {
        switch (type) {
            case DOM_Node::ATTRIBUTE_NODE: {
                const DOM_Attr attribute(node);
                return " spec=" + std::to_string(attribute.getSpecified()) +
                       " aval=" + quote(attribute.getValue());
            }
            case DOM_Node::TEXT_NODE:
            case DOM_Node::CDATA_SECTION_NODE:
            case DOM_Node::COMMENT_NODE: {
                const DOM_CharacterData data(node);
                std::string s =
                    " data=" + quote(data.getData()) + " dlen=" + std::to_string(data.getLength());
                // Comments have no ws field, because the interface side reads it from OvrinText.
                if (type != DOM_Node::COMMENT_NODE) {
                    s += " ws=" + std::to_string(isWhitespaceOnly(data.getData()));
                }
                return s;
            }
            case DOM_Node::PROCESSING_INSTRUCTION_NODE: {
                const DOM_ProcessingInstruction pi(node);
                return " target=" + quote(pi.getTarget()) + " data=" + quote(pi.getData());
            }
            case DOM_Node::DOCUMENT_TYPE_NODE: {
                const DOM_DocumentType doctype(node);
                return " dname=" + quote(doctype.getName()) +
                       " pub=" + quote(doctype.getPublicId()) +
                       " sys=" + quote(doctype.getSystemId()) +
                       " subset=" + quote(doctype.getInternalSubset()) +
                       " ents=" + std::to_string(doctype.getEntities().getLength()) +
                       " nots=" + std::to_string(doctype.getNotations().getLength());
            }
            case DOM_Node::ENTITY_NODE: {
                const DOM_Entity entity(node);
                return " pub=" + quote(entity.getPublicId()) +
                       " sys=" + quote(entity.getSystemId()) +
                       " ndata=" + quote(entity.getNotationName());
            }
            case DOM_Node::NOTATION_NODE: {
                const DOM_Notation notation(node);
                return " pub=" + quote(notation.getPublicId()) +
                       " sys=" + quote(notation.getSystemId());
            }
            default:
                return "";
        }
    }

    // A node that the walk did not meet is shown as "?" with its quoted name. The line stays
    // comparable, and a list that returns a foreign node becomes visible.
    std::string routeOf(const DOM_Node& node) const {
        if (node.isNull()) {
            return "null";
        }
        const auto found = m_routes.find(BrenicDOM_NodeHack::getImpl(node));
        return found == m_routes.end() ? "?" + quote(node.getNodeName()) : found->second;
    }

    std::string listLine(const std::string& owner, const ListQuery& query,
                         const DOM_NodeList& list) const {
        std::string line = "list " + owner + " " + query.label() + ":";
        for (unsigned int i = 0; i < list.getLength(); ++i) {
            line += " " + routeOf(list.item(i));
        }
        return line;
    }

    static DOMString brenic(const std::u16string& s) { return DOMString(s.c_str()); }

    // For a document root, asks the document for each distinct name found in the tree, and then
    // asks each tree element for the wildcards. Another kind of root gets just the second part.
    void describeLists(const DOM_Node& root) {
        if (root.getNodeType() == DOM_Node::DOCUMENT_NODE) {
            const DOM_Document document(root);
            const std::vector<ListQuery> always = perElementQueries();
            // A set, so three elements named "b" lead to one query for "b".
            std::set<ListQuery> queries(always.begin(), always.end());
            for (const DOM_Element& element : m_treeElements) {
                queries.insert({false, element.getNodeName().toU16String(), u""});
                // An element without a local name puts in a query with two empty strings, which is
                // asked like the rest.
                queries.insert({true, element.getLocalName().toU16String(),
                                element.getNamespaceURI().toU16String()});
            }
            for (const ListQuery& q : queries) {
                const DOM_NodeList list =
                    q.byNamespace
                        ? document.getElementsByTagNameNS(brenic(q.namespaceURI), brenic(q.name))
                        : document.getElementsByTagName(brenic(q.name));
                // The owner is "." because the document is the root of this description.
                m_out.lines.push_back(listLine(".", q, list));
            }
        }
        for (const DOM_Element& element : m_treeElements) {
            for (const ListQuery& q : perElementQueries()) {
                const DOM_NodeList list =
                    q.byNamespace
                        ? element.getElementsByTagNameNS(brenic(q.namespaceURI), brenic(q.name))
                        : element.getElementsByTagName(brenic(q.name));
                m_out.lines.push_back(listLine(routeOf(element), q, list));
            }
        }
    }

    const DescriptionOptions& m_options;
    BrenicDescription& m_out;
    // Starts at 1, so 0 is free to mean that a node has no number.
    unsigned long m_nextIndex = 1;
    std::map<const NodeImpl*, std::string> m_routes;
    std::vector<DOM_Element> m_treeElements;
};

// ------------------------------------------------------- node interface

OvrinDOMString ovrin(const std::u16string& s) {
    // The length is passed on, so the bridge receives the whole name even if it holds a zero unit.
    return OvrinDOMString(s.c_str(), static_cast<OvrinDOMString::size_type>(s.size()));
}

// Kinds for which a null child list is reported as an error. The others may return null or a list.
bool canHaveChildren(int type) {
    switch (type) {
        case OvrinNode::ELEMENT_NODE:
        case OvrinNode::ATTRIBUTE_NODE:
        case OvrinNode::ENTITY_REFERENCE_NODE:
        case OvrinNode::ENTITY_NODE:
        case OvrinNode::DOCUMENT_NODE:
        case OvrinNode::DOCUMENT_FRAGMENT_NODE:
            return true;
        default:
            return false;
    }
}

// The counterpart of BrenicDescriber for the node interface. Besides the same lines it writes "!"
// lines for links, owners and maps that contradict each other; the Brenic description has no
// partner for them, so a comparison stops there. The checks compare addresses, which requires the
// bridge to return the same object each time it is asked for a node.
class BridgeDescriber {
public:
    BridgeDescriber(const OvrinDocument& document, const DescriptionOptions& options,
                    BridgeDescription& out)
        : m_document(document), m_options(options), m_out(out) {}

    void describeRoot(const OvrinNode& root) {
        describe(root, "", Place::Tree, true);
        if (m_options.elementLists) {
            describeLists(root);
        }
    }

private:
    // The message lands where the walk has got to, so it appears next to the lines of the node it
    // is about.
    void error(const std::string& route, const std::string& what) {
        m_out.lines.push_back("!" + (route.empty() ? std::string(".") : route) + " " + what);
    }

    // Writes the node's line in the format of the Brenic side, then runs the checks and goes down.
    // The type code picks the class for the casts; a reference dynamic_cast throws std::bad_cast
    // when the object is of another class, which ends the description instead of adding a "!"
    // line.
    void describe(const OvrinNode& node, const std::string& route, Place place, bool isRoot) {
        const int type = node.getNodeType();
        const OvrinNodeList* children = node.getChildNodes();
        std::string line = route.empty() ? "." : route;
        line += " t=" + std::to_string(type) + " name=" + quote(node.getNodeName()) +
                " value=" + quote(node.getNodeValue()) + " ns=" + quote(node.getNamespaceURI()) +
                " pre=" + quote(node.getPrefix()) + " local=" + quote(node.getLocalName()) +
                " has=" + std::to_string(node.hasChildNodes()) +
                " len=" + std::to_string(children != nullptr ? children->getLength() : 0u);
        if (isRoot) {
            const OvrinNode* parent = type == OvrinNode::ATTRIBUTE_NODE
                                          ? dynamic_cast<const OvrinAttr&>(node).getOwnerElement()
                                          : node.getParentNode();
            line += parent != nullptr ? " par=set" : " par=null";
        }
        const OvrinNamedNodeMap* attributes = node.getAttributes();
        if (type == OvrinNode::ELEMENT_NODE) {
            line +=
                " attrs=" + std::to_string(attributes != nullptr ? attributes->getLength() : 0u);
            if (place == Place::Tree) {
                m_treeElements.push_back(&dynamic_cast<const OvrinElement&>(node));
            }
        }
        // Has to run before the line is stored, and may store an error line of its own ahead of
        // it.
        line += extras(node, type, route);
        if (m_options.indexed) {
            // The bridge's own number, to be compared with the one that the Brenic side counts
            // during its walk.
            line += " idx=" + std::to_string(node.getIndex());
        }
        m_out.lines.push_back(line);
        m_out.nodes.push_back(&node);
        m_routes[&node] = route.empty() ? "." : route;
        // Picks the nodes whose order can be checked. An attribute of a tree element passes as
        // Place::Tree; its text child is Extra but passes through m_inAttribute. Entities are
        // excluded although they carry the place of their document type, and their subtrees are
        // Extra with the flag unset, so they stay out too.
        const bool ordered =
            (place == Place::Tree && type != OvrinNode::ENTITY_NODE) || m_inAttribute;
        if (ordered) {
            m_out.documentOrder.push_back(&node);
        }

        checkOwnerDocument(node, type, route);
        if (type == OvrinNode::ELEMENT_NODE) {
            checkElement(dynamic_cast<const OvrinElement&>(node), attributes, route);
            // A null map has already been reported by checkElement, so the loop just does nothing
            // then.
            for (unsigned int i = 0; attributes != nullptr && i < attributes->getLength(); ++i) {
                const OvrinNode* attribute = attributes->item(i);
                const std::string attributeRoute = route + "@" + std::to_string(i);
                if (attribute == nullptr) {
                    error(attributeRoute, "attribute item is null");
                    // The Brenic description still has the lines for this attribute, so the gap
                    // shows in the comparison as well.
                    continue;
                }
                m_out.lines.push_back(lookups(*attributes, *attribute, attributeRoute) +
                                      elementLookups(dynamic_cast<const OvrinElement&>(node),
                                                     *attributes, *attribute));
                const bool wasInAttribute = m_inAttribute;
                // Passes the element's own standing down to its attributes: attributes of an
                // element inside an entity stay unordered. The old value comes back afterwards, so
                // the flag covers one attribute and its children and nothing that follows.
                m_inAttribute = ordered;
                describe(*attribute, attributeRoute, place, false);
                describeChildren(*attribute, attributeRoute, Place::Extra);
                m_inAttribute = wasInAttribute;
            }
        } else {
            // Only an element may have an attribute map; for all other kinds even an empty map is
            // an error.
            if (attributes != nullptr) {
                error(route, "attribute map on a node that is no element");
            }
            if (type == OvrinNode::DOCUMENT_TYPE_NODE) {
                // Entities and notations come before the children, as on the Brenic side.
                describeDocumentType(dynamic_cast<const OvrinDocumentType&>(node), route, place);
            }
        }
        if (type == OvrinNode::DOCUMENT_NODE) {
            checkDocument(dynamic_cast<const OvrinDocument&>(node), route);
        }
        if (canHaveChildren(type) && children == nullptr) {
            error(route, "no child list");
        }
        // The same exception as in BrenicDescriber: attribute and entity children are described by
        // the callers, with Place::Extra.
        if (type != OvrinNode::ATTRIBUTE_NODE && type != OvrinNode::ENTITY_NODE) {
            describeChildren(node, route, place);
        }
    }

    void describeDocumentType(const OvrinDocumentType& doctype, const std::string& route,
                              Place place) {
        const OvrinNamedNodeMap* entities = doctype.getEntities();
        const OvrinNamedNodeMap* notations = doctype.getNotations();
        // With one map missing neither is described, but the walk of the rest of the tree goes on.
        if (entities == nullptr || notations == nullptr) {
            error(route, "no entity or notation map");
            return;
        }
        for (unsigned int i = 0; i < entities->getLength(); ++i) {
            const std::string entityRoute = route + "!e" + std::to_string(i);
            const OvrinNode* entity = entities->item(i);
            if (entity == nullptr) {
                error(entityRoute, "entity item is null");
                continue;
            }
            m_out.lines.push_back(lookups(*entities, *entity, entityRoute));
            // Entity as a root within the tree, its children as Extra, the notations further down
            // as Extra: these arguments must stay equal to those of the Brenic side, since they
            // decide which fields are written.
            describe(*entity, entityRoute, place, true);
            describeChildren(*entity, entityRoute, Place::Extra);
        }
        for (unsigned int i = 0; i < notations->getLength(); ++i) {
            const std::string notationRoute = route + "!n" + std::to_string(i);
            const OvrinNode* notation = notations->item(i);
            if (notation == nullptr) {
                error(notationRoute, "notation item is null");
                continue;
            }
            m_out.lines.push_back(lookups(*notations, *notation, notationRoute));
            describe(*notation, notationRoute, Place::Extra, true);
        }
        // An index equal to the length is the first one out of range and must give null: with two
        // entities, item(2).
        if (entities->item(entities->getLength()) != nullptr ||
            notations->item(notations->getLength()) != nullptr) {
            error(route, "an entity or notation past the end");
        }
    }

    // The children by links, checked against the child list, the last-child
    // link, the backward chain and each child's parent link.
    void describeChildren(const OvrinNode& node, const std::string& route, Place place) {
        // The whole chain is collected and checked before any child is described, so errors about
        // the chain stand ahead of the children's lines.
        std::vector<const OvrinNode*> forward;
        for (const OvrinNode* child = node.getFirstChild(); child != nullptr;
             child = child->getNextSibling()) {
            // Stops a chain that runs in a circle. The children are then not described at all,
            // since the list of them means nothing.
            if (forward.size() > 100000) {
                error(route, "sibling chain does not end");
                return;
            }
            forward.push_back(child);
        }
        if (!forward.empty() && forward.front()->getPreviousSibling() != nullptr) {
            error(route, "first child has a previous sibling");
        }
        // Without children the last-child link must be null as well.
        if (node.getLastChild() != (forward.empty() ? nullptr : forward.back())) {
            error(route, "last child is not the end of the sibling chain");
        }
        std::vector<const OvrinNode*> backward;
        for (const OvrinNode* child = node.getLastChild(); child != nullptr;
             child = child->getPreviousSibling()) {
            // One node more than the forward chain is enough to make the two differ, so a circle
            // among the previous links ends here too. With three children at most four nodes are
            // collected.
            if (backward.size() > forward.size()) {
                break;
            }
            backward.push_back(child);
        }
        // Turned round, the backward chain must equal the forward one, node for node.
        std::reverse(backward.begin(), backward.end());
        if (backward != forward) {
            error(route, "previous-sibling chain differs from next-sibling chain");
        }
        const OvrinNodeList* list = node.getChildNodes();
        if (list != nullptr) {
            if (list->getLength() != forward.size()) {
                error(route, "child list length " + std::to_string(list->getLength()) + " but " +
                                 std::to_string(forward.size()) + " linked children");
            }
            // Bounded by both lengths, so a wrong list length still lets the common part be
            // compared.
            for (unsigned int i = 0; i < forward.size() && i < list->getLength(); ++i) {
                if (list->item(i) != forward[i]) {
                    error(route,
                          "child list item " + std::to_string(i) + " is not the linked child");
                }
            }
            if (list->item(list->getLength()) != nullptr) {
                error(route, "child list item past the end");
            }
        } else if (!forward.empty()) {
            error(route, "children but no child list");
        }
        for (std::size_t i = 0; i < forward.size(); ++i) {
            const std::string childRoute = route + "/" + std::to_string(i);
            // Checked here rather than in describe, because this is where the parent is known by
            // address.
            if (forward[i]->getParentNode() != &node) {
                error(childRoute, "parent link is not the parent");
            }
            describe(*forward[i], childRoute, place, false);
        }
    }

    // A document has no owner document and must return null; every other kind must return the very
    // object that was given to the constructor.
    void checkOwnerDocument(const OvrinNode& node, int type, const std::string& route) {
        const OvrinDocument* expected = type == OvrinNode::DOCUMENT_NODE ? nullptr : &m_document;
        if (node.getOwnerDocument() != expected) {
            error(route, "wrong owner document");
        }
        // A fragment is never indexed: it has no place in document order.
        const bool indexed = type != OvrinNode::DOCUMENT_FRAGMENT_NODE && m_document.isIndexed();
        if (node.isIndexed() != indexed) {
            error(route, "isIndexed differs from the document's");
        }
    }

    // Compares addresses, so an equal copy of an item would show as "elsewhere".
    static std::string indexIn(const OvrinNamedNodeMap& map, const OvrinNode* found) {
        if (found == nullptr) {
            return "null";
        }
        for (unsigned int i = 0; i < map.getLength(); ++i) {
            if (map.item(i) == found) {
                return std::to_string(i);
            }
        }
        return "elsewhere";
    }

    // The same questions and field names as on the Brenic side. The answers are indices, not
    // nodes, which is what makes them comparable between the two models.
    static std::string lookups(const OvrinNamedNodeMap& map, const OvrinNode& item,
                               const std::string& route) {
        std::string line =
            "lookup " + route + " byname=" + indexIn(map, map.getNamedItem(item.getNodeName()));
        if (!item.getLocalName().empty()) {
            line += " byns=" +
                    indexIn(map, map.getNamedItemNS(item.getNamespaceURI(), item.getLocalName()));
        }
        return line;
    }

    // The values go through quote and the nodes through indexIn, so an attribute that the element
    // does not find reads node=null.
    static std::string elementLookups(const OvrinElement& element, const OvrinNamedNodeMap& map,
                                      const OvrinNode& attribute) {
        const OvrinDOMString& name = attribute.getNodeName();
        std::string line = " node=" + indexIn(map, element.getAttributeNode(name)) +
                           " get=" + quote(element.getAttribute(name));
        if (!attribute.getLocalName().empty()) {
            const OvrinDOMString& uri = attribute.getNamespaceURI();
            const OvrinDOMString& local = attribute.getLocalName();
            line += " nodens=" + indexIn(map, element.getAttributeNodeNS(uri, local)) +
                    " getns=" + quote(element.getAttributeNS(uri, local));
        }
        return line;
    }

    // Checks the element and all its attributes before any attribute is described, so these errors
    // follow directly after the element's line.
    void checkElement(const OvrinElement& element, const OvrinNamedNodeMap* attributes,
                      const std::string& route) {
        if (!(element.getTagName() == element.getNodeName())) {
            error(route, "tag name differs from node name");
        }
        if (attributes == nullptr) {
            error(route, "element without attribute map");
            return;
        }
        if (attributes->item(attributes->getLength()) != nullptr) {
            error(route, "attribute past the end");
        }
        for (unsigned int i = 0; i < attributes->getLength(); ++i) {
            // The pointer form of the cast gives null both for a null item and for an item of
            // another class, so one message covers the two.
            const OvrinAttr* attribute = dynamic_cast<const OvrinAttr*>(attributes->item(i));
            const std::string attributeRoute = route + "@" + std::to_string(i);
            if (attribute == nullptr) {
                error(attributeRoute, "attribute item is no attribute");
                continue;
            }
            if (attribute->getOwnerElement() != &element) {
                error(attributeRoute, "owner element is not the element");
            }
            // An attribute hangs on its element through getOwnerElement alone; a parent or sibling
            // link would make it look like a child.
            if (attribute->getParentNode() != nullptr ||
                attribute->getPreviousSibling() != nullptr ||
                attribute->getNextSibling() != nullptr) {
                error(attributeRoute, "attribute with a parent or siblings");
            }
        }
    }

    // Finds the first document type and the first element by following the links and requires the
    // two getters to return the same objects. Where no such child exists the expected answer is
    // null.
    void checkDocument(const OvrinDocument& document, const std::string& route) {
        const OvrinNode* doctype = nullptr;
        const OvrinNode* element = nullptr;
        for (const OvrinNode* child = document.getFirstChild(); child != nullptr;
             child = child->getNextSibling()) {
            if (child->getNodeType() == OvrinNode::DOCUMENT_TYPE_NODE && doctype == nullptr) {
                doctype = child;
            }
            if (child->getNodeType() == OvrinNode::ELEMENT_NODE && element == nullptr) {
                element = child;
            }
        }
        if (document.getDoctype() != doctype) {
            error(route, "getDoctype is not the document type child");
        }
        if (document.getDocumentElement() != element) {
            error(route, "getDocumentElement is not the element child");
        }
        if (document.getParentNode() != nullptr || document.getNextSibling() != nullptr ||
            document.getPreviousSibling() != nullptr) {
            error(route, "document with a parent or siblings");
        }
    }

    // A member function and not static like its Brenic counterpart, because it can report an
    // error.
    std::string extras(const OvrinNode& node, int type, const std::string& route) {
        switch (type) {
            case OvrinNode::ATTRIBUTE_NODE: {
                const OvrinAttr& attribute = dynamic_cast<const OvrinAttr&>(node);
                if (!(attribute.getName() == node.getNodeName())) {
                    error(route, "getName differs from getNodeName");
                }
                return " spec=" + std::to_string(attribute.getSpecified()) +
                       " aval=" + quote(attribute.getValue());
            }
            case OvrinNode::TEXT_NODE:
            case OvrinNode::CDATA_SECTION_NODE:
            case OvrinNode::COMMENT_NODE: {
                const OvrinCharacterData& data = dynamic_cast<const OvrinCharacterData&>(node);
                std::string s =
                    " data=" + quote(data.getData()) + " dlen=" + std::to_string(data.getLength());
                if (type != OvrinNode::COMMENT_NODE) {
                    // The Brenic side computes ws from the units, so the bridge must say 1 exactly
                    // for text made of space, tab, carriage return and line feed, the empty text
                    // included. CDATA sections have to be OvrinText objects too, or the cast
                    // throws.
                    s += " ws=" + std::to_string(
                                      dynamic_cast<const OvrinText&>(node).isIgnorableWhitespace());
                }
                return s;
            }
            case OvrinNode::PROCESSING_INSTRUCTION_NODE: {
                const OvrinProcessingInstruction& pi =
                    dynamic_cast<const OvrinProcessingInstruction&>(node);
                return " target=" + quote(pi.getTarget()) + " data=" + quote(pi.getData());
            }
            case OvrinNode::DOCUMENT_TYPE_NODE: {
                const OvrinDocumentType& doctype = dynamic_cast<const OvrinDocumentType&>(node);
                const OvrinNamedNodeMap* entities = doctype.getEntities();
                const OvrinNamedNodeMap* notations = doctype.getNotations();
                return " dname=" + quote(doctype.getName()) +
                       " pub=" + quote(doctype.getPublicId()) +
                       " sys=" + quote(doctype.getSystemId()) +
                       " subset=" + quote(doctype.getInternalSubset()) +
                       " ents=" + std::to_string(entities ? entities->getLength() : 0u) +
                       " nots=" + std::to_string(notations ? notations->getLength() : 0u);
            }
            case OvrinNode::ENTITY_NODE: {
                const OvrinEntity& entity = dynamic_cast<const OvrinEntity&>(node);
                return " pub=" + quote(entity.getPublicId()) +
                       " sys=" + quote(entity.getSystemId()) +
                       " ndata=" + quote(entity.getNotationName());
            }
            case OvrinNode::NOTATION_NODE: {
                const OvrinNotation& notation = dynamic_cast<const OvrinNotation&>(node);
                return " pub=" + quote(notation.getPublicId()) +
                       " sys=" + quote(notation.getSystemId());
            }
            default:
                return "";
        }
    }

    // Routes are found by the node's address, so a list that returned a second object for a
    // visited node would show "?" instead of a route.
    std::string routeOf(const OvrinNode* node) const {
        if (node == nullptr) {
            return "null";
        }
        const auto found = m_routes.find(node);
        return found == m_routes.end() ? "?" + quote(node->getNodeName()) : found->second;
    }

    std::string listLine(const std::string& owner, const ListQuery& query,
                         const OvrinNodeList* list) const {
        std::string line = "list " + owner + " " + query.label() + ":";
        // A null list gets words of its own to tell it from an empty list, whose line ends after
        // the colon.
        if (list == nullptr) {
            return line + " no list";
        }
        for (unsigned int i = 0; i < list->getLength(); ++i) {
            line += " " + routeOf(list->item(i));
        }
        return line;
    }

    // Builds its queries from the names that the bridge reports, not from the Brenic ones. A wrong
    // element name therefore changes the set of list lines as well as the element's own line.
    void describeLists(const OvrinNode& root) {
        if (root.getNodeType() == OvrinNode::DOCUMENT_NODE) {
            const OvrinDocument& document = dynamic_cast<const OvrinDocument&>(root);
            const std::vector<ListQuery> always = perElementQueries();
            std::set<ListQuery> queries(always.begin(), always.end());
            for (const OvrinElement* element : m_treeElements) {
                const OvrinDOMString& name = element->getNodeName();
                const OvrinDOMString& local = element->getLocalName();
                const OvrinDOMString& uri = element->getNamespaceURI();
                // Copied with the length into strings that the set owns; the references above
                // belong to the nodes.
                queries.insert({false, std::u16string(name.c_str(), name.length()), u""});
                queries.insert({true, std::u16string(local.c_str(), local.length()),
                                std::u16string(uri.c_str(), uri.length())});
            }
            for (const ListQuery& q : queries) {
                const OvrinNodeList* list =
                    q.byNamespace
                        ? document.getElementsByTagNameNS(ovrin(q.namespaceURI), ovrin(q.name))
                        : document.getElementsByTagName(ovrin(q.name));
                m_out.lines.push_back(listLine(".", q, list));
            }
        }
        // The elements come in the order of the walk, two lists for each, just as on the Brenic
        // side.
        for (const OvrinElement* element : m_treeElements) {
            for (const ListQuery& q : perElementQueries()) {
                const OvrinNodeList* list =
                    q.byNamespace
                        ? element->getElementsByTagNameNS(ovrin(q.namespaceURI), ovrin(q.name))
                        : element->getElementsByTagName(ovrin(q.name));
                m_out.lines.push_back(listLine(routeOf(element), q, list));
            }
        }
    }

    // The owner document to expect, passed apart from the root so that a subtree can be described
    // by itself.
    const OvrinDocument& m_document;
    const DescriptionOptions& m_options;
    BridgeDescription& m_out;
    // True while an attribute of an ordered element and its children are being described.
    bool m_inAttribute = false;
    std::map<const OvrinNode*, std::string> m_routes;
    // Plain pointers: the tree must stay alive and unchanged until the lists are written.
    std::vector<const OvrinElement*> m_treeElements;
};

}  // namespace

// The describer lives for this one statement and fills out through its reference, so its routes
// and counter start afresh on each call.
BrenicDescription describeBrenic(const DOM_Node& root, const DescriptionOptions& options) {
    BrenicDescription out;
    BrenicDescriber(options, out).describeRoot(root);
    return out;
}

// The returned description holds raw node pointers in nodes and documentOrder; these are good only
// while the bridge document lives.
BridgeDescription describeBridge(const OvrinNode& root, const OvrinDocument& document,
                                 const DescriptionOptions& options) {
    BridgeDescription out;
    BridgeDescriber(document, options, out).describeRoot(root);
    return out;
}

std::string firstDifference(const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual) {
    const std::size_t common = std::min(expected.size(), actual.size());
    std::size_t i = 0;
    while (i < common && expected[i] == actual[i]) {
        ++i;
    }
    if (i == common && expected.size() == actual.size()) {
        return "";
    }
    std::string out = "first difference at line " + std::to_string(i) + " of " +
                      std::to_string(expected.size()) + " expected, " +
                      std::to_string(actual.size()) + " actual\n";
    for (std::size_t k = i >= 3 ? i - 3 : 0; k < i; ++k) {
        out += "    same:     " + expected[k] + "\n";
    }
    out += "    expected: " + (i < expected.size() ? expected[i] : std::string("<end>")) + "\n";
    out += "    actual:   " + (i < actual.size() ? actual[i] : std::string("<end>")) + "\n";
    return out;
}

// Tests each sampled node against each other one and against itself, so the work grows with the
// square of the sample; that is what sampleSize limits. The vector must be in document order,
// because positions in it serve as the expected answer. An empty result means that all pairs
// agree.
std::string checkDocumentOrder(const std::vector<const OvrinNode*>& inDocumentOrder,
                               std::size_t sampleSize) {
    std::vector<std::size_t> sample;
    const std::size_t n = inDocumentOrder.size();
    if (n <= sampleSize) {
        for (std::size_t i = 0; i < n; ++i) {
            sample.push_back(i);
        }
    } else {
        // Evenly spread, first and last included.
        for (std::size_t k = 0; k < sampleSize; ++k) {
            // For n = 11 and five samples the integer division gives 0, 2, 5, 7 and 10. The
            // divisor is sampleSize - 1, so a sample drawn from a longer vector needs at least two
            // places.
            sample.push_back(k * (n - 1) / (sampleSize - 1));
        }
    }
    const BrenicDOMSupport support;
    for (const std::size_t a : sample) {
        for (const std::size_t b : sample) {
            const OvrinNode& nodeA = *inDocumentOrder[a];
            const OvrinNode& nodeB = *inDocumentOrder[b];
            const bool generic = DOMServices::isNodeAfter(nodeA, nodeB);
            const bool brenic = support.isNodeAfter(nodeA, nodeB);
            // The call must be true exactly when the first node stands later in the vector, which
            // makes it false for a node and itself. The general function is held against the
            // positions, and the support object against the general function.
            if (generic != (a > b) || brenic != generic) {
                return "isNodeAfter(node " + std::to_string(a) + " '" +
                       nodeA.getNodeName().toUTF8() + "', node " + std::to_string(b) + " '" +
                       nodeB.getNodeName().toUTF8() + "') is " + (generic ? "true" : "false") +
                       ", through BrenicDOMSupport " + (brenic ? "true" : "false");
            }
        }
    }
    return "";
}

// A loose node has no position to compare with, so no particular answer is required: the general
// function and BrenicDOMSupport just have to agree, with the loose node as first and as second
// argument.
std::string checkOrderAgainstLoose(const std::vector<const OvrinNode*>& inDocumentOrder,
                                   const OvrinNode& loose, std::size_t sampleSize) {
    const BrenicDOMSupport support;
    const std::size_t n = inDocumentOrder.size();
    const std::size_t count = std::min(n, sampleSize);
    for (std::size_t k = 0; k < count; ++k) {
        // The same even spread as above. A count of 1 takes the first node, which avoids dividing
        // by zero, and an empty vector does not enter the loop.
        const OvrinNode& node = *inDocumentOrder[count < 2 ? 0 : k * (n - 1) / (count - 1)];
        for (const bool looseFirst : {true, false}) {
            const OvrinNode& first = looseFirst ? loose : node;
            const OvrinNode& second = looseFirst ? node : loose;
            const bool generic = DOMServices::isNodeAfter(first, second);
            const bool brenic = support.isNodeAfter(first, second);
            if (brenic != generic) {
                return "isNodeAfter('" + first.getNodeName().toUTF8() + "', '" +
                       second.getNodeName().toUTF8() + "') with a loose node is " +
                       (generic ? "true" : "false") + ", through BrenicDOMSupport " +
                       (brenic ? "true" : "false");
            }
        }
    }
    return "";
}

}  // namespace bridge_test
