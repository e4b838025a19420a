#pragma once

// DisplayText: how the tool shows a piece of document text on one line.
//
// Text is written in double quotes as UTF-8, with line feed, carriage
// return, tab, backslash and the double quote escaped (\n \r \t \\ \"), so
// that every node or event stays on its own output line. Past a given
// number of code units the rest is cut and "..." follows the closing quote.
//
// Stateless; thread-safe.

#include <cstddef>
#include <string>

class DisplayText {
public:
    // The code units shown before a text is cut.
    static constexpr std::size_t s_shownUnits = 40;

    // `count` UTF-16 units from `units`, quoted, escaped and cut after
    // `limit` units.
    static std::string quoted(const char16_t* units, std::size_t count,
                              std::size_t limit = s_shownUnits);
};
