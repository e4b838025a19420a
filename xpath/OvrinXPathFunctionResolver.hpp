// OvrinXPathFunctionResolver: the functions a caller adds to the core
// library, found by expanded name and number of arguments.
//
// Names: a prefixed name (p:f) is offered with the namespace URI its prefix
// is bound to; an unprefixed name that is not a core function is offered
// with an empty namespace URI (as a stylesheet processor's key(),
// document(), current()... need). A core function's name is never offered:
// the core library cannot be overridden (see OvrinXPath::isCoreFunction).
//
// Where it is asked:
// - at compile time, when the static context given to OvrinXPath::compile
//   has a function resolver: a name it does not know (null) is a compile
//   error of kind UNKNOWN_FUNCTION. A prefixed name whose prefix the static
//   context does not bind is left to the evaluation. Without a resolver at
//   compile time, every name outside the core library is a compile error,
//   as in plain XPath 1.0;
// - at evaluation, through the resolver of the evaluation's context (the
//   resolver is installed per context): once per call site and evaluation,
//   then the function it returned is called for each call. No resolver, or
//   a null answer, is an error of kind UNKNOWN_FUNCTION.
//
// The function receives the evaluated arguments and the call's context
// (OvrinXPathFunctionCall) and returns a value of any of the four types. A
// node-set it returns may hold nodes of other documents (a processor's
// document()); OvrinXPathResult::fromNodes puts them in the order stated
// there. What it throws: an OvrinXPathException goes to the caller of the
// evaluation as it is; any other std::exception (but std::bad_alloc)
// becomes an OvrinXPathException of kind EXTENSION_FUNCTION carrying its
// what() and the call's offset.
//
// Threads and lifetime: the pointer findFunction returns must stay valid
// while the resolver lives; the resolver must outlive the evaluations of
// every context it is installed in. A resolver shared by contexts on
// several threads must answer, and its functions run, from several threads
// at once.
#pragma once

#include <cstddef>
#include <functional>

#include "ovrinxpath_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/OvrinXPathFunctionCall.hpp"
#include "xpath/OvrinXPathResult.hpp"

class OVRINXPATH_EXPORT OvrinXPathFunctionResolver {
public:
    using Function = std::function<OvrinXPathResult(const OvrinXPathFunctionCall& call)>;

    virtual ~OvrinXPathFunctionResolver();

    // The function of this expanded name taking `arity` arguments, or null
    // when there is none.
    virtual const Function* findFunction(const OvrinDOMString& namespaceURI,
                                         const OvrinDOMString& localName,
                                         std::size_t arity) const = 0;
};
