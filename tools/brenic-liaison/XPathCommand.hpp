#pragma once

// XPathCommand: the tool's xpath command, an XPath 1.0 expression evaluated
// over a document that the parser liaison parsed.
//
//   brenic-liaison xpath [--ns PREFIX=URI]... [--var NAME=STRING]...
//                        [--context EXPR] [--count | --string] [--mode M]
//                        EXPRESSION FILE
//
// As with the other commands, options may stand before or after the
// command word, as "--name value" or "--name=value", and "--" ends them.
// The expressions are compiled before the document is read. EXPRESSION is
// evaluated with the document node as context node, or, with --context,
// once for each node that EXPR selects from the document node (with its
// position among them and their number as context position and size), the
// results separated by a line "--". A prefix is bound by --ns, or else by
// the namespace declarations in scope at the document element. A variable
// given by --var is a string.
//
// Output: a node-set prints one line per node in document order, each the
// outline command's line for the node without its indentation (a namespace
// node, which the outline never shows, as "#- namespace xmlns:p=\"URI\"");
// a number, string or boolean prints its string value on a line. --count
// prints the size of a node-set, --string prints string(EXPRESSION).
//
// Exit status: 0 when evaluated (an empty node-set too), 1 for a document
// error, 2 for a usage or expression error (the message, with the offset
// in the expression where there is one, on standard error).
//
// Thread-safety: one call at a time (it writes the standard streams).

class XPathCommand {
public:
    // Whether the command line names the xpath command: its first word that
    // is neither an option nor the value of one of xpath's options.
    static bool isCommand(int argc, const char* const* argv);

    // Runs the command on the whole command line; returns the exit status.
    static int run(int argc, const char* const* argv);
};
