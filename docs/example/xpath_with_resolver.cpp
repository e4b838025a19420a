/*
 * Queries a catalog file with XPath, using a namespace prefix, a number variable and a function
 * supplied by the program. The context receives its bindings before the expressions are compiled,
 * because compilation checks prefixes and functions against it. The last expression names an
 * unknown function, so a successful parse still ends in the XPath handler, which prints the error
 * and lets the program return 0.
 */
#include <cctype>
#include <iostream>
#include <string>

#include "interface/OvrinDocument.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "xpath/OvrinXPath.hpp"
#include "xpath/OvrinXPathException.hpp"
#include "xpath/OvrinXPathFunctionResolver.hpp"

// One function of the program's own: shout(s), unprefixed.
class Functions : public OvrinXPathFunctionResolver {
public:
    const Function* findFunction(const OvrinDOMString& uri, const OvrinDOMString& local,
                                 std::size_t arity) const override {
        // Name, empty URI and arity must all match: shout('a', 'b') has arity 2 and gets null.
        return uri.empty() && local == OvrinDOMString("shout") && arity == 1 ? &m_shout : nullptr;
    }

private:
    Function m_shout = [](const OvrinXPathFunctionCall& call) {
        std::string text = call.getArgument(0).toString().toUTF8();
        // The cast to unsigned char matters: std::toupper is undefined for negative values, which
        // UTF-8 bytes above 127 can be as plain char. "paper" becomes "PAPER", and the caller gets
        // "PAPER!".
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return OvrinXPathResult::fromString(OvrinDOMString::fromUTF8(text + "!"));
    };
};

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    BrenicParserLiaison liaison;
    LocalFileInputSource source(OvrinDOMString::fromUTF8(argv[1]).c_str());
    try {
        const OvrinDocument* document = liaison.parseXMLStream(source, OvrinDOMString());
        // Declared before the context, which is given its address, and therefore destroyed after
        // it.
        Functions functions;
        OvrinXPathContext context(*document);  // cheap: keep it, change node and position
        context.setNamespace(OvrinDOMString("c"), OvrinDOMString("urn:example:catalog"));
        context.setFunctionResolver(&functions);
        context.setVariable(OvrinDOMString("min"), OvrinXPathResult::fromNumber(30));
        // Compiled once against the context: its prefixes are fixed, shout() is checked.
        OvrinXPath dear = OvrinXPath::compile("//c:book[c:price > $min]/@id", context);
        const OvrinXPathResult ids = dear.evaluate(context);  // owns what getNodes() gives
        for (const OvrinNode* id : ids.getNodes())
            std::cout << id->getNodeValue() << '\n';
        // The [1] selects the first c:book under each parent, not the first in the document.
        OvrinXPath format = OvrinXPath::compile("shout(//c:book[1]/@format)", context);
        std::cout << format.evaluateString(context) << '\n';
        OvrinXPath::compile("nothing(1)", context);
    } catch (const SAXParseException&) {
        return 1;  // the liaison has reported it on standard error
    } catch (const OvrinXPathException& e) {
        std::cout << OvrinXPathException::kindName(e.getKind()) << ": " << e.what() << '\n';
    }
    return 0;
}
