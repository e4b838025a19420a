/*
 * Compiles a stylesheet's module tree by a recursive walk that fills one shared result, then has
 * that result rank its template rules. For the main module and each import, collect flattens the
 * includes into one list of top-level elements and sets the imports aside; compileModule compiles
 * those imports first, takes the next precedence number, then compiles the list. The order matters
 * because later declarations overwrite or extend earlier ones in the shared result, which is how
 * an importing module wins. A Site travels with each element so that names, expressions and errors
 * are resolved against the right element and module. A static error throws and abandons the
 * compile.
 */
#include "xslt/internal/OvrinXSLTCompiler.hpp"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "platform/ovrin/DOMServices.hpp"
#include "xpath/OvrinXPathException.hpp"
#include "xslt/OvrinXSLTLoader.hpp"
#include "xslt/internal/OvrinXSLTBodyCompiler.hpp"
#include "xslt/internal/OvrinXSLTFunctions.hpp"

namespace {

using Names = OvrinDOMString;

// The two names are synonyms in XSLT. An element that is neither can still be a simplified
// stylesheet, which compile and compileModule accept but an include does not.
bool isTopLevelStylesheet(const OvrinElement& element) {
    return OvrinXSLTNames::isXSL(element, "stylesheet") ||
           OvrinXSLTNames::isXSL(element, "transform");
}

// Lets the pattern parser compile predicates and resolve prefixes as if it stood at the site, by
// passing both back to the compiler. It keeps references only, so it must not outlive the Site it
// is given; pattern() uses it for a single parse.
class PatternSite : public OvrinXSLTPattern::ExpressionCompiler {
public:
    PatternSite(OvrinXSLTCompiler& compiler, const OvrinXSLTCompiler::Site& site)
        : m_compiler(compiler), m_site(site) {}

    OvrinXSLTExpression compileExpression(const OvrinDOMString& text) override {
        return m_compiler.expression(m_site, text);
    }
    // Gives null for an undeclared prefix and leaves it to the parser to report that.
    const OvrinDOMString* lookupPrefix(const OvrinDOMString& prefix) override {
        return DOMServices::getNamespaceForPrefix(prefix, *m_site.element);
    }

private:
    OvrinXSLTCompiler& m_compiler;
    const OvrinXSLTCompiler::Site& m_site;
};

}  // namespace

OvrinXSLTCompiler::OvrinXSLTCompiler(OvrinXSLTLoader& loader)
    : m_loader(loader), m_out(std::make_shared<OvrinXSLTCompiledStylesheet>()) {}

std::shared_ptr<OvrinXSLTCompiledStylesheet> OvrinXSLTCompiler::compile(const OvrinElement& root,
                                                                        const OvrinDOMString& uri,
                                                                        OvrinXSLTLoader& loader) {
    // The compiler lives for this one call: precedence, positions and duplicate tables start
    // fresh, and only m_out survives, through the shared pointer that is returned.
    OvrinXSLTCompiler compiler(loader);
    const std::string moduleURI = uri.toUTF8();
    // Seeding the chain with the main module makes load() refuse a module that imports or includes
    // the main stylesheet again. This works only if `uri` has the same spelling that resolveURI
    // gives for such a reference.
    compiler.m_importChain.push_back(moduleURI);
    if (isTopLevelStylesheet(root)) {
        compiler.compileModule(root, moduleURI);
    } else {
        compiler.compileSimplified(root, compiler.internURI(moduleURI));
    }
    // Rules point into the templates and are ranked against one another, so this has to wait until
    // the last module has added its templates.
    compiler.m_out->buildRules();
    return compiler.m_out;
}

// Gives a module URI an address that sites, templates and expressions can keep. Appending to a
// deque does not move its elements, so earlier pointers stay valid. There is no lookup: a module
// reached twice gets two equal strings, so compare the text and not the pointers.
const std::string* OvrinXSLTCompiler::internURI(const std::string& uri) {
    m_out->moduleURIs.push_back(uri);
    return &m_out->moduleURIs.back();
}

// Throws with the element's name in front of the message, as in "<xsl:key>: the attribute 'use' is
// required". Callers rely on it not returning: several dereference a pointer or end a non-void
// method right after the check. A site without an element or a URI is accepted and leaves that
// part out.
void OvrinXSLTCompiler::fail(const Site& site, const std::string& message) const {
    std::string where;
    if (site.element != nullptr) {
        where = "<" + site.element->getNodeName().toUTF8() + ">: ";
    }
    throw OvrinXSLTException(OvrinXSLTException::STATIC_ERROR, where + message,
                             site.uri != nullptr ? *site.uri : std::string());
}

// The pointer leads into the attribute node itself, so it is valid only while the source tree is.
// Null means absent; an attribute written as "" gives a pointer to an empty string, and callers
// treat the two differently.
const OvrinDOMString* OvrinXSLTCompiler::attribute(const Site& site, const char* name) const {
    const OvrinAttr* node = site.element->getAttributeNode(OvrinDOMString(name));
    if (node == nullptr || !node->getNamespaceURI().empty()) {
        return nullptr;
    }
    return &node->getNodeValue();
}

// Checks presence only: an empty value passes, and it is up to the caller to reject it.
const OvrinDOMString& OvrinXSLTCompiler::required(const Site& site, const char* name) const {
    const OvrinDOMString* value = attribute(site, name);
    if (value == nullptr) {
        fail(site, std::string("the attribute '") + name + "' is required");
    }
    return *value;
}

bool OvrinXSLTCompiler::yesNo(const Site& site, const char* name, bool fallback) const {
    const OvrinDOMString* value = attribute(site, name);
    if (value == nullptr) {
        return fallback;
    }
    // The comparison is exact: "Yes", "true" or " yes" end in the error below, not in the
    // fallback.
    if (*value == OvrinDOMString("yes")) {
        return true;
    }
    if (*value == OvrinDOMString("no")) {
        return false;
    }
    fail(site, std::string("the attribute '") + name + "' must be yes or no");
}

// Copies the namespace bindings in scope at `element` to an element of the compiled stylesheet's
// own tree, so that compiled expressions need not point into the source. Elements with the same
// bindings share one holder, which keeps the tree small when many expressions stand in the same
// scope.
const OvrinNode* OvrinXSLTCompiler::namespaceHolder(const OvrinElement& element) {
    std::vector<OvrinXSLTNamespaceBinding> bindings = OvrinXSLTNames::inScope(element);
    // Sorting makes the key independent of the order in which the bindings were found: b=urn:2 and
    // a=urn:1 give "a=urn:1 b=urn:2 " either way round, and so the same holder.
    std::sort(bindings.begin(), bindings.end());
    OvrinDOMString key;
    for (const OvrinXSLTNamespaceBinding& binding : bindings) {
        key.append(binding.first);
        key.append("=");
        key.append(binding.second);
        key.append(" ");
    }
    auto found = m_out->holderByBindings.find(key);
    if (found != m_out->holderByBindings.end()) {
        return found->second;
    }
    OvrinXSLTTreeDocument& holders = m_out->namespaceHolders;
    OvrinXSLTTreeElement* holder =
        holders.addElement(holders, OvrinDOMString(), OvrinDOMString("namespaces"));
    for (const OvrinXSLTNamespaceBinding& binding : bindings) {
        OvrinDOMString name("xmlns");
        // The default namespace has an empty prefix and must be declared as plain "xmlns"; any
        // other becomes "xmlns:" and its prefix.
        if (!binding.first.empty()) {
            name.append(":");
            name.append(binding.first);
        }
        holders.addAttribute(*holder, DOMServices::xmlnsNamespaceURI(), name, binding.second);
    }
    m_out->holderByBindings.emplace(key, holder);
    return holder;
}

// Compiles an XPath expression where the site stands. Prefixes are resolved on the source element
// during the compile, while the result carries the holder with the same bindings. The path is
// shared and const, so copying the expression does not compile it again.
OvrinXSLTExpression OvrinXSLTCompiler::expression(const Site& site, const OvrinDOMString& text) {
    OvrinXSLTExpression out;
    OvrinXPathContext staticContext;
    staticContext.setNamespaceNode(*site.element);
    staticContext.setFunctionResolver(&OvrinXSLTFunctions::names(site.forwardsCompatible));
    try {
        out.path = std::make_shared<const OvrinXPath>(OvrinXPath::compile(text, staticContext));
    } catch (const OvrinXPathException& e) {
        // An XPath error knows nothing of the stylesheet, so it is rethrown with the element, the
        // expression's text and the module's URI. Its code is XPATH_SYNTAX, where fail() would
        // give STATIC_ERROR.
        throw OvrinXSLTException(OvrinXSLTException::XPATH_SYNTAX,
                                 "<" + site.element->getNodeName().toUTF8() + ">: '" +
                                     text.toUTF8() + "': " + e.getMessage(),
                                 site.uri != nullptr ? *site.uri : std::string());
    }
    out.namespaces = namespaceHolder(*site.element);
    out.moduleURI = site.uri;
    // shortcutOf also fills out.variable through its second argument, so this one call sets two
    // fields.
    out.shortcut = OvrinXSLTExpression::shortcutOf(text, out.variable);
    return out;
}

// Turns an attribute such as "a{$b}c" into the parts literal "a", expression $b and literal "c",
// in that order. `pieces` and `isExpression` run in parallel, one flag for each piece.
OvrinXSLTAttributeValueTemplate OvrinXSLTCompiler::valueTemplate(const Site& site,
                                                                 const OvrinDOMString& text) {
    std::vector<OvrinDOMString> pieces;
    std::vector<bool> isExpression;
    std::string error;
    if (!OvrinXSLTAttributeValueTemplate::split(text, pieces, isExpression, error)) {
        fail(site, error + " ('" + text.toUTF8() + "')");
    }
    OvrinXSLTAttributeValueTemplate out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        OvrinXSLTAttributeValueTemplate::Part part;
        if (isExpression[i]) {
            part.expression = expression(site, pieces[i]);
        } else {
            part.literal = pieces[i];
        }
        out.parts.push_back(std::move(part));
    }
    return out;
}

OvrinXSLTQName OvrinXSLTCompiler::qname(const Site& site, const OvrinDOMString& text,
                                        bool useDefault) const {
    // The name is checked and split after its spaces are normalized, but the error quotes the text
    // as it was written.
    const OvrinDOMString name = OvrinXSLTNames::normalizeSpace(text);
    if (!OvrinXSLTNames::isQName(name)) {
        fail(site, "'" + text.toUTF8() + "' is not a QName");
    }
    OvrinXSLTQName out;
    OvrinDOMString prefix;
    OvrinXSLTNames::split(name, prefix, out.localName);
    if (!prefix.empty() || useDefault) {
        const OvrinDOMString* uri = DOMServices::getNamespaceForPrefix(prefix, *site.element);
        // Only a prefix that was written has to be declared. With `useDefault` and no default
        // namespace in scope, the lookup gives null and the name stays in no namespace.
        if (uri == nullptr && !prefix.empty()) {
            fail(site, "the prefix '" + prefix.toUTF8() + "' is not declared");
        }
        if (uri != nullptr) {
            out.namespaceURI = *uri;
        }
    }
    return out;
}

// The parser reports a bad pattern as std::invalid_argument, which knows no module; it becomes a
// static error at the site here, so callers see one exception type for it.
OvrinXSLTPattern OvrinXSLTCompiler::pattern(const Site& site, const OvrinDOMString& text) {
    PatternSite compiler(*this, site);
    try {
        return OvrinXSLTPattern::parse(text, compiler);
    } catch (const std::invalid_argument& e) {
        fail(site, "the pattern '" + text.toUTF8() + "': " + e.what());
    }
}

// Resolves `href` against the module it is written in, not the main one, and sets `resolvedURI`
// before any check. The caller receives a reference into the loaded document, and sites keep
// pointers into it while further modules are loaded, so the loader has to keep its documents alive
// until compile returns.
const OvrinElement& OvrinXSLTCompiler::load(const Site& from, const OvrinDOMString& href,
                                            std::string& resolvedURI) {
    const OvrinDOMString uri = OvrinXSLTNames::resolveURI(
        href, OvrinDOMString::fromUTF8(from.uri != nullptr ? *from.uri : std::string()));
    resolvedURI = uri.toUTF8();
    // The chain holds only the modules now being compiled, from the main one down to the current
    // import, not all those seen. Two siblings may therefore import the same module, while a cycle
    // such as A imports B imports A stops here, before A is loaded again.
    for (const std::string& open : m_importChain) {
        if (open == resolvedURI) {
            throw OvrinXSLTException(OvrinXSLTException::LOAD_FAILURE,
                                     "the module " + resolvedURI + " includes or imports itself",
                                     from.uri != nullptr ? *from.uri : std::string());
        }
    }
    const OvrinDocument* document = m_loader.load(uri);
    const OvrinElement* root = document != nullptr ? document->getDocumentElement() : nullptr;
    if (root == nullptr) {
        throw OvrinXSLTException(OvrinXSLTException::LOAD_FAILURE,
                                 "cannot load the module " + resolvedURI,
                                 from.uri != nullptr ? *from.uri : std::string());
    }
    return *root;
}

// Lists a module's top-level elements in document order, with the elements of an included module
// put in place of its xsl:include. Imports found in included modules join the same `imports` list,
// each with its own module's URI as the base for its href. Nothing is compiled yet, because the
// imports must be compiled before any of `items`.
void OvrinXSLTCompiler::collect(const OvrinElement& root, const std::string* uri,
                                std::vector<TopLevel>& items, std::vector<Site>& imports,
                                std::vector<std::string>& chain) {
    Site rootSite{&root, uri, false};
    const OvrinDOMString* version = attribute(rootSite, "version");
    if (version == nullptr) {
        fail(rootSite, "the attribute 'version' is required");
    }
    // The version is compared as text, so "1.1" or "2.0" turns on forwards-compatible mode. Each
    // included module is judged by its own version and not by that of the module including it.
    const bool forwards = *version != OvrinDOMString("1.0");
    // Local to this call, so an included module may begin with its own imports even when the
    // including module is already past its own.
    bool pastImports = false;
    for (const OvrinNode* child = root.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() == OvrinNode::TEXT_NODE ||
            child->getNodeType() == OvrinNode::CDATA_SECTION_NODE) {
            if (!OvrinXSLTNames::isWhitespace(child->getNodeValue())) {
                fail(rootSite, "text is not allowed at the top level");
            }
            continue;
        }
        // Comments and processing instructions are skipped and do not end the run of imports.
        if (child->getNodeType() != OvrinNode::ELEMENT_NODE) {
            continue;
        }
        const OvrinElement& element = static_cast<const OvrinElement&>(*child);
        Site site{&element, uri, forwards};
        if (OvrinXSLTNames::isXSL(element, "import")) {
            if (pastImports) {
                fail(site, "xsl:import must come before every other top-level element");
            }
            imports.push_back(site);
            continue;
        }
        pastImports = true;
        if (!OvrinXSLTNames::isXSL(element, "include")) {
            items.push_back({site});
            continue;
        }
        std::string included;
        const OvrinElement& module = load(site, required(site, "href"), included);
        // load() checks only the import chain, which does not list included modules. This second
        // chain catches cycles among includes: if A includes B, B includes C and C includes B,
        // then B is found in the chain A, B, C.
        if (std::find(chain.begin(), chain.end(), included) != chain.end()) {
            throw OvrinXSLTException(OvrinXSLTException::LOAD_FAILURE,
                                     "the module " + included + " includes itself", *uri);
        }
        const std::string* includedURI = internURI(included);
        chain.push_back(included);
        if (isTopLevelStylesheet(module)) {
            collect(module, includedURI, items, imports, chain);
        } else {
            fail(Site{&module, includedURI, false},
                 "an included module must be xsl:stylesheet or xsl:transform");
        }
        // Removing the module again lets a later sibling include the same one; only nested
        // inclusion is an error.
        chain.pop_back();
    }
}

// Compiles one module with its includes, after everything it imports. The caller pushes the module
// on m_importChain before the call and pops it afterwards.
void OvrinXSLTCompiler::compileModule(const OvrinElement& root, const std::string& uri) {
    std::vector<TopLevel> items;
    std::vector<Site> imports;
    std::vector<std::string> chain{uri};
    const std::string* moduleURI = internURI(uri);
    collect(root, moduleURI, items, imports, chain);
    // Read before any import takes a number. If main imports A and B, and A imports C, then C gets
    // 1, A gets 2, B gets 3 and main gets 4. The floors are 1 for C, A and main, and 3 for B. A
    // module without imports has a floor equal to its own precedence, so the range of its imports
    // is empty.
    const int importFloor = m_precedence + 1;
    // Imports are compiled in document order, so a later one gets a higher number and wins over an
    // earlier one.
    for (const Site& import : imports) {
        std::string imported;
        const OvrinElement& module = load(import, required(import, "href"), imported);
        if (!isTopLevelStylesheet(module)) {
            const std::string* importedURI = internURI(imported);
            m_importChain.push_back(imported);
            compileSimplified(module, importedURI);
            m_importChain.pop_back();
            continue;
        }
        m_importChain.push_back(imported);
        compileModule(module, imported);
        m_importChain.pop_back();
    }
    // Taken once for the whole list, so included modules share the precedence of the module that
    // includes them. Moving this above the loop would let imported modules outrank the one
    // importing them.
    const int precedence = ++m_precedence;
    for (const TopLevel& item : items) {
        compileTopLevel(item.site, precedence, importFloor);
    }
}

// Compiles a stylesheet that is just a literal result element, as if it were the body of a single
// template matching "/". It takes one precedence number like any module, and its floor equals that
// number because it cannot import anything.
void OvrinXSLTCompiler::compileSimplified(const OvrinElement& root, const std::string* uri) {
    Site site{&root, uri, false};
    // On a literal result element the version must be in the XSLT namespace, so attribute(), which
    // refuses attributes with a namespace, cannot be used.
    const OvrinAttr* version =
        root.getAttributeNodeNS(OvrinXSLTNames::xslNamespace(), OvrinDOMString("version"));
    if (version == nullptr) {
        fail(site,
             "the element is neither xsl:stylesheet nor a literal result element with "
             "xsl:version");
    }
    site.forwardsCompatible = version->getNodeValue() != OvrinDOMString("1.0");
    const int precedence = ++m_precedence;
    m_out->templates.emplace_back();
    OvrinXSLTTemplate& rule = m_out->templates.back();
    rule.pattern = pattern(site, OvrinDOMString("/"));
    rule.hasPattern = true;
    rule.precedence = precedence;
    rule.importFloor = precedence;
    rule.position = nextPosition();
    rule.moduleURI = uri;
    OvrinXSLTBodyCompiler body(*this);
    rule.body.push_back(body.literalElement(site));
}

// Sends one top-level element to its handler. Modules arrive in rising precedence, so handlers
// without a precedence check, such as those for output, decimal-format and namespace-alias, get
// their override simply by writing last.
void OvrinXSLTCompiler::compileTopLevel(const Site& site, int precedence, int importFloor) {
    const OvrinElement& element = *site.element;
    if (!OvrinXSLTNames::isXSLNamespace(element)) {
        if (element.getNamespaceURI().empty()) {
            fail(site, "a top-level element must be in a namespace");
        }
        return;  // User data of another namespace.
    }
    const OvrinDOMString& local = element.getLocalName();
    OvrinXSLTBodyCompiler body(*this);
    if (local == OvrinDOMString("template")) {
        compileTemplate(site, precedence, importFloor);
    } else if (local == OvrinDOMString("variable") || local == OvrinDOMString("param")) {
        addGlobal(body.binding(site, local == OvrinDOMString("param")), precedence, site);
    } else if (local == OvrinDOMString("output")) {
        compileOutput(site);
    } else if (local == OvrinDOMString("strip-space") ||
               local == OvrinDOMString("preserve-space")) {
        compileSpace(site, local == OvrinDOMString("strip-space"), precedence);
    } else if (local == OvrinDOMString("attribute-set")) {
        // Attribute sets of one name are merged, not replaced: operator[] creates the set at first
        // and later declarations append to it. Attributes of higher precedence thus come later in
        // the list.
        OvrinXSLTAttributeSet& set =
            m_out->attributeSets[qname(site, required(site, "name")).key()];
        if (const OvrinDOMString* uses = attribute(site, "use-attribute-sets")) {
            for (const OvrinDOMString& token : OvrinXSLTNames::tokens(*uses)) {
                set.uses.push_back(qname(site, token));
            }
        }
        for (OvrinXSLTInstruction& instruction : body.attributeSetBody(site)) {
            set.attributes.push_back(std::move(instruction));
        }
    } else if (local == OvrinDOMString("key")) {
        OvrinXSLTKey key;
        key.match = pattern(site, required(site, "match"));
        key.use = expression(site, required(site, "use"));
        // Several xsl:key elements may share a name; each adds one more match and use pair under
        // it.
        m_out->keys[qname(site, required(site, "name")).key()].push_back(std::move(key));
    } else if (local == OvrinDOMString("decimal-format")) {
        compileDecimalFormat(site);
    } else if (local == OvrinDOMString("namespace-alias")) {
        const auto uriOf = [&](const char* name) {
            const OvrinDOMString& prefix = required(site, name);
            const OvrinDOMString none("#default");
            const OvrinDOMString* uri = DOMServices::getNamespaceForPrefix(
                prefix == none ? OvrinDOMString() : prefix, element);
            // "#default" stands for the empty prefix. Where no default namespace is declared it
            // gives an empty URI, so an alias can lead to or from no namespace; a named prefix
            // must be declared.
            if (uri == nullptr && prefix != none) {
                fail(site, "the prefix '" + prefix.toUTF8() + "' is not declared");
            }
            return OvrinXSLTNamespaceBinding(prefix == none ? OvrinDOMString() : prefix,
                                             uri != nullptr ? *uri : OvrinDOMString());
        };
        // Filed by URI, not prefix, so two prefixes bound to the same URI share one alias. The
        // result prefix is kept beside its URI.
        m_out->namespaceAliases[uriOf("stylesheet-prefix").second] = uriOf("result-prefix");
    } else if (!site.forwardsCompatible) {
        fail(site, "xsl:" + local.toUTF8() + " is not a top-level element of XSLT 1.0");
    }
}

void OvrinXSLTCompiler::compileTemplate(const Site& site, int precedence, int importFloor) {
    m_out->templates.emplace_back();
    // Appending to a deque leaves references to its elements valid, so `rule` and the address
    // stored in `named` below hold good as more templates are added. A vector could move them.
    OvrinXSLTTemplate& rule = m_out->templates.back();
    rule.precedence = precedence;
    rule.importFloor = importFloor;
    // Positions rise in the order of compilation, which puts an included template where its
    // xsl:include stands. They decide between rules of equal precedence and priority.
    rule.position = nextPosition();
    rule.moduleURI = site.uri;
    const OvrinDOMString* match = attribute(site, "match");
    const OvrinDOMString* name = attribute(site, "name");
    if (match == nullptr && name == nullptr) {
        fail(site, "a template needs a match or a name attribute");
    }
    if (match != nullptr) {
        rule.pattern = pattern(site, *match);
        rule.hasPattern = true;
    }
    if (const OvrinDOMString* mode = attribute(site, "mode")) {
        if (match == nullptr) {
            fail(site, "a template without match has no mode");
        }
        rule.mode = qname(site, *mode);
    }
    if (const OvrinDOMString* priority = attribute(site, "priority")) {
        const std::string text = OvrinXSLTNames::normalizeSpace(*priority).toUTF8();
        char* end = nullptr;
        rule.priority = std::strtod(text.c_str(), &end);
        // strtod accepts more than an XSLT number. The letter test rejects "1e3", "0x10", "nan"
        // and "inf"; the end test rejects trailing text such as "1 2"; and an empty text needs its
        // own test, since strtod stops at once on the terminator there.
        if (text.empty() || *end != '\0' || text.find_first_of("eExXnN") != std::string::npos) {
            fail(site, "the priority '" + text + "' is not a number");
        }
        // Kept apart from the value because an explicit priority of 0 is not the same as no
        // priority.
        rule.hasPriority = true;
    }
    OvrinXSLTBodyCompiler body(*this);
    body.templateBody(site, rule.params, rule.body);
    if (name != nullptr) {
        rule.name = qname(site, *name);
        const OvrinDOMString key = rule.name.key();
        auto known = m_namedPrecedence.find(key);
        // Equal precedence means the same module or one it includes, where a second template of
        // that name is an error. A template of the same name from an imported module has a lower
        // number and is replaced.
        if (known != m_namedPrecedence.end() && known->second == precedence) {
            fail(site, "two templates are named '" + name->toUTF8() + "'");
        }
        if (known == m_namedPrecedence.end() || known->second < precedence) {
            m_namedPrecedence[key] = precedence;
            m_out->named[key] = &rule;
        }
    }
}

// Variables and parameters share one table, so a variable and a parameter of the same name and
// precedence clash too.
void OvrinXSLTCompiler::addGlobal(OvrinXSLTInstruction binding, int precedence, const Site& site) {
    const OvrinDOMString key = binding.name.key();
    auto known = m_globalPrecedence.find(key);
    if (known != m_globalPrecedence.end() && known->second == precedence) {
        fail(site, "two global variables or parameters are named '" +
                       binding.name.localName.toUTF8() + "'");
    }
    if (known != m_globalPrecedence.end() && known->second > precedence) {
        return;
    }
    m_globalPrecedence[key] = precedence;
    auto index = m_out->globalIndex.find(key);
    if (index != m_out->globalIndex.end()) {
        // The winner takes over the slot of the binding it replaces, so indexes stay valid. If an
        // import defines x and y at 0 and 1, and main redefines x, the new x is at 0 and y stays
        // at 1.
        m_out->globals[index->second] = OvrinXSLTGlobalVariable{std::move(binding), precedence};
        return;
    }
    m_out->globalIndex[key] = m_out->globals.size();
    m_out->globals.push_back(OvrinXSLTGlobalVariable{std::move(binding), precedence});
}

// Overlays the attributes that are present on the shared output properties. An absent one keeps
// what an earlier xsl:output set, so several declarations add up.
void OvrinXSLTCompiler::compileOutput(const Site& site) {
    OvrinXSLTOutputProperties& output = m_out->output;
    const auto text = [&](const char* name, OvrinDOMString& into) {
        if (const OvrinDOMString* value = attribute(site, name)) {
            into = *value;
        }
    };
    if (const OvrinDOMString* method = attribute(site, "method")) {
        const OvrinXSLTQName name = qname(site, *method);
        // A method without a prefix, such as "html", is kept as its plain name; one with a prefix
        // is kept as its expanded key, so it cannot be taken for a built-in method.
        output.method = name.namespaceURI.empty() ? name.localName : name.key();
    }
    text("version", output.version);
    text("encoding", output.encoding);
    text("doctype-public", output.doctypePublic);
    text("doctype-system", output.doctypeSystem);
    text("media-type", output.mediaType);
    if (attribute(site, "omit-xml-declaration") != nullptr) {
        output.omitXmlDeclaration = yesNo(site, "omit-xml-declaration", false);
    }
    if (attribute(site, "standalone") != nullptr) {
        // The flag records that the attribute was given, so that an explicit "no" differs from its
        // absence.
        output.standaloneSet = true;
        output.standalone = yesNo(site, "standalone", false);
    }
    if (attribute(site, "indent") != nullptr) {
        output.indentSet = true;
        output.indent = yesNo(site, "indent", false);
    }
    if (const OvrinDOMString* names = attribute(site, "cdata-section-elements")) {
        for (const OvrinDOMString& token : OvrinXSLTNames::tokens(*names)) {
            // These are element names, so unlike the other QNames here an unprefixed one takes the
            // default namespace. The list grows over all declarations, where the other properties
            // are overwritten.
            const OvrinXSLTQName name = qname(site, token, true);
            output.cdataSectionElements.push_back({name.namespaceURI, name.localName});
        }
    }
}

// Adds one rule for each name test. More specific tests get a higher priority: "*" has -0.5, "p:*"
// has -0.25 and a full name keeps the default 0.
void OvrinXSLTCompiler::compileSpace(const Site& site, bool strip, int precedence) {
    for (const OvrinDOMString& token : OvrinXSLTNames::tokens(required(site, "elements"))) {
        OvrinXSLTSpaceRule rule;
        rule.strip = strip;
        rule.precedence = precedence;
        OvrinDOMString prefix;
        OvrinDOMString local;
        OvrinXSLTNames::split(token, prefix, local);
        // Must be tested before the local name: "*" has no prefix to resolve, so the branch for
        // "p:*" would take it for a test on names in no namespace.
        if (token == OvrinDOMString("*")) {
            rule.anyNamespace = true;
            rule.priority = -0.5;
        } else if (local == OvrinDOMString("*")) {
            rule.namespaceURI =
                qname(site, OvrinXSLTNames::qualify(prefix, OvrinDOMString("x"))).namespaceURI;
            rule.priority = -0.25;
        } else {
            const OvrinXSLTQName name = qname(site, token);
            rule.namespaceURI = name.namespaceURI;
            rule.localName = name.localName;
        }
        m_out->spaceRules.push_back(rule);
    }
}

void OvrinXSLTCompiler::compileDecimalFormat(const Site& site) {
    // Starts from the defaults, so a second declaration of the same name replaces the first as a
    // whole and does not fill in what it left out.
    OvrinXSLTDecimalFormat format;
    const auto character = [&](const char* name, OvrinDOMChar& into) {
        if (const OvrinDOMString* value = attribute(site, name)) {
            // Length is counted in OvrinDOMChar units, so an empty value fails as well as a longer
            // one.
            if (value->length() != 1) {
                fail(site, std::string("the attribute '") + name + "' must be one character");
            }
            into = (*value)[0];
        }
    };
    character("decimal-separator", format.decimalSeparator);
    character("grouping-separator", format.groupingSeparator);
    character("minus-sign", format.minusSign);
    character("percent", format.percent);
    character("per-mille", format.perMille);
    character("zero-digit", format.zeroDigit);
    character("digit", format.digit);
    character("pattern-separator", format.patternSeparator);
    if (const OvrinDOMString* value = attribute(site, "infinity")) {
        format.infinity = *value;
    }
    if (const OvrinDOMString* value = attribute(site, "NaN")) {
        format.NaN = *value;
    }
    const OvrinDOMString* name = attribute(site, "name");
    // A declaration without a name is the default format and is filed under the empty string.
    m_out->decimalFormats[name != nullptr ? qname(site, *name).key() : OvrinDOMString()] = format;
}
