#include <iostream>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    BrenicParserLiaison liaison;  // build mode, namespaces on, messages to stderr
    LocalFileInputSource source(OvrinDOMString::fromUTF8(argv[1]).c_str());
    try {
        const OvrinDocument* document = liaison.parseXMLStream(source, OvrinDOMString());
        const OvrinElement* root = document->getDocumentElement();
        std::cout << root->getNodeName() << " {" << root->getNamespaceURI() << "}\n";
        for (const OvrinNode* n = root->getFirstChild(); n != nullptr; n = n->getNextSibling())
            if (n->getNodeType() == OvrinNode::ELEMENT_NODE)
                std::cout << "  " << n->getNodeName() << " #" << n->getIndex() << '\n';
    } catch (const SAXParseException&) {
        return 1;  // the liaison has reported it on standard error
    }
    return 0;  // the liaison destroys its documents with itself
}
