// A program outside the project that includes the installed headers and
// links the installed libraries: it parses a small document with the Brenic
// DOM parser, reads it back, and uses the support library and the liaison's
// exception type. Exits non-zero when anything is not as expected.
#include <iostream>

#include "bridges/BrenicDOMException.hpp"
#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

int main() {
    const char xml[] = "<greeting lang='en'>hello</greeting>";
    MemBufInputSource source(reinterpret_cast<const unsigned char*>(xml), sizeof xml - 1,
                             u"consumer.xml");
    DOMParser parser;
    parser.parse(source);
    const DOM_Element root = parser.getDocument().getDocumentElement();
    const DOMString text = root.getFirstChild().getNodeValue();
    const OvrinDOMString copy(text.rawBuffer(), text.length());
    if (copy != OvrinDOMString("hello") || root.getAttribute(u"lang").toUTF8() != "en") {
        std::cerr << "unexpected document content\n";
        return 1;
    }
    try {
        throw BrenicDOMException(OvrinDOMException::NOT_FOUND_ERR);
    } catch (const OvrinDOMException& e) {
        return e.getExceptionCode() == OvrinDOMException::NOT_FOUND_ERR ? 0 : 1;
    }
}
