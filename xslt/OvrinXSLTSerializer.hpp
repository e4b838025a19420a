// OvrinXSLTSerializer: a result handler that writes the result tree as
// bytes, as the stylesheet's xsl:output asks (XSLT 1.0 §16).
//
// Methods xml, html and text. With no method set, events are held until
// the first element decides (html when it is named html, in any case, in
// no namespace, and only whitespace text comes before it; xml otherwise),
// or text that is not whitespace decides for xml; then everything is
// written as it comes: the output is never held whole.
// Characters the encoding cannot hold become character references in text
// and attribute values; in names, comments and processing instructions
// they are an error (OvrinXSLTSerializationException). A method named by a
// QName of another processor, or an encoding this serializer does not
// know, is reported as a warning and xml or UTF-8 used instead.
//
// The bytes go to the caller's stream in blocks; endDocument() flushes it.
// External synchronization required: one transformation at a time.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ovrinxslt_export.hpp"
#include "xslt/OvrinXSLTOutputProperties.hpp"
#include "xslt/OvrinXSLTResultHandler.hpp"

class OvrinXSLTMarkupWriter;

class OVRINXSLT_EXPORT OvrinXSLTSerializer : public OvrinXSLTResultHandler {
public:
    // Receives each warning as one line of text.
    using WarningHandler = std::function<void(const std::string&)>;

    // Does not take ownership of `out`; copies `properties`.
    OvrinXSLTSerializer(std::ostream& out, const OvrinXSLTOutputProperties& properties,
                        WarningHandler warn = WarningHandler());
    ~OvrinXSLTSerializer() override;

    OvrinXSLTSerializer(const OvrinXSLTSerializer&) = delete;
    OvrinXSLTSerializer& operator=(const OvrinXSLTSerializer&) = delete;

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

    // "xml", "html" or "text" once decided; empty while the first element
    // has yet to decide.
    std::string getMethod() const;

private:
    // An event that came before the method was decided.
    struct HeldEvent {
        enum class Kind { Characters, CharactersUnescaped, Comment, ProcessingInstruction };
        Kind kind;
        OvrinDOMString first;
        OvrinDOMString second;
    };

    void decide(const char* method);

    std::ostream& m_out;
    OvrinXSLTOutputProperties m_properties;
    WarningHandler m_warn;
    std::unique_ptr<OvrinXSLTMarkupWriter> m_writer;
    std::string m_method;
    bool m_documentStarted = false;
    std::vector<HeldEvent> m_held;
};
