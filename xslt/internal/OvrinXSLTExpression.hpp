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
    // node itself: "." (its string value) and "name()" or "name(.)"; and
    // "$name", a variable in no namespace, read where it is bound.
    enum Shortcut : unsigned char { NONE, CONTEXT_STRING, CONTEXT_NAME, VARIABLE };

    std::shared_ptr<const OvrinXPath> path;
    // An element of the compiled stylesheet's own tree whose namespace
    // declarations are those in scope at the expression.
    const OvrinNode* namespaces = nullptr;
    // The URI of the stylesheet module, against which document() resolves.
    const std::string* moduleURI = nullptr;
    Shortcut shortcut = NONE;
    // The variable's local name, for VARIABLE.
    OvrinDOMString variable;

    bool empty() const { return path == nullptr; }
    const OvrinDOMString& text() const { return path->getExpression(); }
    // The shortcut an expression of this text (already compiled) takes, and
    // for VARIABLE the variable's name in `variable`.
    static Shortcut shortcutOf(const OvrinDOMString& text, OvrinDOMString& variable);
};
