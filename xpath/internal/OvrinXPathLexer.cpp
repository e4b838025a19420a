/*
 * Turns the text of an XPath expression into a vector of tokens closed by an END token. tokenize
 * sets up a Scanner for one call; its run loop skips white space, judges from the token before
 * whether an operator may stand here, appends an empty token and has scan fill it while m_pos
 * moves past the characters read. Names go through an ASCII table first and the full Unicode
 * ranges after that, with surrogate pairs joined on the way. Text that forms no token ends the
 * work with a SYNTAX exception that carries the current offset.
 */
#include "xpath/internal/OvrinXPathLexer.hpp"

#include "xpath/OvrinXPathException.hpp"
#include "xpath/internal/OvrinXPathNumbers.hpp"

namespace {

// The colon is left out on purpose, since scan and scanQName split qualified names at it.
// Surrogates (0xD800 to 0xDFFF) fall between the ranges, so an unpaired one is refused as a name
// character.
bool isNameStart(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

// The hyphen and the dot count as name characters, so `a-b` is one name while `a - b` is a
// subtraction.
bool isNameChar(char32_t c) {
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Name characters below 0x80 by table: 1 a name start, 2 a name character
// only.
struct AsciiNames {
    // Starts as zeros: a character that the constructor does not mark stays 0 and ends a name.
    unsigned char kind[128] = {};
    // These tests have to agree with the ASCII part of isNameStart and isNameChar: below 0x80 the
    // scanner asks this table alone.
    constexpr AsciiNames() {
        for (int c = 0; c < 128; ++c) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
                kind[c] = 1;
            } else if (c == '-' || c == '.' || (c >= '0' && c <= '9')) {
                kind[c] = 2;
            }
        }
    }
};

constexpr AsciiNames kAsciiNames;

class Scanner {
public:
    // Keeps a view and copies nothing, so the text must stay alive while the scanner runs.
    explicit Scanner(std::u16string_view text) : m_text(text) {}

    std::vector<OvrinXPathToken> run() {
        // About one token for every three or four code units of a usual
        // expression: reserved once rather than grown.
        std::vector<OvrinXPathToken> tokens;
        // For 30 code units this reserves 14 places; the added 4 leaves room for END and for very
        // short expressions.
        tokens.reserve(m_text.size() / 3 + 4);
        // Each token is scanned where it stays: a token built aside and
        // copied in is read back wide right after narrow writes, which
        // stalls the copy.
        for (;;) {
            skipSpace();
            // Must be worked out before emplace_back, after which back() would be the new, empty
            // token. In `* * *` the first star has no token before it and is a name test, the
            // second follows an operand and multiplies, the third follows an operator and is a
            // name test again.
            bool operatorContext = !tokens.empty() && !startsOperand(tokens.back().kind);
            OvrinXPathToken& token = tokens.emplace_back();
            // Set before scan, which cuts names out of the text from this offset and returns to it
            // for one of its errors.
            token.offset = m_pos;
            // The end is told by position and not by peek, whose u'\0' could also be a character
            // of the text. END gets the text's length as its offset, so errors at the end point
            // there.
            if (m_pos >= m_text.size()) {
                token.kind = OvrinXPathToken::END;
                return tokens;
            }
            scan(token, operatorContext);
        }
    }

private:
    // Whether a token leaves the lexer expecting an operand (so that '*' is
    // a name test and 'and' a name): none, '@', '::', '(', '[', ',' or an
    // operator.
    static bool startsOperand(OvrinXPathToken::Kind kind) {
        // A new operator kind has to be listed here as well; otherwise a '*' after it would be
        // read as a multiplication and a name after it refused.
        switch (kind) {
            case OvrinXPathToken::AT:
            case OvrinXPathToken::COLON_COLON:
            case OvrinXPathToken::LEFT_PAREN:
            case OvrinXPathToken::LEFT_BRACKET:
            case OvrinXPathToken::COMMA:
            case OvrinXPathToken::AND:
            case OvrinXPathToken::OR:
            case OvrinXPathToken::MOD:
            case OvrinXPathToken::DIV:
            case OvrinXPathToken::MULTIPLY:
            case OvrinXPathToken::SLASH:
            case OvrinXPathToken::DOUBLE_SLASH:
            case OvrinXPathToken::PIPE:
            case OvrinXPathToken::PLUS:
            case OvrinXPathToken::MINUS:
            case OvrinXPathToken::EQUAL:
            case OvrinXPathToken::NOT_EQUAL:
            case OvrinXPathToken::LESS:
            case OvrinXPathToken::LESS_EQUAL:
            case OvrinXPathToken::GREATER:
            case OvrinXPathToken::GREATER_EQUAL:
                return true;
            default:
                return false;
        }
    }

    // Reports the place m_pos has at the moment of the call, so callers move m_pos first when the
    // fault lies further on.
    [[noreturn]] void fail(const std::string& message, const std::string& expected) const {
        throw OvrinXPathException(OvrinXPathException::SYNTAX, message, m_pos, expected);
    }

    // Past the end this gives u'\0', which lets callers compare characters ahead without a bounds
    // check of their own.
    char16_t peek(std::size_t ahead = 0) const {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : u'\0';
    }

    // The code point at `at` and its length in units.
    char32_t codePoint(std::size_t at, std::size_t& units) const {
        if (at >= m_text.size()) {
            // Zero units mark the end of the text and tell it from a real U+0000, which has one
            // unit.
            units = 0;
            return 0;
        }
        char16_t unit = m_text[at];
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < m_text.size() &&
            m_text[at + 1] >= 0xDC00 && m_text[at + 1] <= 0xDFFF) {
            units = 2;
            // The pair D835 DC00 gives 0x10000 + (0x35 << 10) + 0 = 0x1D400.
            return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                   (static_cast<char32_t>(m_text[at + 1]) - 0xDC00);
        }
        // An unpaired surrogate also comes out here, as one unit with its own value, and the name
        // tests then refuse it.
        units = 1;
        return unit;
    }

    void skipSpace() {
        while (m_pos < m_text.size() && OvrinXPathNumbers::isXMLWhitespace(m_text[m_pos])) {
            ++m_pos;
        }
    }

    // Takes a position rather than using m_pos, so that callers can test the character after a
    // colon before they move. At the end of the text the answer is false.
    bool atNameStart(std::size_t at) const {
        if (at < m_text.size() && m_text[at] < 0x80) {
            return kAsciiNames.kind[m_text[at]] == 1;
        }
        std::size_t units = 0;
        char32_t c = codePoint(at, units);
        return units != 0 && isNameStart(c);
    }

    // An NCName from m_pos; the caller checked its first character.
    std::u16string_view scanNCName() {
        std::size_t start = m_pos;
        // ASCII by table; any other character through the full test. An
        // ASCII character the table refuses ends the name.
        for (;;) {
            // Kinds 1 and 2 both continue a name: the stricter rule for the first character was
            // applied by the caller.
            while (m_pos < m_text.size() && m_text[m_pos] < 0x80 &&
                   kAsciiNames.kind[m_text[m_pos]] != 0) {
                ++m_pos;
            }
            // The table loop stops for one of three reasons; the end of the text and a refused
            // ASCII character finish the name here, and a wider character goes on to the full
            // test.
            if (m_pos >= m_text.size() || m_text[m_pos] < 0x80) {
                break;
            }
            std::size_t units = 0;
            char32_t c = codePoint(m_pos, units);
            if (!isNameChar(c)) {
                break;
            }
            // Moves over both halves of a surrogate pair at once, so a name is never cut inside a
            // character.
            m_pos += units;
        }
        return m_text.substr(start, m_pos - start);
    }

    // The first character after white space from m_pos, and where it is.
    std::size_t nextNonSpace() const {
        std::size_t at = m_pos;
        while (at < m_text.size() && OvrinXPathNumbers::isXMLWhitespace(m_text[at])) {
            ++at;
        }
        return at;
    }

    // Needs m_pos on a character inside the text that is not white space. Either it sets the
    // token's kind and leaves m_pos just after the token, or it throws.
    void scan(OvrinXPathToken& token, bool operatorContext) {
        char16_t c = peek();
        switch (c) {
            case u'/':
                if (peek(1) == u'/') {
                    m_pos += 2;
                    token.kind = OvrinXPathToken::DOUBLE_SLASH;
                } else {
                    ++m_pos;
                    token.kind = OvrinXPathToken::SLASH;
                }
                return;
            case u'[':
                ++m_pos;
                token.kind = OvrinXPathToken::LEFT_BRACKET;
                return;
            case u']':
                ++m_pos;
                token.kind = OvrinXPathToken::RIGHT_BRACKET;
                return;
            case u'(':
                ++m_pos;
                token.kind = OvrinXPathToken::LEFT_PAREN;
                return;
            case u')':
                ++m_pos;
                token.kind = OvrinXPathToken::RIGHT_PAREN;
                return;
            case u'@':
                ++m_pos;
                token.kind = OvrinXPathToken::AT;
                return;
            case u',':
                ++m_pos;
                token.kind = OvrinXPathToken::COMMA;
                return;
            case u':':
                if (peek(1) == u':') {
                    m_pos += 2;
                    token.kind = OvrinXPathToken::COLON_COLON;
                    return;
                }
                // fail does not return, so control cannot run on into the next case.
                fail("unexpected ':'", "a name before ':'");
            case u'|':
                ++m_pos;
                token.kind = OvrinXPathToken::PIPE;
                return;
            case u'+':
                ++m_pos;
                token.kind = OvrinXPathToken::PLUS;
                return;
            case u'-':
                ++m_pos;
                token.kind = OvrinXPathToken::MINUS;
                return;
            case u'=':
                ++m_pos;
                token.kind = OvrinXPathToken::EQUAL;
                return;
            case u'!':
                if (peek(1) == u'=') {
                    m_pos += 2;
                    token.kind = OvrinXPathToken::NOT_EQUAL;
                    return;
                }
                fail("unexpected '!'", "'!='");
            case u'<':
                if (peek(1) == u'=') {
                    m_pos += 2;
                    token.kind = OvrinXPathToken::LESS_EQUAL;
                } else {
                    ++m_pos;
                    token.kind = OvrinXPathToken::LESS;
                }
                return;
            case u'>':
                if (peek(1) == u'=') {
                    m_pos += 2;
                    token.kind = OvrinXPathToken::GREATER_EQUAL;
                } else {
                    ++m_pos;
                    token.kind = OvrinXPathToken::GREATER;
                }
                return;
            case u'"':
            case u'\'': {
                // The literal ends at the next quote of the same sort, so the other sort may stand
                // inside it, as in "it's". There are no escapes.
                std::size_t close = m_text.find(c, m_pos + 1);
                if (close == std::u16string_view::npos) {
                    // m_pos is still on the opening quote, and that is the offset the error
                    // reports.
                    fail("unterminated literal", std::string("a closing ") + static_cast<char>(c));
                }
                token.kind = OvrinXPathToken::LITERAL;
                // For 'ab' at position 0 the closing quote is at 3, so 2 units are taken from
                // position 1. An empty literal gives a length of 0.
                token.text = m_text.substr(m_pos + 1, close - m_pos - 1);
                m_pos = close + 1;
                return;
            }
            case u'$': {
                // Passing the '$' first keeps it out of the token's text and makes the error point
                // at the place where the name should start. White space after '$' is refused.
                ++m_pos;
                if (!atNameStart(m_pos)) {
                    fail("'$' without a variable name", "a variable name");
                }
                token.kind = OvrinXPathToken::VARIABLE;
                token.text = scanQName();
                return;
            }
            case u'*':
                ++m_pos;
                if (operatorContext) {
                    token.kind = OvrinXPathToken::MULTIPLY;
                } else {
                    token.kind = OvrinXPathToken::NAME_TEST;
                    token.text = m_text.substr(m_pos - 1, 1);
                }
                return;
            case u'.':
                if (peek(1) == u'.') {
                    m_pos += 2;
                    token.kind = OvrinXPathToken::DOT_DOT;
                    return;
                }
                // Tested after '..' and before the plain dot: `.5` is a number, while a dot
                // without a digit after it is the context node.
                if (peek(1) >= u'0' && peek(1) <= u'9') {
                    scanNumber(token);
                    return;
                }
                ++m_pos;
                token.kind = OvrinXPathToken::DOT;
                return;
            default:
                break;
        }
        // A sign is no part of a number: `-1` gives MINUS and then NUMBER.
        if (c >= u'0' && c <= u'9') {
            scanNumber(token);
            return;
        }
        if (!atNameStart(m_pos)) {
            fail("unexpected character", "an expression");
        }
        std::u16string_view name = scanNCName();
        // After an operand just four words are allowed, so `div div div` is a name, an operator
        // and a name. The whole name is compared: in `a and-b` the word read is `and-b`, which is
        // an error.
        if (operatorContext) {
            if (name == u"and") {
                token.kind = OvrinXPathToken::AND;
            } else if (name == u"or") {
                token.kind = OvrinXPathToken::OR;
            } else if (name == u"mod") {
                token.kind = OvrinXPathToken::MOD;
            } else if (name == u"div") {
                token.kind = OvrinXPathToken::DIV;
            } else {
                // Goes back to the start of the name, so that the error points at the word and not
                // behind it.
                m_pos = token.offset;
                fail("a name where an operator belongs", "an operator");
            }
            return;
        }
        // prefix:* and prefix:local; no white space inside a QName.
        if (peek() == u':' && peek(1) != u':') {
            // A QName has no white space inside: it is one piece of the text.
            if (peek(1) == u'*') {
                // The token keeps the full `p:*`; the parser splits it at the colon.
                m_pos += 2;
                token.kind = OvrinXPathToken::NAME_TEST;
                token.text = m_text.substr(token.offset, m_pos - token.offset);
                return;
            }
            if (!atNameStart(m_pos + 1)) {
                // Steps over the colon so that the error points at the place of the local name.
                ++m_pos;
                fail("a prefix without a local name", "a local name or '*'");
            }
            ++m_pos;
            // The returned view is not needed: the text is cut from token.offset and so covers
            // prefix, colon and local name.
            scanNCName();
            token.text = m_text.substr(token.offset, m_pos - token.offset);
            // White space may stand before the '(', so `p:f (1)` is a call too. A prefixed name is
            // not compared with the node types.
            token.kind =
                nextNonSpaceIs(u'(') ? OvrinXPathToken::FUNCTION_NAME : OvrinXPathToken::NAME_TEST;
            return;
        }
        token.text = name;
        if (nextNonSpaceIs(u'(')) {
            // These words are node types just in front of a '('; `text` alone is a test for
            // elements of that name.
            bool nodeType = name == u"comment" || name == u"text" ||
                            name == u"processing-instruction" || name == u"node";
            token.kind = nodeType ? OvrinXPathToken::NODE_TYPE : OvrinXPathToken::FUNCTION_NAME;
            return;
        }
        // White space may stand before the '::', as in `child :: a`. The '::' is only looked at
        // here and becomes the next token.
        std::size_t at = nextNonSpace();
        if (at + 1 < m_text.size() && m_text[at] == u':' && m_text[at + 1] == u':') {
            token.kind = OvrinXPathToken::AXIS_NAME;
            return;
        }
        token.kind = OvrinXPathToken::NAME_TEST;
    }

    // Looks ahead without moving m_pos, so the white space is left for run to skip.
    bool nextNonSpaceIs(char16_t c) const {
        std::size_t at = nextNonSpace();
        return at < m_text.size() && m_text[at] == c;
    }

    // The colon is taken only when a local name follows it. For `$p:` the name is `p`, and the
    // colon left behind fails in the next scan.
    std::u16string_view scanQName() {
        std::size_t start = m_pos;
        scanNCName();
        if (peek() == u':' && peek(1) != u':' && atNameStart(m_pos + 1)) {
            ++m_pos;
            scanNCName();
        }
        return m_text.substr(start, m_pos - start);
    }

    void scanNumber(OvrinXPathToken& token) {
        std::size_t start = m_pos;
        while (peek() >= u'0' && peek() <= u'9') {
            ++m_pos;
        }
        // `1.` is accepted as well as `1.5`. In `1.2.3` the number ends after `1.2`, and `.3`
        // becomes a number token of its own, which the parser then refuses.
        if (peek() == u'.') {
            ++m_pos;
            while (peek() >= u'0' && peek() <= u'9') {
                ++m_pos;
            }
        }
        token.kind = OvrinXPathToken::NUMBER;
        // Both callers make sure of at least one digit, so parse does not return NaN here; a value
        // beyond the range of a double becomes infinity.
        token.number = OvrinXPathNumbers::parse(m_text.data() + start, m_pos - start);
    }

    std::u16string_view m_text;
    // The next code unit to read; it does not go beyond m_text.size().
    std::size_t m_pos = 0;
};

}  // namespace

std::vector<OvrinXPathToken> OvrinXPathLexer::tokenize(std::u16string_view expression) {
    return Scanner(expression).run();
}
