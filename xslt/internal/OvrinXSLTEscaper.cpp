/*
 * Walks UTF-16 strings code point by code point and sends them to the encoder, replacing what the
 * place in the output cannot take literally. Text and xml attribute values share escaped(), which
 * passes runs of plain ASCII on whole and looks closely only at the rest. For a character the
 * encoding lacks, strict() throws, while the other writers fall back to a reference or, in URI
 * attributes, to percent escapes. CDATA state outlives a call: successive cdata() calls continue
 * one section until closeCDATA() ends it.
 */
#include "xslt/internal/OvrinXSLTEscaper.hpp"

#include "xslt/OvrinXSLTSerializationException.hpp"

OvrinXSLTEscaper::OvrinXSLTEscaper(OvrinXSLTEncoder& encoder, const std::string& encodingName)
    : m_encoder(encoder), m_encodingName(encodingName) {}

char32_t OvrinXSLTEscaper::nextCodePoint(const OvrinDOMString& text,
                                         OvrinDOMString::size_type& index) {
    const char16_t unit = text[index++];
    // A high surrogate counts only with a low one right after it. Otherwise the next unit is left
    // unread, to be decoded on its own, and this one becomes U+FFFD.
    if (unit >= 0xD800 && unit <= 0xDBFF && index < text.length()) {
        const char16_t low = text[index];
        if (low >= 0xDC00 && low <= 0xDFFF) {
            ++index;
            // 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        return 0xFFFD;
    }
    return unit;
}

void OvrinXSLTEscaper::putOrReference(char32_t ch) {
    if (m_encoder.canEncode(ch)) {
        m_encoder.put(ch);
    } else {
        m_encoder.putCharacterReference(ch);
    }
}

// Nothing is escaped here, so the caller must pass text that is legal as it stands. The characters
// before an unencodable one have already gone to the encoder when this throws.
void OvrinXSLTEscaper::strict(const OvrinDOMString& text, const char* what) {
    const char16_t* units = text.c_str();
    const OvrinDOMString::size_type length = text.length();
    for (OvrinDOMString::size_type i = 0; i < length;) {
        // Every supported encoding holds ASCII: a run of it goes at once.
        OvrinDOMString::size_type end = i;
        while (end < length && units[end] < 0x80) {
            ++end;
        }
        if (end != i) {
            m_encoder.putASCIIRun(units + i, end - i);
            i = end;
            continue;
        }
        const char32_t ch = nextCodePoint(text, i);
        if (!m_encoder.canEncode(ch)) {
            throw OvrinXSLTSerializationException(
                std::string(what) + " holds a character (U+" +
                [](unsigned long value) {
                    static const char s_digits[] = "0123456789ABCDEF";
                    std::string hex;
                    // Digits come out lowest first, so each goes in at the front. The loop runs on
                    // to four digits: 0xE9 becomes "00E9".
                    do {
                        hex.insert(hex.begin(), s_digits[value % 16]);
                        value /= 16;
                    } while (value != 0 || hex.size() < 4);
                    return hex;
                }(ch) +
                ") that the output encoding " + m_encodingName + " cannot hold");
        }
        m_encoder.put(ch);
    }
}

void OvrinXSLTEscaper::text(const OvrinDOMString& text, bool html) {
    escaped(text, false, html);
}

void OvrinXSLTEscaper::raw(const OvrinDOMString& text) {
    for (OvrinDOMString::size_type i = 0; i < text.length();) {
        putOrReference(nextCodePoint(text, i));
    }
}

void OvrinXSLTEscaper::cdata(const OvrinDOMString& text) {
    for (OvrinDOMString::size_type i = 0; i < text.length();) {
        const char32_t ch = nextCodePoint(text, i);
        if (!m_encoder.canEncode(ch)) {
            // A reference is not recognised inside a CDATA section, so the section is closed
            // first; the next encodable character opens a new one.
            closeCDATA();
            m_encoder.putCharacterReference(ch);
            continue;
        }
        if (!m_cdataOpen) {
            m_encoder.putASCII("<![CDATA[");
            m_cdataOpen = true;
            m_cdataBrackets = 0;
        }
        // "a]]>b" comes out as "<![CDATA[a]]]]><![CDATA[>b]]>" once closed. The count is a member,
        // so "]]" at the end of one call and ">" at the start of the next are split as well.
        if (ch == U'>' && m_cdataBrackets == 2) {
            // "]]>" would end the section: end it between "]]" and ">".
            m_encoder.putASCII("]]><![CDATA[");
        }
        m_encoder.put(ch);
        // Capped at 2 because only the last two brackets matter: "]]]>" must be split just as
        // "]]>" is.
        m_cdataBrackets = ch == U']' ? std::min(m_cdataBrackets + 1, 2) : 0;
    }
}

void OvrinXSLTEscaper::closeCDATA() {
    // With no section open this does nothing, so it may be called at any time.
    if (m_cdataOpen) {
        m_encoder.putASCII("]]>");
        m_cdataOpen = false;
    }
}

void OvrinXSLTEscaper::xmlAttribute(const OvrinDOMString& value) {
    escaped(value, true, false);
}

namespace {

// Which characters below U+0080 go out as they are: in text (bit 0) and in
// an xml attribute value (bit 1); the others escaped() turns into
// references, or looks at more closely.
class PlainASCII {
public:
    PlainASCII() {
        for (unsigned ch = 0; ch < 0x80; ++ch) {
            const bool markup = ch == '&' || ch == '<' || ch == '>' || ch == '\r';
            const bool attributeOnly = ch == '"' || ch == '\t' || ch == '\n';
            // '&' gets 0 and is plain nowhere, '"' gets 1 and is plain in text only, 'a' gets 3
            // and is plain in both.
            m_bits[ch] =
                static_cast<unsigned char>((markup ? 0 : 1) | (markup || attributeOnly ? 0 : 2));
        }
    }

    bool plain(char16_t unit, bool attribute) const {
        // The range test comes first because the table has entries for units below 0x80 only.
        return unit < 0x80 && (m_bits[unit] & (attribute ? 2 : 1)) != 0;
    }

private:
    unsigned char m_bits[0x80];
};

const PlainASCII s_plainASCII;

}  // namespace

// With "a<b", "a" goes out as a run, '<' stops the run and becomes "&lt;", then "b" is the next
// run. A character that ends a run but has no reference in the switch goes through
// putOrReference().
void OvrinXSLTEscaper::escaped(const OvrinDOMString& text, bool attribute, bool html) {
    const char16_t* units = text.c_str();
    const OvrinDOMString::size_type length = text.length();
    for (OvrinDOMString::size_type i = 0; i < length;) {
        // A run of plain ASCII goes to the encoder at once.
        OvrinDOMString::size_type end = i;
        while (end < length && s_plainASCII.plain(units[end], attribute)) {
            ++end;
        }
        if (end != i) {
            m_encoder.putASCIIRun(units + i, end - i);
            i = end;
            continue;
        }
        const char32_t ch = nextCodePoint(text, i);
        const char* reference = nullptr;
        switch (ch) {
            case U'&':
                reference = "&amp;";
                break;
            case U'<':
                reference = "&lt;";
                break;
            case U'>':
                reference = "&gt;";
                break;
            case U'"':
                // A literal tab or line feed in an attribute value would be read back as a space
                // by an xml parser, and a quote would end the value; hence the references for
                // these three in attributes.
                reference = attribute ? "&quot;" : nullptr;
                break;
            case U'\t':
                reference = attribute ? "&#9;" : nullptr;
                break;
            case U'\n':
                reference = attribute ? "&#10;" : nullptr;
                break;
            case U'\r':
                // A carriage return would read back as a line end.
                reference = html ? nullptr : "&#13;";
                break;
            default:
                break;
        }
        if (reference != nullptr) {
            m_encoder.putASCII(reference);
        } else {
            putOrReference(ch);
        }
    }
}

// The bytes are UTF-8 whatever the output encoding is. U+00E9 becomes C3 A9 and is written as
// "%C3%A9", which is ASCII and so fits every supported encoding.
void OvrinXSLTEscaper::putPercentEscaped(char32_t ch) {
    static const char s_digits[] = "0123456789ABCDEF";
    unsigned char bytes[4];
    int count = 0;
    if (ch < 0x80) {
        bytes[count++] = static_cast<unsigned char>(ch);
    } else if (ch < 0x800) {
        bytes[count++] = static_cast<unsigned char>(0xC0 | (ch >> 6));
    } else if (ch < 0x10000) {
        bytes[count++] = static_cast<unsigned char>(0xE0 | (ch >> 12));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((ch >> 6) & 0x3F));
    } else {
        bytes[count++] = static_cast<unsigned char>(0xF0 | (ch >> 18));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((ch >> 12) & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((ch >> 6) & 0x3F));
    }
    // Each multi-byte form ends in the same kind of byte, the low six bits, so the branches above
    // leave it out and it is added once here.
    if (ch >= 0x80) {
        bytes[count++] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
    }
    for (int i = 0; i < count; ++i) {
        m_encoder.putASCII('%');
        m_encoder.putASCII(s_digits[bytes[i] >> 4]);
        m_encoder.putASCII(s_digits[bytes[i] & 0xF]);
    }
}

void OvrinXSLTEscaper::htmlAttribute(const OvrinDOMString& value, bool uri) {
    for (OvrinDOMString::size_type i = 0; i < value.length();) {
        const char32_t ch = nextCodePoint(value, i);
        if (ch == U'&') {
            // nextCodePoint() has already moved i past the '&', so value[i] is the unit that
            // follows it.
            m_encoder.putASCII(value[i] == u'{' ? "&" : "&amp;");
        } else if (ch == U'"') {
            m_encoder.putASCII("&quot;");
        } else if (uri && (ch <= 0x20 || ch >= 0x7F)) {
            putPercentEscaped(ch);
        } else {
            putOrReference(ch);
        }
    }
}
