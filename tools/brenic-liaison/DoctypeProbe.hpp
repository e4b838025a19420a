#pragma once

// DoctypeProbe: whether a document has a document type declaration, read
// from its prolog without parsing it.
//
// check validates a document by default only when it has a DOCTYPE, and the
// parser must know before it starts whether to validate. The probe reads the
// bytes up to the first markup that is not the XML declaration, a comment,
// a processing instruction or white space, and answers whether that markup
// is "<!DOCTYPE". It reads UTF-8 and ASCII-compatible encodings, and UTF-16
// of either byte order (by its byte order mark or its first "<"). A prolog
// it cannot read answers no; the parse then reports what is wrong with it.
//
// Thread-safety: a plain function over its stream.

#include <istream>

class DoctypeProbe {
public:
    static bool hasDoctype(std::istream& in);
};
