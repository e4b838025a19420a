// OvrinXSLTExpression: an XPath expression of the stylesheet, compiled
// (with the namespaces in scope where it stands and the XSLT functions),
// with what its evaluation needs from there: the element that carries those
// namespace declarations, and the module it comes from.
#pragma once

#include <memory>
#include <string>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/OvrinXPath.hpp"

class OvrinNode;

struct OvrinXSLTExpression {
    std::shared_ptr<const OvrinXPath> path;
    // An element of the compiled stylesheet's own tree whose namespace
    // declarations are those in scope at the expression.
    const OvrinNode* namespaces = nullptr;
    // The URI of the stylesheet module, against which document() resolves.
    const std::string* moduleURI = nullptr;

    bool empty() const { return path == nullptr; }
    const OvrinDOMString& text() const { return path->getExpression(); }
};
