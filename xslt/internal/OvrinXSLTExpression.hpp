// OvrinXSLTExpression: an XPath expression of the stylesheet, compiled
// (with the namespaces in scope where it stands and the XSLT functions),
// with what its evaluation needs from there: the element that carries those
// namespace declarations, and the module it comes from; and, for the few
// expressions whose string value needs no evaluator, which one it is.
#pragma once

#include <memory>
#include <string>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/OvrinXPath.hpp"

class OvrinNode;

struct OvrinXSLTExpression {
    // An expression whose string value the executor reads from the context
    // node itself: "." (its string value) and "name()" or "name(.)".
    enum Shortcut : unsigned char { NONE, CONTEXT_STRING, CONTEXT_NAME };

    std::shared_ptr<const OvrinXPath> path;
    // An element of the compiled stylesheet's own tree whose namespace
    // declarations are those in scope at the expression.
    const OvrinNode* namespaces = nullptr;
    // The URI of the stylesheet module, against which document() resolves.
    const std::string* moduleURI = nullptr;
    Shortcut shortcut = NONE;

    bool empty() const { return path == nullptr; }
    const OvrinDOMString& text() const { return path->getExpression(); }
    // The shortcut an expression of this text (already compiled) takes.
    static Shortcut shortcutOf(const OvrinDOMString& text);
};
