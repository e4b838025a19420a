#pragma once

// ResultNormaliser: the forms in which two serialized results of a
// transformation are compared when only what XSLT 1.0 fixes must agree.
//
// - xml: the result parsed through the liaison and written back with
//   elements and attributes by expanded name, attributes sorted, namespace
//   declarations left out (their placement is the serializer's choice; the
//   names' namespaces still count), adjacent text and CDATA as one text.
//   A result with text or several elements at the top is read as the
//   content of one element; one that does not parse even so is compared as
//   text.
// - html and text: blanks at line ends and final newlines removed.

#include <string>

namespace xslt_test {

std::string normalisedText(const std::string& text);

// The canonical form of an XML result, or false when it does not parse.
bool normalisedXML(const std::string& text, std::string& form);

// Whether two results of the method ("xml", "html" or "text") agree.
bool sameResult(const std::string& a, const std::string& b, const std::string& method);

}  // namespace xslt_test
