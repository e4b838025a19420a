#pragma once

// XPathCommand: the tool's xpath command, an XPath 1.0 expression evaluated
// over each document that the parser liaison parsed (the options are read
// by ToolCommandLine).
//
// The expressions are compiled before any document is read. EXPRESSION is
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
// An error in an expression is reported on standard error with its offset
// in the expression and a caret under it.
//
// Thread-safety: one call at a time (it writes the standard streams).

#include <memory>

#include "tools/brenic-liaison/ToolCommandLine.hpp"

class OvrinDocument;
class OvrinXPath;

class XPathCommand {
public:
    // `options` is borrowed for the life of the object.
    explicit XPathCommand(const ToolXPathOptions& options);
    ~XPathCommand();

    // Compiles EXPRESSION and --context; false, the error reported, when
    // one of them is wrong.
    bool compileExpressions();

    // Evaluates over `document` and prints the result on standard output:
    // 0, or 2 for an error in an expression (reported).
    int evaluate(const OvrinDocument& document) const;

private:
    const ToolXPathOptions& m_options;
    std::unique_ptr<OvrinXPath> m_expression;
    std::unique_ptr<OvrinXPath> m_context;
};
