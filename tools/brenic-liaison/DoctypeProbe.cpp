#include "tools/brenic-liaison/DoctypeProbe.hpp"

#include <cstring>
#include <string>

namespace {

// Characters of the prolog, one at a time: ASCII as it stands, anything
// else as 0x80, -1 at the end.
class PrologReader {
public:
    explicit PrologReader(std::istream& in) : m_in(in) {
        const int b0 = m_in.get();
        const int b1 = m_in.get();
        if (b0 == 0xFE && b1 == 0xFF) {
            m_units = BigEndian;
        } else if (b0 == 0xFF && b1 == 0xFE) {
            m_units = LittleEndian;
        } else if (b0 == 0 && b1 == '<') {
            // There is no byte order mark here: the two bytes already are the first character, so
            // it is kept for next().
            m_units = BigEndian;
            m_pending = '<';
        } else if (b0 == '<' && b1 == 0) {
            m_units = LittleEndian;
            m_pending = '<';
        } else if (b0 == 0xEF && b1 == 0xBB) {
            // Drops the third byte of the UTF-8 byte order mark.
            m_in.get();
        } else {
            // Bytes as they stand; the two read are given back first.
            m_back = std::string(1, static_cast<char>(b0)) + static_cast<char>(b1);
            // End of input is negative and not a byte, so it must not be given back as one.
            if (b1 < 0) {
                m_back.resize(b0 < 0 ? 0 : 1);
            }
        }
    }

    int next() {
        if (m_pending >= 0) {
            const int c = m_pending;
            m_pending = -1;
            return c;
        }
        if (!m_back.empty()) {
            const int c = static_cast<unsigned char>(m_back[0]);
            m_back.erase(0, 1);
            return shown(c);
        }
        if (m_units == Bytes) {
            const int c = m_in.get();
            return c < 0 ? -1 : shown(c);
        }
        const int first = m_in.get();
        const int second = m_in.get();
        if (first < 0 || second < 0) {
            return -1;
        }
        // The bytes 0x00 0x3C in big-endian order give 0x3C, which is '<'.
        const int unit = m_units == BigEndian ? (first << 8) | second : (second << 8) | first;
        return shown(unit);
    }

    // `c` is the next character again.
    void unget(int c) { m_pending = c; }

    // True when the next characters are `text`.
    bool follows(const char* text) {
        // Characters read are not given back, even when they do not match.
        for (; *text != '\0'; ++text) {
            if (next() != *text) {
                return false;
            }
        }
        return true;
    }

    // Reads up to and including `end`; false at the end of the input.
    bool skipPast(const std::string& end) {
        std::string tail;
        for (int c = next(); c >= 0; c = next()) {
            tail += static_cast<char>(c);
            // Keeps only as many characters as end has, so "--->" still matches "-->" after its
            // first hyphen has moved out.
            if (tail.size() > end.size()) {
                tail.erase(0, 1);
            }
            if (tail == end) {
                return true;
            }
        }
        return false;
    }

private:
    enum Units { Bytes, BigEndian, LittleEndian };

    static int shown(int c) { return c < 0x80 ? c : 0x80; }

    std::istream& m_in;
    Units m_units = Bytes;
    int m_pending = -1;
    std::string m_back;
};

bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameStart(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

// Reads from `c` on past the next of `stops` that is outside quotes, and
// gives it; -1 at the end.
int skipTo(PrologReader& reader, int c, const char* stops) {
    int quote = 0;
    for (; c >= 0; c = reader.next()) {
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (std::strchr(stops, c) != nullptr) {
            return c;
        }
    }
    return -1;
}

// Reads past the next `>` that is outside quotes; false at the end.
bool skipDeclaration(PrologReader& reader) {
    return skipTo(reader, reader.next(), ">") >= 0;
}

// Whether the internal subset, read from after its '[', may declare
// elements: an element declaration, or a parameter-entity reference
// between declarations. Comments, instructions and other declarations
// (their literals too) are read past.
bool internalDeclaresElements(PrologReader& reader) {
    for (int c = reader.next(); c >= 0 && c != ']'; c = reader.next()) {
        if (c == '%') {
            if (isNameStart(reader.next())) {
                return true;
            }
        } else if (c == '<') {
            c = reader.next();
            if (c == '?') {
                if (!reader.skipPast("?>")) {
                    return false;
                }
            } else if (c == '!') {
                c = reader.next();
                if (c == '-') {
                    if (reader.next() != '-' || !reader.skipPast("-->")) {
                        return false;
                    }
                } else if (c == 'E') {
                    c = reader.next();
                    if (c == 'L') {
                        return true;
                    }
                    reader.unget(c);
                    if (!skipDeclaration(reader)) {
                        return false;
                    }
                } else if (!skipDeclaration(reader)) {
                    return false;
                }
            }
        }
    }
    return false;
}

// Reads the document type declaration from after "<!DOCTYPE".
void readDoctype(PrologReader& reader, DoctypeFacts& facts) {
    int c = reader.next();
    while (isSpace(c)) {
        c = reader.next();
    }
    // The name.
    while (c >= 0 && !isSpace(c) && c != '[' && c != '>') {
        c = reader.next();
    }
    while (isSpace(c)) {
        c = reader.next();
    }
    facts.externalSubset = c == 'S' || c == 'P';
    if (skipTo(reader, c, "[>") == '[') {
        facts.internalDeclaresElements = internalDeclaresElements(reader);
    }
}

}  // namespace

DoctypeFacts DoctypeProbe::probe(std::istream& in) {
    DoctypeFacts facts;
    PrologReader reader(in);
    int c = reader.next();
    for (;;) {
        while (isSpace(c)) {
            c = reader.next();
        }
        if (c != '<') {
            return facts;
        }
        c = reader.next();
        if (c == '?') {
            if (!reader.skipPast("?>")) {
                return facts;
            }
        } else if (c == '!') {
            c = reader.next();
            if (c == 'D') {
                facts.present = reader.follows("OCTYPE");
                if (facts.present) {
                    readDoctype(reader, facts);
                }
                return facts;
            }
            if (c != '-' || reader.next() != '-' || !reader.skipPast("-->")) {
                return facts;
            }
        } else {
            return facts;
        }
        c = reader.next();
    }
}
