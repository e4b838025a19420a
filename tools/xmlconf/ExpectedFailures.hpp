#pragma once

// ExpectedFailures: the conformance cases that are known to fail, each with
// the reason why, read from a text file.
//
// File format: one entry per line, the test id, white space, then the
// reason (required, the rest of the line). Blank lines and lines whose first
// non-blank character is '#' are ignored. An entry without a reason or an id
// listed twice makes the whole list invalid, so that every expected failure
// stays explained.
//
// Thread-safety: immutable after read().

#include <istream>
#include <map>
#include <string>

class ExpectedFailures {
public:
    // Replaces the entries by those of `in`. On a malformed list returns
    // false, leaves the entries empty and sets `error` to the line number
    // and what is wrong.
    bool read(std::istream& in, std::string& error);

    bool contains(const std::string& id) const { return m_reasons.count(id) != 0; }
    // The listed reason, or the empty string for an id not listed.
    std::string reason(const std::string& id) const;
    const std::map<std::string, std::string>& entries() const { return m_reasons; }

private:
    std::map<std::string, std::string> m_reasons;
};
