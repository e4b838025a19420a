#pragma once

// OutlinePrinter: prints a document as the node interface presents it, one
// node a line, indented two blanks a level, 64 levels at most: a node
// deeper than that is indented as deep as level 64, with its depth in
// brackets before its line ("[65] #70 element e"), so that the output of a
// very deep document grows with the number of its nodes, not their depth
// squared.
//
// Each line is "#INDEX KIND DETAILS": INDEX is the node's document-order
// index (getIndex) when its document is numbered (isIndexed), "-" when it
// is not; KIND is one of document, doctype, entity, notation, element,
// attribute, text, cdata, entity-ref, pi, comment, fragment. Details:
// names as the node gives them, a namespace URI in braces when there is
// one, an attribute's value and "(default)" when only the DTD supplied it,
// text, comments and instruction data quoted and shortened (DisplayText).
// An element's attributes come right after it, one level in, then its
// children; a document type's entities and notations come under it; an
// entity reference's children (its replacement content) under it.
//
// Reading a mapping-mode document makes the bridge nodes it reaches. The
// walk keeps its own stack, so deep documents do not deepen the call stack,
// and stops once the stream has failed (output that cannot be written).
// Stateless; as thread-safe as the document read.

#include <ostream>

class OvrinDocument;

class OutlinePrinter {
public:
    static void print(std::ostream& out, const OvrinDocument& document);
};
