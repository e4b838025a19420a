#include <filesystem>
#include <iostream>

#include "interface/OvrinDocument.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "xslt/OvrinXSLTException.hpp"
#include "xslt/OvrinXSLTLoader.hpp"
#include "xslt/OvrinXSLTSerializer.hpp"
#include "xslt/OvrinXSLTStylesheet.hpp"

// Stylesheets here use no xsl:include, xsl:import or document().
class NoLoader : public OvrinXSLTLoader {
public:
    const OvrinDocument* load(const OvrinDOMString&) override { return nullptr; }
};

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;  // STYLESHEET FILE
    BrenicParserLiaison liaison;
    NoLoader loader;
    try {
        LocalFileInputSource xsl(OvrinDOMString::fromUTF8(argv[1]).c_str());
        LocalFileInputSource xml(OvrinDOMString::fromUTF8(argv[2]).c_str());
        const OvrinDocument* sheetDocument = liaison.parseXMLStream(xsl, OvrinDOMString());
        const OvrinDocument* source = liaison.parseXMLStream(xml, OvrinDOMString());
        // The stylesheet's absolute URI: includes and document() resolve against it.
        const std::string uri = "file://" + std::filesystem::absolute(argv[1]).string();
        // Compiled once; transform() may then run many times, from many threads.
        const OvrinXSLTStylesheet sheet =
            OvrinXSLTStylesheet::compile(*sheetDocument, OvrinDOMString::fromUTF8(uri), loader);
        OvrinXSLTSerializer out(std::cout, sheet.getOutputProperties());
        sheet.transform(*source, out, OvrinXSLTParameters(), loader);
    } catch (const SAXParseException&) {
        return 1;  // the liaison has reported it on standard error
    } catch (const OvrinXSLTException& e) {
        std::cerr << OvrinXSLTException::kindName(e.getKind()) << ": " << e.getMessage() << '\n';
        return 1;
    }
    return 0;
}
