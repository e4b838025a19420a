// OvrinXPathContext: what one evaluation starts from.
//
// - the context node (required), and the context position and size
//   (1 and 1 unless set);
// - namespace bindings for the prefixes of name tests, variable names and
//   function names: those set with setNamespace, then, for a prefix not set
//   so, the declarations in scope at the node given to setNamespaceNode
//   (when one is given). The empty prefix is never bound: an unprefixed
//   name test means no namespace, as XPath 1.0 says;
// - variables by expanded name: those set with setVariable, then those the
//   variable resolver gives (setVariableResolver);
// - the extension functions' resolver (setFunctionResolver; see
//   OvrinXPathFunctionResolver): installed per context;
// - bounds on the work: a number of steps and a cancel flag;
// - optionally, a DOMSupport that orders the nodes of unindexed documents.
//
// The same context, given to OvrinXPath::compile as its static context,
// fixes the prefixes it binds into the expression and lets its function
// resolver decide on function names outside the core library.
//
// A context is a plain value, cheap to make and reuse: an empty one
// allocates nothing, and the setters of the node, position, resolvers and
// bounds only store what they are given, so that a processor may keep one
// context and change its node and position before each of many small
// evaluations. Copies copy the namespace and variable maps (the resolvers
// and the cancel flag are shared pointers the caller owns). Evaluations
// only read a context, so one context may serve several threads at once as
// long as none of them changes it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "ovrinxpath_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/OvrinXPathResult.hpp"

class DOMSupport;
class OvrinNode;
class OvrinXPathFunctionResolver;
class OvrinXPathVariableResolver;

class OVRINXPATH_EXPORT OvrinXPathContext {
public:
    OvrinXPathContext();
    explicit OvrinXPathContext(const OvrinNode& contextNode);

    void setContextNode(const OvrinNode& node) { m_contextNode = &node; }
    const OvrinNode* getContextNode() const { return m_contextNode; }

    // Position and size as position() and last() see them at the top level;
    // position must lie in 1..size.
    void setPosition(std::size_t position, std::size_t size);
    std::size_t getPosition() const { return m_position; }
    std::size_t getSize() const { return m_size; }

    // Binds `prefix` to `uri` (an empty URI is allowed and binds to no
    // namespace).
    void setNamespace(const OvrinDOMString& prefix, const OvrinDOMString& uri);
    // Resolves prefixes not bound by setNamespace from the namespace
    // declarations in scope at `node` (an element, or for another node its
    // nearest element ancestor); the node must outlive the evaluations.
    void setNamespaceNode(const OvrinNode& node) { m_namespaceNode = &node; }
    // The URI bound to `prefix`, or null when it is not bound.
    const OvrinDOMString* lookupNamespace(const OvrinDOMString& prefix) const;

    // Binds the variable $name (in no namespace).
    void setVariable(const OvrinDOMString& name, const OvrinXPathResult& value);
    // Binds the variable of this expanded name ($p:local with p bound to
    // `namespaceURI`).
    void setVariable(const OvrinDOMString& namespaceURI, const OvrinDOMString& localName,
                     const OvrinXPathResult& value);
    // The value bound to the name by setVariable, else by the variable
    // resolver, or null.
    const OvrinXPathResult* lookupVariable(const OvrinDOMString& name) const;
    const OvrinXPathResult* lookupVariable(const OvrinDOMString& namespaceURI,
                                           const OvrinDOMString& localName) const;
    // Null for none; the resolver must outlive the evaluations.
    void setVariableResolver(const OvrinXPathVariableResolver* resolver) {
        m_variableResolver = resolver;
    }
    const OvrinXPathVariableResolver* getVariableResolver() const { return m_variableResolver; }

    // Null for none; the resolver must outlive the evaluations.
    void setFunctionResolver(const OvrinXPathFunctionResolver* resolver) {
        m_functionResolver = resolver;
    }
    const OvrinXPathFunctionResolver* getFunctionResolver() const { return m_functionResolver; }

    // Document order on documents that are not indexed (a liaison's
    // mapping-mode document): without a support, an evaluation that must
    // sort nodes of such a document numbers the whole document once; with
    // one, it asks support->isNodeAfter instead (the liaison's
    // BrenicDOMSupport answers in constant time after one pass that lasts
    // until the document changes), and numbers the document only for
    // node-sets that hold namespace nodes. Null for none; the support must
    // outlive the evaluations and answer from the evaluating threads.
    void setDOMSupport(const DOMSupport* support) { m_domSupport = support; }
    const DOMSupport* getDOMSupport() const { return m_domSupport; }

    // Ends an evaluation with an OvrinXPathException of kind STOPPED once it
    // has taken more than `maxSteps` steps (0, the default, for no bound). A
    // step is one node looked at by an axis walk (a node an axis reaches,
    // tested against the step's node test) or one call of an extension
    // function: the count bounds the time of an evaluation by the walks it
    // makes. Each evaluation counts its own steps, an evaluation started
    // inside an extension function too.
    void setMaxSteps(std::uint64_t maxSteps) { m_maxSteps = maxSteps; }
    std::uint64_t getMaxSteps() const { return m_maxSteps; }
    // Ends an evaluation with kind STOPPED soon after `*flag` becomes true
    // (it is read every few hundred steps, from any thread); null for none.
    // The flag must outlive the evaluations.
    void setCancelFlag(const std::atomic<bool>* flag) { m_cancelFlag = flag; }
    const std::atomic<bool>* getCancelFlag() const { return m_cancelFlag; }

private:
    struct NameHash {
        std::size_t operator()(const std::pair<OvrinDOMString, OvrinDOMString>& name) const;
    };

    const OvrinNode* m_contextNode = nullptr;
    const OvrinNode* m_namespaceNode = nullptr;
    std::size_t m_position = 1;
    std::size_t m_size = 1;
    std::unordered_map<OvrinDOMString, OvrinDOMString> m_namespaces;
    std::unordered_map<std::pair<OvrinDOMString, OvrinDOMString>, OvrinXPathResult, NameHash>
        m_variables;
    const OvrinXPathVariableResolver* m_variableResolver = nullptr;
    const OvrinXPathFunctionResolver* m_functionResolver = nullptr;
    std::uint64_t m_maxSteps = 0;
    const std::atomic<bool>* m_cancelFlag = nullptr;
    const DOMSupport* m_domSupport = nullptr;
};
