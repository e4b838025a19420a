/*
 * Parses a small XML text with Brenic, puts a document bridge on top of the result, and turns
 * either tree into text so that a test can compare the two as strings. The two dumpers are written
 * in parallel: they print the same fields in the same order, and the bridge dumper adds "!!" lines
 * where its links contradict each other. Brenic's dump has no such lines, so one of them is enough
 * to make the comparison fail. A further pair of helpers turns thrown DOM exceptions into codes
 * and checks that child operations are refused.
 */
#include "tests/bridges/support/BrenicNodeBridgeFixture.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNode.hpp"
#include "interface/OvrinNodeList.hpp"
#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_NodeList.hpp"
#include "platform/brenic/MemBufInputSource.hpp"

namespace nodebridgetest {

// The switch has no default, which lets a compiler warn when an enumerator is added but not
// handled; the return after it covers values outside the enumeration.
const char* modeName(Mode mode) {
    switch (mode) {
        case Mode::mapping:
            return "mapping";
        case Mode::build:
            return "build";
        case Mode::threadSafe:
            return "thread-safe";
    }
    return "?";
}

// The vector is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const std::vector<Mode>& allModes() {
    static const std::vector<Mode> modes = {Mode::mapping, Mode::build, Mode::threadSafe};
    return modes;
}

// The nodes under root stand without line breaks between them, because such a break would become a
// text node and shift the siblings that tests reach by position. The XML declaration has to be the
// very first thing in the string. The ATTLIST gives both item elements kind="plain", though
// neither writes it.
const char* const kEveryKind = R"(<?xml version="1.0"?>
<!DOCTYPE root [
<!NOTATION gif PUBLIC "-//Pictures//GIF" "viewer.exe">
<!ENTITY parsed "text <b>bold</b>">
<!ENTITY word "w">
<!ENTITY pic SYSTEM "pic.gif" NDATA gif>
<!ATTLIST item kind CDATA "plain">
]>
<root xmlns:p="urn:p"><?target some data?><item id="i1" p:q="v">one &parsed; two</item><!--note--><![CDATA[raw <x>]]><p:e a="x &word; y"><item/></p:e>tail</root>)";

// Namespace handling must be switched on before parse for the dumped namespace fields to be
// filled. The document handle is kept in a member, as the parser goes away when the constructor
// ends. The two flags follow from the mode: mapping gives false and false, build gives false and
// true, threadSafe gives true and true.
BridgedDocument::BridgedDocument(const std::string& xml, Mode mode) {
    DOMParser parser;
    parser.setDoNamespaces(true);
    MemBufInputSource source(xml, u"fixture.xml");
    parser.parse(source);
    brenic = parser.getDocument();
    bridge = std::make_unique<BrenicDocumentBridge>(brenic, 1, mode == Mode::threadSafe,
                                                    mode != Mode::mapping);
}

// The destructor body runs before the members are destroyed, so the bridge goes while brenic still
// holds the document. The order of the members gives the same result, but the reset keeps it true
// if they are ever reordered.
BridgedDocument::~BridgedDocument() {
    bridge.reset();
}

// The search runs on the Brenic side and counts in document order: in kEveryKind, "item" with
// index 0 is the one with id="i1" and index 1 is the empty one inside p:e.
OvrinNode* BridgedDocument::element(const char16_t* tagName, unsigned int index) const {
    return bridgeOf(brenic.getElementsByTagName(DOMString(tagName)).item(index));
}

OvrinNode* BridgedDocument::bridgeOf(const DOM_Node& node) const {
    return bridge->mapNode(node);
}

// Passes the length along instead of relying on a terminator, so that 0 units inside the string
// are handed over too.
OvrinDOMString ovrin(const std::u16string& units) {
    return OvrinDOMString(units.data(), static_cast<OvrinDOMString::size_type>(units.size()));
}

// Copies by length for the same reason: "abcdef", a 0 unit and "g" come back as 8 units, not 6.
std::u16string units(const OvrinDOMString& string) {
    return std::u16string(string.c_str(), string.length());
}

namespace {

// Code units as text: ASCII as itself, anything else as \uXXXX.
void put(std::ostringstream& out, const char16_t* units, unsigned int length) {
    // A length of 0 writes nothing and leaves the pointer unread.
    for (unsigned int i = 0; i < length; ++i) {
        if (units[i] >= 0x20 && units[i] < 0x7f) {
            out << static_cast<char>(units[i]);
        } else {
            static const char digits[] = "0123456789abcdef";
            out << "\\u" << digits[(units[i] >> 12) & 15] << digits[(units[i] >> 8) & 15]
                << digits[(units[i] >> 4) & 15] << digits[units[i] & 15];
        }
    }
}

void put(std::ostringstream& out, const DOMString& string) {
    put(out, string.rawBuffer(), string.length());
}

void put(std::ostringstream& out, const OvrinDOMString& string) {
    put(out, string.c_str(), string.length());
}

std::string indent(int depth) {
    return std::string(static_cast<std::size_t>(depth) * 2, ' ');
}

// Declared ahead because nodes and maps dump each other recursively.
void dumpBrenicNode(std::ostringstream& out, const DOM_Node& node, int depth);

// Items are printed in the order of the map and not sorted, so the bridge's map must also keep
// Brenic's order for the dumps to agree. A null map and an empty one both print nothing.
void dumpBrenicMap(std::ostringstream& out, const char* what, const DOM_NamedNodeMap& map,
                   int depth) {
    if (map.isNull()) {
        return;
    }
    for (unsigned int i = 0; i < map.getLength(); ++i) {
        out << indent(depth) << what << "\n";
        dumpBrenicNode(out, map.item(i), depth + 1);
    }
}

// Any change to the fields or their order here has to be made in dumpBridgeNode too, or equal
// trees will no longer give equal text.
void dumpBrenicNode(std::ostringstream& out, const DOM_Node& node, int depth) {
    out << indent(depth) << node.getNodeType() << " ";
    put(out, node.getNodeName());
    out << " value=";
    put(out, node.getNodeValue());
    out << " ns=";
    put(out, node.getNamespaceURI());
    out << " prefix=";
    put(out, node.getPrefix());
    out << " local=";
    put(out, node.getLocalName());
    out << "\n";
    dumpBrenicMap(out, "@", node.getAttributes(), depth + 1);
    // A document type is described by its two maps, and the return skips the walk over its
    // children; the bridge side stops at the same point.
    if (node.getNodeType() == DOM_Node::DOCUMENT_TYPE_NODE) {
        const DOM_DocumentType doctype(node);
        dumpBrenicMap(out, "entity", doctype.getEntities(), depth + 1);
        dumpBrenicMap(out, "notation", doctype.getNotations(), depth + 1);
        return;
    }
    for (DOM_Node child = node.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        dumpBrenicNode(out, child, depth + 1);
    }
}

void dumpBridgeNode(std::ostringstream& out, const OvrinNode* node, int depth);

// owner is the node whose map this is. It matters for attributes alone; entities and notations are
// not checked against it.
void dumpBridgeMap(std::ostringstream& out, const char* what, const OvrinNamedNodeMap* map,
                   const OvrinNode* owner, int depth) {
    if (map == nullptr) {
        return;
    }
    for (unsigned int i = 0; i < map->getLength(); ++i) {
        out << indent(depth) << what << "\n";
        const OvrinNode* item = map->item(i);
        // Reports the gap and moves on, since going down into a null item would crash the test
        // instead of showing where the tree is wrong.
        if (item == nullptr) {
            out << indent(depth + 1) << "!! item " << i << " of the map is null\n";
            continue;
        }
        if (item->getNodeType() == OvrinNode::ATTRIBUTE_NODE) {
            const OvrinAttr* attribute = static_cast<const OvrinAttr*>(item);
            if (attribute->getOwnerElement() != owner) {
                out << indent(depth + 1) << "!! owner element is not the element\n";
            }
            // An attribute hangs on its element through the map, so it must have neither a parent
            // nor siblings.
            if (attribute->getParentNode() != nullptr || attribute->getNextSibling() != nullptr ||
                attribute->getPreviousSibling() != nullptr) {
                out << indent(depth + 1) << "!! attribute has a parent or a sibling\n";
            }
        }
        dumpBridgeNode(out, item, depth + 1);
    }
}

void dumpBridgeNode(std::ostringstream& out, const OvrinNode* node, int depth) {
    out << indent(depth) << node->getNodeType() << " ";
    put(out, node->getNodeName());
    out << " value=";
    put(out, node->getNodeValue());
    out << " ns=";
    put(out, node->getNamespaceURI());
    out << " prefix=";
    put(out, node->getPrefix());
    out << " local=";
    put(out, node->getLocalName());
    out << "\n";
    dumpBridgeMap(out, "@", node->getAttributes(), node, depth + 1);
    if (node->getNodeType() == OvrinNode::DOCUMENT_TYPE_NODE) {
        const OvrinDocumentType* doctype = static_cast<const OvrinDocumentType*>(node);
        dumpBridgeMap(out, "entity", doctype->getEntities(), node, depth + 1);
        dumpBridgeMap(out, "notation", doctype->getNotations(), node, depth + 1);
        return;
    }
    // May be null, as it is for leaves; the checks against the list are then skipped and the links
    // are still verified.
    const OvrinNodeList* children = node->getChildNodes();
    const OvrinNode* previous = nullptr;
    unsigned int count = 0;
    // count advances together with child: inside the loop it is the child's position, and
    // afterwards the number of children linked.
    for (const OvrinNode* child = node->getFirstChild(); child != nullptr;
         child = child->getNextSibling(), ++count) {
        const std::string mark = indent(depth + 1) + "!! child " + std::to_string(count) + ": ";
        if (child->getParentNode() != node) {
            out << mark << "parent is not the node\n";
        }
        // For the first child previous is still null, so it must report no previous sibling.
        if (child->getPreviousSibling() != previous) {
            out << mark << "previous sibling is not the child before\n";
        }
        if (children != nullptr && children->item(count) != child) {
            out << mark << "child list item differs\n";
        }
        dumpBridgeNode(out, child, depth + 1);
        previous = child;
    }
    // With no children previous is null here, which also demands a null last child.
    if (node->getLastChild() != previous) {
        out << indent(depth + 1) << "!! last child is not the last one linked\n";
    }
    if (children != nullptr && children->getLength() != count) {
        out << indent(depth + 1) << "!! child list length " << children->getLength() << ", "
            << count << " linked\n";
    }
    if (node->hasChildNodes() != (count > 0)) {
        out << indent(depth + 1) << "!! hasChildNodes disagrees with the links\n";
    }
}

}  // namespace

std::string dumpBrenic(const DOM_Node& node) {
    std::ostringstream out;
    dumpBrenicNode(out, node, 0);
    return out.str();
}

// Null yields a text that no Brenic node can produce, since a node's line starts with its type
// number; the comparison then fails without a crash.
std::string dumpBridge(const OvrinNode* node) {
    std::ostringstream out;
    if (node == nullptr) {
        return "null\n";
    }
    dumpBridgeNode(out, node, 0);
    return out.str();
}

// DOM exception codes start at 1, which leaves 0 free to mean that nothing was thrown. Exceptions
// of other types pass through to the test.
int ovrinCodeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const OvrinDOMException& exception) {
        return exception.getExceptionCode();
    }
    return 0;
}

// The null arguments show that the refusal comes before any look at the arguments. child must be
// without a parent at the start, and because it is reused by all the calls, one that wrongly
// succeeded would be caught by the final check if child were still attached.
void expectChildOperationsRefused(OvrinNode* node, OvrinNode* child) {
    const std::vector<std::function<void()>> changes = {
        [&] { node->appendChild(nullptr); },         [&] { node->appendChild(child); },
        [&] { node->insertBefore(child, nullptr); }, [&] { node->replaceChild(child, nullptr); },
        [&] { node->removeChild(nullptr); },
    };
    for (const std::function<void()>& change : changes) {
        EXPECT_EQ(ovrinCodeOf(change), OvrinDOMException::HIERARCHY_REQUEST_ERR);
    }
    EXPECT_EQ(child->getParentNode(), nullptr);
}

}  // namespace nodebridgetest
