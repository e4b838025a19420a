// Fuzz target for the Brenic parsers: the input's first byte picks the
// settings (validation, namespaces, recovery, entity expansion), the rest is
// the document. Each input is parsed by the DOM parser, whose document is
// then walked, deep-cloned and normalised, and by the SAX parser. External
// entities resolve to empty documents, so no input reads local files.

#include <cstddef>
#include <cstdint>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DocumentHandler.hpp"
#include "platform/brenic/EntityResolver.hpp"
#include "platform/brenic/ErrorHandler.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "platform/brenic/SAXParser.hpp"

namespace {

class QuietErrorHandler : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override {}
    void fatalError(const SAXParseException&) override {}
    void resetErrors() override {}
};

// Every event is ignored: the base class does nothing for each.
class IgnoringDocumentHandler : public DocumentHandler {};

class EmptyEntityResolver : public EntityResolver {
public:
    InputSource* resolveEntity(const DOMChar*, const DOMChar* systemId) override {
        return new MemBufInputSource(std::string(), systemId ? systemId : u"empty");
    }
};

// Reads every name and value of the tree, depth-first and without recursion.
std::size_t walk(const DOM_Node& root) {
    std::size_t units = 0;
    DOM_Node node = root;
    while (!node.isNull()) {
        units += node.getNodeName().length() + node.getNodeValue().length();
        const DOM_NamedNodeMap attributes = node.getAttributes();
        for (unsigned int i = 0; !attributes.isNull() && i < attributes.getLength(); ++i)
            units += attributes.item(i).getNodeValue().length();
        if (node.hasChildNodes()) {
            node = node.getFirstChild();
            continue;
        }
        while (!node.isNull() && node != root && node.getNextSibling().isNull())
            node = node.getParentNode();
        if (node.isNull() || node == root)
            break;
        node = node.getNextSibling();
    }
    return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const unsigned settings = data[0];
    MemBufInputSource source(data + 1, size - 1, u"fuzz.xml");
    QuietErrorHandler errors;
    EmptyEntityResolver resolver;

    DOMParser domParser;
    domParser.setDoValidation(settings & 1);
    domParser.setDoNamespaces(settings & 2);
    domParser.setExitOnFirstFatalError(!(settings & 4));
    domParser.setExpandEntityReferences(settings & 8);
    domParser.setIncludeIgnorableWhitespace(!(settings & 16));
    domParser.setErrorHandler(&errors);
    domParser.setEntityResolver(&resolver);
    domParser.parse(source);
    DOM_Document document = domParser.getDocument();
    if (!document.isNull()) {
        walk(document);
        DOM_Node copy = document.getDocumentElement().cloneNode(true);
        if (!copy.isNull()) {
            copy.normalize();
            walk(copy);
        }
    }

    SAXParser saxParser;
    IgnoringDocumentHandler ignoreAll;
    saxParser.setDoValidation(settings & 1);
    saxParser.setDoNamespaces(settings & 2);
    saxParser.setExitOnFirstFatalError(!(settings & 4));
    saxParser.setErrorHandler(&errors);
    saxParser.setEntityResolver(&resolver);
    saxParser.setDocumentHandler(&ignoreAll);
    saxParser.parse(source);
    return 0;
}
