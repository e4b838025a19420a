// OvrinXSLTMarkupWriter: writes result events as the bytes of one output
// method (xml, html or text, XSLT 1.0 §16.1-16.3) once the method is known.
//
// Start tags wait until the element's first content or its end, so that
// the element's attributes and namespace declarations can still arrive and
// an element with no content can be written empty. Namespace declarations
// are written where an element's name or its attributes' names need them
// and an ancestor has not already written them. Everything else leaves as
// soon as it is made; see OvrinXSLTEncoder for the line breaks that the
// html method's indentation decides a little later.
//
// External synchronization required: one thread at a time per object.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xslt/OvrinXSLTOutputProperties.hpp"
#include "xslt/internal/OvrinXSLTEncoder.hpp"
#include "xslt/internal/OvrinXSLTEscaper.hpp"
#include "xslt/internal/OvrinXSLTHTMLVocabulary.hpp"
#include "xslt/internal/OvrinXSLTNamespaceScope.hpp"

class OvrinXSLTMarkupWriter {
public:
    enum class Method { XML, HTML, Text };
    using WarningHandler = std::function<void(const std::string&)>;

    // Does not take ownership of `out`; `warn` may be empty.
    OvrinXSLTMarkupWriter(std::ostream& out, const OvrinXSLTOutputProperties& properties,
                          Method method, const WarningHandler& warn);
    ~OvrinXSLTMarkupWriter();

    OvrinXSLTMarkupWriter(const OvrinXSLTMarkupWriter&) = delete;
    OvrinXSLTMarkupWriter& operator=(const OvrinXSLTMarkupWriter&) = delete;

    void startDocument();
    void endDocument();
    void startElement(const OvrinDOMString& namespaceURI, const OvrinDOMString& qualifiedName);
    void namespaceDeclaration(const OvrinDOMString& prefix, const OvrinDOMString& namespaceURI);
    void attribute(const OvrinDOMString& namespaceURI, const OvrinDOMString& qualifiedName,
                   const OvrinDOMString& value);
    void endElement();
    void characters(const OvrinDOMString& text, bool disableOutputEscaping);
    void comment(const OvrinDOMString& text);
    void processingInstruction(const OvrinDOMString& target, const OvrinDOMString& data);

private:
    using Layout = OvrinXSLTHTMLVocabulary::Layout;

    struct OpenElement {
        OvrinDOMString namespaceURI;
        OvrinDOMString qualifiedName;
        // An element the html method writes as HTML: in no namespace.
        bool html = false;
        // A meta element naming the content type inside head: the html
        // method writes its own, so this one and its content are left out.
        bool suppressed = false;
        bool rawText = false;
        bool cdata = false;
        // The html method's indentation: a known block element whose name
        // does not start with 'p' lays out its element children.
        bool layoutChildren = false;
        Layout layout = Layout::Unknown;
        unsigned childCount = 0;
        bool lastChildText = false;
        bool hadText = false;
        bool hadMarkup = false;
        // The line break after the start tag, decided by the first two
        // children; the one after the last child, decided by the next.
        bool startHoldOpen = false;
        unsigned long startHold = 0;
        bool childHoldOpen = false;
        unsigned long childHold = 0;
    };

    // Before content of the open element (or at top level): writes the
    // waiting start tag and settles the line breaks the content decides.
    void beforeChild(bool text);
    // Whether events now fall inside a left-out element (a waiting start
    // tag of one becomes left out here).
    bool leaveOut();
    void closeStartTag(bool empty);
    void resolveHolds(OpenElement& element);
    void writeStartTag(const OpenElement& element, bool empty);
    void writeDoctype(const OvrinDOMString& rootName);
    void indentLine(std::size_t depth);

    bool isCDATAElement(const OvrinDOMString& namespaceURI,
                        const OvrinDOMString& qualifiedName) const;

    const OvrinXSLTOutputProperties& m_properties;
    Method m_method;
    bool m_indent;
    std::string m_encodingName;
    std::unique_ptr<OvrinXSLTEncoder> m_encoder;
    std::unique_ptr<OvrinXSLTEscaper> m_escaper;

    std::vector<OpenElement> m_open;
    OvrinXSLTNamespaceScope m_scope;
    // The start tag of m_open.back() is not written yet.
    bool m_tagPending = false;
    std::vector<OvrinXSLTNamespaceScope::Binding> m_pendingDeclarations;
    std::vector<OvrinXSLTNamespaceScope::Attribute> m_pendingAttributes;
    bool m_seenElement = false;
    // How many open elements are left out (see OpenElement::suppressed).
    unsigned m_suppressed = 0;
    // The meta element naming the encoding is being written.
    bool m_writingMeta = false;
    // A top-level node has been written.
    bool m_wroteTopLevel = false;
};
