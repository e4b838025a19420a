// OvrinXSLTStylesheet: an XSLT 1.0 stylesheet, compiled once and applied to
// many sources.
//
//   OvrinXSLTStylesheet sheet = OvrinXSLTStylesheet::compile(*xslDocument, uri, loader);
//   sheet.transform(*source, handler, OvrinXSLTParameters(), loader);
//
// Compiling reads the stylesheet through the node interface: a document
// whose element is xsl:stylesheet or xsl:transform, a simplified stylesheet
// (a literal result element with xsl:version, XSLT 1.0 §2.3), or, with the
// element form of compile, an element inside another document (an embedded
// stylesheet, §2.7). xsl:include and xsl:import are resolved through the
// loader, against the base URI given. The stylesheet documents may be
// released after compile: the compiled form copies what it needs.
//
// A compiled stylesheet is immutable: copies share it, and several threads
// may transform with it at once, each call with its own state. The source
// documents must allow concurrent reading themselves. When the calling
// thread's stack is too small for the depth limit (see
// OvrinXSLTTransformOptions), transform() does its work on a thread it
// starts and waits for: the handlers and the loader are then called from
// that thread, one call at a time.
//
// Result tree fragments (the value of a variable or parameter with content)
// are held in a small read-only tree of the processor's own, implementing
// the node interface; they live as long as the transformation that made
// them. Such a value is a node-set of the fragment's root, so that it may
// also be used where XSLT 1.0 allows only strings and copies ($f/item is
// not an error). xsl:strip-space works on a copy of the source, made in
// the same kind of tree, without the stripped text.
//
// Where the Recommendation leaves a choice: document() resolves a relative
// URI against the stylesheet module that calls it, also for the strings of
// a node-set argument (the node interface gives no base URI of a source
// node); xsl:sort compares text by UTF-16 code units with the case of the
// ASCII letters set aside, case deciding ties as case-order asks, and
// ignores lang; a stylesheet whose
// template content nests more than 1,024 elements deep, or with a pattern
// of more than 256 steps, is a static error.
//
// Errors: compile throws OvrinXSLTException with a static kind
// (STATIC_ERROR, XPATH_SYNTAX, LOAD_FAILURE); transform throws it with a
// dynamic kind. Recoverable errors are recovered from as XSLT 1.0 allows and
// reported to the message handler as warnings.
#pragma once

#include <memory>

#include "ovrinxslt_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"
#include "xslt/OvrinXSLTException.hpp"
#include "xslt/OvrinXSLTMessageHandler.hpp"
#include "xslt/OvrinXSLTOutputProperties.hpp"
#include "xslt/OvrinXSLTParameters.hpp"
#include "xslt/OvrinXSLTTransformOptions.hpp"

class OvrinDocument;
class OvrinElement;
class OvrinNode;
class OvrinXSLTLoader;
class OvrinXSLTResultHandler;
class OvrinXSLTCompiledStylesheet;

class OVRINXSLT_EXPORT OvrinXSLTStylesheet {
public:
    // Compiles the stylesheet that `stylesheet` holds; `baseURI` is its
    // absolute URI, against which includes, imports and document() resolve.
    static OvrinXSLTStylesheet compile(const OvrinDocument& stylesheet,
                                       const OvrinDOMString& baseURI, OvrinXSLTLoader& loader);
    // Compiles the stylesheet whose element is `element` (an xsl:stylesheet
    // or xsl:transform anywhere in a document, or a simplified stylesheet's
    // literal result element).
    static OvrinXSLTStylesheet compile(const OvrinElement& element, const OvrinDOMString& baseURI,
                                       OvrinXSLTLoader& loader);

    // Transforms the tree at `source` (a document, or any node, which then
    // stands as the root the transformation starts from) and sends the result
    // to `out`: startDocument, the result, endDocument.
    void transform(const OvrinNode& source, OvrinXSLTResultHandler& out,
                   const OvrinXSLTParameters& params, OvrinXSLTLoader& loader,
                   OvrinXSLTMessageHandler* messages = nullptr,
                   const OvrinXSLTTransformOptions& options = OvrinXSLTTransformOptions()) const;

    // What the stylesheet's xsl:output elements ask, merged.
    const OvrinXSLTOutputProperties& getOutputProperties() const;

private:
    explicit OvrinXSLTStylesheet(std::shared_ptr<const OvrinXSLTCompiledStylesheet> compiled);

    std::shared_ptr<const OvrinXSLTCompiledStylesheet> m_compiled;
};
