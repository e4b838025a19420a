// OvrinXSLTCompiledStylesheet: what compiling a stylesheet gives, shared by
// every copy of an OvrinXSLTStylesheet and read-only after compile.
//
// Import precedence is a number: the modules of the import tree are
// numbered in post-order (an imported module before the one importing it),
// so that a higher number wins, and the modules a module imports, directly
// or not, hold the numbers just below its own, from its importFloor up.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "xslt/OvrinXSLTOutputProperties.hpp"
#include "xslt/internal/OvrinXSLTInstruction.hpp"
#include "xslt/internal/OvrinXSLTPattern.hpp"
#include "xslt/internal/OvrinXSLTTreeDocument.hpp"

struct OvrinXSLTTemplate {
    OvrinXSLTPattern pattern;
    bool hasPattern = false;
    OvrinXSLTQName name;
    OvrinXSLTQName mode;
    bool hasPriority = false;
    double priority = 0;
    int precedence = 0;
    int importFloor = 0;
    std::size_t position = 0;
    // The leading xsl:param elements, then the rest of the body.
    std::vector<OvrinXSLTInstruction> params;
    std::vector<OvrinXSLTInstruction> body;
    const std::string* moduleURI = nullptr;
};

// One alternative of one template's pattern, ranked among all rules: a lower
// rank wins (higher precedence, then higher priority, then later in the
// stylesheet).
struct OvrinXSLTRule {
    const OvrinXSLTTemplate* owner = nullptr;
    const OvrinXSLTPattern::Alternative* alternative = nullptr;
    double priority = 0;
    std::size_t rank = 0;
};

// The rules of one mode, by the kind of node they can match; each list in
// rank order.
struct OvrinXSLTRuleSet {
    std::unordered_map<OvrinDOMString, std::vector<const OvrinXSLTRule*>> elementsByName;
    std::vector<const OvrinXSLTRule*> anyElement;
    std::unordered_map<OvrinDOMString, std::vector<const OvrinXSLTRule*>> attributesByName;
    std::vector<const OvrinXSLTRule*> anyAttribute;
    std::vector<const OvrinXSLTRule*> text;
    std::vector<const OvrinXSLTRule*> comment;
    std::vector<const OvrinXSLTRule*> processingInstruction;
    std::vector<const OvrinXSLTRule*> root;
};

struct OvrinXSLTGlobalVariable {
    OvrinXSLTInstruction binding;  // VARIABLE or PARAM
    int precedence = 0;
};

struct OvrinXSLTAttributeSet {
    std::vector<OvrinXSLTQName> uses;
    std::vector<OvrinXSLTInstruction> attributes;
};

struct OvrinXSLTKey {
    OvrinXSLTPattern match;
    OvrinXSLTExpression use;
};

struct OvrinXSLTDecimalFormat {
    OvrinDOMChar decimalSeparator = u'.';
    OvrinDOMChar groupingSeparator = u',';
    OvrinDOMString infinity = OvrinDOMString("Infinity");
    OvrinDOMChar minusSign = u'-';
    OvrinDOMString NaN = OvrinDOMString("NaN");
    OvrinDOMChar percent = u'%';
    OvrinDOMChar perMille = 0x2030;
    OvrinDOMChar zeroDigit = u'0';
    OvrinDOMChar digit = u'#';
    OvrinDOMChar patternSeparator = u';';
};

// A name test of xsl:strip-space or xsl:preserve-space.
struct OvrinXSLTSpaceRule {
    OvrinDOMString namespaceURI;
    OvrinDOMString localName;   // empty: any local name
    bool anyNamespace = false;  // "*"
    bool strip = false;
    int precedence = 0;
    double priority = 0;
};

class OvrinXSLTCompiledStylesheet {
public:
    OvrinXSLTOutputProperties output;

    // Owns the templates, rules and strings the structures below point to.
    std::deque<OvrinXSLTTemplate> templates;
    std::deque<OvrinXSLTRule> rules;
    std::deque<std::string> moduleURIs;

    std::unordered_map<OvrinDOMString, OvrinXSLTRuleSet> modes;
    std::unordered_map<OvrinDOMString, const OvrinXSLTTemplate*> named;
    // The global variables and parameters that win, in stylesheet order.
    std::vector<OvrinXSLTGlobalVariable> globals;
    std::unordered_map<OvrinDOMString, std::size_t> globalIndex;
    std::unordered_map<OvrinDOMString, OvrinXSLTAttributeSet> attributeSets;
    std::unordered_map<OvrinDOMString, std::vector<OvrinXSLTKey>> keys;
    std::unordered_map<OvrinDOMString, OvrinXSLTDecimalFormat> decimalFormats;
    std::vector<OvrinXSLTSpaceRule> spaceRules;
    // xsl:namespace-alias: stylesheet URI to result prefix and URI.
    std::unordered_map<OvrinDOMString, OvrinXSLTNamespaceBinding> namespaceAliases;

    // The elements whose namespace declarations stand for those in scope at
    // the stylesheet's expressions.
    OvrinXSLTTreeDocument namespaceHolders;
    std::unordered_map<OvrinDOMString, const OvrinNode*> holderByBindings;

    // Ranks the rules of all templates with a pattern and files them by
    // mode and by the kind of node they can match; once, after compile.
    void buildRules();
    // The rules of `mode`, or null when no template has that mode.
    const OvrinXSLTRuleSet* findMode(const OvrinXSLTQName& mode) const;
};
