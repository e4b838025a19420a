/*
 * A pattern is parsed into one or two halves, and the number is then rounded, trimmed, padded and
 * grouped by the counts found there. The positive half rules the digits of both signs; a negative
 * half changes only the text around them and the multiplier. The pattern is checked in full before
 * the number is looked at, so a bad pattern fails for NaN and infinity too. On failure `out` is
 * left untouched.
 */
#include "xslt/internal/OvrinXSLTNumberFormat.hpp"

#include <cmath>
#include <cstdio>

#include "xslt/internal/OvrinXSLTCompiledStylesheet.hpp"

namespace OvrinXSLTNumberFormat {

namespace {

// One half of a pattern: prefix, the digits part, suffix.
struct SubPattern {
    std::u16string prefix;
    std::u16string suffix;
    // Zeros are added on the left up to this many digits.
    int minimumInteger = 0;
    int minimumFraction = 0;
    // The number is rounded to this many fraction digits; zeros beyond minimumFraction are then
    // dropped.
    int maximumFraction = 0;
    int grouping = 0;  // digits between grouping separators, 0 for none
    double multiplier = 1;
    bool hasDigits = false;
};

// Appends to and counts up in `sub`, so it must be passed in fresh. For "#,##0.00" it finds a
// grouping of 3, one minimum integer digit and two fraction digits, both minimum and maximum.
bool parseSub(const std::u16string& text, const OvrinXSLTDecimalFormat& f, SubPattern& sub,
              std::string& error) {
    const auto isDigitSymbol = [&](char16_t c) {
        return c == f.digit || c == f.zeroDigit || c == f.groupingSeparator ||
               c == f.decimalSeparator;
    };
    std::size_t i = 0;
    while (i < text.size() && !isDigitSymbol(text[i])) {
        sub.prefix += text[i++];
    }
    bool fraction = false;
    // Digits since the last grouping separator, or -1 before the first one, so that a pattern
    // without separators leaves grouping at 0.
    int sinceGroup = -1;
    for (; i < text.size() && isDigitSymbol(text[i]); ++i) {
        const char16_t c = text[i];
        sub.hasDigits = true;
        if (c == f.decimalSeparator) {
            if (fraction) {
                error = "two decimal separators";
                return false;
            }
            fraction = true;
            if (sinceGroup >= 0) {
                sub.grouping = sinceGroup;
            }
        } else if (c == f.groupingSeparator) {
            if (fraction) {
                error = "a grouping separator after the decimal separator";
                return false;
            }
            // Restarting at each separator means that only the last group sets the size:
            // "#,##,##0" groups by 3.
            sinceGroup = 0;
        } else if (!fraction) {
            if (c == f.zeroDigit) {
                ++sub.minimumInteger;
            } else if (sub.minimumInteger > 0) {
                error = "a '#' after a '0' in the integer part";
                return false;
            }
            if (sinceGroup >= 0) {
                ++sinceGroup;
            }
        } else {
            if (c == f.zeroDigit) {
                // More maximum than minimum digits means a '#' has been seen, after which a
                // required digit makes no sense: "0.0#" passes and "0.#0" fails.
                if (sub.maximumFraction > sub.minimumFraction) {
                    error = "a '0' after a '#' in the fraction part";
                    return false;
                }
                ++sub.minimumFraction;
            }
            ++sub.maximumFraction;
        }
    }
    // Without a decimal separator the integer part ends here, so the group size is taken now.
    if (!fraction && sinceGroup >= 0) {
        sub.grouping = sinceGroup;
    }
    for (; i < text.size(); ++i) {
        // Pattern symbols cannot return once the suffix has begun, which is why "0.###E0" is
        // refused at its last 0.
        if (isDigitSymbol(text[i])) {
            error = "digits after the suffix";
            return false;
        }
        sub.suffix += text[i];
    }
    // The percent or per-mille sign stays in the prefix or suffix and is printed there; here it
    // only sets the scale, so 0.25 by "0%" gives 25%.
    for (const std::u16string* part : {&sub.prefix, &sub.suffix}) {
        for (char16_t c : *part) {
            if (c == f.percent) {
                sub.multiplier = 100;
            } else if (c == f.perMille) {
                sub.multiplier = 1000;
            }
        }
    }
    if (!sub.hasDigits) {
        error = "no digits";
        return false;
    }
    return true;
}

}  // namespace

bool format(double number, const OvrinDOMString& pattern, const OvrinXSLTDecimalFormat& f,
            OvrinDOMString& out, std::string& error) {
    const std::u16string text(pattern.c_str(), pattern.length());
    const std::size_t split = text.find(f.patternSeparator);
    SubPattern positive;
    if (!parseSub(text.substr(0, split), f, positive, error)) {
        return false;
    }
    // A negative sub-pattern gives its prefix and suffix only; the digits
    // are those of the positive one.
    SubPattern negative = positive;
    bool explicitNegative = false;
    if (split != std::u16string::npos) {
        SubPattern given;
        if (!parseSub(text.substr(split + 1), f, given, error)) {
            return false;
        }
        negative.prefix = given.prefix;
        negative.suffix = given.suffix;
        negative.multiplier = given.multiplier;
        explicitNegative = true;
    }
    // NaN is written alone, without prefix or suffix.
    if (std::isnan(number)) {
        out = f.NaN;
        return true;
    }
    const bool isNegative = number < 0 || (number == 0 && std::signbit(number) && false);
    const SubPattern& sub = isNegative ? negative : positive;
    std::u16string result = sub.prefix;
    if (isNegative && !explicitNegative) {
        // The minus sign goes before the whole prefix: -5 by "$0" gives -$5. An explicit negative
        // half gets no sign of its own accord.
        result = std::u16string(1, f.minusSign) + positive.prefix;
    }
    const double value = std::fabs(number) * sub.multiplier;
    // Tested after scaling, so a finite number that overflows when multiplied is written as
    // infinity too.
    if (std::isinf(value)) {
        result += std::u16string(f.infinity.c_str(), f.infinity.length());
        result += sub.suffix;
        out = OvrinDOMString(result.c_str(), static_cast<OvrinDOMString::size_type>(result.size()));
        return true;
    }
    // Round to the fraction digits allowed, then split the digits.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", positive.maximumFraction, value);
    std::string digits(buffer);
    std::string integer = digits.substr(0, digits.find('.'));
    std::string fractionDigits =
        digits.find('.') == std::string::npos ? std::string() : digits.substr(digits.find('.') + 1);
    // Rounding always yields maximumFraction digits, and the optional zeros go afterwards: 1.5 by
    // "0.0##" is first 1.500 and then 1.5.
    while (fractionDigits.size() > static_cast<std::size_t>(positive.minimumFraction) &&
           !fractionDigits.empty() && fractionDigits.back() == '0') {
        fractionDigits.pop_back();
    }
    // A lone zero is dropped so that the padding decides whether it shows: 0.5 gives .50 by "#.00"
    // and 0.50 by "0.00".
    if (integer == "0") {
        integer.clear();
    }
    while (integer.size() < static_cast<std::size_t>(positive.minimumInteger)) {
        integer.insert(integer.begin(), '0');
    }
    // Zero by "#" would otherwise print no digit at all.
    if (integer.empty() && fractionDigits.empty()) {
        integer = "0";
    }
    // Digits are offsets from the zero digit, so the ten digits must be consecutive code units, as
    // they are from U+0660.
    const auto digit = [&](char c) { return static_cast<char16_t>(f.zeroDigit + (c - '0')); };
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // Padding zeros are grouped as well: 12 by "0,000" gives 0,012.
        if (positive.grouping > 0 && i > 0 && (integer.size() - i) % positive.grouping == 0) {
            result += f.groupingSeparator;
        }
        result += digit(integer[i]);
    }
    if (!fractionDigits.empty()) {
        result += f.decimalSeparator;
        for (char c : fractionDigits) {
            result += digit(c);
        }
    }
    result += isNegative && !explicitNegative ? positive.suffix : sub.suffix;
    out = OvrinDOMString(result.c_str(), static_cast<OvrinDOMString::size_type>(result.size()));
    return true;
}

}  // namespace OvrinXSLTNumberFormat
