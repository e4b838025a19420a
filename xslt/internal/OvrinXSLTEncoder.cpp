/*
 * Turns code points into the bytes of one output encoding and passes them to a stream in blocks.
 * Bytes gather in a queue of segments; while no hold waits there is a single one, written out once
 * it reaches s_blockSize. openHold() ends the back segment at a spot where a line break may still
 * come, and nothing from there on is written until resolveHold() settles it, which keeps the
 * output in order. The destructor writes nothing, so flush() has to be the last call.
 */
#include "xslt/internal/OvrinXSLTEncoder.hpp"

#include <cctype>

#include "xslt/OvrinXSLTSerializationException.hpp"

namespace {

struct EncodingName {
    const char* name;
    OvrinXSLTEncoder::Kind kind;
};

// Entries are in lower case because lookup() compares them with a lower-cased name. Plain "utf-16"
// maps to little-endian; the byte order mark is a separate constructor argument.
const EncodingName s_names[] = {
    {"utf-8", OvrinXSLTEncoder::Kind::UTF8},
    {"utf8", OvrinXSLTEncoder::Kind::UTF8},
    {"utf-16", OvrinXSLTEncoder::Kind::UTF16LE},
    {"utf-16le", OvrinXSLTEncoder::Kind::UTF16LE},
    {"utf-16be", OvrinXSLTEncoder::Kind::UTF16BE},
    {"iso-8859-1", OvrinXSLTEncoder::Kind::Latin1},
    {"iso_8859-1", OvrinXSLTEncoder::Kind::Latin1},
    {"iso8859-1", OvrinXSLTEncoder::Kind::Latin1},
    {"latin1", OvrinXSLTEncoder::Kind::Latin1},
    {"l1", OvrinXSLTEncoder::Kind::Latin1},
    {"us-ascii", OvrinXSLTEncoder::Kind::ASCII},
    {"ascii", OvrinXSLTEncoder::Kind::ASCII},
    {"ansi_x3.4-1968", OvrinXSLTEncoder::Kind::ASCII},
};

std::string lowerCase(const std::string& text) {
    std::string result(text);
    for (char& ch : result) {
        // std::tolower takes a value that fits an unsigned char; a negative char passed straight
        // in would be undefined behaviour.
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return result;
}

}  // namespace

bool OvrinXSLTEncoder::lookup(const std::string& name, Kind& kind) {
    const std::string lower = lowerCase(name);
    for (const EncodingName& entry : s_names) {
        if (lower == entry.name) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

OvrinXSLTEncoder::OvrinXSLTEncoder(std::ostream& out, Kind kind, bool byteOrderMark)
    : m_out(out),
      m_kind(kind),
      m_segments(1),
      m_back(&m_segments.back().bytes),
      m_bytewise(kind != Kind::UTF16LE && kind != Kind::UTF16BE) {
    // Character by character, a block is written as soon as it reaches s_blockSize, and one
    // character adds at most 4 bytes: 16383 + 4 = 16387, within the 16392 reserved here.
    m_back->reserve(s_blockSize + 8);
    if (byteOrderMark && (kind == Kind::UTF16LE || kind == Kind::UTF16BE)) {
        put(0xFEFF);
    }
}

OvrinXSLTEncoder::~OvrinXSLTEncoder() = default;

void OvrinXSLTEncoder::encode(char32_t ch, std::string& bytes) const {
    switch (m_kind) {
        case Kind::UTF8:
            if (ch < 0x80) {
                bytes.push_back(static_cast<char>(ch));
            } else if (ch < 0x800) {
                bytes.push_back(static_cast<char>(0xC0 | (ch >> 6)));
                bytes.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
            } else if (ch < 0x10000) {
                bytes.push_back(static_cast<char>(0xE0 | (ch >> 12)));
                bytes.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
                bytes.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
            } else {
                bytes.push_back(static_cast<char>(0xF0 | (ch >> 18)));
                bytes.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
                bytes.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
                bytes.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
            }
            break;
        case Kind::UTF16LE:
        case Kind::UTF16BE: {
            char16_t units[2];
            int count = 1;
            if (ch < 0x10000) {
                units[0] = static_cast<char16_t>(ch);
            } else {
                // U+1F600 gives offset 0xF600: the top ten bits (0x3D) make 0xD83D and the low ten
                // (0x200) make 0xDE00.
                const char32_t offset = ch - 0x10000;
                units[0] = static_cast<char16_t>(0xD800 | (offset >> 10));
                units[1] = static_cast<char16_t>(0xDC00 | (offset & 0x3FF));
                count = 2;
            }
            for (int i = 0; i < count; ++i) {
                const char high = static_cast<char>(units[i] >> 8);
                const char low = static_cast<char>(units[i] & 0xFF);
                bytes.push_back(m_kind == Kind::UTF16LE ? low : high);
                bytes.push_back(m_kind == Kind::UTF16LE ? high : low);
            }
            break;
        }
        case Kind::Latin1:
        case Kind::ASCII:
            // The code point is the byte. This holds only for what canEncode() accepts; a larger
            // value would lose its high bits, U+0141 coming out as 0x41.
            bytes.push_back(static_cast<char>(ch));
            break;
    }
}

void OvrinXSLTEncoder::putHeld(char32_t ch) {
    std::string& bytes = *m_back;
    const std::size_t before = bytes.size();
    encode(ch, bytes);
    if (!m_holding) {
        if (bytes.size() >= s_blockSize) {
            writeBlock();
        }
        return;
    }
    m_heldBytes += bytes.size() - before;
    // Bounds the memory a long wait can take: the oldest hold is settled with a line break, and
    // drain() then writes up to the next waiting one. If the total is still too large, the next
    // character settles another.
    if (m_heldBytes > s_holdLimit) {
        resolveHold(m_firstHoldId, true);
    }
}

void OvrinXSLTEncoder::writeBlock() {
    writeOut(*m_back);
    m_back->clear();
}

void OvrinXSLTEncoder::putASCIIRun(const char16_t* units, std::size_t count) {
    // UTF-16 needs two bytes for each unit, and while a hold waits each byte must be counted in
    // m_heldBytes, so both cases take the slower path.
    if (!m_bytewise || m_holding) {
        for (std::size_t i = 0; i < count; ++i) {
            putHeld(units[i]);
        }
        return;
    }
    // Narrowed through a small buffer, so that the bytes are appended
    // without first being zeroed.
    char narrow[256];
    while (count != 0) {
        const std::size_t part = count < sizeof narrow ? count : sizeof narrow;
        for (std::size_t i = 0; i < part; ++i) {
            narrow[i] = static_cast<char>(units[i]);
        }
        m_back->append(narrow, part);
        units += part;
        count -= part;
    }
    // Checked once after the whole run, so a long run can take the buffer well past s_blockSize
    // before it is written.
    if (m_back->size() >= s_blockSize) {
        writeBlock();
    }
}

void OvrinXSLTEncoder::putASCII(const char* text) {
    for (; *text != '\0'; ++text) {
        put(static_cast<unsigned char>(*text));
    }
}

void OvrinXSLTEncoder::putCharacterReference(char32_t ch) {
    putASCII("&#");
    putASCII(std::to_string(static_cast<unsigned long>(ch)).c_str());
    putASCII(';');
}

unsigned long OvrinXSLTEncoder::openHold() {
    // Bytes gathered before the first hold now wait behind it too, so the count starts from them
    // rather than from zero.
    if (m_segments.size() == 1) {
        m_heldBytes = m_segments.back().bytes.size();
    }
    m_segments.back().held = true;
    m_segments.emplace_back();
    m_back = &m_segments.back().bytes;
    m_holding = true;
    // Each segment but the last ends in a hold, so the newest id is the first plus size minus 2.
    // In a fresh encoder the first hold has two segments and gets 0 + 2 - 2 = 0, the next one gets
    // 1.
    return m_firstHoldId + static_cast<unsigned long>(m_segments.size()) - 2;
}

void OvrinXSLTEncoder::resolveHold(unsigned long id, bool lineBreak) {
    // Smaller ids were already drained. The last segment has no hold at its end, so an id is valid
    // only if another segment follows its own.
    if (id < m_firstHoldId || id - m_firstHoldId + 1 >= m_segments.size()) {
        return;
    }
    Segment& segment = m_segments[id - m_firstHoldId];
    if (!segment.held) {
        return;
    }
    segment.held = false;
    if (lineBreak) {
        const std::size_t before = segment.bytes.size();
        // The break goes at the end of the hold's own segment, before all that came after it, and
        // takes two bytes in UTF-16.
        encode(U'\n', segment.bytes);
        m_heldBytes += segment.bytes.size() - before;
    }
    drain();
}

void OvrinXSLTEncoder::drain() {
    // m_heldBytes counts the bytes of every segment while a hold waits.
    while (m_segments.size() > 1 && !m_segments.front().held) {
        writeOut(m_segments.front().bytes);
        m_heldBytes -= m_segments.front().bytes.size();
        m_segments.pop_front();
        ++m_firstHoldId;
    }
    // Only the open back segment is left. Its bytes no longer wait for anything, so counting stops
    // and put() may use its direct path again.
    if (m_segments.size() == 1) {
        m_heldBytes = 0;
        m_holding = false;
    }
}

void OvrinXSLTEncoder::writeOut(const std::string& bytes) {
    m_out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!m_out) {
        throw OvrinXSLTSerializationException("the output stream could not be written");
    }
}

void OvrinXSLTEncoder::flush() {
    // drain() leaves a waiting hold at the front whenever more than one segment remains, so each
    // pass removes at least one segment and the loop ends.
    while (m_segments.size() > 1) {
        resolveHold(m_firstHoldId, false);
    }
    writeOut(m_segments.back().bytes);
    m_segments.back().bytes.clear();
    m_out.flush();
    if (!m_out) {
        throw OvrinXSLTSerializationException("the output stream could not be written");
    }
}
