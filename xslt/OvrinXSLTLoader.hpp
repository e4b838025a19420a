// OvrinXSLTLoader: how the processor reaches documents other than the
// stylesheet and the source it was given: the stylesheets that xsl:include
// and xsl:import name, and the documents that document() asks for.
//
// The caller supplies it (the processor never opens a file or the network
// itself). `uri` is absolute: the processor resolves a relative reference
// against the base URI of the node it stands in before asking. The loader
// decides what may be read (a tool reads local files under its external
// loading level) and owns what it returns: a document stays valid until the
// loader is destroyed, and the same URI gives the same document within one
// transformation, so that document('a.xml') = document('a.xml').
//
// Thread-safety: a loader given to transformations that run at once on
// several threads is called from all of them.
#pragma once

#include "ovrinxslt_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class OvrinDocument;

class OVRINXSLT_EXPORT OvrinXSLTLoader {
public:
    virtual ~OvrinXSLTLoader();

    // The document at `uri`, or null when it cannot be read (the processor
    // then reports the error or recovers, as XSLT 1.0 allows). May throw
    // for a failure it must not hide; the processor passes that on.
    virtual const OvrinDocument* load(const OvrinDOMString& uri) = 0;
};
