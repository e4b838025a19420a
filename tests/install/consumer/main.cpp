// A program outside the project that includes the installed headers and
// links the installed libraries: it parses a small document through the
// parser liaison, walks it through the node interface in both bridge modes,
// asks the DOM support a namespace question and the XPath library a path,
// and checks the liaison's exception and message paths. Exits non-zero when anything is not as
// expected.
#include <iostream>
#include <string>

#include "bridges/BrenicDOMException.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "liaison/BrenicDOMSupport.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/OvrinXPath.hpp"
#include "xpath/OvrinXPathContext.hpp"
#include "xpath/OvrinXPathResult.hpp"

namespace {

const char kXml[] = "<greeting xmlns:p='urn:p' lang='en'>hello<p:name>world</p:name></greeting>";

// The text of every node below `node`, in document order, walked through
// the node interface.
std::string textOf(const OvrinNode& node) {
    std::string text;
    for (const OvrinNode* child = node.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        text += child->getNodeType() == OvrinNode::TEXT_NODE ? child->getNodeValue().toUTF8()
                                                             : textOf(*child);
    }
    return text;
}

bool walks(bool buildBridge) {
    BrenicParserLiaison liaison;
    liaison.setBuildBridgeNodes(buildBridge);
    MemBufInputSource source(reinterpret_cast<const unsigned char*>(kXml), sizeof kXml - 1,
                             u"consumer.xml");
    const OvrinDocument* document = liaison.parseXMLStream(source, OvrinDOMString());
    if (document == nullptr || document->isIndexed() != buildBridge) {
        return false;
    }
    const OvrinElement* root = document->getDocumentElement();
    BrenicDOMSupport support;
    const OvrinDOMString* uri = support.getNamespaceForPrefix(OvrinDOMString("p"), *root);
    OvrinXPathContext context(*document);
    context.setNamespace(OvrinDOMString("q"), OvrinDOMString("urn:p"));
    const OvrinXPathResult names = OvrinXPath::compile(std::string("//q:name")).evaluate(context);
    return textOf(*document) == "helloworld" && names.getNodes().size() == 1 &&
           names.toString() == OvrinDOMString("world") &&
           root->getAttribute(OvrinDOMString("lang")) == OvrinDOMString("en") && uri != nullptr &&
           *uri == OvrinDOMString("urn:p");
}

bool reportsMalformed() {
    BrenicParserLiaison liaison;
    liaison.setErrorHandler(nullptr);  // the parser throws by itself
    const char broken[] = "<a><b></a>";
    MemBufInputSource source(reinterpret_cast<const unsigned char*>(broken), sizeof broken - 1,
                             u"broken.xml");
    try {
        liaison.parseXMLStream(source, OvrinDOMString());
    } catch (const SAXParseException& e) {
        return e.getLineNumber() == 1 && liaison.getDocumentNumber() == 0;
    }
    return false;
}

}  // namespace

int main() {
    if (!walks(true) || !walks(false)) {
        std::cerr << "unexpected document content\n";
        return 1;
    }
    if (!reportsMalformed()) {
        std::cerr << "a malformed document was not reported\n";
        return 1;
    }
    try {
        throw BrenicDOMException(OvrinDOMException::NOT_FOUND_ERR);
    } catch (const OvrinDOMException& e) {
        return e.getExceptionCode() == OvrinDOMException::NOT_FOUND_ERR ? 0 : 1;
    }
}
