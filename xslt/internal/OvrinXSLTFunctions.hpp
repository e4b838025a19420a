// OvrinXSLTFunctions: the functions XSLT adds to XPath (XSLT 1.0 §12):
// document(), key(), format-number(), current(), unparsed-entity-uri(),
// generate-id(), system-property(), element-available() and
// function-available(), offered to the XPath evaluator as its resolver.
//
// The compiler uses one without an executor, which only answers which names
// and arities exist, so that a stylesheet calling an unknown XSLT or core
// function fails to compile; each transformation has one bound to its
// executor. A function in a namespace (an extension function; this processor
// has none) and, in a forwards-compatible module, any unknown function, is an
// error only when a call to it is evaluated (XSLT 1.0 §2.5, §14), so that
// function-available() can guard it.
#pragma once

#include "xpath/OvrinXPathFunctionResolver.hpp"

class OvrinXSLTExecutor;

class OvrinXSLTFunctions : public OvrinXPathFunctionResolver {
public:
    // `lenient`: unknown unprefixed names too are left to the evaluation.
    explicit OvrinXSLTFunctions(OvrinXSLTExecutor* executor, bool lenient = false);
    ~OvrinXSLTFunctions() override;

    const Function* findFunction(const OvrinDOMString& namespaceURI,
                                 const OvrinDOMString& localName, std::size_t arity) const override;

    // The resolver the compiler checks names with, in a module of XSLT 1.0
    // or in a forwards-compatible one.
    static const OvrinXSLTFunctions& names(bool forwardsCompatible = false);
    // Whether XSLT 1.0 defines the function (for function-available()).
    static bool isXSLTFunction(const OvrinDOMString& localName);

private:
    OvrinXPathResult document(const OvrinXPathFunctionCall& call) const;
    OvrinXPathResult key(const OvrinXPathFunctionCall& call) const;
    OvrinXPathResult formatNumber(const OvrinXPathFunctionCall& call) const;
    OvrinXPathResult generateId(const OvrinXPathFunctionCall& call) const;
    OvrinXPathResult unparsedEntityURI(const OvrinXPathFunctionCall& call) const;
    OvrinXPathResult systemProperty(const OvrinXPathFunctionCall& call) const;
    OvrinXPathResult available(const OvrinXPathFunctionCall& call, bool element) const;

    OvrinXSLTExecutor* m_executor;
    bool m_lenient;
    // Fails when called: a function this processor does not have.
    Function m_unavailable;
    Function m_document;
    Function m_key;
    Function m_formatNumber;
    Function m_current;
    Function m_generateId;
    Function m_unparsedEntityURI;
    Function m_systemProperty;
    Function m_elementAvailable;
    Function m_functionAvailable;
};
