// OvrinXSLTStrippedCopy: the source tree without the whitespace text that
// xsl:strip-space removes (XSLT 1.0 §3.4), as one of the processor's own
// trees, so that no expression sees the stripped nodes (count(), position(),
// the axes all agree).
//
// The copy keeps what the node interface tells of the source: elements with
// their attributes and namespace declarations, text (adjacent text and CDATA
// sections, also across entity references, made one node), comments and
// processing instructions; the elements the source finds by ID are found by
// the copy too, and the copy answers with the source's document type (for
// unparsed-entity-uri()). It is made only when the stylesheet strips
// whitespace from some element.
#pragma once

#include <functional>
#include <memory>

#include "xslt/internal/OvrinXSLTTreeDocument.hpp"

namespace OvrinXSLTStrippedCopy {

// Copies the tree at `source` (a document, or the subtree of another node);
// `strip` tells, for a whitespace-only text node of the source (the first
// of its run), whether it goes.
std::unique_ptr<OvrinXSLTTreeDocument> copy(const OvrinNode& source,
                                            const std::function<bool(const OvrinNode&)>& strip);

}  // namespace OvrinXSLTStrippedCopy
