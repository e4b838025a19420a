/*
 * Fetches one line of an input and builds two strings from it: the line, or a window of it when it
 * is long, and a caret line that points at a column. excerpt checks the request and lays out the
 * window, readLine finds the line, and nextLine hides whether it comes from a file or from text in
 * memory. The reading position and the last line found are kept between calls, so requests in
 * ascending order read on without starting over.
 */
#include "tools/brenic-liaison/SourceExcerpt.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t s_width = 80;

// Only a regular file is opened again: a FIFO or a device would block or
// give other bytes.
bool isRegularFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character, so a
// two-byte letter counts once.
bool startsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace

SourceExcerpt SourceExcerpt::ofFile(std::string systemId, std::string path) {
    SourceExcerpt excerpt;
    excerpt.m_systemId = std::move(systemId);
    excerpt.m_path = std::move(path);
    return excerpt;
}

SourceExcerpt SourceExcerpt::ofText(std::string systemId, const std::string& text) {
    SourceExcerpt excerpt;
    excerpt.m_systemId = std::move(systemId);
    // Only the address is kept: the text must outlive the excerpt.
    excerpt.m_text = &text;
    return excerpt;
}

bool SourceExcerpt::rewind() {
    m_nextLine = 1;
    m_lastLine = 0;
    m_textAt = 0;
    if (m_text != nullptr) {
        return true;
    }
    if (isRegularFile(m_path)) {
        m_in = std::make_unique<std::ifstream>(m_path, std::ios::binary);
    } else {
        m_in.reset();
    }
    return m_in != nullptr && m_in->good();
}

bool SourceExcerpt::nextLine(std::string& text) {
    if (m_text == nullptr) {
        return m_in != nullptr && std::getline(*m_in, text);
    }
    if (m_textAt >= m_text->size()) {
        return false;
    }
    // Without a line feed find gives npos, and min turns that into the end of the text.
    const std::size_t end = std::min(m_text->find('\n', m_textAt), m_text->size());
    text.assign(*m_text, m_textAt, end - m_textAt);
    m_textAt = end + 1;
    return true;
}

bool SourceExcerpt::readLine(long line, std::string& text) {
    if (line == m_lastLine) {
        text = m_lastText;
        return true;
    }
    if ((line < m_nextLine || m_nextLine == 0) && !rewind()) {
        return false;
    }
    std::string current;
    while (m_nextLine <= line && nextLine(current)) {
        ++m_nextLine;
    }
    if (m_nextLine <= line) {
        // Read again from the start next time.
        m_nextLine = 0;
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
    if (line < 1 || column < 1 || systemId != m_systemId) {
        return false;
    }
    std::string text;
    if (!readLine(line, text)) {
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
    // A column past the end puts the caret just after the last character.
    std::size_t at = static_cast<std::size_t>(column - 1);
    if (at > characters) {
        at = characters;
    }
    std::size_t first = 0;
    // With 200 characters and column 151, at is 150, the window runs from 110 up to 190 and the
    // caret follows 40 blanks.
    if (characters > s_width && at > s_width / 2) {
        first = at - s_width / 2;
    }
    std::size_t last = first + s_width < characters ? first + s_width : characters;
    source = text.substr(starts[first], starts[last] - starts[first]);
    caret.clear();
    for (std::size_t c = first; c < at; ++c) {
        // Tabs are repeated so that the caret lines up however wide they are shown.
        caret += text[starts[c]] == '\t' ? '\t' : ' ';
    }
    caret += '^';
    return true;
}
