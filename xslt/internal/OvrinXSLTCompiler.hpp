// OvrinXSLTCompiler: turns a stylesheet, read through the node interface,
// into an OvrinXSLTCompiledStylesheet: the modules of its import tree with
// their precedence, the top-level elements, and (through
// OvrinXSLTBodyCompiler) the template bodies.
//
// It also offers the body compiler what both need: attributes read as
// expressions, attribute value templates, QNames and patterns where they
// stand, and static errors with the module's URI.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xslt/OvrinXSLTException.hpp"
#include "xslt/internal/OvrinXSLTCompiledStylesheet.hpp"

class OvrinElement;
class OvrinNode;
class OvrinXSLTLoader;

class OvrinXSLTCompiler {
public:
    static std::shared_ptr<OvrinXSLTCompiledStylesheet> compile(const OvrinElement& root,
                                                                const OvrinDOMString& uri,
                                                                OvrinXSLTLoader& loader);

    // Where something being compiled stands: its element, the module it is
    // in, and whether that module is forwards-compatible.
    struct Site {
        const OvrinElement* element = nullptr;
        const std::string* uri = nullptr;
        bool forwardsCompatible = false;
    };

    [[noreturn]] void fail(const Site& site, const std::string& message) const;
    // The attribute `name` (no namespace) of the site's element, or null.
    const OvrinDOMString* attribute(const Site& site, const char* name) const;
    // The same, required.
    const OvrinDOMString& required(const Site& site, const char* name) const;
    OvrinXSLTExpression expression(const Site& site, const OvrinDOMString& text);
    OvrinXSLTAttributeValueTemplate valueTemplate(const Site& site, const OvrinDOMString& text);
    // A QName expanded where the site stands; the default namespace applies
    // only when `useDefault`.
    OvrinXSLTQName qname(const Site& site, const OvrinDOMString& text,
                         bool useDefault = false) const;
    OvrinXSLTPattern pattern(const Site& site, const OvrinDOMString& text);
    // A yes/no attribute (absent is `fallback`).
    bool yesNo(const Site& site, const char* name, bool fallback) const;
    // The element of the compiled stylesheet's own tree that holds the
    // namespace declarations in scope at `element`.
    const OvrinNode* namespaceHolder(const OvrinElement& element);

    const OvrinXSLTCompiledStylesheet& stylesheet() const { return *m_out; }
    std::size_t nextPosition() { return m_position++; }

private:
    struct TopLevel {
        Site site;
    };

    OvrinXSLTCompiler(OvrinXSLTLoader& loader);

    void compileModule(const OvrinElement& root, const std::string& uri);
    void collect(const OvrinElement& root, const std::string* uri, std::vector<TopLevel>& items,
                 std::vector<Site>& imports, std::vector<std::string>& chain);
    const OvrinElement& load(const Site& from, const OvrinDOMString& href,
                             std::string& resolvedURI);
    void compileFirstPass(const Site& site);
    void compileTopLevel(const Site& site, int precedence, int importFloor);
    void compileTemplate(const Site& site, int precedence, int importFloor);
    void compileOutput(const Site& site);
    void compileSpace(const Site& site, bool strip, int precedence);
    void compileDecimalFormat(const Site& site);
    void compileSimplified(const OvrinElement& root, const std::string* uri);
    void addGlobal(OvrinXSLTInstruction binding, int precedence, const Site& site);
    const std::string* internURI(const std::string& uri);

    OvrinXSLTLoader& m_loader;
    std::shared_ptr<OvrinXSLTCompiledStylesheet> m_out;
    int m_precedence = 0;
    std::size_t m_position = 0;
    std::vector<std::string> m_importChain;
    // Named templates and globals of equal precedence, for the duplicate
    // check.
    std::unordered_map<OvrinDOMString, int> m_namedPrecedence;
    std::unordered_map<OvrinDOMString, int> m_globalPrecedence;
};
