// OvrinXSLTMessageHandler: receives what a transformation says besides its
// result: the text of each xsl:message, and a warning for each recoverable
// error the processor recovered from as XSLT 1.0 allows (an attribute added
// after children, a conflict between template rules, ...).
//
// A transformation without a handler drops messages and warnings; a
// terminating xsl:message still ends it with OvrinXSLTException(TERMINATED).
//
// External synchronization required: a handler given to transformations
// that run at once on several threads is called from all of them.
#pragma once

#include "ovrinxslt_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class OVRINXSLT_EXPORT OvrinXSLTMessageHandler {
public:
    virtual ~OvrinXSLTMessageHandler();

    // The string value of an xsl:message's content; `terminate` is true when
    // the transformation ends after it.
    virtual void message(const OvrinDOMString& text, bool terminate) = 0;
    // A recoverable error, with the URI of the stylesheet module where it
    // arose (empty when unknown).
    virtual void warning(const OvrinDOMString& text, const OvrinDOMString& uri) = 0;
};
