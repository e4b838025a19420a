/*
 * Classifies, orders, formats and prints node interface strings. The string overloads work on
 * counted units, so inner 0 units take part, while OutputString stops at the first 0.
 */
#include "platform/ovrin/OvrinStringFunctions.hpp"

#include <ostream>

bool isXMLWhitespace(OvrinDOMChar ch) {
    return ch == 0x20 || ch == 0x09 || ch == 0x0D || ch == 0x0A;
}

bool isXMLWhitespace(const OvrinDOMString& string) {
    const OvrinDOMChar* units = string.c_str();
    const OvrinDOMString::size_type length = string.length();
    for (OvrinDOMString::size_type i = 0; i < length; ++i) {
        if (!isXMLWhitespace(units[i])) {
            return false;
        }
    }
    return true;
}

int compare(const OvrinDOMChar* first, OvrinDOMString::size_type firstLength,
            const OvrinDOMChar* second, OvrinDOMString::size_type secondLength) {
    // The length that comes with a null array is ignored, so the loop below never reads through
    // it.
    if (first == nullptr) {
        firstLength = 0;
    }
    if (second == nullptr) {
        secondLength = 0;
    }
    const OvrinDOMString::size_type common =
        firstLength < secondLength ? firstLength : secondLength;
    for (OvrinDOMString::size_type i = 0; i < common; ++i) {
        if (first[i] != second[i]) {
            return first[i] < second[i] ? -1 : 1;
        }
    }
    // One run is a prefix of the other here, so length decides: "ab" orders before "abc".
    if (firstLength == secondLength) {
        return 0;
    }
    return firstLength < secondLength ? -1 : 1;
}

int compare(const OvrinDOMString& first, const OvrinDOMString& second) {
    return compare(first.c_str(), first.length(), second.c_str(), second.length());
}

OvrinDOMString& LongToDOMString(long value, OvrinDOMString& result) {
    // Work on the magnitude as unsigned, so the most negative value needs no
    // special case.
    unsigned long magnitude =
        value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // A 64-bit value needs at most 19 digits and a sign, so 24 units are enough.
    OvrinDOMChar digits[24];
    unsigned int n = sizeof(digits) / sizeof(digits[0]);
    // Digits come out lowest first and fill the array from its end: -120 puts 0, 2, 1 at indexes
    // 23 to 21 and the sign at 20, so four units are appended. The body runs before the test so
    // that 0 still gives one digit.
    do {
        digits[--n] = static_cast<OvrinDOMChar>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        digits[--n] = u'-';
    }
    return result.append(
        digits + n, static_cast<OvrinDOMString::size_type>(sizeof(digits) / sizeof(digits[0]) - n));
}

void OutputString(std::ostream& stream, const OvrinDOMChar* units) {
    if (units == nullptr) {
        return;
    }
    stream << OvrinDOMString(units).toUTF8();
}
