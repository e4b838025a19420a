#pragma once

// SourceExcerpt: the source line a message points at, and a caret line
// under its column, as check prints them after each message.
//
// An excerpt quotes only the input check was given: the file named on the
// command line (read again by the path given, and only when it is a regular
// file) or the text of standard input that check kept. A message about any
// other entity (an external DTD subset, a parameter or general entity, a
// file that the document names) gets no excerpt, whatever its system id: the
// document must not be able to make the tool print another file.
//
// Columns count characters (UTF-8 sequences), as the parser's do; tabs are
// kept in the caret line so that the caret stands under the column in a
// terminal. A line longer than 80 characters is shown as the 80 around the
// column. Lines are read forward from the last one shown, so the messages
// of one parse, which come in document order, read the input once.
//
// Thread-safety: one thread at a time.

#include <cstddef>
#include <istream>
#include <memory>
#include <string>

class SourceExcerpt {
public:
    // Quotes the file at `path`, whose messages carry `systemId`.
    static SourceExcerpt ofFile(std::string systemId, std::string path);
    // Quotes `text` (borrowed: it must outlive the excerpt), whose messages
    // carry `systemId`.
    static SourceExcerpt ofText(std::string systemId, const std::string& text);

    // The line `line` of the input, shortened around `column`, and the caret
    // line under the column. False when `systemId` is not the input's, or
    // the line cannot be read (a line past the end, no location).
    bool excerpt(const std::string& systemId, long line, long column, std::string& source,
                 std::string& caret);

private:
    SourceExcerpt() = default;

    bool readLine(long line, std::string& text);
    bool rewind();
    bool nextLine(std::string& text);

    std::string m_systemId;
    std::string m_path;
    const std::string* m_text = nullptr;
    std::size_t m_textAt = 0;
    std::unique_ptr<std::istream> m_in;
    // The number of the line read next; 0 before the input is opened.
    long m_nextLine = 0;
    long m_lastLine = 0;
    std::string m_lastText;
};
