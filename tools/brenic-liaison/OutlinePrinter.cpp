/*
 * Writes a document tree as indented text, one line a node, with a loop in place of recursion.
 * print walks the child links; for each node printIndented sets the margin and printLine writes
 * the index and the details. printOwned then adds the lines for what a node holds outside its
 * child list: an element's attributes, a document type's entities and notations. Nodes are only
 * read, and every downcast rests on a switch over getNodeType, so a new kind needs its own case
 * before its specific methods can be called.
 */
#include "tools/brenic-liaison/OutlinePrinter.hpp"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinCharacterData.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinEntity.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNode.hpp"
#include "interface/OvrinNotation.hpp"
#include "interface/OvrinProcessingInstruction.hpp"
#include "tools/brenic-liaison/DisplayText.hpp"

namespace {

// Cuts at DisplayText's default limit. Only the output is shortened: the caller has already
// fetched the whole string.
std::string shown(const OvrinDOMString& text) {
    return DisplayText::quoted(text.c_str(), text.length());
}

// The shown part of a text, comment or CDATA section, copied out of the
// node: asking for its whole value would keep a copy of every text the
// outline shows, in the document's string pool, for the document's life.
std::string shownData(const OvrinNode& node) {
    // The cast holds only for text, CDATA sections and comments, the three cases of printDetails
    // that call this.
    const auto& data = static_cast<const OvrinCharacterData&>(node);
    const unsigned int length = data.getLength();
    // One unit more than is shown, so that quoted can tell a longer text from one that just fits:
    // of 100 units 41 are copied, 40 shown and "..." added, while a text of exactly 40 is copied
    // whole and gets no "...".
    const unsigned int wanted = static_cast<unsigned int>(DisplayText::s_shownUnits + 1);
    const OvrinDOMString part = data.substringData(0, length < wanted ? length : wanted);
    return DisplayText::quoted(part.c_str(), part.length());
}

void printIndex(std::ostream& out, const OvrinNode& node) {
    out << '#';
    // The index is asked for only once the node says it is numbered; otherwise a dash keeps the
    // column filled.
    if (node.isIndexed()) {
        out << node.getIndex();
    } else {
        out << '-';
    }
}

void printNamespace(std::ostream& out, const OvrinNode& node) {
    const OvrinDOMString& uri = node.getNamespaceURI();
    if (!uri.empty()) {
        out << " {" << uri << '}';
    }
}

// An identifier of a document type, entity or notation, when it has one.
void printId(std::ostream& out, const char* keyword, const OvrinDOMString& id) {
    if (!id.empty()) {
        out << ' ' << keyword << ' ' << shown(id);
    }
}

// Writes the kind and its details without ending the line. Names and namespace URIs go out as they
// stand, while identifiers, values and character data pass through DisplayText, whose escapes keep
// a line feed inside them from splitting the line.
void printDetails(std::ostream& out, const OvrinNode& node) {
    switch (node.getNodeType()) {
        case OvrinNode::DOCUMENT_NODE:
            out << "document";
            break;
        case OvrinNode::DOCUMENT_TYPE_NODE: {
            const auto& doctype = static_cast<const OvrinDocumentType&>(node);
            out << "doctype " << doctype.getName();
            printId(out, "PUBLIC", doctype.getPublicId());
            printId(out, "SYSTEM", doctype.getSystemId());
            break;
        }
        case OvrinNode::ENTITY_NODE: {
            const auto& entity = static_cast<const OvrinEntity&>(node);
            out << "entity " << entity.getNodeName();
            printId(out, "PUBLIC", entity.getPublicId());
            printId(out, "SYSTEM", entity.getSystemId());
            // Only an unparsed entity has a notation name, so a parsed one ends after its
            // identifiers.
            if (!entity.getNotationName().empty()) {
                out << " NDATA " << entity.getNotationName();
            }
            break;
        }
        case OvrinNode::NOTATION_NODE: {
            const auto& notation = static_cast<const OvrinNotation&>(node);
            out << "notation " << notation.getNodeName();
            printId(out, "PUBLIC", notation.getPublicId());
            printId(out, "SYSTEM", notation.getSystemId());
            break;
        }
        case OvrinNode::ELEMENT_NODE:
            out << "element " << node.getNodeName();
            printNamespace(out, node);
            break;
        case OvrinNode::ATTRIBUTE_NODE: {
            const auto& attr = static_cast<const OvrinAttr&>(node);
            out << "attribute " << attr.getName() << '=' << shown(attr.getValue());
            printNamespace(out, node);
            // An attribute that was not specified in the document got its value from a default in
            // the DTD.
            if (!attr.getSpecified()) {
                out << " (default)";
            }
            break;
        }
        case OvrinNode::TEXT_NODE:
            out << "text " << shownData(node);
            break;
        case OvrinNode::CDATA_SECTION_NODE:
            out << "cdata " << shownData(node);
            break;
        case OvrinNode::COMMENT_NODE:
            out << "comment " << shownData(node);
            break;
        case OvrinNode::PROCESSING_INSTRUCTION_NODE: {
            const auto& pi = static_cast<const OvrinProcessingInstruction&>(node);
            out << "pi " << pi.getTarget() << ' ' << shown(pi.getData());
            break;
        }
        case OvrinNode::ENTITY_REFERENCE_NODE:
            out << "entity-ref " << node.getNodeName();
            break;
        case OvrinNode::DOCUMENT_FRAGMENT_NODE:
            out << "fragment";
            break;
        // A node type without a case above still gets a line, with just its name.
        default:
            out << node.getNodeName();
            break;
    }
}

// Deeper nodes are indented as deep as this, with their depth in front.
constexpr std::size_t s_deepestIndent = 64;

// Two blanks a level up to the limit: depth 3 gives 6 blanks and depth 64 gives 128; depth 65
// gives the same 128 and then "[65] ".
void printIndented(std::ostream& out, const OvrinNode& node, std::size_t depth) {
    if (depth <= s_deepestIndent) {
        out << std::string(2 * depth, ' ');
    } else {
        out << std::string(2 * s_deepestIndent, ' ') << '[' << depth << "] ";
    }
    OutlinePrinter::printLine(out, node);
}

// Prints one line for each item and does not go below it, so the children of an attribute or
// entity do not appear. A null map prints nothing, like an empty one.
void printMap(std::ostream& out, const OvrinNamedNodeMap* map, std::size_t depth) {
    if (map == nullptr) {
        return;
    }
    const unsigned int length = map->getLength();
    for (unsigned int i = 0; i < length; ++i) {
        const OvrinNode* item = map->item(i);
        if (item != nullptr) {
            printIndented(out, *item, depth);
        }
    }
}

// The lines that follow a node's own and come before its children.
void printOwned(std::ostream& out, const OvrinNode& node, std::size_t depth) {
    switch (node.getNodeType()) {
        case OvrinNode::ELEMENT_NODE:
            printMap(out, node.getAttributes(), depth + 1);
            break;
        case OvrinNode::DOCUMENT_TYPE_NODE: {
            const auto& doctype = static_cast<const OvrinDocumentType&>(node);
            printMap(out, doctype.getEntities(), depth + 1);
            printMap(out, doctype.getNotations(), depth + 1);
            break;
        }
        default:
            break;
    }
}

}  // namespace

void OutlinePrinter::printLine(std::ostream& out, const OvrinNode& node) {
    printIndex(out, node);
    out << ' ';
    printDetails(out, node);
    out << '\n';
}

// The document gets its line here and is never put on the stack, so the walk ends when the last of
// its children has no sibling left.
void OutlinePrinter::print(std::ostream& out, const OvrinDocument& document) {
    printIndented(out, document, 0);
    // Depth-first over the child links; `open` holds the ancestors of the
    // node being printed, so its size is the node's depth below the
    // document.
    std::vector<const OvrinNode*> open;
    const OvrinNode* node = document.getFirstChild();
    // Kept equal to open.size() + 1: each push below goes with an increment and each pop with a
    // decrement.
    std::size_t depth = 1;
    // A stream that cannot be written to any more ends the walk.
    while (node != nullptr && out) {
        printIndented(out, *node, depth);
        // Must come before the step down to the children, or an element's attributes would be
        // printed after its content.
        printOwned(out, *node, depth);
        const OvrinNode* child = node->getFirstChild();
        if (child != nullptr) {
            open.push_back(node);
            node = child;
            ++depth;
            continue;
        }
        const OvrinNode* next = node->getNextSibling();
        // Climbs until an ancestor has a next sibling. With a holding b and d, and b holding c:
        // after c at depth 3, b is popped, its sibling d is found and depth falls to 2. After d, a
        // is popped too; if a has no sibling, next stays null with the stack empty, which ends the
        // outer loop.
        while (next == nullptr && !open.empty()) {
            next = open.back()->getNextSibling();
            open.pop_back();
            --depth;
        }
        node = next;
    }
}
