/*
 * Numbering runs in two separate stages: place() turns a node into a list of numbers by walking
 * the tree, and formatNumbers() turns such a list into text by a format string. compile() builds
 * the object both stages draw their settings from, keeping most of them as templates to be
 * evaluated later. formatNumbers() is static and takes plain values, so it works as well for
 * numbers that did not come from place(). An empty list is a normal result and formats as the
 * prefix and suffix alone.
 */
#include "xslt/internal/OvrinXSLTNumber.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "xslt/internal/OvrinXSLTNames.hpp"

namespace {

using size_type = OvrinDOMString::size_type;

bool isAlphanumeric(OvrinDOMChar c) {
    if (c < 0x80) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    }
    // Outside ASCII, punctuation and symbols of the common blocks separate;
    // letters and digits of the scripts do not.
    return !(c <= 0xBF || (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
             (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF0F));
}

// The number must be non-negative, which formatOne() ensures. Zeros are padded in before grouping,
// so they are grouped too: 1234 with width 6 and groups of 3 gives 001,234.
std::u16string decimal(double number, std::size_t width, const std::u16string& separator,
                       int groupingSize) {
    std::string digits = std::to_string(static_cast<unsigned long long>(number));
    while (digits.size() < width) {
        digits.insert(digits.begin(), '0');
    }
    std::u16string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Groups are counted from the right by the digits still to come: in 1234567 with groups of
        // 3, separators go in before indexes 1 and 4, where 6 and 3 digits remain.
        if (groupingSize > 0 && i > 0 && (digits.size() - i) % groupingSize == 0) {
            out += separator;
        }
        out += static_cast<char16_t>(digits[i]);
    }
    return out;
}

// Letters have no zero digit, so 26 is z and 27 is aa. Zero would give an empty string, but
// formatOne() sends numbers below 0.5 elsewhere.
std::u16string alphabetic(double number, char16_t first) {
    std::u16string out;
    unsigned long long n = static_cast<unsigned long long>(number);
    while (n > 0) {
        // The decrement maps 1..26 to 0..25 at each place. For 28: 27 % 26 gives b and leaves 1,
        // which becomes 0 and gives a in front, so ab.
        --n;
        out.insert(out.begin(), static_cast<char16_t>(first + n % 26));
        n /= 26;
    }
    return out;
}

// Takes the largest step that fits until nothing is left, so the table must stay in descending
// order with the subtractive pairs in their places. 1994 gives m, cm, xc, iv. There is no step
// above 1000, so 4000 is mmmm.
std::u16string roman(double number, bool upper) {
    static const struct {
        unsigned value;
        const char* text;
    } s_steps[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                   {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                   {5, "v"},    {4, "iv"},   {1, "i"}};
    unsigned long long n = static_cast<unsigned long long>(number);
    std::u16string out;
    for (const auto& step : s_steps) {
        while (n >= step.value) {
            for (const char* c = step.text; *c != '\0'; ++c) {
                out += static_cast<char16_t>(upper ? *c - 'a' + 'A' : *c);
            }
            n -= step.value;
        }
    }
    return out;
}

// The XPath string of a number that xsl:number cannot format.
std::u16string asString(double number) {
    if (std::isnan(number)) {
        return u"NaN";
    }
    if (std::isinf(number)) {
        return number < 0 ? u"-Infinity" : u"Infinity";
    }
    // The finite numbers that get here are below 0.5; they are rounded to an integer, so 0.4
    // becomes 0 and -1.7 becomes -2.
    std::string text = std::to_string(static_cast<long long>(std::llround(number)));
    return std::u16string(text.begin(), text.end());
}

std::u16string formatOne(double number, const std::u16string& token, bool alphabeticValue,
                         const std::u16string& separator, int groupingSize) {
    // This test comes first because the formatters below convert to an unsigned integer, which has
    // no meaning for NaN, infinities or negative values.
    if (std::isnan(number) || std::isinf(number) || number < 0.5) {
        return asString(number);
    }
    // Halves go up: 2.5 becomes 3. After the test above the result is at least 1.
    number = std::floor(number + 0.5);
    if (token.size() == 1 && (token[0] == u'a' || token[0] == u'A')) {
        return alphabetic(number, token[0]);
    }
    if (token.size() == 1 && (token[0] == u'i' || token[0] == u'I')) {
        // The token i is ambiguous, and the letter-value choice settles it: 3 is iii as a Roman
        // numeral and c as a letter.
        return alphabeticValue ? alphabetic(number, token[0] == u'i' ? u'a' : u'A')
                               : roman(number, token[0] == u'I');
    }
    // A decimal token: "1", or "01", "001", ... for a minimum width.
    bool digits = !token.empty() && token.back() == u'1';
    // All characters before the final 1 must be zeros. Token 001 sets a width of 3, while a token
    // such as 10 or x falls back to plain decimal with width 1.
    for (std::size_t i = 0; digits && i + 1 < token.size(); ++i) {
        digits = token[i] == u'0';
    }
    return decimal(number, digits ? token.size() : 1, separator, groupingSize);
}

}  // namespace

std::shared_ptr<const OvrinXSLTNumber> OvrinXSLTNumber::compile(
    OvrinXSLTCompiler& compiler, const OvrinXSLTCompiler::Site& site) {
    auto number = std::make_shared<OvrinXSLTNumber>();
    if (const OvrinDOMString* level = compiler.attribute(site, "level")) {
        if (*level == OvrinDOMString("multiple")) {
            number->level = MULTIPLE;
        } else if (*level == OvrinDOMString("any")) {
            number->level = ANY;
        } else if (*level != OvrinDOMString("single")) {
            compiler.fail(site, "the level must be single, multiple or any");
        }
    }
    if (const OvrinDOMString* count = compiler.attribute(site, "count")) {
        // The flag is kept beside the pattern because counts() switches to its default rule when
        // no count was given.
        number->count = compiler.pattern(site, *count);
        number->hasCount = true;
    }
    if (const OvrinDOMString* from = compiler.attribute(site, "from")) {
        number->from = compiler.pattern(site, *from);
        number->hasFrom = true;
    }
    if (const OvrinDOMString* value = compiler.attribute(site, "value")) {
        number->value = compiler.expression(site, *value);
    }
    // An absent attribute is compiled from its fallback text, so format and letterValue always go
    // through the same template path.
    const auto avt = [&](const char* name, const char* fallback) {
        const OvrinDOMString* text = compiler.attribute(site, name);
        return compiler.valueTemplate(site, text != nullptr ? *text : OvrinDOMString(fallback));
    };
    number->format = avt("format", "1");
    number->letterValue = avt("letter-value", "traditional");
    const OvrinDOMString* separator = compiler.attribute(site, "grouping-separator");
    const OvrinDOMString* size = compiler.attribute(site, "grouping-size");
    // Grouping needs both attributes; one alone is ignored.
    if (separator != nullptr && size != nullptr) {
        number->hasGrouping = true;
        number->groupingSeparator = compiler.valueTemplate(site, *separator);
        number->groupingSize = compiler.valueTemplate(site, *size);
    }
    return number;
}

// Decides for a candidate met on a walk whether it counts towards the number of `node`. With a
// count pattern, `node` plays no part.
bool OvrinXSLTNumber::counts(const OvrinNode& candidate, const OvrinNode& node,
                             OvrinXSLTPattern::Evaluator& evaluator) const {
    if (hasCount) {
        return count.matches(candidate, evaluator);
    }
    // By default, nodes of the same kind and expanded name as the node.
    if (candidate.getNodeType() != node.getNodeType()) {
        return false;
    }
    const OvrinNode::NodeType type = node.getNodeType();
    if (type == OvrinNode::ELEMENT_NODE || type == OvrinNode::ATTRIBUTE_NODE) {
        return OvrinXSLTNames::localNameOf(candidate) == OvrinXSLTNames::localNameOf(node) &&
               candidate.getNamespaceURI() == node.getNamespaceURI();
    }
    if (type == OvrinNode::PROCESSING_INSTRUCTION_NODE) {
        // For a processing instruction the node name is its target, so only those with the same
        // target count together.
        return candidate.getNodeName() == node.getNodeName();
    }
    // The remaining kinds, such as text and comments, have no expanded name, so the same kind is
    // enough.
    return true;
}

std::vector<double> OvrinXSLTNumber::place(const OvrinNode& node,
                                           OvrinXSLTPattern::Evaluator& evaluator) const {
    // One more than the preceding siblings that count. The node `at` itself is not tested, since
    // the loop below calls this only for nodes that already passed counts().
    const auto siblingNumber = [&](const OvrinNode& at) {
        double n = 1;
        for (const OvrinNode* sibling = at.getPreviousSibling(); sibling != nullptr;
             sibling = sibling->getPreviousSibling()) {
            if (counts(*sibling, node, evaluator)) {
                ++n;
            }
        }
        return n;
    };
    std::vector<double> numbers;
    if (level == ANY) {
        // Nodes before the node in document order (preceding and ancestors)
        // and the node itself, back to the first one `from` matches.
        double n = 0;
        const OvrinNode* at = &node;
        while (at != nullptr) {
            // Only the nodes after the last one before the node that `from`
            // matches count.
            if (at != &node && hasFrom && from.matches(*at, evaluator)) {
                break;
            }
            if (counts(*at, node, evaluator)) {
                ++n;
            }
            // An attribute goes straight to its parent, so its fellow attributes are not counted.
            const OvrinNode* previous =
                at->getNodeType() == OvrinNode::ATTRIBUTE_NODE ? nullptr : at->getPreviousSibling();
            if (previous != nullptr) {
                // The node just before a sibling's successor in document order is that sibling's
                // deepest last descendant. For a holding b and d, with c inside b, the walk from d
                // visits c, b and a, each once.
                while (previous->getLastChild() != nullptr) {
                    previous = previous->getLastChild();
                }
                at = previous;
            } else {
                at = OvrinXSLTPattern::parentOf(*at);
            }
        }
        // Nothing counted gives an empty list rather than a zero, which would be printed as 0.
        if (n > 0) {
            numbers.push_back(n);
        }
        return numbers;
    }
    // Climbs from the node to the root. SINGLE stops at the nearest node that counts, so it gives
    // at most one number; MULTIPLE goes on through the ancestors.
    for (const OvrinNode* at = &node; at != nullptr; at = OvrinXSLTPattern::parentOf(*at)) {
        if (hasFrom && from.matches(*at, evaluator)) {
            break;
        }
        if (counts(*at, node, evaluator)) {
            // Inserted in front because the climb meets inner levels first: the third section of
            // the second chapter gives 2, 3.
            numbers.insert(numbers.begin(), siblingNumber(*at));
            if (level == SINGLE) {
                break;
            }
        }
    }
    return numbers;
}

OvrinDOMString OvrinXSLTNumber::formatNumbers(const std::vector<double>& numbers,
                                              const OvrinDOMString& format, bool alphabeticValue,
                                              const OvrinDOMString& groupingSeparator,
                                              int groupingSize) {
    // The format as runs of alphanumerics (tokens) and of other characters:
    // a prefix, tokens with separators between them, a suffix.
    std::vector<std::pair<bool, std::u16string>> runs;
    // Neighbouring runs differ in kind, so at most one separator run precedes the first token. The
    // format "(1.a)" splits into prefix "(", tokens 1 and a, separator "." and suffix ")".
    for (size_type i = 0; i < format.length(); ++i) {
        const bool alphanumeric = isAlphanumeric(format[i]);
        if (runs.empty() || runs.back().first != alphanumeric) {
            runs.emplace_back(alphanumeric, std::u16string());
        }
        runs.back().second += format[i];
    }
    std::u16string prefix;
    std::u16string suffix;
    std::vector<std::u16string> tokens;
    std::vector<std::u16string> separators;  // separators[k - 1] comes before tokens[k]
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (runs[r].first) {
            tokens.push_back(runs[r].second);
        } else if (tokens.empty()) {
            prefix = runs[r].second;
        } else if (r + 1 == runs.size()) {
            suffix = runs[r].second;
        } else {
            separators.push_back(runs[r].second);
        }
    }
    // A format without any token still has to print numbers: "--" becomes a prefix before plain
    // decimals. It also keeps tokens.size() - 1 below from wrapping round.
    if (tokens.empty()) {
        tokens.push_back(u"1");
    }
    const std::u16string groupSeparator(groupingSeparator.c_str(), groupingSeparator.length());
    std::u16string out = prefix;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Numbers past the last token reuse it: 2, 3, 4 by "(1.a)" gives (2.c.d), the separator
        // being reused in the same way.
        const std::size_t which = std::min(i, tokens.size() - 1);
        if (i > 0) {
            // The separator before the token used; past the last token, the
            // last separator; "." when the format has one token only.
            out += separators.empty() ? std::u16string(u".")
                                      : separators[std::min(i, separators.size()) - 1];
        }
        out += formatOne(numbers[i], tokens[which], alphabeticValue, groupSeparator, groupingSize);
    }
    out += suffix;
    return OvrinDOMString(out.c_str(), static_cast<size_type>(out.size()));
}
