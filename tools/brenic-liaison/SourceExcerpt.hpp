#pragma once

// SourceExcerpt: the source line a message points at, and a caret line
// under its column, as check prints them after each message.
//
// The line is read again from the entity that the message names (its system
// id, a local path), or from text given for that id with addText (standard
// input, which cannot be read twice); only a regular file is read again.
// Columns count characters (UTF-8
// sequences), as the parser's do; tabs are kept in the caret line so that the
// caret stands under the column in a terminal. A line longer than 80
// characters is shown as the 80 around the column. Lines are read forward
// from the last one shown, so the messages of one parse, which come in
// document order, read each entity once.
//
// Thread-safety: one thread at a time.

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

class SourceExcerpt {
public:
    // `text` is read in place of the file named `systemId`.
    void addText(const std::string& systemId, std::string text);

    // The line `line` of `systemId`, shortened around `column`, and the
    // caret line under the column. False when the line cannot be read (no
    // such file, a line past the end, no location).
    bool excerpt(const std::string& systemId, long line, long column, std::string& source,
                 std::string& caret);

private:
    bool readLine(const std::string& systemId, long line, std::string& text);

    std::map<std::string, std::string> m_texts;
    std::string m_openId;
    std::unique_ptr<std::istream> m_in;
    long m_nextLine = 0;
    long m_lastLine = 0;
    std::string m_lastText;
};
