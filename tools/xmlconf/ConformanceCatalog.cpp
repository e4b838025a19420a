/*
 * Turns a parsed catalog document into a flat list of tests with resolved file names. load()
 * parses the file into a DOM and hands it to collect(), with the system id of the parsed source as
 * the base. collect() walks the tree with a stack of pending siblings, each paired with its base,
 * and has makeTest() copy out every TEST element it meets. The parser and the source stay alive in
 * load() until those copies are made.
 */
#include "tools/xmlconf/ConformanceCatalog.hpp"

#include <stdexcept>
#include <utility>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "tools/xmlconf/ParseProblems.hpp"
#include "tools/xmlconf/UriPath.hpp"

namespace {

std::string attribute(const DOM_Element& element, const char16_t* name) {
    return element.getAttribute(DOMString(name)).toUTF8();
}

ConformanceTest makeTest(const DOM_Element& element, const std::string& base) {
    ConformanceTest test;
    test.id = attribute(element, u"ID");
    test.type = attribute(element, u"TYPE");
    test.uri = attribute(element, u"URI");
    test.output = attribute(element, u"OUTPUT");
    test.file = UriPath::resolve(base, test.uri);
    // Without an OUTPUT the path must stay empty, since ConformanceRunner takes an empty
    // outputFile to mean that there is no form to compare.
    if (!test.output.empty()) {
        test.outputFile = UriPath::resolve(base, test.output);
    }
    // getAttribute() yields an empty string for an absent attribute, so this check is what keeps
    // the "XML1.0" default of ConformanceTest.
    if (element.hasAttribute(DOMString(u"RECOMMENDATION"))) {
        test.recommendation = attribute(element, u"RECOMMENDATION");
    }
    test.version = attribute(element, u"VERSION");
    test.edition = attribute(element, u"EDITION");
    test.namespaces = attribute(element, u"NAMESPACE") != "no";
    return test;
}

}  // namespace

std::vector<ConformanceTest> ConformanceCatalog::collect(const DOM_Document& catalog,
                                                         const std::string& baseUri) {
    std::vector<ConformanceTest> tests;
    if (catalog.isNull()) {
        return tests;
    }
    // Each stack entry is the next node to visit at one level and the base
    // in force at that level.
    std::vector<std::pair<DOM_Node, std::string>> stack;
    stack.emplace_back(catalog.getFirstChild(), baseUri);
    while (!stack.empty()) {
        DOM_Node node = stack.back().first;
        if (node.isNull()) {
            stack.pop_back();
            continue;
        }
        const std::string base = stack.back().second;
        // The level moves on to its sibling before any push, since emplace_back() may reallocate
        // and leave a reference to the old top dangling. Once the children are done, the walk
        // resumes at that sibling.
        stack.back().first = node.getNextSibling();
        const short type = node.getNodeType();
        if (type == DOM_Node::ELEMENT_NODE) {
            DOM_Element element(node);
            const DOMString name = element.getTagName();
            if (name.equals(u"TEST")) {
                tests.push_back(makeTest(element, base));
                continue;
            }
            std::string inner = base;
            if (element.hasAttribute(DOMString(u"xml:base"))) {
                inner = UriPath::resolve(base, attribute(element, u"xml:base"));
            }
            // A new base goes only to the level below; the element's following siblings are still
            // resolved with the outer one.
            stack.emplace_back(node.getFirstChild(), inner);
        } else if (type == DOM_Node::ENTITY_REFERENCE_NODE) {
            stack.emplace_back(node.getFirstChild(), base);
        }
    }
    return tests;
}

std::vector<ConformanceTest> ConformanceCatalog::load(const std::string& path) {
    const DOMString wide = DOMString::fromUTF8(path);
    const std::u16string units = wide.toU16String();
    LocalFileInputSource source(units.c_str());
    ParseProblems problems;
    DOMParser parser;
    // Validation off: the catalog need not match its DTD, but its external
    // entities (the sub-catalogs) are read all the same. Namespaces on, as
    // for the cases themselves; xml:base is then the attribute named
    // "xml:base" all the same.
    parser.setDoValidation(false);
    parser.setDoNamespaces(true);
    parser.setExternalLoading(ExternalLoading::AllLocal);
    parser.setErrorHandler(&problems);
    try {
        parser.parse(source, false);
    } catch (const SAXParseException& e) {
        throw std::runtime_error("cannot read catalog: " + ParseProblems::describe(e));
    }
    // A fatal error may reach the handler without ending in an exception, so both ways are checked
    // before the document is used.
    if (problems.fatalErrors() > 0) {
        throw std::runtime_error("cannot read catalog: " + problems.firstFatalError());
    }
    const DOMString systemId(source.getSystemId());
    return collect(parser.getDocument(), systemId.toUTF8());
}
