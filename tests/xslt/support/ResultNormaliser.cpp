/*
 * Turns serialized results into canonical strings so that comparing two results becomes comparing
 * two strings. For XML, the text is parsed, wrapped in an element if it does not parse as it
 * stands, and the tree is walked recursively into one string. Other methods, and XML of which
 * either side cannot be parsed, go through the line-based text form instead.
 */
#include "tests/xslt/support/ResultNormaliser.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNode.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "platform/ovrin/ExecutionContext.hpp"

namespace xslt_test {

namespace {

const OvrinDOMString& xmlnsNamespace() {
    static const OvrinDOMString s_uri("http://www.w3.org/2000/xmlns/");
    return s_uri;
}

// Gives {namespace}local, so the prefix does not count: p:b bound to urn:p becomes {urn:p}b. A
// node without a local name falls back to its node name.
std::string expandedName(const OvrinNode& node) {
    const OvrinDOMString& local = node.getLocalName();
    return "{" + node.getNamespaceURI().toUTF8() + "}" +
           (local.empty() ? node.getNodeName() : local).toUTF8();
}

// A declaration is recognised by its namespace or by its name, so it is also found when the node
// carries no namespace.
bool isDeclaration(const OvrinNode& attribute) {
    const std::string name = attribute.getNodeName().toUTF8();
    return attribute.getNamespaceURI() == xmlnsNamespace() || name == "xmlns" ||
           name.compare(0, 6, "xmlns:") == 0;
}

// Writes `node`'s subtree; `text` gathers adjacent character data.
void write(const OvrinNode& node, std::string& out, std::string& text) {
    // Ends the current run of character data. Runs are written only when something else interrupts
    // them, and an empty run leaves no mark.
    const auto flush = [&] {
        if (!text.empty()) {
            out += "T[" + text + "]";
            text.clear();
        }
    };
    switch (node.getNodeType()) {
        case OvrinNode::TEXT_NODE:
        case OvrinNode::CDATA_SECTION_NODE:
            // Only gathered, not written: x followed by a CDATA section holding <y becomes the
            // single run T[x<y].
            text += node.getNodeValue().toUTF8();
            return;
        case OvrinNode::COMMENT_NODE:
            flush();
            out += "C[" + node.getNodeValue().toUTF8() + "]";
            return;
        case OvrinNode::PROCESSING_INSTRUCTION_NODE:
            flush();
            out += "P[" + node.getNodeName().toUTF8() + " " + node.getNodeValue().toUTF8() + "]";
            return;
        case OvrinNode::ELEMENT_NODE: {
            flush();
            std::vector<std::pair<std::string, std::string>> attributes;
            const OvrinNamedNodeMap* map = node.getAttributes();
            for (unsigned int i = 0; map != nullptr && i < map->getLength(); ++i) {
                const OvrinNode* attribute = map->item(i);
                if (!isDeclaration(*attribute)) {
                    attributes.emplace_back(expandedName(*attribute),
                                            attribute->getNodeValue().toUTF8());
                }
            }
            // Attribute order carries no meaning in XML, so sorting makes x='1' y='2' and y='2'
            // x='1' come out alike.
            std::sort(attributes.begin(), attributes.end());
            out += "<" + expandedName(node);
            for (const auto& [name, value] : attributes) {
                out += " " + name + "=[" + value + "]";
            }
            out += ">";
            break;
        }
        // Other nodes, such as the document itself, add no mark of their own and do not end a text
        // run; their children are still visited.
        default:
            break;
    }
    for (const OvrinNode* child = node.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        write(*child, out, text);
    }
    if (node.getNodeType() == OvrinNode::ELEMENT_NODE) {
        // Text still pending belongs inside this element, so it has to be written before the end
        // mark: <a>x</a> gives T[x] and then </>.
        flush();
        out += "</>";
    }
}

// Parse messages of results that are not documents are not wanted.
class SilentContext : public ExecutionContext {
public:
    void reportMessage(const OvrinDOMString&, const OvrinNode*, const OvrinNode*) override {}
};

}  // namespace

// Works line by line: "a  \nb\n\n" first becomes "a\nb" plus three newlines, which the last loop
// strips. Blanks at the start of a line or within it are kept.
std::string normalisedText(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    // The bound is inclusive so that empty text, or text after a final newline, counts as one last
    // empty line; start then becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::size_t last = end;
        while (last > start &&
               (text[last - 1] == ' ' || text[last - 1] == '\t' || text[last - 1] == '\r')) {
            --last;
        }
        out.append(text, start, last - start);
        out += '\n';
        start = end + 1;
    }
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

namespace {

// Turns a parse error into nullptr, which lets the caller try another reading; exceptions of other
// types pass through.
const OvrinDocument* parse(BrenicParserLiaison& liaison, const std::string& text) {
    MemBufInputSource source(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                             u"result.xml");
    try {
        return liaison.parseXMLStream(source, OvrinDOMString());
    } catch (const SAXParseException&) {
        return nullptr;
    }
}

}  // namespace

bool normalisedXML(const std::string& text, std::string& form) {
    // Declared before the liaison, so it is destroyed after it.
    SilentContext context;
    BrenicParserLiaison liaison;
    liaison.setExecutionContext(context);
    const OvrinDocument* document = parse(liaison, text);
    if (document == nullptr) {
        // A result with text or several elements at the top is a well-formed
        // external parsed entity: read it inside an element of its own.
        std::string content = text;
        // An XML declaration may stand only at the very start, so it has to go before the content
        // is put inside the wrapper element.
        if (content.compare(0, 5, "<?xml") == 0) {
            // The declaration, and the line break serializers write after it.
            const std::size_t end = content.find("?>");
            content.erase(0, end == std::string::npos ? content.size() : end + 2);
            // Left in place, this newline would become text inside the wrapper and show up in the
            // form.
            if (!content.empty() && content[0] == '\n') {
                content.erase(0, 1);
            }
        }
        // The wrapper becomes part of the form, so a result read this way never equals one that
        // parsed as a document.
        document = parse(liaison, "<result-entity>" + content + "</result-entity>");
    }
    if (document == nullptr) {
        return false;
    }
    // form is touched only once parsing has succeeded; on failure the caller's string stays as it
    // was.
    form.clear();
    std::string pending;
    write(*document, form, pending);
    return true;
}

bool sameResult(const std::string& a, const std::string& b, const std::string& method) {
    if (method == "xml") {
        std::string formA;
        std::string formB;
        // Both sides must parse for the forms to be compared; if either fails, control falls
        // through to the text comparison.
        if (normalisedXML(a, formA) && normalisedXML(b, formB)) {
            return formA == formB;
        }
    }
    return normalisedText(a) == normalisedText(b);
}

}  // namespace xslt_test
