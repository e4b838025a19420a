#pragma once

// CanonicalWriter: writes a parsed Brenic document in the canonical form
// that the conformance suite's OUTPUT files hold, so that a parse can be
// compared with the expected result byte for byte.
//
// The form (UTF-8, no XML declaration):
// - when the document type declares notations, where the document type
//   stands a block "<!DOCTYPE name [\n", one "<!NOTATION n PUBLIC 'p' 's'>\n" (or
//   "PUBLIC 'p'>", or "SYSTEM 's'>") per notation in name order, "]>\n";
//   a public id is written normalised (white space runs made one space,
//   none at either end), the form in which public ids are matched;
// - the processing instructions and the element of the document, in
//   order, around it; comments are left out;
// - an element is "<name", its attributes (those a DTD default supplied
//   included) in code point order of their names as ` name="value"`, ">",
//   its content, "</name>"; an empty element is written with both tags;
// - text and CDATA sections are written as data, entity references by
//   their replacement content, processing instructions as "<?target data?>"
//   with one space after the target even when the data is empty;
// - in data and attribute values &, <, >, " are written as &amp; &lt; &gt;
//   &quot; and tab, line feed and carriage return as &#9; &#10; &#13;.
//
// The walk keeps its own stack, so the depth of the tree never deepens the
// call stack.
//
// Thread-safety: stateless; write() may be called from several threads on
// documents that are not being changed.

#include <string>

#include "platform/brenic/DOM_Document.hpp"

class CanonicalWriter {
public:
    // The canonical form of `document` in UTF-8; empty for a null handle.
    static std::string write(const DOM_Document& document);

    // `units` (UTF-16) appended to `out` as UTF-8 with the canonical
    // escapes; an unpaired surrogate becomes U+FFFD.
    static void appendEscaped(std::string& out, const DOMString& units);

    // A public id (UTF-8) as it is matched: each run of white space one
    // space, none at either end. (A literal may span lines; what identifies
    // it is this form.)
    static std::string normalizedPublicId(const std::string& publicId);
};
