#include "xslt/internal/OvrinXSLTExpression.hpp"

namespace {

bool isNameChar(OvrinDOMChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'-' || c == u'.' || c == u':' || c >= 0xB7;
}

}  // namespace

std::vector<OvrinDOMString> OvrinXSLTExpression::variableNames(const OvrinDOMString& expression) {
    std::vector<OvrinDOMString> names;
    const OvrinDOMString::size_type length = expression.length();
    OvrinDOMString::size_type i = 0;
    while (i < length) {
        const OvrinDOMChar c = expression[i];
        if (c == u'"' || c == u'\'') {
            ++i;
            while (i < length && expression[i] != c) {
                ++i;
            }
            ++i;
            continue;
        }
        if (c != u'$') {
            ++i;
            continue;
        }
        const OvrinDOMString::size_type start = ++i;
        while (i < length && isNameChar(expression[i])) {
            ++i;
        }
        // A name does not end with the colon of an axis or a "::".
        OvrinDOMString::size_type end = i;
        while (end > start && expression[end - 1] == u':') {
            --end;
        }
        if (end == start) {
            continue;
        }
        OvrinDOMString name(expression, start, end - start);
        bool seen = false;
        for (const OvrinDOMString& known : names) {
            seen = seen || known == name;
        }
        if (!seen) {
            names.push_back(name);
        }
    }
    return names;
}
