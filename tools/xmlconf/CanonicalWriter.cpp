/*
 * Serializes a DOM document as canonical XML in one UTF-8 string. The walk in
 * CanonicalWriter::write is iterative: enter writes what stands before a node's children and says
 * whether to descend, while the walk itself writes the end tags. The helpers share no state but
 * the output string they append to, so the order of calls is the order of the text. Names and
 * values pass through appendUnits, which converts them from UTF-16 and escapes them on request.
 */
#include "tools/xmlconf/CanonicalWriter.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_Notation.hpp"

namespace {

// Writes a lead byte, then six bits per continuation byte: 0x20AC takes the three-byte branch and
// gives E2 82 AC. A surrogate passed in would come out as ill-formed UTF-8; appendUnits replaces
// those beforehand.
void appendCodePoint(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Appends UTF-16 units as UTF-8, escaping the canonical set when `escape`.
void appendUnits(std::string& out, const DOMString& units, bool escape) {
    const DOMChar* p = units.rawBuffer();
    const unsigned int n = units.length();
    for (unsigned int i = 0; i < n; ++i) {
        char32_t cp = p[i];
        // The length test stands before the reads of p[i + 1], so a high surrogate in last place
        // causes no read past the end. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, and the
        // extra ++i keeps the low half from being taken for a lone one.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (escape) {
            switch (cp) {
                case U'&':
                    out += "&amp;";
                    // This continues the for loop, past appendCodePoint; a break would write the
                    // character itself after its reference.
                    continue;
                case U'<':
                    out += "&lt;";
                    continue;
                case U'>':
                    out += "&gt;";
                    continue;
                case U'"':
                    out += "&quot;";
                    continue;
                case U'\t':
                    out += "&#9;";
                    continue;
                case U'\n':
                    out += "&#10;";
                    continue;
                case U'\r':
                    out += "&#13;";
                    continue;
                default:
                    break;
            }
        }
        appendCodePoint(out, cp);
    }
}

std::string utf8(const DOMString& units) {
    std::string out;
    appendUnits(out, units, false);
    return out;
}

// The notation block that the second canonical form puts first.
void writeNotations(std::string& out, const DOM_DocumentType& doctype) {
    DOM_NamedNodeMap notations = doctype.getNotations();
    if (notations.isNull() || notations.getLength() == 0) {
        return;
    }
    // Sorted on the UTF-8 names: byte order of UTF-8 is code point order.
    std::vector<std::pair<std::string, DOM_Notation>> sorted;
    for (unsigned int i = 0; i < notations.getLength(); ++i) {
        DOM_Notation notation(notations.item(i));
        sorted.emplace_back(utf8(notation.getNodeName()), notation);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out += "<!DOCTYPE ";
    appendUnits(out, doctype.getName(), false);
    out += " [\n";
    for (const auto& entry : sorted) {
        out += "<!NOTATION ";
        out += entry.first;
        const DOMString publicId = entry.second.getPublicId();
        const DOMString systemId = entry.second.getSystemId();
        // The public id alone picks the form: with one, the system id is optional and left out
        // when null; without one, the SYSTEM form is written.
        if (!publicId.isNull()) {
            out += " PUBLIC '";
            out += CanonicalWriter::normalizedPublicId(utf8(publicId));
            out += '\'';
            if (!systemId.isNull()) {
                out += " '";
                appendUnits(out, systemId, false);
                out += '\'';
            }
        } else {
            out += " SYSTEM '";
            appendUnits(out, systemId, false);
            out += '\'';
        }
        out += ">\n";
    }
    out += "]>\n";
}

void writeStartTag(std::string& out, const DOM_Element& element) {
    out += '<';
    appendUnits(out, element.getTagName(), false);
    DOM_NamedNodeMap attributes = element.getAttributes();
    const unsigned int count = attributes.isNull() ? 0 : attributes.getLength();
    std::vector<std::pair<std::string, DOMString>> sorted;
    sorted.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        DOM_Attr attribute(attributes.item(i));
        sorted.emplace_back(utf8(attribute.getName()), attribute.getValue());
    }
    // Sorting the UTF-8 names gives code point order, which UTF-16 units would not: U+10000 starts
    // with the unit D800, below FFFD, but its UTF-8 lead byte F0 is above EF.
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : sorted) {
        out += ' ';
        out += entry.first;
        out += "=\"";
        appendUnits(out, entry.second, true);
        out += '"';
    }
    out += '>';
}

void writeEndTag(std::string& out, const DOM_Node& element) {
    out += "</";
    appendUnits(out, element.getNodeName(), false);
    out += '>';
}

// Writes what a node contributes before its children; true when the walk
// should go into its children.
bool enter(std::string& out, const DOM_Node& node) {
    switch (node.getNodeType()) {
        case DOM_Node::ELEMENT_NODE:
            writeStartTag(out, DOM_Element(node));
            return true;
        case DOM_Node::TEXT_NODE:
        case DOM_Node::CDATA_SECTION_NODE:
            // A CDATA section loses its markers and is escaped like text, so both node types give
            // the same output for the same characters.
            appendUnits(out, node.getNodeValue(), true);
            return false;
        case DOM_Node::ENTITY_REFERENCE_NODE:
            // The reference itself writes nothing: its children appear in its place, and the walk
            // adds no end tag because it does so only for elements.
            return true;
        case DOM_Node::PROCESSING_INSTRUCTION_NODE: {
            DOM_ProcessingInstruction pi(node);
            out += "<?";
            appendUnits(out, pi.getTarget(), false);
            out += ' ';
            appendUnits(out, pi.getData(), false);
            out += "?>";
            return false;
        }
        default:
            // Comments and the document type have no canonical form.
            return false;
    }
}

}  // namespace

void CanonicalWriter::appendEscaped(std::string& out, const DOMString& units) {
    appendUnits(out, units, true);
}

std::string CanonicalWriter::write(const DOM_Document& document) {
    std::string out;
    if (document.isNull()) {
        return out;
    }
    // Depth-first over the document's children with an explicit stack of
    // the open nodes; each open node's end is written when its last child
    // is done. The notations stand where the document type does.
    std::vector<DOM_Node> open;
    DOM_Node node = document.getFirstChild();
    while (!node.isNull()) {
        if (node.getNodeType() == DOM_Node::DOCUMENT_TYPE_NODE) {
            writeNotations(out, DOM_DocumentType(node));
        }
        // enter must stay on the left: it writes the node, and with the operands swapped a
        // childless element would lose its start tag. An element without children falls through to
        // its end tag at once, so it is written as a tag pair, not in the short empty form.
        if (enter(out, node) && node.hasChildNodes()) {
            open.push_back(node);
            node = node.getFirstChild();
            continue;
        }
        if (node.getNodeType() == DOM_Node::ELEMENT_NODE) {
            writeEndTag(out, node);
        }
        DOM_Node next = node.getNextSibling();
        // Closes each open node whose last child is done. When a text ends inside b, itself the
        // last child of a, this pops b and writes its end tag, then does the same for a; with the
        // stack empty and no sibling left, next stays null and ends the outer loop.
        while (next.isNull() && !open.empty()) {
            node = open.back();
            open.pop_back();
            if (node.getNodeType() == DOM_Node::ELEMENT_NODE) {
                writeEndTag(out, node);
            }
            next = node.getNextSibling();
        }
        node = next;
    }
    return out;
}

// Collapses each run of white space to one space and trims both ends. The space is held back until
// another character follows, which drops a trailing run, and is not noted while the output is
// empty, which drops a leading one.
std::string CanonicalWriter::normalizedPublicId(const std::string& publicId) {
    std::string out;
    bool pendingSpace = false;
    for (char c : publicId) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) {
            out += ' ';
            pendingSpace = false;
        }
        out += c;
    }
    return out;
}
