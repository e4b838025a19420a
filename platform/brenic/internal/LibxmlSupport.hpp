#pragma once

// LibxmlSupport: small helpers shared by the pieces of LibxmlDriver (casts
// between libxml2's xmlChar and char, XML white space, attribute types).
//
// The driver is split into one source file per concern; these are the
// helpers more than one of them needs. Only the driver's .cpp files include
// this header: it brings libxml2's headers with it.
//
// Nothing here owns memory: every range points into the text it was made
// from and is valid as long as that text is.
//
// Thread-safety: stateless functions, safe from any thread.

#include <libxml/tree.h>
#include <libxml/valid.h>

#include <cstddef>
#include <string>

#include "platform/brenic/internal/ParseSink.hpp"

namespace brenic_internal {
namespace driver_support {

inline const char* chars(const xmlChar* text) {
    return reinterpret_cast<const char*>(text);
}

inline const xmlChar* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

inline Utf8 range(const xmlChar* text) {
    return Utf8::of(text);
}

inline bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline bool allSpace(const xmlChar* text, int length) {
    for (int i = 0; i < length; ++i) {
        if (!isXmlSpace(static_cast<char>(text[i]))) {
            return false;
        }
    }
    return true;
}

constexpr const char* kXmlnsUri = "http://www.w3.org/2000/xmlns/";
constexpr std::size_t kXmlnsUriLength = 29;

// How a carriage return of an internal entity's replacement text is kept
// (LibxmlDriver::Callbacks::markCarriageReturns): a character reference in
// a form of its own, which expandText recognises.
constexpr char kCarriageReturnMark[] = "&#0000013;";
constexpr std::size_t kCarriageReturnMarkLength = sizeof kCarriageReturnMark - 1;

// libxml2's attribute type as ours.
AttributeType typeOf(int libxmlType);

// Whether a value of the type has its spaces collapsed (every declared type
// but CDATA).
inline bool needsCollapse(AttributeType type) {
    return type != AttributeType::Undeclared && type != AttributeType::CData;
}

// Discards leading and trailing spaces and folds runs of spaces into one,
// as a non-CDATA attribute value requires.
void collapseSpaces(std::string& value);

// The namespace declaration attribute `xmlns` or `xmlns:prefix` with the
// given value, as the sink receives it; `qname` is its qualified name (it
// must outlive the event). `namespaces` says whether namespace processing
// is on: without it the local name is the qualified name and there is no
// namespace.
AttributeEvent namespaceDeclaration(Utf8 qname, const xmlChar* prefix, Utf8 value, bool namespaces);

}  // namespace driver_support
}  // namespace brenic_internal
