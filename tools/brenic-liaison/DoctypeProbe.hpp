#pragma once

// DoctypeProbe: what a document's type declaration holds, read from its
// prolog without parsing it.
//
// check validates a document by default only when it has a DOCTYPE whose
// DTD it reads and that declares elements, and the parser must know before
// it starts whether to validate. The probe reads the bytes up to the first
// markup that is not the XML declaration, a comment, a processing
// instruction or white space, and tells whether that markup is
// "<!DOCTYPE"; if so, whether it names an external subset (SYSTEM or
// PUBLIC), and whether its internal subset may declare elements: it holds
// an element declaration or a parameter-entity reference between
// declarations (whose text may hold one). It reads UTF-8 and
// ASCII-compatible encodings, and UTF-16 of either byte order (by its byte
// order mark or its first "<"). A prolog it cannot read answers no DOCTYPE;
// the parse then reports what is wrong with it.
//
// Thread-safety: a plain function over its stream.

#include <istream>

struct DoctypeFacts {
    bool present = false;
    bool externalSubset = false;
    bool internalDeclaresElements = false;
};

class DoctypeProbe {
public:
    static DoctypeFacts probe(std::istream& in);
};
