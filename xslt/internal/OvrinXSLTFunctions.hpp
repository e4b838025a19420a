// OvrinXSLTFunctions: the functions XSLT adds to XPath (XSLT 1.0 §12):
// document(), key(), format-number(), current(), unparsed-entity-uri(),
// generate-id(), system-property(), element-available() and
// function-available(), offered to the XPath evaluator as its resolver.
//
// The compiler uses one without an executor, which only answers which names
// and arities exist (so that a stylesheet calling an unknown function fails
// to compile); each transformation has one bound to its executor.
#pragma once

#include "xpath/OvrinXPathFunctionResolver.hpp"

class OvrinXSLTExecutor;

class OvrinXSLTFunctions : public OvrinXPathFunctionResolver {
public:
    explicit OvrinXSLTFunctions(OvrinXSLTExecutor* executor);
    ~OvrinXSLTFunctions() override;

    const Function* findFunction(const OvrinDOMString& namespaceURI,
                                 const OvrinDOMString& localName, std::size_t arity) const override;

    // The resolver the compiler checks names with.
    static const OvrinXSLTFunctions& names();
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
