// OvrinXSLTEncoder: the bytes of the output encodings the serializer
// supports, collected in a buffer and handed to the caller's stream in
// blocks, so that output leaves as it is made.
//
// UTF-8, UTF-16 (little-endian after a byte order mark; UTF-16LE and
// UTF-16BE without one), ISO-8859-1 and US-ASCII, by their registered names
// and common aliases, case-insensitively. Characters arrive as Unicode code
// points; the caller asks canEncode() first and writes a character
// reference (or reports an error) for what the encoding cannot hold.
//
// External synchronization required: one thread at a time per object.
#pragma once

#include <deque>
#include <ostream>
#include <string>

class OvrinXSLTEncoder {
public:
    enum class Kind { UTF8, UTF16LE, UTF16BE, Latin1, ASCII };

    // Whether `name` names a supported encoding; if so, `kind` is set.
    static bool lookup(const std::string& name, Kind& kind);

    // Writes to `out`; a UTF-16 output named "UTF-16" starts with a byte
    // order mark. Does not take ownership of `out`.
    OvrinXSLTEncoder(std::ostream& out, Kind kind, bool byteOrderMark);
    ~OvrinXSLTEncoder();

    OvrinXSLTEncoder(const OvrinXSLTEncoder&) = delete;
    OvrinXSLTEncoder& operator=(const OvrinXSLTEncoder&) = delete;

    bool canEncode(char32_t ch) const {
        switch (m_kind) {
            case Kind::Latin1:
                return ch < 0x100;
            case Kind::ASCII:
                return ch < 0x80;
            default:
                return true;
        }
    }

    // One character the encoding can hold (see canEncode()).
    void put(char32_t ch) {
        if (ch < 0x80 && m_bytewise && !m_holding) {
            m_back->push_back(static_cast<char>(ch));
            if (m_back->size() >= s_blockSize) {
                writeBlock();
            }
            return;
        }
        putHeld(ch);
    }
    // `count` characters below U+0080, as one run.
    void putASCIIRun(const char16_t* units, std::size_t count);
    // ASCII markup ("<", "&amp;", a character reference).
    void putASCII(const char* text);
    void putASCII(char ch) { put(static_cast<unsigned char>(ch)); }
    // The decimal character reference "&#N;".
    void putCharacterReference(char32_t ch);

    // A place where a line break may be inserted later; returns its id.
    unsigned long openHold();
    // Inserts a line break at hold `id` or not; a hold already resolved
    // (by the bound on held bytes) is left as it is.
    void resolveHold(unsigned long id, bool lineBreak);

    // Hands what is buffered to the stream and flushes it; throws
    // OvrinXSLTSerializationException when the stream has failed.
    void flush();

    static constexpr std::size_t s_holdLimit = 1024 * 1024;
    // Bytes gathered before they go to the stream.
    static constexpr std::size_t s_blockSize = 16 * 1024;

private:
    // Bytes up to a hold; `held` while the hold at the segment's end waits.
    struct Segment {
        std::string bytes;
        bool held = false;
    };

    void encode(char32_t ch, std::string& bytes) const;
    // put() for any character, with holds waiting or not.
    void putHeld(char32_t ch);
    // Writes the back segment, the only one, and empties it.
    void writeBlock();
    // Writes the leading segments whose holds are resolved.
    void drain();
    void writeOut(const std::string& bytes);

    std::ostream& m_out;
    Kind m_kind;
    // Never empty; bytes go to the back one.
    std::deque<Segment> m_segments;
    // The bytes of m_segments.back(); whether a hold waits (more than one
    // segment); whether a character below U+0080 is one byte of its own.
    std::string* m_back = nullptr;
    bool m_holding = false;
    bool m_bytewise = false;
    // The id of the hold at the end of m_segments.front().
    unsigned long m_firstHoldId = 0;
    std::size_t m_heldBytes = 0;
};
