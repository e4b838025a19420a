/*
 * Turns result events into nodes under the root parent, holding back the newest element and the
 * newest run of text until a later event shows they are complete. An element's declarations and
 * attributes gather in m_pending, and the next content or end event makes the node. Text gathers
 * in m_text until another kind of event flushes it. m_open and m_scope grow and shrink together,
 * one entry for each open element, and must stay in step.
 */
#include "xslt/OvrinXSLTResultTreeBuilder.hpp"

#include "interface/OvrinComment.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinProcessingInstruction.hpp"
#include "interface/OvrinText.hpp"
#include "platform/ovrin/OvrinStringFunctions.hpp"
#include "xslt/internal/OvrinXSLTNamespaceScope.hpp"

namespace {

const OvrinDOMString& xmlnsNamespace() {
    static const OvrinDOMString s_uri("http://www.w3.org/2000/xmlns/");
    return s_uri;
}

}  // namespace

// An element that has started but has no node yet, because the xmlns attributes it needs depend on
// attributes still to come.
struct OvrinXSLTResultTreeBuilder::PendingElement {
    OvrinDOMString namespaceURI;
    OvrinDOMString qualifiedName;
    std::vector<OvrinXSLTNamespaceScope::Binding> declarations;
    std::vector<OvrinXSLTNamespaceScope::Attribute> attributes;
};

OvrinXSLTResultTreeBuilder::OvrinXSLTResultTreeBuilder(OvrinDocument& document, OvrinNode* parent)
    : m_document(document),
      m_root(parent != nullptr ? parent : &document),
      m_scope(std::make_unique<OvrinXSLTNamespaceScope>()) {}

OvrinXSLTResultTreeBuilder::~OvrinXSLTResultTreeBuilder() = default;

OvrinNode* OvrinXSLTResultTreeBuilder::currentParent() const {
    return m_open.empty() ? m_root : m_open.back();
}

void OvrinXSLTResultTreeBuilder::append(OvrinNode* child) {
    currentParent()->appendChild(child);
}

void OvrinXSLTResultTreeBuilder::startDocument() {}

// Text after the last element has no later event to flush it, so it is written here.
void OvrinXSLTResultTreeBuilder::endDocument() {
    createPendingElement();
    flushText();
}

void OvrinXSLTResultTreeBuilder::startElement(const OvrinDOMString& namespaceURI,
                                              const OvrinDOMString& qualifiedName) {
    createPendingElement();
    // Text before this element must become a node first, or it would land inside the new element
    // or after it.
    flushText();
    m_pending = std::make_unique<PendingElement>();
    m_pending->namespaceURI = namespaceURI;
    m_pending->qualifiedName = qualifiedName;
}

void OvrinXSLTResultTreeBuilder::namespaceDeclaration(const OvrinDOMString& prefix,
                                                      const OvrinDOMString& namespaceURI) {
    if (m_pending) {
        m_pending->declarations.push_back({prefix, namespaceURI});
    }
}

void OvrinXSLTResultTreeBuilder::attribute(const OvrinDOMString& namespaceURI,
                                           const OvrinDOMString& qualifiedName,
                                           const OvrinDOMString& value) {
    if (!m_pending) {
        return;  // after content: the processor has reported it
    }
    const OvrinDOMString localName = OvrinXSLTNamespaceScope::localNameOf(qualifiedName);
    // Attributes match by namespace and local name, not by prefix. If p:id="1" is followed by
    // q:id="2" and both prefixes have the same URI, one attribute is left, q:id="2", in the first
    // one's position.
    for (OvrinXSLTNamespaceScope::Attribute& existing : m_pending->attributes) {
        if (existing.namespaceURI == namespaceURI &&
            OvrinXSLTNamespaceScope::localNameOf(existing.qualifiedName) == localName) {
            existing.qualifiedName = qualifiedName;
            existing.value = value;
            return;
        }
    }
    m_pending->attributes.push_back({namespaceURI, qualifiedName, value});
}

void OvrinXSLTResultTreeBuilder::createPendingElement() {
    if (!m_pending) {
        return;
    }
    // Moving the element out empties m_pending first, so a failure below cannot make a later event
    // create the same element again.
    std::unique_ptr<PendingElement> pending(std::move(m_pending));
    m_scope->openElement(pending->declarations, pending->namespaceURI, pending->qualifiedName,
                         pending->attributes);
    OvrinElement* element =
        pending->namespaceURI.empty()
            ? m_document.createElement(pending->qualifiedName)
            : m_document.createElementNS(pending->namespaceURI, pending->qualifiedName);
    try {
        // Walks the bindings of this element's own level only. Prefix "a" gives the attribute
        // xmlns:a and the empty prefix gives plain xmlns; DOM requires both to be in the xmlns
        // namespace.
        for (auto it = m_scope->beginHere(); it != m_scope->end(); ++it) {
            OvrinDOMString name("xmlns");
            if (!it->prefix.empty()) {
                name.append(":");
                name.append(it->prefix);
            }
            element->setAttributeNS(xmlnsNamespace(), name, it->namespaceURI);
        }
        for (const OvrinXSLTNamespaceScope::Attribute& attribute : pending->attributes) {
            if (attribute.namespaceURI.empty()) {
                element->setAttribute(attribute.qualifiedName, attribute.value);
            } else {
                element->setAttributeNS(attribute.namespaceURI, attribute.qualifiedName,
                                        attribute.value);
            }
        }
        append(element);
    } catch (...) {
        // The element never reached m_open, so no endElement will pop its scope level; it must go
        // here to keep the two stacks in step.
        m_scope->pop();
        throw;
    }
    m_open.push_back(element);
}

void OvrinXSLTResultTreeBuilder::endElement(const OvrinDOMString&, const OvrinDOMString&) {
    // An element without content is still pending here and must be created before it can be
    // closed. Text is flushed before the pop so that it goes into the closing element, not its
    // parent.
    createPendingElement();
    flushText();
    if (!m_open.empty()) {
        m_open.pop_back();
        m_scope->pop();
    }
}

void OvrinXSLTResultTreeBuilder::flushText() {
    if (m_text.empty()) {
        return;
    }
    OvrinDOMString text;
    // The swap empties m_text before the append, so text the parent refuses is not tried again at
    // the next event.
    text.swap(m_text);
    // Compares with the document itself: whitespace directly under a fragment or a caller's
    // element is kept.
    if (currentParent() == &m_document && isXMLWhitespace(text)) {
        return;
    }
    append(m_document.createTextNode(text));
}

void OvrinXSLTResultTreeBuilder::characters(const OvrinDOMString& text, bool) {
    // Creating the element first makes it the current parent for this text, and means that m_text
    // is empty whenever an element is pending.
    createPendingElement();
    m_text.append(text);
}

void OvrinXSLTResultTreeBuilder::comment(const OvrinDOMString& text) {
    createPendingElement();
    flushText();
    append(m_document.createComment(text));
}

void OvrinXSLTResultTreeBuilder::processingInstruction(const OvrinDOMString& target,
                                                       const OvrinDOMString& data) {
    createPendingElement();
    flushText();
    append(m_document.createProcessingInstruction(target, data));
}
