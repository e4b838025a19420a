/*
 * Parses test XML and writes a tree as text, once through the node interface and once from the
 * Brenic nodes. Both walks go depth first and share one line format: the node, its attributes, the
 * entities and notations of a document type, then the children. The interface walk also compares
 * each link with its counterpart and adds a "!" line where they disagree; the Brenic walk has no
 * such lines, so a broken link makes the two outlines differ.
 */
#include "tests/document/support/BridgeTestSupport.hpp"

#include <sstream>
#include <utility>
#include <vector>

#include "bridges/BrenicDOM_NodeHack.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNodeList.hpp"
#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_NodeList.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "platform/brenic/SharedHolder.hpp"

namespace bridge_test {

// The pieces depend on each other: the value of a needs the entity t, d is left out of the start
// tag so that it comes from the ATTLIST default, and the content of e holds an element, which
// gives the entity a subtree.
const char* const s_allKinds =
    "<?xml version='1.0'?>\n"
    "<!DOCTYPE r [\n"
    "<!NOTATION gif SYSTEM 'viewer'>\n"
    "<!ENTITY e 'ent<b>x</b>'>\n"
    "<!ENTITY t 'tv'>\n"
    "<!ENTITY pic SYSTEM 'pic.gif' NDATA gif>\n"
    "<!ATTLIST r d CDATA 'dflt'>\n"
    "]>\n"
    "<?first data?>"
    "<r xmlns='urn:a' xmlns:p='urn:p' a='1&t;2' p:q='v'>"
    "t1<p:c>&e;</p:c><![CDATA[c<d]]><!--note--><?pi x?>t2"
    "</r><!--tail-->";

// A parse exception is not caught here and reaches the calling test.
DOM_Document parse(const std::string& xml) {
    DOMParser parser;
    parser.setDoNamespaces(true);
    parser.setExpandEntityReferences(false);
    parser.parse(MemBufInputSource(xml, u"bridge.xml"));
    return parser.getDocument();
}

std::string utf8(const OvrinDOMString& string) {
    std::string result;
    for (OvrinDOMString::size_type index = 0; index < string.length(); ++index) {
        // Each code unit from 0x80 up becomes one '?', so a surrogate pair gives two and the
        // result has as many characters as the string has units.
        const char16_t unit = string.c_str()[index];
        result += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return result;
}

OvrinDOMString ovrin(const char* text) {
    OvrinDOMString result;
    result.append(text);
    return result;
}

namespace {

std::string text(const DOMString& string) {
    std::string result;
    for (unsigned int index = 0; index < string.length(); ++index) {
        const char16_t unit = string.rawBuffer()[index];
        result += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return result;
}

// The document element of s_allKinds, at depth 1 with type 1, gives "1 1 r [] {urn:a||r}"; the
// empty places are the value and the prefix.
void line(std::ostringstream& out, int depth, int type, const std::string& name,
          const std::string& value, const std::string& uri, const std::string& prefix,
          const std::string& local) {
    out << depth << ' ' << type << ' ' << name << " [" << value << "] {" << uri << '|' << prefix
        << '|' << local << "}\n";
}

// Declared ahead because walk and its two helpers call each other.
void walk(std::ostringstream& out, const OvrinNode* node, int depth);

// Follows the next-sibling links and counts in index, so the same loop can compare the child list
// by position. After the loop, previous is the last child reached, or null without children, which
// is what getLastChild has to return.
void walkChildren(std::ostringstream& out, const OvrinNode* node, int depth) {
    const OvrinNodeList* const list = node->getChildNodes();
    unsigned int index = 0;
    const OvrinNode* previous = nullptr;
    for (const OvrinNode* child = node->getFirstChild(); child != nullptr;
         child = child->getNextSibling(), ++index) {
        if (child->getParentNode() != node) {
            out << "! parent of child " << index << '\n';
        }
        if (child->getPreviousSibling() != previous) {
            out << "! previous sibling of child " << index << '\n';
        }
        if (list != nullptr && list->item(index) != child) {
            out << "! list item " << index << '\n';
        }
        walk(out, child, depth + 1);
        previous = child;
    }
    if (node->getLastChild() != previous) {
        out << "! last child\n";
    }
    if (list != nullptr && list->getLength() != index) {
        out << "! list length " << list->getLength() << " for " << index << '\n';
    }
}

void walkMap(std::ostringstream& out, const OvrinNamedNodeMap* map, const char* what,
             const OvrinNode* owner, int depth) {
    if (map == nullptr) {
        return;
    }
    for (unsigned int index = 0; index < map->getLength(); ++index) {
        const OvrinNode* const item = map->item(index);
        // The null item is reported and passed over, because walk reads the node at once.
        if (item == nullptr) {
            out << "! null " << what << ' ' << index << '\n';
            continue;
        }
        (void)owner;
        out << what << ' ';
        walk(out, item, depth + 1);
    }
}

void walk(std::ostringstream& out, const OvrinNode* node, int depth) {
    line(out, depth, node->getNodeType(), utf8(node->getNodeName()), utf8(node->getNodeValue()),
         utf8(node->getNamespaceURI()), utf8(node->getPrefix()), utf8(node->getLocalName()));
    walkMap(out, node->getAttributes(), "@", node, depth);
    if (node->getNodeType() == OvrinNode::DOCUMENT_TYPE_NODE) {
        // The cast is unchecked and relies on the type code tested just before.
        const OvrinDocumentType* const doctype = static_cast<const OvrinDocumentType*>(node);
        walkMap(out, doctype->getEntities(), "entity", node, depth);
        walkMap(out, doctype->getNotations(), "notation", node, depth);
    }
    walkChildren(out, node, depth);
}

void walk(std::ostringstream& out, const DOM_Node& node, int depth);

void walkMap(std::ostringstream& out, const DOM_NamedNodeMap& map, const char* what, int depth) {
    if (map.isNull()) {
        return;
    }
    for (unsigned int index = 0; index < map.getLength(); ++index) {
        out << what << ' ';
        walk(out, map.item(index), depth + 1);
    }
}

void walk(std::ostringstream& out, const DOM_Node& node, int depth) {
    line(out, depth, node.getNodeType(), text(node.getNodeName()), text(node.getNodeValue()),
         text(node.getNamespaceURI()), text(node.getPrefix()), text(node.getLocalName()));
    walkMap(out, node.getAttributes(), "@", depth);
    if (node.getNodeType() == DOM_Node::DOCUMENT_TYPE_NODE) {
        const DOM_DocumentType doctype(node);
        walkMap(out, doctype.getEntities(), "entity", depth);
        walkMap(out, doctype.getNotations(), "notation", depth);
    }
    // Only the forward links are followed here; this side is the reference and is not checked
    // against itself.
    for (DOM_Node child = node.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        walk(out, child, depth + 1);
    }
}

}  // namespace

std::string outline(const OvrinNode* node) {
    std::ostringstream out;
    if (node != nullptr) {
        walk(out, node, 0);
    }
    return out.str();
}

std::string outline(const DOM_Node& node) {
    std::ostringstream out;
    if (!node.isNull()) {
        walk(out, node, 0);
    }
    return out.str();
}

// The count is read from the holder of the whole document, so it is the same number whichever of
// its nodes is passed.
std::uint32_t documentReferences(const DOM_Node& node) {
    return SharedHolder::ofNode(BrenicDOM_NodeHack::getImpl(node))->refCount();
}

}  // namespace bridge_test
