// OvrinXSLTNumberFormat: format-number() (XSLT 1.0 §12.3): a number written
// by a decimal format pattern ("#,##0.00", "0.###E0" is not part of it)
// with the symbols of an xsl:decimal-format.
#pragma once

#include <string>

#include "platform/ovrin/OvrinDOMString.hpp"

struct OvrinXSLTDecimalFormat;

namespace OvrinXSLTNumberFormat {

// Formats `number`; returns false with `error` set for a pattern that is
// not one.
bool format(double number, const OvrinDOMString& pattern, const OvrinXSLTDecimalFormat& symbols,
            OvrinDOMString& out, std::string& error);

}  // namespace OvrinXSLTNumberFormat
