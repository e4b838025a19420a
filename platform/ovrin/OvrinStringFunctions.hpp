// Free functions on node interface strings. All are pure functions of their
// arguments (OutputString writes to the given stream only): thread-safe for
// distinct arguments.
#pragma once

#include <iosfwd>

#include "ovrinsupport_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

// Whether `ch` is XML white space: space, tab, carriage return, line feed.
OVRIN_EXPORT bool isXMLWhitespace(OvrinDOMChar ch);

// Whether every code unit of `string` is XML white space. True for the
// empty string: it holds nothing that is not white space.
OVRIN_EXPORT bool isXMLWhitespace(const OvrinDOMString& string);

// Orders two counted runs of code units: by the first differing unit's
// value, else the shorter first. Negative, zero or positive as the first
// orders before, equal to or after the second. Inner 0 units are compared
// like any other. A null array is taken as empty.
OVRIN_EXPORT int compare(const OvrinDOMChar* first, OvrinDOMString::size_type firstLength,
                         const OvrinDOMChar* second, OvrinDOMString::size_type secondLength);

// compare() of the two strings' code units.
OVRIN_EXPORT int compare(const OvrinDOMString& first, const OvrinDOMString& second);

// Appends the decimal form of `value` ("-" and digits, no leading zeros) to
// `result`, which the caller passes empty, and returns `result`.
OVRIN_EXPORT OvrinDOMString& LongToDOMString(long value, OvrinDOMString& result);

// Writes the code units up to the terminating 0 to `stream` as UTF-8
// (unpaired surrogates as U+FFFD). A null array writes nothing.
OVRIN_EXPORT void OutputString(std::ostream& stream, const OvrinDOMChar* units);
