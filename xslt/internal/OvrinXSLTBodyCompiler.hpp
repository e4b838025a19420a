// OvrinXSLTBodyCompiler: compiles the content of templates, variables and
// attribute sets into instructions (XSLT 1.0 §7 to §12): literal text,
// literal result elements and the xsl: instructions, after stripping the
// stylesheet's whitespace-only text (§3.4: kept inside xsl:text and where
// xml:space="preserve" is in scope).
#pragma once

#include <vector>

#include "xslt/internal/OvrinXSLTCompiler.hpp"
#include "xslt/internal/OvrinXSLTInstruction.hpp"

class OvrinXSLTBodyCompiler {
public:
    // How deeply a template's elements may nest (a static error beyond, as
    // when less than kStackMargin of the stack is left).
    static constexpr std::size_t kMaxNesting = 1024;
    static constexpr std::size_t kStackMargin = 256 * 1024;

    using Site = OvrinXSLTCompiler::Site;

    explicit OvrinXSLTBodyCompiler(OvrinXSLTCompiler& compiler) : m_compiler(compiler) {}

    // An xsl:template's leading xsl:param elements and the rest of its body.
    void templateBody(const Site& site, std::vector<OvrinXSLTInstruction>& params,
                      std::vector<OvrinXSLTInstruction>& body);
    // xsl:variable, xsl:param or xsl:with-param.
    OvrinXSLTInstruction binding(const Site& site, bool isParam);
    // The xsl:attribute children of an xsl:attribute-set.
    std::vector<OvrinXSLTInstruction> attributeSetBody(const Site& site);
    // A literal result element and its content.
    OvrinXSLTInstruction literalElement(const Site& site);

private:
    std::vector<OvrinXSLTInstruction> content(const Site& site);
    void addContent(const Site& site, const OvrinNode& parent, bool preserve,
                    std::vector<OvrinXSLTInstruction>& out);
    OvrinXSLTInstruction instruction(const Site& site);
    void compileSorts(const Site& site, OvrinXSLTInstruction& into, bool allowBody);
    void compileAttributeSets(const Site& site, const OvrinDOMString* names,
                              OvrinXSLTInstruction& into);
    OvrinXSLTInstruction make(const Site& site, OvrinXSLTInstruction::Kind kind);
    bool preservesSpace(const OvrinNode& element);
    Site at(const Site& parent, const OvrinNode& element) const;

    OvrinXSLTCompiler& m_compiler;
    // The local variables and parameters in scope where the compiler is
    // (XSLT 1.0 §11.5: none may shadow another of the same template).
    std::vector<OvrinXSLTQName> m_scope;
    std::size_t m_nesting = 0;
};
