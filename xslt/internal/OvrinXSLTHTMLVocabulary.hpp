// OvrinXSLTHTMLVocabulary: what the html output method knows of HTML's
// element and attribute names (XSLT 1.0 §16.2), all looked up without
// regard to case.
#pragma once

#include "platform/ovrin/OvrinDOMString.hpp"

namespace OvrinXSLTHTMLVocabulary {

// An element written without an end tag (br, img, meta, ...).
bool isEmptyElement(const OvrinDOMString& name);
// An element whose content is written without escaping (script, style).
bool isRawTextElement(const OvrinDOMString& name);
// An attribute with a single allowed value equal to its name, written in
// minimized form when it has that value (checked, selected, ...).
bool isBooleanAttribute(const OvrinDOMString& name);
// A URI attribute the html method escapes (href, src, action): written
// with characters above U+007F and blanks as %HH escapes of their UTF-8
// bytes.
bool isURIAttribute(const OvrinDOMString& name);

// How an indenting html serializer lays an element out: a known element
// that is not inline gets line breaks around its element children, the
// habit of common HTML serializers.
enum class Layout { Unknown, Inline, Block };
Layout layoutOf(const OvrinDOMString& name);

// Whether `a` equals the ASCII string `lower`, or `b`, when the case of
// ASCII letters is ignored.
bool equalsIgnoringCase(const OvrinDOMString& a, const char* lower);
bool equalsIgnoringCase(const OvrinDOMString& a, const OvrinDOMString& b);

}  // namespace OvrinXSLTHTMLVocabulary
