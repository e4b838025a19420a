// OvrinXPath: an XPath 1.0 expression, compiled once and evaluated many
// times over any implementation of the node interface.
//
//   OvrinXPath path = OvrinXPath::compile(OvrinDOMString::fromUTF8("//item[@id]/name"));
//   OvrinXPathContext context(*document);
//   OvrinXPathResult result = path.evaluate(context);
//   for (const OvrinNode* node : result.getNodes()) { ... }
//
// A compiled expression is immutable: copies share it, and it may be
// evaluated from several threads at once, each evaluation with its own
// result (and its own context, or one context that no thread changes). The
// documents must then allow concurrent reading themselves (a thread-safe
// document of the liaison does; a document that makes its nodes on demand
// does not).
//
// The data model. XPath's tree is read from the DOM as follows:
// - Entity reference nodes are transparent: their children stand in their
//   place, at any depth, and no entity reference node is ever selected.
// - Adjacent Text and CDATA section siblings, also across transparent entity
//   references, form one XPath text node. The first of them identifies it
//   (it is the node a node-set holds) and its string value is the
//   concatenation of all of them. A context node given in the middle of
//   such a run stands for the run's first node.
// - Attributes named xmlns or xmlns:* are namespace declarations, not
//   attributes: the attribute axis never selects them. They give the
//   element's namespace nodes (see OvrinXPathNamespaceNode), one for each
//   prefix in scope, nearest declaration first, the xml prefix always
//   included; an empty declaration undeclares. Namespace nodes are made by
//   the evaluator and owned by the result.
// - Document type, entity and notation nodes are outside the model: no axis
//   reaches them.
// - The parent of an attribute or namespace node is its element; they are
//   not its children.
// - Document order: a node precedes its descendants; an element's namespace
//   nodes come right after it, then its attributes (in the order of its
//   attribute map), then its children. Order comes from getIndex on an
//   indexed document, otherwise from the context's DOMSupport when it has
//   one (OvrinXPathContext::setDOMSupport), else from one walk of the
//   document in the evaluation that needs it.
// - id() finds elements through OvrinDocument::getElementById, that is,
//   through attributes the document knows to be of type ID.
// - Strings are UTF-16; string-length, substring and translate count a
//   surrogate pair as one character.
//
// Limits, each reported by an OvrinXPathException of kind SYNTAX with its
// offset:
// - Nesting: at most 256 levels (kNestingLimit): the expression is the
//   first level, and each parenthesis, predicate and function argument adds
//   one to the level it stands in. Chains of operators and
//   steps ('a|b|c...', '1+2+3...', 'a/b/c...') do not nest and are limited
//   only by the length.
// - Length: at most 1,048,576 code units (kLengthLimit).
// - Work: none unless the context sets one (OvrinXPathContext::setMaxSteps,
//   setCancelFlag). A union never holds more than the nodes of its result
//   and of one operand.
//
// Extension functions and variables: see OvrinXPathFunctionResolver and
// OvrinXPathVariableResolver. Node-sets may hold nodes of several
// documents (through variables and extension functions); nodes of different
// trees are then ordered by the address of their trees' roots, an order that
// holds as long as the trees live (within an evaluation and across
// evaluations), but not from one run of a program to the next.
//
// Errors: everything the evaluator raises is an OvrinXPathException, its
// kind telling what went wrong: compile raises SYNTAX, UNKNOWN_FUNCTION and
// ARITY; evaluation raises UNBOUND_PREFIX, UNBOUND_VARIABLE, TYPE,
// UNKNOWN_FUNCTION (a call left to the evaluation's resolver),
// EXTENSION_FUNCTION, STOPPED and CONTEXT. Nothing else is thrown but
// std::bad_alloc, what the nodes themselves throw, and what an extension
// function or resolver throws that is not a std::exception.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "ovrinxpath_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/OvrinXPathContext.hpp"
#include "xpath/OvrinXPathResult.hpp"

class OvrinNode;
class OvrinXPathExpression;

class OVRINXPATH_EXPORT OvrinXPath {
public:
    static constexpr std::size_t kNestingLimit = 256;
    static constexpr std::size_t kLengthLimit = 1048576;

    // Parses and checks the expression; offsets in errors count UTF-16 code
    // units of `expression`. Function names outside the core library are
    // errors.
    static OvrinXPath compile(const OvrinDOMString& expression);
    // The same for UTF-8 text.
    static OvrinXPath compile(const std::string& utf8Expression);
    // The same with a static context: the prefixes it binds (setNamespace,
    // setNamespaceNode) are fixed into the expression for every evaluation,
    // whatever the evaluation's context binds; the others are resolved by
    // each evaluation's context. Its function resolver, when it has one,
    // decides on function names outside the core library (see
    // OvrinXPathFunctionResolver). Nothing else of it is read, and it need
    // not outlive the call.
    static OvrinXPath compile(const OvrinDOMString& expression,
                              const OvrinXPathContext& staticContext);
    static OvrinXPath compile(const std::string& utf8Expression,
                              const OvrinXPathContext& staticContext);

    // Whether `localName` names a function of the core library (which an
    // unprefixed call always means, whatever a resolver knows).
    static bool isCoreFunction(const OvrinDOMString& localName);

    // Evaluates with the given context.
    OvrinXPathResult evaluate(const OvrinXPathContext& context) const;
    // Evaluates with `contextNode` as the context node, position and size 1,
    // no namespace bindings and no variables.
    OvrinXPathResult evaluate(const OvrinNode& contextNode) const;

    // The value converted as by boolean(), number() and string(), each by
    // the cheapest road: a node-set's existence stops at its first node, its
    // string and number read its first node in document order, and no
    // node-set is built where the path allows walking it.
    bool evaluateBoolean(const OvrinXPathContext& context) const;
    double evaluateNumber(const OvrinXPathContext& context) const;
    OvrinDOMString evaluateString(const OvrinXPathContext& context) const;
    // The first node in document order of a node-set expression, as a
    // node-set of at most that node (getFirstNode() reads it; a namespace
    // node stays valid while the result lives). Raises TYPE when the
    // value is not a node-set.
    OvrinXPathResult evaluateFirstNode(const OvrinXPathContext& context) const;

    // The expression as it was compiled.
    const OvrinDOMString& getExpression() const;

    // The XPath string value of a node under the data model above.
    static OvrinDOMString stringValue(const OvrinNode& node);

private:
    explicit OvrinXPath(std::shared_ptr<const OvrinXPathExpression> expression);

    std::shared_ptr<const OvrinXPathExpression> m_expression;
};
