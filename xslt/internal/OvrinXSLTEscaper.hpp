// OvrinXSLTEscaper: writes strings through an OvrinXSLTEncoder with the
// escaping each place in the output calls for: text, attribute values of
// the xml and html methods, CDATA sections, and the places (names,
// comments, processing instructions) where a character the encoding cannot
// hold is an error rather than a character reference (XSLT 1.0 §16.1).
//
// External synchronization required: one thread at a time per object.
#pragma once

#include <string>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xslt/internal/OvrinXSLTEncoder.hpp"

class OvrinXSLTEscaper {
public:
    // Does not take ownership of `encoder`; `encodingName` names it in
    // error messages.
    OvrinXSLTEscaper(OvrinXSLTEncoder& encoder, const std::string& encodingName);

    // Markup: each character must be encodable, or the write throws
    // OvrinXSLTSerializationException naming `what` ("an element name").
    void strict(const OvrinDOMString& text, const char* what);
    // Character data: '&', '<' and '>' escaped (and, for xml, a carriage
    // return); characters the encoding cannot hold as references.
    void text(const OvrinDOMString& text, bool html);
    // Text with escaping disabled: only the unencodable become references.
    void raw(const OvrinDOMString& text);
    // Text inside a CDATA section, opened here if none is open; "]]>" and
    // unencodable characters step outside the section.
    void cdata(const OvrinDOMString& text);
    void closeCDATA();
    // An attribute value of the xml method, quoted with '"'.
    void xmlAttribute(const OvrinDOMString& value);
    // An attribute value of the html method: '<' is left alone, '&' before
    // '{' too; in a URI attribute characters above U+007F (XSLT 1.0 §16.2),
    // and the space and control characters a URI cannot hold either, become
    // %HH escapes of their UTF-8 bytes.
    void htmlAttribute(const OvrinDOMString& value, bool uri);

    // The next Unicode code point of `text` from `index`, which moves past
    // it; an unpaired surrogate reads as U+FFFD.
    static char32_t nextCodePoint(const OvrinDOMString& text, OvrinDOMString::size_type& index);

private:
    // Text (or, with `attribute`, an attribute value of the xml method) with
    // the markup characters as references.
    void escaped(const OvrinDOMString& text, bool attribute, bool html);
    void putOrReference(char32_t ch);
    void putPercentEscaped(char32_t ch);

    OvrinXSLTEncoder& m_encoder;
    std::string m_encodingName;
    bool m_cdataOpen = false;
    // How many ']' end what the open CDATA section holds (0 to 2).
    int m_cdataBrackets = 0;
};
