// OvrinXSLTTreeBuilder: a result handler that builds what it receives as
// one of the processor's own trees (a result tree fragment). Namespace
// declarations become xmlns attributes, as a parser would give them.
#pragma once

#include <memory>
#include <vector>

#include "xslt/OvrinXSLTResultHandler.hpp"
#include "xslt/internal/OvrinXSLTTreeDocument.hpp"

class OvrinXSLTTreeBuilder : public OvrinXSLTResultHandler {
public:
    OvrinXSLTTreeBuilder();
    ~OvrinXSLTTreeBuilder() override;

    // The tree built; the builder gives it up.
    std::unique_ptr<OvrinXSLTTreeDocument> take() { return std::move(m_document); }

    void startDocument() override {}
    void endDocument() override {}
    void startElement(const OvrinDOMString& namespaceURI,
                      const OvrinDOMString& qualifiedName) override;
    void namespaceDeclaration(const OvrinDOMString& prefix,
                              const OvrinDOMString& namespaceURI) override;
    void attribute(const OvrinDOMString& namespaceURI, const OvrinDOMString& qualifiedName,
                   const OvrinDOMString& value) override;
    void endElement(const OvrinDOMString& namespaceURI,
                    const OvrinDOMString& qualifiedName) override;
    void characters(const OvrinDOMString& text, bool disableOutputEscaping) override;
    void comment(const OvrinDOMString& text) override;
    void processingInstruction(const OvrinDOMString& target, const OvrinDOMString& data) override;

private:
    OvrinNode& current();

    std::unique_ptr<OvrinXSLTTreeDocument> m_document;
    std::vector<OvrinXSLTTreeElement*> m_open;
};
