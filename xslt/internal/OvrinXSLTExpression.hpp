// OvrinXSLTExpression: an XPath expression of the stylesheet, compiled,
// with what its evaluation needs from where it stands: the element that
// carries the namespace declarations in scope there, and the variables it
// refers to.
#pragma once

#include <memory>
#include <vector>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/OvrinXPath.hpp"

class OvrinNode;

struct OvrinXSLTExpression {
    // A variable reference: the name as written after '$', and the key of
    // its expanded name (see OvrinXSLTQName::key).
    struct Variable {
        OvrinDOMString written;
        OvrinDOMString key;
    };

    std::shared_ptr<const OvrinXPath> path;
    // An element of the compiled stylesheet's own tree whose namespace
    // declarations are those in scope at the expression.
    const OvrinNode* namespaces = nullptr;
    std::vector<Variable> variables;

    bool empty() const { return path == nullptr; }
    const OvrinDOMString& text() const { return path->getExpression(); }

    // The names after '$' in `expression`, outside its string literals, in
    // order of first appearance.
    static std::vector<OvrinDOMString> variableNames(const OvrinDOMString& expression);
};
