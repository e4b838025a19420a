/*
 * Turns what a parser produces into plain strings that a test can compare. A parse is set up from
 * a ParseRun and run over a file or a block of memory; its errors are collected by a
 * RecordingErrorHandler, its tree is flattened by dump, and SAX callbacks become lines in an
 * EventRecorder. Text passes through the utf8 overloads on the way out and through utf16 on the
 * way in. The recorders only append while a parse runs, so their lists are read after it returns.
 */
#include "ParseSupport.hpp"

#include <sstream>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOMString.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParser.hpp"

namespace parse_test {

std::string utf8(const DOMChar* text, std::size_t length) {
    return DOMString(text, static_cast<unsigned int>(length)).toUTF8();
}

// The null check comes first because the one-argument DOMString constructor is given no length; a
// null pointer becomes the visible marker "<null>", which differs from an empty string.
std::string utf8(const DOMChar* text) {
    if (text == nullptr) {
        return "<null>";
    }
    return DOMString(text).toUTF8();
}

// Decodes UTF-8 one sequence at a time and writes one or two UTF-16 units for each. The top bits
// of the lead byte tell how many continuation bytes follow, and each of those adds six bits.
std::u16string utf16(const std::string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t cp = lead;
        int extra = 0;
        if (lead >= 0xF0) {
            cp = lead & 0x07;
            extra = 3;
        } else if (lead >= 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
        } else if (lead >= 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
        }
        // The bound on the text size ends a sequence cut off by the end of the input, so no byte
        // past it is read.
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < text.size(); ++k) {
            cp = (cp << 6) |
                 (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        i += static_cast<std::size_t>(extra) + 1;
        if (cp >= 0x10000) {
            // Above 0xFFFF a code point needs a surrogate pair. For U+1F600 the subtraction leaves
            // 0xF600; its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Goes by the stored length and not by a terminator, and bypasses the null marker of the pointer
// overload.
std::string utf8(const DOMString& text) {
    return utf8(text.rawBuffer(), text.length());
}

namespace {

// Writes all that precedes a node's children. Elements and entity references stay open until close
// is called for them; the other kinds are complete here, and unlisted kinds add nothing.
void open(std::string& out, const DOM_Node& node) {
    switch (node.getNodeType()) {
        case DOM_Node::ELEMENT_NODE: {
            out += "<" + utf8(node.getNodeName());
            const DOM_NamedNodeMap attributes = node.getAttributes();
            for (unsigned int i = 0; i < attributes.getLength(); ++i) {
                const DOM_Attr attr(attributes.item(i));
                out += " " + utf8(attr.getName()) + "=\"" + utf8(attr.getValue()) + "\"";
                // The mark follows the closing quote, so a defaulted attribute reads x="1"? and
                // can't be confused with a value that ends in a question mark.
                if (!attr.getSpecified()) {
                    out += "?";
                }
            }
            out += ">";
            break;
        }
        case DOM_Node::TEXT_NODE:
            out += utf8(node.getNodeValue());
            break;
        case DOM_Node::CDATA_SECTION_NODE:
            out += "[CDATA[" + utf8(node.getNodeValue()) + "]]";
            break;
        case DOM_Node::COMMENT_NODE:
            out += "<!--" + utf8(node.getNodeValue()) + "-->";
            break;
        case DOM_Node::PROCESSING_INSTRUCTION_NODE:
            out += "<?" + utf8(node.getNodeName()) + " " + utf8(node.getNodeValue()) + "?>";
            break;
        case DOM_Node::ENTITY_REFERENCE_NODE:
            out += "&" + utf8(node.getNodeName()) + "{";
            break;
        case DOM_Node::DOCUMENT_TYPE_NODE:
            out += "<!DOCTYPE " + utf8(node.getNodeName()) + ">";
            break;
        default:
            break;
    }
}

// Must be called once for each node given to open, after its children, or the brackets in the dump
// don't balance.
void close(std::string& out, const DOM_Node& node) {
    if (node.getNodeType() == DOM_Node::ELEMENT_NODE) {
        out += "</" + utf8(node.getNodeName()) + ">";
    } else if (node.getNodeType() == DOM_Node::ENTITY_REFERENCE_NODE) {
        out += "}";
    }
}

}  // namespace

// Walks depth first with a single current node: down to the first child, else on to the next
// sibling, else up until an ancestor has one. Depth therefore costs no call stack.
std::string dump(const DOM_Node& root) {
    std::string out;
    if (root.isNull()) {
        return "<null>";
    }
    // Documents and entities have no text form of their own, so only their content is written.
    const bool container = root.getNodeType() == DOM_Node::DOCUMENT_NODE ||
                           root.getNodeType() == DOM_Node::ENTITY_NODE;
    if (!container) {
        open(out, root);
    }
    DOM_Node node = root.getFirstChild();
    while (!node.isNull()) {
        // A document type is left out when a whole document is dumped, and written when the dump
        // starts at that node itself.
        if (node.getNodeType() != DOM_Node::DOCUMENT_TYPE_NODE || !container) {
            open(out, node);
        }
        const DOM_Node child = node.getFirstChild();
        if (!child.isNull()) {
            node = child;
            continue;
        }
        close(out, node);
        // Climbing closes each parent as its last child is finished. Reaching the root ends the
        // walk before the root's own siblings are looked at, so a dump of a subtree stays inside
        // it.
        while (node.getNextSibling().isNull()) {
            node = node.getParentNode();
            if (node.isNull() || node == root) {
                if (!container) {
                    close(out, root);
                }
                return out;
            }
            close(out, node);
        }
        node = node.getNextSibling();
    }
    // Reached only when the root has no children, since otherwise the climb above returns.
    if (!container) {
        close(out, root);
    }
    return out;
}

std::string fixture(const std::string& name) {
    return fixture("parse", name);
}

std::string fixture(const std::string& folder, const std::string& name) {
    return std::string(BRENIC_TEST_DATA_DIR) + "/" + folder + "/" + name;
}

// A default ParseRun gives "DOM, namespaces". The external loading settings and the resolver don't
// show in the text.
std::string ParseRun::describe() const {
    return std::string(sax ? "SAX" : "DOM") + (validate ? ", validating" : "") +
           (namespaces ? ", namespaces" : "");
}

// Each pair is validate, then expand, in the order of the struct's fields.
const EntitySettings kEntitySettings[4] = {
    {false, false}, {false, true}, {true, false}, {true, true}};

std::string describe(const EntitySettings& s) {
    return std::string(s.validate ? "validating" : "not validating") +
           (s.expand ? ", expanding references" : ", keeping references");
}

DOM_Document parseSource(const InputSource& source, const ParseRun& run,
                         RecordingErrorHandler& errors) {
    // A generic lambda, so that both parser classes get the same settings by the same calls, all
    // made before parse starts.
    const auto parse = [&](auto& parser) {
        // AllLocal wins when both flags are set; with neither, the parser keeps its own default.
        if (run.readAllLocal) {
            parser.setExternalLoading(ExternalLoading::AllLocal);
        } else if (run.readExternalDtd) {
            parser.setExternalLoading(ExternalLoading::DtdAndParameterEntities);
        }
        parser.setDoValidation(run.validate);
        parser.setDoNamespaces(run.namespaces);
        parser.setEntityResolver(run.resolver);
        parser.setErrorHandler(&errors);
        parser.parse(source);
    };
    if (run.sax) {
        SAXParser parser;
        parse(parser);
        return DOM_Document();
    }
    DOMParser parser;
    parse(parser);
    return parser.getDocument();
}

DOM_Document parseFile(const std::string& path, const ParseRun& run,
                       RecordingErrorHandler& errors) {
    // Held in a named variable so that the characters outlive the parse that may read them.
    const std::u16string path16 = utf16(path);
    return parseSource(LocalFileInputSource(path16.c_str()), run, errors);
}

DOM_Document parseText(const std::string& xml, const ParseRun& run, RecordingErrorHandler& errors) {
    return parseSource(memory(xml), run, errors);
}

MemBufInputSource memory(const std::string& xml, const char16_t* systemId) {
    return MemBufInputSource(xml, systemId);
}

// Records before throwing, so the problem is in the list even when the exception ends the parse.
void RecordingErrorHandler::fatalError(const SAXParseException& e) {
    record("fatal", e);
    if (m_throwOnFatal) {
        throw SAXParseException(e);
    }
}

std::size_t RecordingErrorHandler::count(const std::string& kind) const {
    std::size_t n = 0;
    for (const Problem& p : problems) {
        n += p.kind == kind ? 1 : 0;
    }
    return n;
}

void RecordingErrorHandler::record(const char* kind, const SAXParseException& e) {
    problems.push_back({kind, utf8(e.getMessage()), utf8(e.getSystemId()), e.getLineNumber(),
                        e.getColumnNumber()});
}

void EventRecorder::setDocumentLocator(const Locator* l) {
    locator = l;
}

void EventRecorder::startDocument() {
    events.push_back("startDocument");
}

void EventRecorder::endDocument() {
    events.push_back("endDocument");
}

// Builds one line such as start a id="x":ID, where the type is added only if it isn't CDATA, and
// ":default" marks an attribute that wasn't specified.
void EventRecorder::startElement(const DOMChar* name, AttributeList& attributes) {
    std::ostringstream line;
    line << "start " << utf8(name);
    for (std::size_t i = 0; i < attributes.getLength(); ++i) {
        line << " " << utf8(attributes.getName(i)) << "=\"" << utf8(attributes.getValue(i)) << "\"";
        const std::string type = utf8(attributes.getType(i));
        if (type != "CDATA") {
            line << ":" << type;
        }
        if (!attributes.isSpecified(i)) {
            line << ":default";
        }
    }
    events.push_back(line.str());
    // The position is read during the callback, because the locator moves on with the parse.
    // Without a locator no position is stored.
    if (locator != nullptr) {
        startPositions.emplace_back(locator->getLineNumber(), locator->getColumnNumber());
    }
}

void EventRecorder::endElement(const DOMChar* name) {
    events.push_back("end " + utf8(name));
}

// Appends to the last event if that has the same kind, so "ab" then "cd" gives one "text abcd".
// Any event in between, ignorable whitespace included, starts a new line.
void EventRecorder::text(const char* kind, const DOMChar* chars, std::size_t length) {
    const std::string prefix = std::string(kind) + " ";
    if (!events.empty() && events.back().compare(0, prefix.size(), prefix) == 0) {
        events.back() += utf8(chars, length);
    } else {
        events.push_back(prefix + utf8(chars, length));
    }
}

void EventRecorder::characters(const DOMChar* chars, std::size_t length) {
    text("text", chars, length);
}

void EventRecorder::ignorableWhitespace(const DOMChar* chars, std::size_t length) {
    text("ignorable", chars, length);
}

void EventRecorder::processingInstruction(const DOMChar* target, const DOMChar* data) {
    events.push_back("pi " + utf8(target) + " " + utf8(data));
}

// Drops the recorded events and positions but keeps the locator.
void EventRecorder::resetDocument() {
    events.clear();
    startPositions.clear();
}

std::string EventRecorder::joined() const {
    std::string out;
    for (const std::string& e : events) {
        if (!out.empty()) {
            out += "|";
        }
        out += e;
    }
    return out;
}

// Notes the question before searching, so unknown ids are listed too; a null public id shows as
// "<null>|a.dtd". The first matching entry wins, and its source is named "resolved:a.dtd", which
// tells it apart from the id asked for.
InputSource* TableResolver::resolveEntity(const DOMChar* publicId, const DOMChar* systemId) {
    const std::string id = utf8(systemId);
    asked.push_back(utf8(publicId) + "|" + id);
    for (const Entry& entry : m_entries) {
        if (entry.systemId == id) {
            return new MemBufInputSource(entry.text, utf16("resolved:" + id).c_str());
        }
    }
    return nullptr;
}

}  // namespace parse_test
