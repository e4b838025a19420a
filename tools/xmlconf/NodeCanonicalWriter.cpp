/*
 * Writes the canonical form of a document through the node interface, in one depth-first pass that
 * appends to a single string. write() drives the walk: enter() emits what precedes a node's
 * children and says whether to descend, and an element's end tag follows once its children are
 * done. Notations and attributes are first gathered with their UTF-8 names and sorted, so the
 * output does not depend on the order of a node map. Escaping and public id normalisation are left
 * to CanonicalWriter, so those rules stand in one place.
 */
#include "tools/xmlconf/NodeCanonicalWriter.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNode.hpp"
#include "interface/OvrinNotation.hpp"
#include "interface/OvrinProcessingInstruction.hpp"
#include "platform/brenic/DOMString.hpp"
#include "tools/xmlconf/CanonicalWriter.hpp"

namespace {

// Escaped as CanonicalWriter escapes, so that both forms agree exactly.
void appendEscaped(std::string& out, const OvrinDOMString& units) {
    CanonicalWriter::appendEscaped(out, DOMString(units.c_str(), units.length()));
}

// Without notations nothing is written, not even the DOCTYPE line, as the form has that block only
// for declared notations.
void writeNotations(std::string& out, const OvrinDocumentType& doctype) {
    const OvrinNamedNodeMap* notations = doctype.getNotations();
    if (notations == nullptr || notations->getLength() == 0) {
        return;
    }
    // Sorted on the UTF-8 names: byte order of UTF-8 is code point order.
    std::vector<std::pair<std::string, const OvrinNotation*>> sorted;
    for (unsigned int i = 0; i < notations->getLength(); ++i) {
        const OvrinNode* node = notations->item(i);
        if (node == nullptr || node->getNodeType() != OvrinNode::NOTATION_NODE) {
            continue;
        }
        sorted.emplace_back(node->getNodeName().toUTF8(), static_cast<const OvrinNotation*>(node));
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out += "<!DOCTYPE ";
    out += doctype.getName().toUTF8();
    out += " [\n";
    for (const auto& entry : sorted) {
        out += "<!NOTATION ";
        out += entry.first;
        const OvrinDOMString& publicId = entry.second->getPublicId();
        const OvrinDOMString& systemId = entry.second->getSystemId();
        // An empty public id is taken as none, which selects the SYSTEM form. With two spaces
        // between a and b in the public id and no system id, the entry reads PUBLIC 'a b'; a
        // system id, when there is one, follows in its own quotes.
        if (!publicId.empty()) {
            out += " PUBLIC '";
            out += CanonicalWriter::normalizedPublicId(publicId.toUTF8());
            out += '\'';
            if (!systemId.empty()) {
                out += " '";
                out += systemId.toUTF8();
                out += '\'';
            }
        } else {
            out += " SYSTEM '";
            out += systemId.toUTF8();
            out += '\'';
        }
        out += ">\n";
    }
    out += "]>\n";
}

void writeStartTag(std::string& out, const OvrinNode& element) {
    out += '<';
    out += element.getNodeName().toUTF8();
    const OvrinNamedNodeMap* attributes = element.getAttributes();
    const unsigned int count = attributes == nullptr ? 0 : attributes->getLength();
    std::vector<std::pair<std::string, const OvrinAttr*>> sorted;
    sorted.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        const OvrinNode* node = attributes->item(i);
        if (node == nullptr || node->getNodeType() != OvrinNode::ATTRIBUTE_NODE) {
            continue;
        }
        const auto* attribute = static_cast<const OvrinAttr*>(node);
        sorted.emplace_back(attribute->getName().toUTF8(), attribute);
    }
    // Sorting the UTF-16 names instead would go wrong beyond U+FFFF: U+10000 begins with the unit
    // D800 and would come ahead of U+E000, while in UTF-8 it begins with F0 and comes after EE.
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : sorted) {
        out += ' ';
        out += entry.first;
        out += "=\"";
        appendEscaped(out, entry.second->getValue());
        out += '"';
    }
    out += '>';
}

void writeEndTag(std::string& out, const OvrinNode& element) {
    out += "</";
    out += element.getNodeName().toUTF8();
    out += '>';
}

// Writes what a node contributes before its children; true when the walk
// should go into its children.
bool enter(std::string& out, const OvrinNode& node) {
    switch (node.getNodeType()) {
        case OvrinNode::ELEMENT_NODE:
            writeStartTag(out, node);
            return true;
        case OvrinNode::TEXT_NODE:
        case OvrinNode::CDATA_SECTION_NODE:
            appendEscaped(out, node.getNodeValue());
            return false;
        // The reference itself leaves no mark; its children, the replacement content, are written
        // in its place.
        case OvrinNode::ENTITY_REFERENCE_NODE:
            return true;
        case OvrinNode::PROCESSING_INSTRUCTION_NODE: {
            const auto& pi = static_cast<const OvrinProcessingInstruction&>(node);
            // Target and data go out unescaped, since references are not recognised inside a
            // processing instruction.
            out += "<?";
            out += pi.getTarget().toUTF8();
            out += ' ';
            out += pi.getData().toUTF8();
            out += "?>";
            return false;
        }
        default:
            // Comments and the document type have no canonical form.
            return false;
    }
}

}  // namespace

std::string NodeCanonicalWriter::write(const OvrinDocument* document) {
    std::string out;
    if (document == nullptr) {
        return out;
    }
    // Depth-first with an explicit stack of the open nodes; each open
    // node's end is written when its last child is done. The notations stand
    // where the document type does, as in CanonicalWriter.
    std::vector<const OvrinNode*> open;
    const OvrinNode* node = document->getFirstChild();
    while (node != nullptr) {
        // enter() adds nothing for this type and returns false, so the block is the only output of
        // the document type.
        if (node->getNodeType() == OvrinNode::DOCUMENT_TYPE_NODE) {
            writeNotations(out, static_cast<const OvrinDocumentType&>(*node));
        }
        // enter() must stand first, because it does the writing. An element without children is
        // not pushed and falls through to its end tag.
        if (enter(out, *node) && node->hasChildNodes()) {
            open.push_back(node);
            node = node->getFirstChild();
            continue;
        }
        if (node->getNodeType() == OvrinNode::ELEMENT_NODE) {
            writeEndTag(out, *node);
        }
        const OvrinNode* next = node->getNextSibling();
        // Climbs out of the levels that are finished. With an element a holding an empty b and
        // then text, b ends at once; the text has no sibling, so a is popped, its end tag is
        // written and the walk goes on at a's sibling. When no open node is left, next stays null
        // and the walk ends.
        while (next == nullptr && !open.empty()) {
            node = open.back();
            open.pop_back();
            if (node->getNodeType() == OvrinNode::ELEMENT_NODE) {
                writeEndTag(out, *node);
            }
            next = node->getNextSibling();
        }
        node = next;
    }
    return out;
}
