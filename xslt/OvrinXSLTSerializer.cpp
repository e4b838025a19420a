/*
 * Forwards result events to a markup writer, which can be made only once the output method is
 * known. A method set in the properties is settled in the constructor; otherwise m_writer stays
 * null while whitespace text, comments and processing instructions queue in m_held. The first
 * element, other text or the end of the document then calls decide(), which makes the writer and
 * replays the queue. After that, events go straight through.
 */
#include "xslt/OvrinXSLTSerializer.hpp"

#include "platform/ovrin/OvrinStringFunctions.hpp"
#include "xslt/internal/OvrinXSLTHTMLVocabulary.hpp"
#include "xslt/internal/OvrinXSLTMarkupWriter.hpp"

OvrinXSLTSerializer::OvrinXSLTSerializer(std::ostream& out,
                                         const OvrinXSLTOutputProperties& properties,
                                         WarningHandler warn)
    : m_out(out), m_properties(properties), m_warn(std::move(warn)) {
    const std::string method = m_properties.method.toUTF8();
    // The match is exact, so "HTML" takes the warning branch and is written as xml. An empty
    // method leaves m_writer null, to be decided by the events.
    if (method == "xml" || method == "html" || method == "text") {
        decide(method.c_str());
    } else if (!method.empty()) {
        // The handler is optional, and calling an empty std::function would throw.
        if (m_warn) {
            m_warn("the output method '" + method + "' is not supported; writing xml");
        }
        decide("xml");
    }
}

OvrinXSLTSerializer::~OvrinXSLTSerializer() = default;

// Runs once for each serializer: callers outside the constructor first check that m_writer is
// null.
void OvrinXSLTSerializer::decide(const char* method) {
    m_method = method;
    const OvrinXSLTMarkupWriter::Method kind =
        m_method == "html"   ? OvrinXSLTMarkupWriter::Method::HTML
        : m_method == "text" ? OvrinXSLTMarkupWriter::Method::Text
                             : OvrinXSLTMarkupWriter::Method::XML;
    m_writer = std::make_unique<OvrinXSLTMarkupWriter>(m_out, m_properties, kind, m_warn);
    // When the constructor decides, the document has not started and startDocument() will reach
    // the writer itself. When an event decides later, that call has already passed and is made up
    // for here, ahead of the held events.
    if (m_documentStarted) {
        m_writer->startDocument();
    }
    std::vector<HeldEvent> held;
    held.swap(m_held);
    for (const HeldEvent& event : held) {
        switch (event.kind) {
            case HeldEvent::Kind::Characters:
                m_writer->characters(event.first, false);
                break;
            case HeldEvent::Kind::CharactersUnescaped:
                m_writer->characters(event.first, true);
                break;
            case HeldEvent::Kind::Comment:
                m_writer->comment(event.first);
                break;
            case HeldEvent::Kind::ProcessingInstruction:
                m_writer->processingInstruction(event.first, event.second);
                break;
        }
    }
}

std::string OvrinXSLTSerializer::getMethod() const {
    return m_method;
}

void OvrinXSLTSerializer::startDocument() {
    m_documentStarted = true;
    if (m_writer) {
        m_writer->startDocument();
    }
}

void OvrinXSLTSerializer::endDocument() {
    // A result with no element and no text but whitespace is still undecided here; choosing xml
    // also writes out what was held.
    if (!m_writer) {
        decide("xml");
    }
    m_writer->endDocument();
}

void OvrinXSLTSerializer::startElement(const OvrinDOMString& namespaceURI,
                                       const OvrinDOMString& qualifiedName) {
    if (!m_writer) {
        // A held comment followed by HTML in no namespace gives html, as case is ignored; the same
        // name with a namespace URI gives xml.
        bool html = namespaceURI.empty() &&
                    OvrinXSLTHTMLVocabulary::equalsIgnoringCase(qualifiedName, "html");
        for (const HeldEvent& event : m_held) {
            if ((event.kind == HeldEvent::Kind::Characters ||
                 event.kind == HeldEvent::Kind::CharactersUnescaped) &&
                !isXMLWhitespace(event.first)) {
                html = false;
            }
        }
        decide(html ? "html" : "xml");
    }
    m_writer->startElement(namespaceURI, qualifiedName);
}

void OvrinXSLTSerializer::namespaceDeclaration(const OvrinDOMString& prefix,
                                               const OvrinDOMString& namespaceURI) {
    // Needs no queue: startElement() has made the writer by the time it returns, so the
    // declarations and attributes that follow an element find it.
    if (m_writer) {
        m_writer->namespaceDeclaration(prefix, namespaceURI);
    }
}

void OvrinXSLTSerializer::attribute(const OvrinDOMString& namespaceURI,
                                    const OvrinDOMString& qualifiedName,
                                    const OvrinDOMString& value) {
    if (m_writer) {
        m_writer->attribute(namespaceURI, qualifiedName, value);
    }
}

void OvrinXSLTSerializer::endElement(const OvrinDOMString&, const OvrinDOMString&) {
    if (m_writer) {
        m_writer->endElement();
    }
}

void OvrinXSLTSerializer::characters(const OvrinDOMString& text, bool disableOutputEscaping) {
    if (!m_writer && !isXMLWhitespace(text)) {
        // Text before the first element rules html out: no need to wait.
        decide("xml");
    }
    // Tests m_writer again because decide() may just have made it. With a space held and then "x",
    // the space is replayed first and "x" follows through this branch.
    if (m_writer) {
        m_writer->characters(text, disableOutputEscaping);
    } else {
        m_held.push_back({disableOutputEscaping ? HeldEvent::Kind::CharactersUnescaped
                                                : HeldEvent::Kind::Characters,
                          text, OvrinDOMString()});
    }
}

void OvrinXSLTSerializer::comment(const OvrinDOMString& text) {
    if (m_writer) {
        m_writer->comment(text);
    } else {
        m_held.push_back({HeldEvent::Kind::Comment, text, OvrinDOMString()});
    }
}

void OvrinXSLTSerializer::processingInstruction(const OvrinDOMString& target,
                                                const OvrinDOMString& data) {
    if (m_writer) {
        m_writer->processingInstruction(target, data);
    } else {
        // For a processing instruction, first holds the target and second the data; the other
        // kinds use first only.
        m_held.push_back({HeldEvent::Kind::ProcessingInstruction, target, data});
    }
}
