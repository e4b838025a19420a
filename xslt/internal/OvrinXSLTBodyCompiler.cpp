/*
 * Turns stylesheet elements into a tree of instructions by recursive descent. addContent() walks
 * the children of one element and hands each child element to instruction() or literalElement(),
 * which come back to it through content() for their own children. The calls share a nesting count
 * and a list of the local names in scope, and both are put back when a walk ends. Names,
 * expressions and value templates are compiled by the OvrinXSLTCompiler, which also receives the
 * static errors. Whitespace is stripped and adjacent text joined during the walk, so the later
 * checks on position see only what is left.
 */
#include "xslt/internal/OvrinXSLTBodyCompiler.hpp"

#include <algorithm>

#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "platform/ovrin/DOMServices.hpp"
#include "xslt/internal/OvrinXSLTNumber.hpp"
#include "xslt/internal/OvrinXSLTStackThread.hpp"

namespace {

bool is(const OvrinDOMString& local, const char* name) {
    return local == OvrinDOMString(name);
}

bool isElement(const OvrinNode& node) {
    return node.getNodeType() == OvrinNode::ELEMENT_NODE;
}

bool isText(const OvrinNode& node) {
    return node.getNodeType() == OvrinNode::TEXT_NODE ||
           node.getNodeType() == OvrinNode::CDATA_SECTION_NODE;
}

// The prefixes listed in `value` as namespace URIs, resolved at `element`.
void addPrefixes(const OvrinDOMString& value, const OvrinElement& element,
                 std::vector<OvrinDOMString>& uris) {
    for (const OvrinDOMString& token : OvrinXSLTNames::tokens(value)) {
        const bool isDefault = token == OvrinDOMString("#default");
        // "#default" stands for the default namespace, which is looked up with an empty prefix. A
        // prefix that has no namespace here is passed over without an error.
        const OvrinDOMString* uri =
            DOMServices::getNamespaceForPrefix(isDefault ? OvrinDOMString() : token, element);
        if (uri != nullptr) {
            uris.push_back(*uri);
        }
    }
}

// The namespaces that literal result elements at `element` leave out, and
// among them the extension namespaces.
void excludedAt(const OvrinElement& element, std::vector<OvrinDOMString>& excluded,
                std::vector<OvrinDOMString>* extensions) {
    excluded.push_back(OvrinXSLTNames::xslNamespace());
    const OvrinDOMString excludeName("exclude-result-prefixes");
    const OvrinDOMString extensionName("extension-element-prefixes");
    // The walk starts at the element itself and goes up through its ancestors, since a declaration
    // on any of them covers everything inside it. Prefixes are resolved at the ancestor that lists
    // them, because the same prefix may be bound differently further in.
    for (const OvrinNode* node = &element; node != nullptr && isElement(*node);
         node = node->getParentNode()) {
        const OvrinElement& ancestor = static_cast<const OvrinElement&>(*node);
        const bool isXSL = OvrinXSLTNames::isXSLNamespace(ancestor);
        // On xsl:stylesheet and xsl:transform these attributes have no namespace, whereas on a
        // literal result element they are written as xsl: attributes. Other xsl: elements cannot
        // carry them and are skipped.
        const OvrinDOMString& ns =
            isXSL ? OvrinDOMString::emptyString() : OvrinXSLTNames::xslNamespace();
        if (isXSL && !OvrinXSLTNames::isXSL(ancestor, "stylesheet") &&
            !OvrinXSLTNames::isXSL(ancestor, "transform")) {
            continue;
        }
        const OvrinAttr* exclude = ns.empty() ? ancestor.getAttributeNode(excludeName)
                                              : ancestor.getAttributeNodeNS(ns, excludeName);
        if (exclude != nullptr) {
            addPrefixes(exclude->getNodeValue(), ancestor, excluded);
        }
        const OvrinAttr* extension = ns.empty() ? ancestor.getAttributeNode(extensionName)
                                                : ancestor.getAttributeNodeNS(ns, extensionName);
        if (extension != nullptr) {
            // Extension namespaces are left out of the result too, so they go into both lists.
            addPrefixes(extension->getNodeValue(), ancestor, excluded);
            if (extensions != nullptr) {
                addPrefixes(extension->getNodeValue(), ancestor, *extensions);
            }
        }
    }
}

}  // namespace

// The child takes over the module URI and the forwards-compatible setting of its parent; only the
// element changes.
OvrinXSLTBodyCompiler::Site OvrinXSLTBodyCompiler::at(const Site& parent,
                                                      const OvrinNode& element) const {
    return Site{static_cast<const OvrinElement*>(&element), parent.uri, parent.forwardsCompatible};
}

OvrinXSLTInstruction OvrinXSLTBodyCompiler::make(const Site& site,
                                                 OvrinXSLTInstruction::Kind kind) {
    OvrinXSLTInstruction out;
    out.kind = kind;
    out.moduleURI = site.uri;
    return out;
}

// The nearest xml:space decides, whatever its value: inside xml:space="default" whitespace is
// stripped even if an element further out says "preserve".
bool OvrinXSLTBodyCompiler::preservesSpace(const OvrinNode& element) {
    const OvrinDOMString space("space");
    for (const OvrinNode* node = &element; node != nullptr && isElement(*node);
         node = node->getParentNode()) {
        const OvrinElement& ancestor = static_cast<const OvrinElement&>(*node);
        const OvrinAttr* attr = ancestor.getAttributeNodeNS(DOMServices::xmlNamespaceURI(), space);
        if (attr != nullptr) {
            return attr->getNodeValue() == OvrinDOMString("preserve");
        }
    }
    return false;
}

void OvrinXSLTBodyCompiler::addContent(const Site& site, const OvrinNode& parent, bool preserve,
                                       std::vector<OvrinXSLTInstruction>& out) {
    // Compiling recurses into the content: bound it, and keep a margin of
    // the stack.
    if (++m_nesting > kMaxNesting || OvrinXSLTStackThread::remaining() < kStackMargin) {
        m_compiler.fail(site, "the stylesheet's elements are nested more than " +
                                  std::to_string(m_nesting - 1) + " deep here");
    }
    // The variables bound here are in scope for the siblings after them and
    // their content, until this content ends.
    const std::size_t scope = m_scope.size();
    for (const OvrinNode* child = parent.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (isText(*child)) {
            // Adjacent text and CDATA sections are one text node: stripped
            // only when all of it is whitespace.
            OvrinDOMString text = child->getNodeValue();
            // Moving child forward here makes the outer loop continue after the whole run of text.
            while (child->getNextSibling() != nullptr && isText(*child->getNextSibling())) {
                child = child->getNextSibling();
                text.append(child->getNodeValue());
            }
            // The test for whitespace comes before preservesSpace(), so the ancestors are searched
            // only for text that might be stripped. Text in xsl:text does not come through here,
            // because instruction() reads it directly.
            if (!preserve && OvrinXSLTNames::isWhitespace(text) && !preservesSpace(*site.element)) {
                continue;
            }
            // Text separated only by something that compiles to nothing, such as a comment, is
            // joined as well: "a", a comment and "b" become one TEXT instruction "ab". Text from
            // xsl:text has a qualifiedName and stays apart, as it may have its own output
            // escaping.
            if (!out.empty() && out.back().kind == OvrinXSLTInstruction::TEXT &&
                !out.back().disableOutputEscaping && out.back().qualifiedName.empty()) {
                out.back().text.append(text);
                continue;
            }
            OvrinXSLTInstruction instruction = make(site, OvrinXSLTInstruction::TEXT);
            instruction.text = text;
            out.push_back(std::move(instruction));
        } else if (child->getNodeType() == OvrinNode::ENTITY_REFERENCE_NODE) {
            // The content of the reference is treated as if it stood here: same site, same output
            // list.
            addContent(site, *child, preserve, out);
        } else if (isElement(*child)) {
            const Site inner = at(site, *child);
            if (OvrinXSLTNames::isXSLNamespace(*child)) {
                out.push_back(instruction(inner));
            } else {
                out.push_back(literalElement(inner));
            }
            const OvrinXSLTInstruction& made = out.back();
            if (made.kind == OvrinXSLTInstruction::VARIABLE ||
                made.kind == OvrinXSLTInstruction::PARAM) {
                // The name is checked and added only after the binding's own content has been
                // compiled. A variable x may therefore hold another x inside its content, but an x
                // among its later siblings or in their content is an error.
                for (const OvrinXSLTQName& name : m_scope) {
                    if (name == made.name) {
                        m_compiler.fail(inner, "the variable '" + made.name.localName.toUTF8() +
                                                   "' is already bound in this template");
                    }
                }
                m_scope.push_back(made.name);
            }
        }
    }
    // Names bound in this content are dropped again, so two xsl:if elements side by side may each
    // bind a variable x.
    m_scope.resize(scope);
    --m_nesting;
}

// For content in which no xsl:param may stand, such as that of a variable, xsl:if or xsl:for-each.
// Only templateBody() accepts parameters.
std::vector<OvrinXSLTInstruction> OvrinXSLTBodyCompiler::content(const Site& site) {
    std::vector<OvrinXSLTInstruction> out;
    addContent(site, *site.element, false, out);
    for (const OvrinXSLTInstruction& instruction : out) {
        if (instruction.kind == OvrinXSLTInstruction::PARAM) {
            m_compiler.fail(site, "xsl:param is allowed only at the start of a template");
        }
    }
    return out;
}

void OvrinXSLTBodyCompiler::templateBody(const Site& site,
                                         std::vector<OvrinXSLTInstruction>& params,
                                         std::vector<OvrinXSLTInstruction>& body) {
    std::vector<OvrinXSLTInstruction> all;
    addContent(site, *site.element, false, all);
    std::size_t i = 0;
    // Whitespace between the parameters has normally been stripped by now and does not end the
    // leading run. With param, param, text, the first two go to params and the text to body; a
    // param after the text is an error. Both lists are appended to, not cleared.
    for (; i < all.size() && all[i].kind == OvrinXSLTInstruction::PARAM; ++i) {
        params.push_back(std::move(all[i]));
    }
    for (; i < all.size(); ++i) {
        if (all[i].kind == OvrinXSLTInstruction::PARAM) {
            m_compiler.fail(site, "xsl:param is allowed only at the start of a template");
        }
        body.push_back(std::move(all[i]));
    }
}

// An xsl:with-param is compiled with isParam false and so becomes a VARIABLE instruction. The
// value comes either from select or from the children; with neither, children stays empty.
OvrinXSLTInstruction OvrinXSLTBodyCompiler::binding(const Site& site, bool isParam) {
    OvrinXSLTInstruction out =
        make(site, isParam ? OvrinXSLTInstruction::PARAM : OvrinXSLTInstruction::VARIABLE);
    out.name = m_compiler.qname(site, m_compiler.required(site, "name"));
    if (const OvrinDOMString* select = m_compiler.attribute(site, "select")) {
        out.select = m_compiler.expression(site, *select);
        // Comments and whitespace do not count as content here, so a select may be combined with
        // either.
        for (const OvrinNode* child = site.element->getFirstChild(); child != nullptr;
             child = child->getNextSibling()) {
            if (isElement(*child) ||
                (isText(*child) && !OvrinXSLTNames::isWhitespace(child->getNodeValue()))) {
                m_compiler.fail(site, "a variable with a select attribute must be empty");
            }
        }
        return out;
    }
    out.children = content(site);
    return out;
}

std::vector<OvrinXSLTInstruction> OvrinXSLTBodyCompiler::attributeSetBody(const Site& site) {
    std::vector<OvrinXSLTInstruction> out;
    // content() has already removed whitespace and joined text, so anything that is not an
    // ATTRIBUTE here, including a variable, is a real violation.
    for (OvrinXSLTInstruction& instruction : content(site)) {
        if (instruction.kind != OvrinXSLTInstruction::ATTRIBUTE) {
            m_compiler.fail(site, "an attribute set holds only xsl:attribute elements");
        }
        out.push_back(std::move(instruction));
    }
    return out;
}

// The names are resolved at the site and kept in the order listed. Whether such sets exist is not
// checked here. A null names means the attribute is absent and adds nothing.
void OvrinXSLTBodyCompiler::compileAttributeSets(const Site& site, const OvrinDOMString* names,
                                                 OvrinXSLTInstruction& into) {
    if (names == nullptr) {
        return;
    }
    for (const OvrinDOMString& token : OvrinXSLTNames::tokens(*names)) {
        into.attributeSets.push_back(m_compiler.qname(site, token));
    }
}

OvrinXSLTInstruction OvrinXSLTBodyCompiler::literalElement(const Site& site) {
    const OvrinElement& element = *site.element;
    std::vector<OvrinDOMString> excluded;
    std::vector<OvrinDOMString> extensions;
    excludedAt(element, excluded, &extensions);
    // This test comes before anything else is compiled, because an element in an extension
    // namespace is an instruction and not output. The prefixes may be declared on the element
    // itself, as excludedAt() starts there.
    if (std::find(extensions.begin(), extensions.end(), element.getNamespaceURI()) !=
        extensions.end()) {
        // An extension element this processor does not know: its
        // xsl:fallback children stand in for it.
        OvrinXSLTInstruction unknown = make(site, OvrinXSLTInstruction::UNKNOWN);
        unknown.qualifiedName = element.getNodeName();
        // All children are compiled, though only the xsl:fallback ones are kept, so a static error
        // in a discarded child is still reported.
        for (OvrinXSLTInstruction& child : content(site)) {
            if (child.kind == OvrinXSLTInstruction::FALLBACK) {
                unknown.children.push_back(std::move(child));
            }
        }
        return unknown;
    }
    OvrinXSLTInstruction out = make(site, OvrinXSLTInstruction::LITERAL_ELEMENT);
    out.namespaceURI = element.getNamespaceURI();
    out.qualifiedName = element.getNodeName();
    // Bindings are left out by URI and not by prefix: if two prefixes are bound to one excluded
    // URI, both go.
    for (const OvrinXSLTNamespaceBinding& binding : OvrinXSLTNames::inScope(element)) {
        if (std::find(excluded.begin(), excluded.end(), binding.second) == excluded.end()) {
            out.namespaces.push_back(binding);
        }
    }
    const OvrinNamedNodeMap* attributes = element.getAttributes();
    const unsigned int count = attributes != nullptr ? attributes->getLength() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        const OvrinNode& attr = *attributes->item(i);
        // Namespace declarations also appear among the attributes. They are skipped because the
        // bindings were collected above, and copying them would bring back the excluded ones.
        if (OvrinXSLTNames::isNamespaceDeclaration(attr)) {
            continue;
        }
        if (attr.getNamespaceURI() == OvrinXSLTNames::xslNamespace()) {
            const OvrinDOMString& local = attr.getLocalName();
            if (is(local, "use-attribute-sets")) {
                // Of the xsl: attributes only this one affects the instruction. The prefix lists
                // were read by excludedAt(), version is accepted without effect here, and an
                // unknown one is an error unless the site is forwards compatible.
                compileAttributeSets(site, &attr.getNodeValue(), out);
            } else if (!is(local, "version") && !is(local, "exclude-result-prefixes") &&
                       !is(local, "extension-element-prefixes") && !site.forwardsCompatible) {
                m_compiler.fail(site, "xsl:" + local.toUTF8() +
                                          " is not an attribute of a literal result element");
            }
            continue;
        }
        // Each remaining value is parsed as a value template, even when it holds no braces, so the
        // attributes all have one form.
        out.attributes.push_back({attr.getNamespaceURI(), attr.getNodeName(),
                                  m_compiler.valueTemplate(site, attr.getNodeValue())});
    }
    out.children = content(site);
    return out;
}

// Collects the sort keys, in document order from the most significant to the least. With allowBody
// false, for xsl:apply-templates and xsl:call-template, the other children must be xsl:with-param;
// with allowBody true, for xsl:for-each, they are the body and are compiled by content() in a
// second walk.
void OvrinXSLTBodyCompiler::compileSorts(const Site& site, OvrinXSLTInstruction& into,
                                         bool allowBody) {
    bool pastSorts = false;
    for (const OvrinNode* child = site.element->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (isText(*child) && !OvrinXSLTNames::isWhitespace(child->getNodeValue())) {
            // In a body, any element or non-blank text closes the run of sorts. An xsl:with-param
            // does not, so sorts and parameters may be mixed.
            pastSorts = true;
        }
        if (!isElement(*child)) {
            continue;
        }
        const Site inner = at(site, *child);
        if (OvrinXSLTNames::isXSL(*child, "sort")) {
            if (pastSorts) {
                m_compiler.fail(inner, "xsl:sort must come before the other content");
            }
            OvrinXSLTSortKey key;
            const OvrinDOMString* select = m_compiler.attribute(inner, "select");
            // Without a select the nodes are sorted by their own string value, ".".
            key.select =
                m_compiler.expression(inner, select != nullptr ? *select : OvrinDOMString("."));
            // The default is compiled like a written value, so an absent attribute needs no
            // separate case later: without order the key holds the template "ascending".
            const auto avt = [&](const char* name, const char* fallback) {
                const OvrinDOMString* value = m_compiler.attribute(inner, name);
                return m_compiler.valueTemplate(
                    inner, value != nullptr ? *value : OvrinDOMString(fallback));
            };
            key.dataType = avt("data-type", "text");
            key.order = avt("order", "ascending");
            key.caseOrder = avt("case-order", "upper-first");
            key.lang = avt("lang", "");
            into.sorts.push_back(std::move(key));
        } else if (!allowBody) {
            if (!OvrinXSLTNames::isXSL(*child, "with-param")) {
                m_compiler.fail(inner, "only xsl:sort and xsl:with-param may stand here");
            }
            // binding() is called directly and not through addContent(), so the parameter's name
            // does not enter m_scope. Passing x to a template is allowed where a local x is
            // already bound.
            into.params.push_back(binding(inner, false));
        } else {
            pastSorts = true;
        }
    }
    if (allowBody) {
        // The xsl:sort elements compile to nothing there.
        into.children = content(site);
    }
}

// Chooses the instruction by local name alone, so the caller must have checked that the element is
// in the XSLT namespace. Each branch compiles its own attributes and content and returns; an
// element that reaches the end is unknown.
OvrinXSLTInstruction OvrinXSLTBodyCompiler::instruction(const Site& site) {
    using I = OvrinXSLTInstruction;
    const OvrinDOMString& local = site.element->getLocalName();
    const OvrinXSLTCompiler& c = m_compiler;
    // The expression goes into select whatever the attribute is called, so the test of an xsl:if
    // is found in select too.
    const auto select = [&](I& into, const char* name, bool required) {
        const OvrinDOMString* text =
            required ? &m_compiler.required(site, name) : m_compiler.attribute(site, name);
        if (text != nullptr) {
            into.select = m_compiler.expression(site, *text);
        }
    };
    if (is(local, "apply-templates")) {
        I out = make(site, I::APPLY_TEMPLATES);
        select(out, "select", false);
        if (const OvrinDOMString* mode = c.attribute(site, "mode")) {
            out.name = c.qname(site, *mode);
        }
        compileSorts(site, out, false);
        return out;
    }
    if (is(local, "call-template")) {
        I out = make(site, I::CALL_TEMPLATE);
        out.name = c.qname(site, c.required(site, "name"));
        compileSorts(site, out, false);
        // compileSorts() accepts sorts for both of its callers without a body, so the ones not
        // allowed here are caught afterwards.
        if (!out.sorts.empty()) {
            c.fail(site, "xsl:call-template takes no xsl:sort");
        }
        return out;
    }
    if (is(local, "apply-imports")) {
        return make(site, I::APPLY_IMPORTS);
    }
    if (is(local, "for-each")) {
        I out = make(site, I::FOR_EACH);
        select(out, "select", true);
        compileSorts(site, out, true);
        return out;
    }
    // Reached when content() walks the body of an xsl:for-each, after compileSorts() has already
    // read the key. The empty FALLBACK only fills the place; anywhere else the sort is an error.
    if (is(local, "sort")) {
        const OvrinNode* parent = site.element->getParentNode();
        if (parent == nullptr || !(OvrinXSLTNames::isXSL(*parent, "for-each") ||
                                   OvrinXSLTNames::isXSL(*parent, "apply-templates"))) {
            c.fail(site, "xsl:sort stands only in xsl:for-each and xsl:apply-templates");
        }
        return make(site, I::FALLBACK);
    }
    if (is(local, "if")) {
        I out = make(site, I::IF);
        select(out, "test", true);
        out.children = content(site);
        return out;
    }
    // Each xsl:when becomes an IF child and xsl:otherwise an OTHERWISE child, in document order.
    // The children are read here and not by content(), because instruction() has no branch for
    // either element.
    if (is(local, "choose")) {
        I out = make(site, I::CHOOSE);
        for (const OvrinNode* child = site.element->getFirstChild(); child != nullptr;
             child = child->getNextSibling()) {
            if (isText(*child) && !OvrinXSLTNames::isWhitespace(child->getNodeValue())) {
                c.fail(site, "xsl:choose holds only xsl:when and xsl:otherwise");
            }
            if (!isElement(*child)) {
                continue;
            }
            const Site inner = at(site, *child);
            const bool otherwise = OvrinXSLTNames::isXSL(*child, "otherwise");
            if (!otherwise && !OvrinXSLTNames::isXSL(*child, "when")) {
                c.fail(site, "xsl:choose holds only xsl:when and xsl:otherwise");
            }
            // Looking at the last branch is enough: once an xsl:otherwise has been added, any
            // further branch, even a second xsl:otherwise, finds it at the back.
            if (!out.children.empty() && out.children.back().kind == I::OTHERWISE) {
                c.fail(site, "xsl:otherwise must come last");
            }
            I branch = make(inner, otherwise ? I::OTHERWISE : I::IF);
            if (!otherwise) {
                branch.select = m_compiler.expression(inner, c.required(inner, "test"));
            }
            // Each branch is its own scope, so several of them may bind the same variable name.
            branch.children = content(inner);
            out.children.push_back(std::move(branch));
        }
        // This covers both an empty xsl:choose and one that has only an xsl:otherwise, whose first
        // child is then not an IF.
        if (out.children.empty() || out.children.front().kind != I::IF) {
            c.fail(site, "xsl:choose needs an xsl:when first");
        }
        return out;
    }
    if (is(local, "value-of")) {
        I out = make(site, I::VALUE_OF);
        select(out, "select", true);
        out.disableOutputEscaping = c.yesNo(site, "disable-output-escaping", false);
        return out;
    }
    if (is(local, "text")) {
        I out = make(site, I::TEXT);
        out.disableOutputEscaping = c.yesNo(site, "disable-output-escaping", false);
        // Marks the text as from xsl:text, so that literal text next to it
        // is not joined to it.
        out.qualifiedName = OvrinDOMString("xsl:text");
        // The text is gathered here and not by addContent(), which would strip it if it were only
        // whitespace. A single space in xsl:text is thus kept.
        for (const OvrinNode* child = site.element->getFirstChild(); child != nullptr;
             child = child->getNextSibling()) {
            if (isElement(*child)) {
                c.fail(site, "xsl:text holds only text");
            }
            if (isText(*child)) {
                out.text.append(child->getNodeValue());
            }
        }
        return out;
    }
    if (is(local, "element") || is(local, "attribute")) {
        const bool element = is(local, "element");
        I out = make(site, element ? I::ELEMENT : I::ATTRIBUTE);
        out.nameTemplate = m_compiler.valueTemplate(site, c.required(site, "name"));
        if (const OvrinDOMString* ns = c.attribute(site, "namespace")) {
            out.namespaceTemplate = m_compiler.valueTemplate(site, *ns);
            // Tells namespace="" from no namespace attribute at all, which the template alone
            // would not show.
            out.hasNamespaceTemplate = true;
        }
        // The name may be known only when its template is evaluated, so the bindings in scope go
        // along to resolve its prefix. Unlike those of a literal element they are not filtered by
        // the exclusions.
        out.namespaces = OvrinXSLTNames::inScope(*site.element);
        if (element) {
            compileAttributeSets(site, c.attribute(site, "use-attribute-sets"), out);
        }
        out.children = content(site);
        return out;
    }
    if (is(local, "comment") || is(local, "processing-instruction")) {
        const bool comment = is(local, "comment");
        I out = make(site, comment ? I::COMMENT : I::PROCESSING_INSTRUCTION);
        if (!comment) {
            out.nameTemplate = m_compiler.valueTemplate(site, c.required(site, "name"));
        }
        out.children = content(site);
        return out;
    }
    if (is(local, "copy")) {
        I out = make(site, I::COPY);
        compileAttributeSets(site, c.attribute(site, "use-attribute-sets"), out);
        out.children = content(site);
        return out;
    }
    if (is(local, "copy-of")) {
        I out = make(site, I::COPY_OF);
        select(out, "select", true);
        return out;
    }
    if (is(local, "variable") || is(local, "param")) {
        return binding(site, is(local, "param"));
    }
    if (is(local, "message")) {
        I out = make(site, I::MESSAGE);
        out.terminate = c.yesNo(site, "terminate", false);
        out.children = content(site);
        return out;
    }
    if (is(local, "number")) {
        I out = make(site, I::NUMBER);
        out.number = OvrinXSLTNumber::compile(m_compiler, site);
        return out;
    }
    if (is(local, "fallback")) {
        I out = make(site, I::FALLBACK);
        out.children = content(site);
        return out;
    }
    // An element that is known but misplaced ends here as well: an xsl:when outside xsl:choose is
    // reported as not being an instruction. In forwards-compatible mode it becomes UNKNOWN and
    // keeps only its xsl:fallback children.
    if (!site.forwardsCompatible) {
        c.fail(site, "xsl:" + local.toUTF8() + " is not an instruction of XSLT 1.0");
    }
    I out = make(site, I::UNKNOWN);
    out.qualifiedName = site.element->getNodeName();
    for (I& child : content(site)) {
        if (child.kind == I::FALLBACK) {
            out.children.push_back(std::move(child));
        }
    }
    return out;
}
