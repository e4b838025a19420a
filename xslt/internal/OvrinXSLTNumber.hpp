// OvrinXSLTNumber: a compiled xsl:number (XSLT 1.0 §7.7): which nodes it
// counts, and how it formats the numbers.
#pragma once

#include <memory>
#include <vector>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xslt/internal/OvrinXSLTAttributeValueTemplate.hpp"
#include "xslt/internal/OvrinXSLTCompiler.hpp"
#include "xslt/internal/OvrinXSLTPattern.hpp"

struct OvrinXSLTNumber {
    enum Level { SINGLE, MULTIPLE, ANY };

    Level level = SINGLE;
    bool hasCount = false;
    OvrinXSLTPattern count;
    bool hasFrom = false;
    OvrinXSLTPattern from;
    // With a value attribute, the number is that expression's value and
    // level, count and from are not used.
    OvrinXSLTExpression value;
    OvrinXSLTAttributeValueTemplate format;
    OvrinXSLTAttributeValueTemplate letterValue;
    bool hasGrouping = false;
    OvrinXSLTAttributeValueTemplate groupingSeparator;
    OvrinXSLTAttributeValueTemplate groupingSize;

    static std::shared_ptr<const OvrinXSLTNumber> compile(OvrinXSLTCompiler& compiler,
                                                          const OvrinXSLTCompiler::Site& site);

    // The numbers of `node` by level, count and from (§7.7), matching
    // patterns through `evaluator`.
    std::vector<double> place(const OvrinNode& node, OvrinXSLTPattern::Evaluator& evaluator) const;

    // Formats `numbers` by the format string (§7.7.1); grouping applies when
    // `groupingSize` is above 0.
    static OvrinDOMString formatNumbers(const std::vector<double>& numbers,
                                        const OvrinDOMString& format, bool alphabetic,
                                        const OvrinDOMString& groupingSeparator, int groupingSize);

private:
    bool counts(const OvrinNode& candidate, const OvrinNode& node,
                OvrinXSLTPattern::Evaluator& evaluator) const;
};
