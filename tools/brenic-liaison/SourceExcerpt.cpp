/*
 * Fetches one line of an input and cuts it down to a window around a column, with a caret line to
 * match. excerpt rejects a missing location, gets the line from readLine, then works in character
 * positions mapped to byte offsets. readLine keeps a stream open between calls and starts again
 * only when it must go back or change input.
 */
#include "tools/brenic-liaison/SourceExcerpt.hpp"

#include <sys/stat.h>

#include <cstddef>
#include <vector>

namespace {

// Counted in characters, not bytes.
constexpr std::size_t s_width = 80;

// Only a regular file is opened again: a FIFO or a device would block or
// give other bytes.
bool isRegularFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// UTF-8 continuation bytes have the top bits 10. In C3 A9, the first byte starts a character and
// the second does not.
bool startsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace

void SourceExcerpt::addText(const std::string& systemId, std::string text) {
    m_texts[systemId] = std::move(text);
    // Forgets the current stream, so the next call opens the new text even under the same id.
    m_openId.clear();
}

bool SourceExcerpt::readLine(const std::string& systemId, long line, std::string& text) {
    // The stream is already past this line, so a second message on it is answered from the copy.
    if (systemId == m_openId && line == m_lastLine) {
        text = m_lastText;
        return true;
    }
    if (systemId != m_openId || line < m_nextLine || !m_in) {
        const auto given = m_texts.find(systemId);
        if (given != m_texts.end()) {
            m_in = std::make_unique<std::istringstream>(given->second);
        } else if (!isRegularFile(systemId)) {
            m_openId.clear();
            m_in.reset();
            return false;
        } else {
            m_in = std::make_unique<std::ifstream>(systemId, std::ios::binary);
        }
        m_openId = systemId;
        m_nextLine = 1;
        m_lastLine = 0;
    }
    std::string current;
    while (m_nextLine <= line && std::getline(*m_in, current)) {
        ++m_nextLine;
    }
    // The input ended too early; clearing the id makes the next call open it again.
    if (m_nextLine <= line) {
        m_openId.clear();
        return false;
    }
    if (!current.empty() && current.back() == '\r') {
        current.pop_back();
    }
    m_lastLine = line;
    m_lastText = current;
    text = std::move(current);
    return true;
}

bool SourceExcerpt::excerpt(const std::string& systemId, long line, long column,
                            std::string& source, std::string& caret) {
    if (line < 1 || column < 1 || systemId.empty()) {
        return false;
    }
    std::string text;
    if (!readLine(systemId, line, text)) {
        return false;
    }
    // Where each character starts, and one past the last.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (startsCharacter(text[i])) {
            starts.push_back(i);
        }
    }
    const std::size_t characters = starts.size();
    starts.push_back(text.size());
    std::size_t at = static_cast<std::size_t>(column - 1);
    // A column past the end puts the caret just after the last character.
    if (at > characters) {
        at = characters;
    }
    std::size_t first = 0;
    // With 200 characters and column 101, at is 100, so characters 60 to 139 are shown and the
    // caret follows 40 blanks.
    if (characters > s_width && at > s_width / 2) {
        first = at - s_width / 2;
    }
    std::size_t last = first + s_width < characters ? first + s_width : characters;
    source = text.substr(starts[first], starts[last] - starts[first]);
    caret.clear();
    for (std::size_t c = first; c < at; ++c) {
        caret += text[starts[c]] == '\t' ? '\t' : ' ';
    }
    caret += '^';
    return true;
}
