/*
 * Follows DTD text far enough to tell whether a parameter entity reference stands between
 * declarations or within one. next() runs advance(), which calls the reader for the current state
 * until a reference turns up or the text ends. Position, state and section depth carry over
 * between calls, so references have to be asked for in text order. Anything the scanner cannot
 * follow makes it Broken for good, and next() then answers Unknown. Static functions check an
 * entity's text as a whole and turn raw bytes into text fit for scanning.
 */
#include "platform/brenic/internal/DeclarationScanner.hpp"

#include <cstring>
#include <utility>

#include "platform/brenic/internal/Utf.hpp"

namespace brenic_internal {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes from 0x80 up count as name characters without being decoded, so a multi-byte UTF-8
// character passes through a name whole. The unsigned copy is needed because plain char may be
// signed.
bool isNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || u >= 0x80;
}

bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// `at` must not be past the end, or compare() throws; text shorter than the prefix just does not
// match.
bool startsWith(const std::string& text, std::size_t at, const char* prefix) {
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// Changes ASCII letters only, whatever the locale.
std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

std::string trimmed(const std::string& s) {
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && isBlank(s[first])) {
        ++first;
    }
    while (last > first && isBlank(s[last - 1])) {
        --last;
    }
    return s.substr(first, last - first);
}

// Whether libxml2 decodes an entity in `encoding` (upper case) into the
// same ASCII characters as its bytes: the encodings that keep every byte
// below 0x80 as that character and use such bytes for nothing else.
bool keepsAscii(const std::string& encoding) {
    static const char* const kNames[] = {"UTF-8",       "UTF8",       "US-ASCII", "ASCII",
                                         "ISO-LATIN-1", "ISO_8859-1", "LATIN1",   "ISO-8859-",
                                         "WINDOWS-125", "CP125"};
    for (const char* name : kNames) {
        const std::size_t n = std::strlen(name);
        // Entries ending in '-' or '5' are prefixes, the others must match in full: "ISO-8859-"
        // accepts "ISO-8859-15" and "WINDOWS-125" accepts "WINDOWS-1252", but "ASCII" accepts only
        // itself.
        const bool prefix = name[n - 1] == '-' || name[n - 1] == '5';
        if (prefix ? encoding.compare(0, n, name) == 0 : encoding == name) {
            return true;
        }
    }
    return false;
}

// The encoding a text declaration at the start of `text` names (empty for
// none).
std::string declaredIn(const std::string& text) {
    std::string name;
    std::size_t quote = 0;
    return DeclarationScanner::declaredEncoding(text, name, quote) ? name : std::string();
}

// Fails on an odd byte count, as half a unit would be left over. In little-endian order the bytes
// 3C 00 give lo 0x3C and hi 0, hence the unit 0x003C, '<'.
bool decodeUtf16(const unsigned char* bytes, std::size_t length, bool little, std::string& out) {
    if (length % 2 != 0) {
        return false;
    }
    std::u16string units;
    units.reserve(length / 2);
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        const unsigned lo = little ? bytes[i] : bytes[i + 1];
        const unsigned hi = little ? bytes[i + 1] : bytes[i];
        units.push_back(static_cast<char16_t>(hi << 8 | lo));
    }
    out.clear();
    brenicutf::appendUtf8(units.data(), units.size(), out);
    return true;
}

}  // namespace

DeclarationScanner::DeclarationScanner(std::string text, bool betweenDeclarations)
    : m_text(std::move(text)), m_state(betweenDeclarations ? State::Between : State::Declaration) {}

// The caller names the reference it expects next. Another name, or the end of the text, means the
// two have lost step, so the scanner is broken on purpose and later calls answer Unknown too
// instead of a wrong place.
DeclarationScanner::Place DeclarationScanner::next(const std::string& name,
                                                   const EntityText& entityText) {
    Reference found;
    if (m_state == State::Broken || !advance(found, entityText) || found.name != name) {
        fail();
        return Place::Unknown;
    }
    return found.place;
}

// Runs a scanner of its own over the text and ignores the references it meets. The text passes
// only if the scan stops at its very end, between declarations and with no INCLUDE section open:
// "<!ELEMENT a (b)>" passes, "<!ELEMENT a" ends in the Declaration state and does not. Empty text
// passes.
bool DeclarationScanner::isWholeDeclarations(const std::string& text,
                                             const EntityText& entityText) {
    DeclarationScanner scanner(text, true);
    // Lets a section whose keyword comes from an entity without available text count as IGNORE
    // instead of breaking the scan.
    scanner.m_lenient = true;
    Reference found;
    while (scanner.advance(found, entityText)) {
    }
    return scanner.m_state == State::Between && scanner.m_pos >= scanner.m_text.size() &&
           scanner.m_sections == 0;
}

// Quotes must pair up within the text, and '<' may stand only inside them. The jump to the closing
// quote is what lets "a<b" in quotes pass.
bool DeclarationScanner::isDeclarationPart(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = text.find(c, i + 1);
            if (close == std::string::npos) {
                return false;
            }
            i = close;
        } else if (c == '<') {
            return false;
        }
    }
    return true;
}

// On success `quote` is the index of the opening quote. In <?xml version="1.0" encoding="UTF-8"?>
// the word starts at 20, the '=' is at 28 and the quote at 29, so the name is the 5 characters
// from 30. On failure neither output is touched.
bool DeclarationScanner::declaredEncoding(const std::string& text, std::string& name,
                                          std::size_t& quote) {
    // The blank after "<?xml" keeps out processing instructions whose target merely starts that
    // way, such as "<?xml-stylesheet".
    if (text.compare(0, 5, "<?xml") != 0 || text.size() < 6 || !isBlank(text[5])) {
        return false;
    }
    const std::string declaration = text.substr(0, text.find("?>"));
    std::size_t at = declaration.find("encoding");
    // Only a match after a blank counts, not the tail of a longer word. at - 1 cannot go below 0,
    // as the declaration starts with "<?xml" and a blank.
    while (at != std::string::npos && !isBlank(declaration[at - 1])) {
        at = declaration.find("encoding", at + 1);
    }
    if (at == std::string::npos) {
        return false;
    }
    at += 8;
    while (at < declaration.size() && isBlank(declaration[at])) {
        ++at;
    }
    if (at >= declaration.size() || declaration[at] != '=') {
        return false;
    }
    ++at;
    while (at < declaration.size() && isBlank(declaration[at])) {
        ++at;
    }
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) {
        return false;
    }
    const std::size_t close = declaration.find(declaration[at], at + 1);
    if (close == std::string::npos) {
        return false;
    }
    name = declaration.substr(at + 1, close - at - 1);
    quote = at;
    return true;
}

// Gives false whenever the bytes might read differently to the parser than to the scanner; `out`
// may have been written by then. An encoding name passed in comes before the one the text
// declares.
bool DeclarationScanner::decode(const unsigned char* bytes, std::size_t length,
                                const std::string& declaredEncoding, std::string& out) {
    const std::string named = upper(declaredEncoding);
    // A prefix test, so that "UTF-16LE" and "UTF-16BE" match as well.
    const auto utf16 = [](const std::string& name) {
        return name.compare(0, 6, "UTF-16") == 0 || name.compare(0, 5, "UTF16") == 0;
    };
    // UTF-16 from the byte order mark or the first two characters.
    int order = 0;  // 1: little endian, 2: big endian
    std::size_t start = 0;
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        order = 1;
        start = 2;
    } else if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        order = 2;
        // Without a byte order mark, "<?" shows the order by where its zero bytes fall: 3C 00 3F
        // 00 is little endian, 00 3C 00 3F big endian.
        start = 2;
    } else if (length >= 4 && bytes[0] == '<' && bytes[1] == 0 && bytes[2] == '?' &&
               bytes[3] == 0) {
        order = 1;
    } else if (length >= 4 && bytes[0] == 0 && bytes[1] == '<' && bytes[2] == 0 &&
               bytes[3] == '?') {
        order = 2;
    }
    if (order != 0) {
        // Bytes that are plainly UTF-16 under another encoding's name are a contradiction, so
        // nothing is assumed.
        if (!named.empty() && !utf16(named)) {
            return false;
        }
        if (!decodeUtf16(bytes + start, length - start, order == 1, out)) {
            return false;
        }
        const std::string declared = upper(declaredIn(out));
        return out.find('\0') == std::string::npos && (declared.empty() || utf16(declared));
    }
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        start = 3;
    }
    out.assign(reinterpret_cast<const char*>(bytes) + start, length - start);
    // A NUL byte: another multi-byte form (UCS-4), or text the parser may
    // end at.
    if (out.find('\0') != std::string::npos) {
        return false;
    }
    // With no encoding named anywhere the bytes are taken as they are. A UTF-16 name fails here,
    // as the bytes did not look like UTF-16 above.
    const std::string encoding = named.empty() ? upper(declaredIn(out)) : named;
    return encoding.empty() || keepsAscii(encoding);
}

bool DeclarationScanner::advance(Reference& found, const EntityText& entityText) {
    // A keyword is worked on even at the end of the text: in "<![%x;" the text of x may itself be
    // "INCLUDE[" and open the section.
    while (m_pos < m_text.size() || m_state == State::Keyword) {
        bool got = false;
        switch (m_state) {
            case State::Between:
                got = readBetween(found);
                break;
            case State::Declaration:
                got = readDeclaration(found);
                break;
            case State::Keyword:
                got = readKeyword(found, entityText);
                break;
            case State::Broken:
                return false;
        }
        if (got) {
            return true;
        }
        if (m_state == State::Broken) {
            return false;
        }
        // The text ended before the section's '[', so no later call could go on from here.
        if (m_pos >= m_text.size() && m_state == State::Keyword) {
            return fail();
        }
    }
    // Plain end of text leaves the state as it is; isWholeDeclarations() reads from it whether a
    // declaration was still open.
    return false;
}

// True means a reference was found. False with a new state hands over to another reader through
// advance(); false with the state unchanged means the text is used up.
bool DeclarationScanner::readBetween(Reference& found) {
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (isBlank(c)) {
            ++m_pos;
        } else if (c == '%') {
            if (!readReference(found.name)) {
                return fail();
            }
            found.place = Place::BetweenDeclarations;
            // The longer openers are tested before the plain "<!" of a declaration, which also
            // needs a capital letter after it.
            return true;
        } else if (startsWith(m_text, m_pos, "<!--")) {
            m_pos += 4;
            if (!skipPast("-->")) {
                return fail();
            }
        } else if (startsWith(m_text, m_pos, "<?")) {
            m_pos += 2;
            if (!skipPast("?>")) {
                return fail();
            }
        } else if (startsWith(m_text, m_pos, "<![")) {
            m_pos += 3;
            m_keyword.clear();
            m_keywordReferences.clear();
            m_state = State::Keyword;
            return false;
        } else if (startsWith(m_text, m_pos, "<!") && m_pos + 2 < m_text.size() &&
                   m_text[m_pos + 2] >= 'A' && m_text[m_pos + 2] <= 'Z') {
            m_pos += 2;
            m_state = State::Declaration;
            return false;
        } else if (m_sections > 0 && startsWith(m_text, m_pos, "]]>")) {
            m_pos += 3;
            --m_sections;
        } else {
            return fail();
        }
    }
    return false;
}

bool DeclarationScanner::readDeclaration(Reference& found) {
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        // Literals are skipped whole, so a '>' or '%' inside quotes neither ends the declaration
        // nor counts as a reference.
        if (c == '"' || c == '\'') {
            const std::size_t close = m_text.find(c, m_pos + 1);
            if (close == std::string::npos) {
                // An unclosed literal takes the rest of the text, and the state stays Declaration,
                // so the text does not pass as whole declarations.
                m_pos = m_text.size();
                return false;
            }
            m_pos = close + 1;
        } else if (c == '>') {
            ++m_pos;
            m_state = State::Between;
            return false;
        } else if (c == '<') {
            return fail();
        } else if (c == '%' && m_pos + 1 < m_text.size() && isNameStart(m_text[m_pos + 1])) {
            if (!readReference(found.name)) {
                return fail();
            }
            found.place = Place::InDeclaration;
            return true;
        } else {
            ++m_pos;
        }
    }
    return false;
}

// Works in two steps when the keyword is a reference: the first call reports the reference, the
// next one looks up its text through entityText and carries on. A keyword written out is read in
// one go.
bool DeclarationScanner::readKeyword(Reference& found, const EntityText& entityText) {
    if (!m_keywordReferences.empty() && m_keyword.empty()) {
        // Back after the reference that gave the keyword: its text, which
        // may open the section's content too ("INCLUDE[").
        std::string text;
        if (m_keywordReferences.size() == 1 && entityText &&
            entityText(m_keywordReferences[0], text)) {
            text = trimmed(text);
        } else if (m_lenient) {
            text = "IGNORE";
        }
        // The entity may bring the bracket along: " INCLUDE [ " is trimmed to "INCLUDE [", loses
        // the '[' and is trimmed again to "INCLUDE".
        if (!text.empty() && text.back() == '[') {
            text.pop_back();
            return openSection(trimmed(text));
        }
        if (text != "INCLUDE" && text != "IGNORE") {
            return fail();
        }
        m_keyword = text;
    }
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (isBlank(c)) {
            ++m_pos;
        } else if (c == '%') {
            // One reference may stand for the keyword, and only where no keyword has been read
            // yet.
            if (!readReference(found.name) || !m_keyword.empty() || !m_keywordReferences.empty()) {
                return fail();
            }
            m_keywordReferences.push_back(found.name);
            found.place = Place::InDeclaration;
            return true;
        } else if (c >= 'A' && c <= 'Z' && m_keyword.empty()) {
            while (m_pos < m_text.size() && m_text[m_pos] >= 'A' && m_text[m_pos] <= 'Z') {
                m_keyword += m_text[m_pos++];
            }
        } else if (c == '[') {
            ++m_pos;
            return openSection(m_keyword);
        } else {
            return fail();
        }
    }
    return false;
}

// INCLUDE only raises the depth, as its content is scanned like any other declarations; IGNORE
// content is consumed here at once. An empty or unknown keyword breaks the scan. The result is
// false in each case, since no reference was found.
bool DeclarationScanner::openSection(const std::string& keyword) {
    m_state = State::Between;
    if (keyword == "INCLUDE") {
        ++m_sections;
        return false;
    }
    if (keyword == "IGNORE" && skipIgnored()) {
        return false;
    }
    return fail();
}

// Expects m_pos on the '%' and moves it only on success. For "%x.y;" at 0 the ';' is at 4, so the
// name is the 3 characters from 1 and m_pos becomes 5.
bool DeclarationScanner::readReference(std::string& name) {
    std::size_t at = m_pos + 1;
    if (at >= m_text.size() || !isNameStart(m_text[at])) {
        return false;
    }
    while (at < m_text.size() && isNameChar(m_text[at])) {
        ++at;
    }
    if (at >= m_text.size() || m_text[at] != ';') {
        return false;
    }
    name = m_text.substr(m_pos + 1, at - m_pos - 1);
    m_pos = at + 1;
    return true;
}

// Callers step over the opener first, so that the dashes of "<!--" cannot serve as part of the
// closing "-->".
bool DeclarationScanner::skipPast(const char* close) {
    const std::size_t at = m_text.find(close, m_pos);
    if (at == std::string::npos) {
        m_pos = m_text.size();
        return false;
    }
    m_pos = at + std::strlen(close);
    return true;
}

// Starts at depth 1 for the section already opened. Nested openers count whatever their keyword:
// "a<![b]]>c]]>" goes 1, 2, 1, 0 and ends after the last "]]>". Quotes, comments and references
// mean nothing in here.
bool DeclarationScanner::skipIgnored() {
    std::size_t depth = 1;
    while (m_pos < m_text.size()) {
        if (startsWith(m_text, m_pos, "<![")) {
            ++depth;
            m_pos += 3;
        } else if (startsWith(m_text, m_pos, "]]>")) {
            m_pos += 3;
            if (--depth == 0) {
                return true;
            }
        } else {
            ++m_pos;
        }
    }
    return false;
}

// Returns false so that readers can leave with `return fail()`. No path leads out of Broken.
bool DeclarationScanner::fail() {
    m_state = State::Broken;
    return false;
}

}  // namespace brenic_internal
