// brenic-demo: parses an XML document (a file, or "-" for standard input)
// with validation and namespaces on, reports every warning and error on
// standard error as "file:line:column: kind: message", and prints the
// document's outline on standard output: the document type with its
// entities and notations, then one line per node, indented by depth.
//
// Exit status: 0 for a document without errors, 1 when the parse reported
// validity errors, 2 for a fatal error, 64 for a bad command line.

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_Entity.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/ErrorHandler.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "platform/brenic/StdInInputSource.hpp"

namespace {

// A null pointer gives an empty string, so a report without a system id still prints its line with
// that field blank.
std::string utf8(const DOMChar* units) {
    return units ? DOMString(units).toUTF8() : std::string();
}

// Prints each report as one line and remembers the worst kind seen.
class ReportingErrorHandler : public ErrorHandler {
public:
    void warning(const SAXParseException& e) override { report("warning", e); }
    // Sets only its own flag: a fatal error alone leaves sawErrors() false, and main asks about
    // the two kinds separately.
    void error(const SAXParseException& e) override {
        m_errors = true;
        report("error", e);
    }
    void fatalError(const SAXParseException& e) override {
        m_fatal = true;
        report("fatal error", e);
    }
    void resetErrors() override { m_errors = m_fatal = false; }

    bool sawErrors() const { return m_errors; }
    bool sawFatal() const { return m_fatal; }

private:
    static void report(const char* kind, const SAXParseException& e) {
        std::cerr << utf8(e.getSystemId()) << ':' << e.getLineNumber() << ':' << e.getColumnNumber()
                  << ": " << kind << ": " << utf8(e.getMessage()) << '\n';
    }

    bool m_errors = false;
    bool m_fatal = false;
};

// At most this many code units of a text are shown; longer ones are cut.
constexpr unsigned int s_textShown = 40;

// Newlines and tabs become two-character escapes, so a text stays on its one outline line. The
// limit counts units of the input, not characters shown: 40 newlines come out as 80 characters.
std::string shortText(const DOMString& text) {
    std::string shown;
    for (unsigned int i = 0; i < text.length() && i < s_textShown; ++i) {
        const DOMChar c = text.charAt(i);
        if (c == u'\n') {
            shown += "\\n";
        } else if (c == u'\t') {
            shown += "\\t";
        } else {
            shown += DOMString(&c, 1).toUTF8();
        }
    }
    // Tests the full length, not what was copied: a text of exactly 40 units is shown whole, one
    // of 41 shows 40 units and the dots.
    if (text.length() > s_textShown)
        shown += "...";
    return '"' + shown + '"';
}

// printNode calls this for elements only. Attributes come in the order of the map, and their
// values are written uncut and unescaped, unlike the texts that go through shortText.
void printAttributes(const DOM_Node& element) {
    const DOM_NamedNodeMap attributes = element.getAttributes();
    for (unsigned int i = 0; i < attributes.getLength(); ++i) {
        const DOM_Attr attr(attributes.item(i));
        std::cout << ' ' << attr.getName() << "=\"" << attr.getValue() << '"';
        if (!attr.getSpecified())
            std::cout << " (default)";
    }
}

// The depth must not be negative: 2 * depth is converted to the unsigned count of the string
// constructor, where a negative number would become an enormous length. printOutline keeps to this
// by returning as soon as its depth falls below zero. A node at depth 3 is indented by six spaces.
void printNode(const DOM_Node& node, int depth) {
    std::cout << std::string(2 * depth, ' ');
    switch (node.getNodeType()) {
        case DOM_Node::ELEMENT_NODE:
            std::cout << '<' << node.getNodeName() << '>';
            if (!node.getNamespaceURI().isNull())
                std::cout << " {" << node.getNamespaceURI() << '}';
            printAttributes(node);
            break;
        case DOM_Node::TEXT_NODE:
            std::cout << "text " << shortText(node.getNodeValue());
            break;
        case DOM_Node::CDATA_SECTION_NODE:
            std::cout << "cdata " << shortText(node.getNodeValue());
            break;
        case DOM_Node::COMMENT_NODE:
            std::cout << "comment " << shortText(node.getNodeValue());
            break;
        case DOM_Node::PROCESSING_INSTRUCTION_NODE:
            std::cout << "pi " << node.getNodeName() << ' ' << shortText(node.getNodeValue());
            break;
        case DOM_Node::ENTITY_REFERENCE_NODE:
            std::cout << '&' << node.getNodeName() << ';';
            break;
        case DOM_Node::DOCUMENT_TYPE_NODE:
            std::cout << "doctype " << node.getNodeName();
            break;
        default:
            std::cout << node.getNodeName();
            break;
    }
    std::cout << '\n';
}

void printDoctype(const DOM_DocumentType& doctype) {
    if (doctype.isNull())
        return;
    const DOM_NamedNodeMap entities = doctype.getEntities();
    for (unsigned int i = 0; i < entities.getLength(); ++i) {
        const DOM_Entity entity(entities.item(i));
        std::cout << "entity " << entity.getNodeName();
        // An internal entity has neither a system id nor a notation name, so its line is just the
        // name; NDATA marks an unparsed entity.
        if (!entity.getSystemId().isNull())
            std::cout << " SYSTEM " << entity.getSystemId();
        if (!entity.getNotationName().isNull())
            std::cout << " NDATA " << entity.getNotationName();
        std::cout << '\n';
    }
    const DOM_NamedNodeMap notations = doctype.getNotations();
    for (unsigned int i = 0; i < notations.getLength(); ++i)
        std::cout << "notation " << notations.item(i).getNodeName() << '\n';
}

// Depth-first, without recursion: documents may nest deeply.
void printOutline(const DOM_Document& document) {
    printDoctype(document.getDoctype());
    int depth = 0;
    DOM_Node node = document.getFirstChild();
    while (!node.isNull()) {
        printNode(node, depth);
        // The children of an entity reference are its expansion, so the walk prints the reference
        // and goes past them.
        if (node.hasChildNodes() && node.getNodeType() != DOM_Node::ENTITY_REFERENCE_NODE) {
            node = node.getFirstChild();
            ++depth;
            continue;
        }
        // Climbs until a node has a next sibling, taking one off the depth at each step. From the
        // last child of the root element, at depth 1, the first step reaches the root at depth 0;
        // if nothing follows the root, the next step reaches the document at depth -1 and the walk
        // is over.
        while (!node.isNull() && node.getNextSibling().isNull()) {
            node = node.getParentNode();
            --depth;
            if (depth < 0)
                return;
        }
        if (!node.isNull())
            node = node.getNextSibling();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: brenic-demo FILE   (\"-\" reads standard input)\n";
        return 64;
    }
    const std::string path = argv[1];
    std::unique_ptr<InputSource> source;
    if (path == "-") {
        source = std::make_unique<StdInInputSource>();
    } else {
        const DOMString file = DOMString::fromUTF8(path);
        source = std::make_unique<LocalFileInputSource>(file.toU16String().c_str());
    }

    // Declared before the parser, so it is destroyed after it: the parser is given a plain pointer
    // to this handler.
    ReportingErrorHandler errors;
    DOMParser parser;
    parser.setDoValidation(true);
    parser.setDoNamespaces(true);
    parser.setErrorHandler(&errors);
    parser.parse(*source);

    const DOM_Document document = parser.getDocument();
    // Tested before anything is printed: after a fatal error no outline appears. Validity errors
    // still let the outline out and change only the exit status.
    if (errors.sawFatal() || document.isNull())
        return 2;
    printOutline(document);
    return errors.sawErrors() ? 1 : 0;
}
