// OvrinXPathNumbers: XPath's conversions between numbers and strings.
//
// number(string): optional XML white space, an optional '-', digits with an
// optional fraction (or a fraction alone), optional white space; anything
// else is NaN. string(number): NaN, Infinity, -Infinity; an integer without
// a decimal point (negative zero is "0"); otherwise the shortest decimal
// that reads back as the same double, never with an exponent.
#pragma once

#include <string>

class OvrinXPathNumbers {
public:
    OvrinXPathNumbers() = delete;

    static double parse(const char16_t* units, std::size_t length);
    static double parse(const std::u16string& text) { return parse(text.data(), text.size()); }
    static std::u16string format(double value);
    // XPath's round(): the nearest integer, halves towards positive infinity;
    // NaN, infinities and zeros unchanged, and -0 for -0.5 <= x < 0.
    static double round(double value);
    static bool isXMLWhitespace(char16_t unit) {
        return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
    }
};
