// OvrinXSLTResultTreeBuilder: a result handler that builds the result tree
// through the node interface's factories, so that a processor can
// transform and then query the result like any other document.
//
// Nodes go under `parent`: a document (one made by a liaison's
// createDocument(), say), a document fragment or an element of the
// caller's. Adjacent text arrives as one text node; disabled output
// escaping is ignored (the text is kept as it is). Each element carries the
// xmlns attributes its name and its attributes' names need, declared where
// an ancestor built here has not already declared them. Whitespace text at
// the top of a document is dropped, as a document cannot hold it; anything
// else the parent cannot hold (text, or a second element, at the top of a
// document) raises the node interface's OvrinDOMException and builds
// nothing more.
//
// External synchronization required: one transformation at a time, and
// nothing else modifying the document while it runs.
#pragma once

#include <memory>
#include <vector>

#include "ovrinxslt_export.hpp"
#include "xslt/OvrinXSLTResultHandler.hpp"

class OvrinDocument;
class OvrinNode;
class OvrinElement;
class OvrinXSLTNamespaceScope;

class OVRINXSLT_EXPORT OvrinXSLTResultTreeBuilder : public OvrinXSLTResultHandler {
public:
    // Builds into `document`, under `parent` (the document itself when
    // null). Does not take ownership of either.
    explicit OvrinXSLTResultTreeBuilder(OvrinDocument& document, OvrinNode* parent = nullptr);
    ~OvrinXSLTResultTreeBuilder() override;

    OvrinXSLTResultTreeBuilder(const OvrinXSLTResultTreeBuilder&) = delete;
    OvrinXSLTResultTreeBuilder& operator=(const OvrinXSLTResultTreeBuilder&) = delete;

    void startDocument() override;
    void endDocument() override;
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
    struct PendingElement;

    // Creates the element whose start came last, now that its attributes
    // and namespace declarations are all known.
    void createPendingElement();
    void flushText();
    void append(OvrinNode* child);
    OvrinNode* currentParent() const;

    OvrinDocument& m_document;
    OvrinNode* m_root;
    std::vector<OvrinNode*> m_open;
    std::unique_ptr<PendingElement> m_pending;
    std::unique_ptr<OvrinXSLTNamespaceScope> m_scope;
    OvrinDOMString m_text;
};
