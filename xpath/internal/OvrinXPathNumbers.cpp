#include "xpath/internal/OvrinXPathNumbers.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

double OvrinXPathNumbers::parse(const char16_t* units, std::size_t length) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::size_t begin = 0;
    std::size_t end = length;
    while (begin < end && isXMLWhitespace(units[begin])) {
        ++begin;
    }
    while (end > begin && isXMLWhitespace(units[end - 1])) {
        --end;
    }
    // Checked as ASCII here, converted by from_chars (which does not look at
    // the locale) below.
    std::string ascii;
    ascii.reserve(end - begin);
    std::size_t i = begin;
    if (i < end && units[i] == u'-') {
        ascii.push_back('-');
        ++i;
    }
    std::size_t digits = 0;
    while (i < end && units[i] >= u'0' && units[i] <= u'9') {
        ascii.push_back(static_cast<char>(units[i++]));
        ++digits;
    }
    if (i < end && units[i] == u'.') {
        ascii.push_back('.');
        ++i;
        while (i < end && units[i] >= u'0' && units[i] <= u'9') {
            ascii.push_back(static_cast<char>(units[i++]));
            ++digits;
        }
    }
    if (i != end || digits == 0) {
        return kNaN;
    }
    double value = 0;
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    std::from_chars_result parsed = std::from_chars(first, last, value, std::chars_format::fixed);
    if (parsed.ec == std::errc::result_out_of_range) {
        // Too many digits for a double: the literal is beyond its range
        // (a fraction alone cannot be, its digits only add precision).
        return ascii[0] == '-' ? -std::numeric_limits<double>::infinity()
                               : std::numeric_limits<double>::infinity();
    }
    if (parsed.ec != std::errc() || parsed.ptr != last) {
        return kNaN;
    }
    return value;
}

std::u16string OvrinXPathNumbers::format(double value) {
    if (std::isnan(value)) {
        return u"NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? u"Infinity" : u"-Infinity";
    }
    if (value == 0) {
        return u"0";
    }
    // The shortest round-trip digits with their exponent, then laid out as
    // a plain decimal.
    char buffer[64];
    std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, written.ptr);
    bool negative = text[0] == '-';
    if (negative) {
        text.erase(0, 1);
    }
    std::size_t e = text.find('e');
    int exponent = std::stoi(text.substr(e + 1));
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            digits.push_back(text[i]);
        }
    }
    // digits d1 d2 ... dn stand for d1.d2...dn x 10^exponent.
    std::string out;
    int pointAfter = exponent + 1;  // digits before the decimal point
    if (pointAfter <= 0) {
        out = "0." + std::string(static_cast<std::size_t>(-pointAfter), '0') + digits;
    } else if (static_cast<std::size_t>(pointAfter) >= digits.size()) {
        out = digits + std::string(static_cast<std::size_t>(pointAfter) - digits.size(), '0');
    } else {
        out = digits.substr(0, static_cast<std::size_t>(pointAfter)) + "." +
              digits.substr(static_cast<std::size_t>(pointAfter));
    }
    if (negative) {
        out.insert(out.begin(), '-');
    }
    return std::u16string(out.begin(), out.end());
}

double OvrinXPathNumbers::round(double value) {
    if (std::isnan(value) || std::isinf(value) || value == 0) {
        return value;
    }
    if (value < 0 && value >= -0.5) {
        return -0.0;
    }
    // From 2^52 on every double is an integer. Below, value - floor(value)
    // is exact, so the half is told without the rounding of value + 0.5.
    if (std::fabs(value) >= 4503599627370496.0) {
        return value;
    }
    double down = std::floor(value);
    return value - down >= 0.5 ? down + 1 : down;
}
