/*
 * Turns a stream of result events into a tree by keeping a stack of the elements still open. Each
 * start event adds an element under the innermost open one, or under the document when none is
 * open, and pushes it; the end event pops it. Attributes and declarations have to arrive before
 * the element's content, since nodes are numbered as they are made. Once take() has moved the
 * document out, no further content may be sent, as the handlers use it unchecked.
 */
#include "xslt/internal/OvrinXSLTTreeBuilder.hpp"

#include "platform/ovrin/DOMServices.hpp"

OvrinXSLTTreeBuilder::OvrinXSLTTreeBuilder()
    : m_document(std::make_unique<OvrinXSLTTreeDocument>()) {}

OvrinXSLTTreeBuilder::~OvrinXSLTTreeBuilder() = default;

OvrinNode& OvrinXSLTTreeBuilder::current() {
    if (m_open.empty()) {
        return *m_document;
    }
    return *static_cast<OvrinElement*>(m_open.back());
}

void OvrinXSLTTreeBuilder::startElement(const OvrinDOMString& namespaceURI,
                                        const OvrinDOMString& qualifiedName) {
    m_open.push_back(m_document->addElement(current(), namespaceURI, qualifiedName));
}

void OvrinXSLTTreeBuilder::namespaceDeclaration(const OvrinDOMString& prefix,
                                                const OvrinDOMString& namespaceURI) {
    // With no element open there is nothing to carry the declaration, so it is dropped.
    if (m_open.empty()) {
        return;
    }
    OvrinDOMString name("xmlns");
    // Prefix "x" gives the name "xmlns:x"; the empty prefix gives plain "xmlns", the default
    // namespace.
    if (!prefix.empty()) {
        name.append(":");
        name.append(prefix);
    }
    m_document->addAttribute(*m_open.back(), DOMServices::xmlnsNamespaceURI(), name, namespaceURI);
}

void OvrinXSLTTreeBuilder::attribute(const OvrinDOMString& namespaceURI,
                                     const OvrinDOMString& qualifiedName,
                                     const OvrinDOMString& value) {
    if (!m_open.empty()) {
        m_document->addAttribute(*m_open.back(), namespaceURI, qualifiedName, value);
    }
}

void OvrinXSLTTreeBuilder::endElement(const OvrinDOMString&, const OvrinDOMString&) {
    if (!m_open.empty()) {
        m_open.pop_back();
    }
}

void OvrinXSLTTreeBuilder::characters(const OvrinDOMString& text, bool) {
    m_document->addText(current(), text);
}

void OvrinXSLTTreeBuilder::comment(const OvrinDOMString& text) {
    m_document->addComment(current(), text);
}

void OvrinXSLTTreeBuilder::processingInstruction(const OvrinDOMString& target,
                                                 const OvrinDOMString& data) {
    m_document->addProcessingInstruction(current(), target, data);
}
