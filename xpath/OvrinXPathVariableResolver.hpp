// OvrinXPathVariableResolver: variables a caller resolves itself, by
// expanded name, for the names the context's own variables do not bind.
//
// A variable written $p:x is looked up with the namespace URI bound to p
// (by the static context at compile time, else by the evaluation's
// context); $x with an empty URI.
//
// Threads and lifetime: the value returned must stay valid and unchanged
// until the evaluation that asked ends, and one evaluation must get the
// same answer for the same name each time it asks. The resolver must
// outlive the evaluations of the contexts it is installed in; one shared
// by contexts on several threads must answer from several threads at once.
#pragma once

#include "ovrinxpath_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/OvrinXPathResult.hpp"

class OVRINXPATH_EXPORT OvrinXPathVariableResolver {
public:
    virtual ~OvrinXPathVariableResolver();

    // The value of the variable, or null when it is not bound.
    virtual const OvrinXPathResult* resolveVariable(const OvrinDOMString& namespaceURI,
                                                    const OvrinDOMString& localName) const = 0;
};
