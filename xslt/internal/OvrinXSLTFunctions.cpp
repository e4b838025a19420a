/*
 * Supplies the functions XSLT adds to XPath as callables that an XPath evaluator finds by name and
 * argument count. findFunction hands out pointers to members that the constructor fills with
 * lambdas; most of these lead to the private methods, which read their arguments and context node
 * from the call object. Methods that need transformation state take it from the executor: module
 * URI, loader, key indexes, decimal formats. The resolvers returned by names have no executor and
 * serve for lookups alone. A bad name or format pattern throws std::runtime_error, while a
 * document that cannot be loaded gives a warning and no node.
 */
#include "xslt/internal/OvrinXSLTFunctions.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinEntity.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "xpath/OvrinXPath.hpp"
#include "xpath/OvrinXPathContext.hpp"
#include "xpath/OvrinXPathFunctionCall.hpp"
#include "xpath/OvrinXPathNamespaceNode.hpp"
#include "xslt/OvrinXSLTLoader.hpp"
#include "xslt/internal/OvrinXSLTExecutor.hpp"
#include "xslt/internal/OvrinXSLTNumberFormat.hpp"

namespace {

// Whether `name` is the ASCII `text`, compared in place: function names are
// asked for at every call.
bool is(const OvrinDOMString& name, const char* text) {
    const OvrinDOMString::size_type length = name.length();
    for (OvrinDOMString::size_type i = 0; i < length; ++i) {
        // The terminator is tested before the characters are compared, so the loop cannot run past
        // the end of a shorter text.
        if (text[i] == '\0' || name[i] != static_cast<unsigned char>(text[i])) {
            return false;
        }
    }
    // The loop has matched the whole name, but text may go on. For the name "key" and the text
    // "key-x", text[3] is '-' and the answer is false.
    return text[length] == '\0';
}

// A QName given as a string to a function, expanded with the namespaces in
// scope at the call.
OvrinXSLTQName expand(const OvrinDOMString& text, const OvrinXPathFunctionCall& call) {
    const OvrinDOMString name = OvrinXSLTNames::normalizeSpace(text);
    // The test comes before split, which then meets only names accepted as QNames.
    if (!OvrinXSLTNames::isQName(name)) {
        throw std::runtime_error("'" + name.toUTF8() + "' is not a QName");
    }
    OvrinXSLTQName out;
    OvrinDOMString prefix;
    OvrinXSLTNames::split(name, prefix, out.localName);
    // An unprefixed name stays in no namespace: the default namespace is not consulted.
    if (!prefix.empty()) {
        const OvrinDOMString* uri = call.getContext().lookupNamespace(prefix);
        if (uri == nullptr) {
            throw std::runtime_error("the prefix '" + prefix.toUTF8() + "' is not declared");
        }
        out.namespaceURI = *uri;
    }
    return out;
}

// Finds the node that stands for the whole tree. This need not be a document, so a caller must
// check the node type before casting the result to OvrinDocument.
const OvrinNode& documentOf(const OvrinNode& node) {
    if (node.getNodeType() == OvrinNode::DOCUMENT_NODE) {
        return node;
    }
    // A namespace node is answered through its parent, which must not be null here.
    if (OvrinXPathNamespaceNode::isNamespaceNode(node)) {
        return documentOf(*node.getParentNode());
    }
    const OvrinDocument* document = node.getOwnerDocument();
    if (document != nullptr) {
        return *document;
    }
    // Without an owner document, the parent links are climbed to the top; a lone node is its own
    // top.
    const OvrinNode* top = &node;
    while (top->getParentNode() != nullptr) {
        top = top->getParentNode();
    }
    return *top;
}

// The names for which element-available() is true in the XSLT namespace. Elements that are not
// instructions, such as template or sort, are absent and so give false.
const char* const s_instructions[] = {"apply-imports", "apply-templates", "attribute",
                                      "call-template", "choose",          "comment",
                                      "copy",          "copy-of",         "element",
                                      "fallback",      "for-each",        "if",
                                      "message",       "number",          "processing-instruction",
                                      "text",          "value-of",        "variable"};

// These must stay the same names that findFunction tests for, or function-available() would
// disagree with what a call can reach.
const char* const s_functions[] = {"document",
                                   "key",
                                   "format-number",
                                   "current",
                                   "unparsed-entity-uri",
                                   "generate-id",
                                   "system-property",
                                   "element-available",
                                   "function-available"};

}  // namespace

// The lambdas capture this, so the object must outlive any use of a Function obtained from it.
// Construction only stores the executor pointer, which is why null is accepted here.
OvrinXSLTFunctions::OvrinXSLTFunctions(OvrinXSLTExecutor* executor, bool lenient)
    : m_executor(executor),
      m_lenient(lenient),
      m_unavailable([](const OvrinXPathFunctionCall&) -> OvrinXPathResult {
          throw std::runtime_error("the function is not available");
      }),
      m_document([this](const OvrinXPathFunctionCall& call) { return document(call); }),
      m_key([this](const OvrinXPathFunctionCall& call) { return key(call); }),
      m_formatNumber([this](const OvrinXPathFunctionCall& call) { return formatNumber(call); }),
      m_current([this](const OvrinXPathFunctionCall&) {
          // The field is read at the moment of the call, and the call's own context node is
          // ignored: inside a predicate the two can differ.
          return OvrinXPathResult::fromNodes({m_executor->m_current});
      }),
      m_generateId([this](const OvrinXPathFunctionCall& call) { return generateId(call); }),
      m_unparsedEntityURI(
          [this](const OvrinXPathFunctionCall& call) { return unparsedEntityURI(call); }),
      m_systemProperty([this](const OvrinXPathFunctionCall& call) { return systemProperty(call); }),
      m_elementAvailable(
          [this](const OvrinXPathFunctionCall& call) { return available(call, true); }),
      m_functionAvailable(
          [this](const OvrinXPathFunctionCall& call) { return available(call, false); }) {}

OvrinXSLTFunctions::~OvrinXSLTFunctions() = default;

// Both resolvers are built on first use and shared by later callers. Calling document(), key(),
// format-number() or current() through them would dereference the null executor, so they may only
// be asked whether a function exists.
const OvrinXSLTFunctions& OvrinXSLTFunctions::names(bool forwardsCompatible) {
    static const OvrinXSLTFunctions s_names(nullptr, false);
    static const OvrinXSLTFunctions s_lenient(nullptr, true);
    return forwardsCompatible ? s_lenient : s_names;
}

bool OvrinXSLTFunctions::isXSLTFunction(const OvrinDOMString& localName) {
    for (const char* name : s_functions) {
        if (is(localName, name)) {
            return true;
        }
    }
    return false;
}

// Name and arity are matched together, so a known name with a wrong argument count ends up where
// an unknown name does. For key() with one argument, the strict resolver without an executor
// returns null, and the others return m_unavailable. The pointer refers to a member, so the caller
// does not own it.
const OvrinXPathFunctionResolver::Function* OvrinXSLTFunctions::findFunction(
    const OvrinDOMString& namespaceURI, const OvrinDOMString& localName, std::size_t arity) const {
    // This holds for the strict resolver too: a name in a namespace passes the lookup and fails
    // only if called.
    if (!namespaceURI.empty()) {
        return &m_unavailable;
    }
    const auto within = [arity](std::size_t low, std::size_t high) {
        return arity >= low && arity <= high;
    };
    if (is(localName, "current") && within(0, 0)) {
        return &m_current;
    }
    if (is(localName, "key") && within(2, 2)) {
        return &m_key;
    }
    if (is(localName, "document") && within(1, 2)) {
        return &m_document;
    }
    if (is(localName, "generate-id") && within(0, 1)) {
        return &m_generateId;
    }
    if (is(localName, "format-number") && within(2, 3)) {
        return &m_formatNumber;
    }
    if (is(localName, "unparsed-entity-uri") && within(1, 1)) {
        return &m_unparsedEntityURI;
    }
    if (is(localName, "system-property") && within(1, 1)) {
        return &m_systemProperty;
    }
    if (is(localName, "element-available") && within(1, 1)) {
        return &m_elementAvailable;
    }
    if (is(localName, "function-available") && within(1, 1)) {
        return &m_functionAvailable;
    }
    // At run time only calls compiled leniently reach here.
    return m_lenient || m_executor != nullptr ? &m_unavailable : nullptr;
}

// Each reference is loaded by itself, and those that fail are left out, so the result can hold
// fewer documents than there were references, or none.
OvrinXPathResult OvrinXSLTFunctions::document(const OvrinXPathFunctionCall& call) const {
    OvrinXSLTExecutor& executor = *m_executor;
    const std::string* module = executor.m_moduleURI;
    const OvrinDOMString base =
        OvrinDOMString::fromUTF8(module != nullptr ? *module : std::string());
    std::vector<const OvrinNode*> documents;
    const auto load = [&](const OvrinDOMString& reference) {
        // The fragment identifier is not used: the whole document is.
        std::u16string text(reference.c_str(), reference.length());
        // "a.xml#part" becomes "a.xml". Without a '#', find returns npos and substr keeps the
        // whole text.
        text = text.substr(0, text.find(u'#'));
        const OvrinDOMString uri = OvrinXSLTNames::resolveURI(
            OvrinDOMString(text.c_str(), static_cast<OvrinDOMString::size_type>(text.size())),
            base);
        const OvrinDocument* document = executor.m_loader.load(uri);
        if (document == nullptr) {
            executor.warn("document('" + uri.toUTF8() + "') cannot be read; it gives no node");
            return;
        }
        documents.push_back(document);
    };
    const OvrinXPathResult& first = call.getArgument(0);
    // A node-set gives one reference for each node, from that node's string value; any other value
    // is turned into a single string.
    if (first.isNodeSet()) {
        for (const OvrinNode* node : first.getNodes()) {
            load(OvrinXPath::stringValue(*node));
        }
    } else {
        load(first.toString());
    }
    return OvrinXPathResult::fromNodes(std::move(documents));
}

// Looks the values up in an index for one key name and one tree, the tree of the context node. A
// value that the index lacks adds nothing, so the result may be empty without an error.
OvrinXPathResult OvrinXSLTFunctions::key(const OvrinXPathFunctionCall& call) const {
    const OvrinXSLTQName name = expand(call.getArgument(0).toString(), call);
    const auto& index = m_executor->keyIndex(name.key(), documentOf(call.getContextNode()));
    std::vector<const OvrinNode*> found;
    const auto add = [&](const OvrinDOMString& value) {
        auto hit = index.find(value);
        if (hit != index.end()) {
            // Hits are appended value by value, so the list passed to fromNodes follows the order
            // of the values and may name a node more than once.
            found.insert(found.end(), hit->second.begin(), hit->second.end());
        }
    };
    const OvrinXPathResult& values = call.getArgument(1);
    if (values.isNodeSet()) {
        for (const OvrinNode* node : values.getNodes()) {
            add(OvrinXPath::stringValue(*node));
        }
    } else {
        add(values.toString());
    }
    return OvrinXPathResult::fromNodes(std::move(found));
}

OvrinXPathResult OvrinXSLTFunctions::formatNumber(const OvrinXPathFunctionCall& call) const {
    const auto& formats = m_executor->m_stylesheet.decimalFormats;
    // The key stays empty when the call has two arguments, and this selects the unnamed format.
    OvrinDOMString formatKey;
    if (call.getArgumentCount() == 3) {
        formatKey = expand(call.getArgument(2).toString(), call).key();
    }
    static const OvrinXSLTDecimalFormat s_default;
    // The built-in symbols apply only if the stylesheet has no entry under the empty key. A named
    // format that is not found is an error and does not fall back to them.
    const OvrinXSLTDecimalFormat* symbols = &s_default;
    auto found = formats.find(formatKey);
    if (found != formats.end()) {
        symbols = &found->second;
    } else if (!formatKey.empty()) {
        throw std::runtime_error("no decimal format is named '" + formatKey.toUTF8() + "'");
    }
    OvrinDOMString out;
    std::string error;
    const OvrinDOMString pattern = call.getArgument(1).toString();
    if (!OvrinXSLTNumberFormat::format(call.getArgument(0).toNumber(), pattern, *symbols, out,
                                       error)) {
        throw std::runtime_error("the format pattern '" + pattern.toUTF8() + "': " + error);
    }
    return OvrinXPathResult::fromString(out);
}

// Builds the identifier from the node's position where it has one, otherwise from its address. The
// leading "d" or "p" keeps the two forms from ever coinciding.
OvrinXPathResult OvrinXSLTFunctions::generateId(const OvrinXPathFunctionCall& call) const {
    const OvrinNode* node = &call.getContextNode();
    if (call.getArgumentCount() == 1) {
        const OvrinXPathResult& nodes = call.getArgument(0);
        // This test must precede front(), which is undefined on an empty vector.
        if (nodes.getNodes().empty()) {
            return OvrinXPathResult::fromString(OvrinDOMString());
        }
        node = nodes.getNodes().front();
    }
    std::string id;
    if (node->isIndexed() && !OvrinXPathNamespaceNode::isNamespaceNode(*node)) {
        const OvrinNode& document = documentOf(*node);
        // The type is checked before the cast because documentOf may return the top of a tree
        // without a document; the number is then 0.
        const unsigned long number = document.getNodeType() == OvrinNode::DOCUMENT_NODE
                                         ? static_cast<const OvrinDocument&>(document).getNumber()
                                         : 0;
        // Document 3 and index 17 give "d3n17". The "n" keeps the numbers apart: without it, 1
        // with 23 and 12 with 3 would both give "d123".
        id = "d" + std::to_string(number) + "n" + std::to_string(node->getIndex());
    } else {
        // The address identifies the node only while it exists, so such an identifier must not be
        // kept beyond the node's life.
        id = "p" + std::to_string(reinterpret_cast<std::uintptr_t>(node));
    }
    return OvrinXPathResult::fromString(OvrinDOMString::fromUTF8(id));
}

// Any missing link on the way (document, doctype, entity map, entity) gives an empty string, not
// an error.
OvrinXPathResult OvrinXSLTFunctions::unparsedEntityURI(const OvrinXPathFunctionCall& call) const {
    const OvrinNode& root = documentOf(call.getContextNode());
    if (root.getNodeType() != OvrinNode::DOCUMENT_NODE) {
        return OvrinXPathResult::fromString(OvrinDOMString());
    }
    const OvrinDocumentType* doctype = static_cast<const OvrinDocument&>(root).getDoctype();
    const OvrinNamedNodeMap* entities = doctype != nullptr ? doctype->getEntities() : nullptr;
    const OvrinNode* entity =
        entities != nullptr ? entities->getNamedItem(call.getArgument(0).toString()) : nullptr;
    // An entity without a notation name is a parsed one and does not count. The type test comes
    // first, since the cast to OvrinEntity relies on it.
    if (entity == nullptr || entity->getNodeType() != OvrinNode::ENTITY_NODE ||
        static_cast<const OvrinEntity*>(entity)->getNotationName().empty()) {
        return OvrinXPathResult::fromString(OvrinDOMString());
    }
    return OvrinXPathResult::fromString(static_cast<const OvrinEntity*>(entity)->getSystemId());
}

// The name is expanded before it is compared, so any prefix bound to the XSLT namespace works,
// while a plain 'version' gives an empty string. An undeclared prefix throws.
OvrinXPathResult OvrinXSLTFunctions::systemProperty(const OvrinXPathFunctionCall& call) const {
    const OvrinXSLTQName name = expand(call.getArgument(0).toString(), call);
    if (name.namespaceURI != OvrinXSLTNames::xslNamespace()) {
        return OvrinXPathResult::fromString(OvrinDOMString());
    }
    // The version is returned as a number, not as a string.
    if (is(name.localName, "version")) {
        return OvrinXPathResult::fromNumber(1.0);
    }
    if (is(name.localName, "vendor")) {
        return OvrinXPathResult::fromString(OvrinDOMString("Ovrin"));
    }
    return OvrinXPathResult::fromString(OvrinDOMString());
}

// Serves both element-available() and function-available(), told apart by `element`. An undeclared
// prefix throws in expand instead of giving false.
OvrinXPathResult OvrinXSLTFunctions::available(const OvrinXPathFunctionCall& call,
                                               bool element) const {
    const OvrinXSLTQName name = expand(call.getArgument(0).toString(), call);
    if (element) {
        if (name.namespaceURI != OvrinXSLTNames::xslNamespace()) {
            return OvrinXPathResult::fromBoolean(false);
        }
        for (const char* instruction : s_instructions) {
            if (is(name.localName, instruction)) {
                return OvrinXPathResult::fromBoolean(true);
            }
        }
        return OvrinXPathResult::fromBoolean(false);
    }
    // Extension functions do not exist here, so a name in a namespace gives false. This agrees
    // with findFunction, which gives such names the function that throws.
    return OvrinXPathResult::fromBoolean(
        name.namespaceURI.empty() &&
        (OvrinXPath::isCoreFunction(name.localName) || isXSLTFunction(name.localName)));
}
