#pragma once

// TransformCommand: the tool's transform command, an XSLT 1.0 stylesheet
// applied to each document that the parser liaison parsed, with xsltproc's
// habits (the options are read by ToolCommandLine).
//
// STYLESHEET is a file, or FILE#ID for the stylesheet embedded in FILE as
// the element with that ID (XSLT 1.0 §2.7): an attribute typed ID, xml:id,
// or an id attribute. With --pi each FILE names its own in an
// xml-stylesheet processing instruction before its document element (an
// href of "#ID" naming one embedded in it). The stylesheet is compiled
// before any FILE is read, and once however many FILEs it serves; the
// result is serialized as its xsl:output asks, to standard output, to the
// --output FILE, or, with --output DIR/, to DIR/ followed by each input's
// file name. Stylesheet modules and document() read local files only
// (ToolXSLTLoader), parsed as the inputs are.
//
// Messages go to standard error: parse messages as the other commands
// write them, xsl:message text as it is, warnings and errors as
// "brenic-liaison: transform: URI:LINE:COLUMN: KIND: MESSAGE" (the place
// where known).
//
// Exit status: 0 when every FILE was transformed; 1 for a run-time error,
// a terminating xsl:message, a FILE that cannot be read or an output that
// cannot be written; 2 for a stylesheet that cannot be read or compiled (a
// static error). With several files, the worst.
//
// Thread-safety: one call at a time (it writes the standard streams).

#include "tools/brenic-liaison/ToolCommandLine.hpp"

class EntityResolver;

class TransformCommand {
public:
    // Runs the command; `resolver` (borrowed, may be null) resolves the
    // documents' identifiers. Returns the exit status.
    static int run(const ToolOptions& options, EntityResolver* resolver);
};
