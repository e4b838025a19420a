#pragma once

// TransformCommand: the tool's transform command, an XSLT 1.0 stylesheet
// applied to documents that the parser liaison parsed, with xsltproc's
// habits.
//
//   brenic-liaison transform [--param NAME=XPATH]... [--stringparam NAME=STRING]...
//                            [-o FILE | -o DIR/] [--initial-mode NAME] [--mode M]
//                            [--external L] [--no-catalogs] (STYLESHEET | --pi) FILE...
//
// STYLESHEET is a file, or FILE#ID for the stylesheet embedded in FILE as
// the element with that ID (XSLT 1.0 §2.7). With --pi there is no
// STYLESHEET: each FILE names its own in an xml-stylesheet processing
// instruction before its document element (an href of "#ID" naming one
// embedded in it). The stylesheet is compiled once and applied to each FILE
// ("-" for standard input) in turn; the result is serialized as its
// xsl:output asks, to standard output, to FILE given by -o, or, with
// -o DIR/, to DIR/ followed by each input's file name. Stylesheet modules and
// document() read local files only, under the --external level.
//
// xsl:message text and warnings go to standard error, as do errors, each
// with the stylesheet's URI, line and column where known.
//
// Exit status: 0 when every FILE was transformed; 1 for a run-time error,
// a terminating xsl:message, an input that cannot be parsed or an output
// that cannot be written; 2 for a usage error or a stylesheet that cannot
// be read or compiled (a static error). With several files, the worst.
//
// Thread-safety: one call at a time (it writes the standard streams).

class TransformCommand {
public:
    // Whether the command line names the transform command: its first word
    // that is neither an option nor the value of one of transform's options.
    static bool isCommand(int argc, const char* const* argv);

    // Runs the command on the whole command line; returns the exit status.
    static int run(int argc, const char* const* argv);
};
