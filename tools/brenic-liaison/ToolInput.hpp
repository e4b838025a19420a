#pragma once

// ToolInput: one FILE of the command line, opened for a parse.
//
// A named file is first checked as the system sees it: one that does not
// exist, is a directory, is not a regular file or cannot be opened gets
// `problem` (the system's reason, as strerror words it) and no source, so
// that the tool says why instead of parsing. "-" is standard input: read
// as a stream, or kept whole in `text` when the command reads it more than
// once (check: the DOCTYPE probe, the parse and the source lines).
//
// Thread-safety: one thread at a time.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/brenic/InputSource.hpp"

struct ToolInput {
    // The FILE as given on the command line.
    std::string name;
    std::unique_ptr<InputSource> source;
    std::string text;
    bool fromStdin = false;
    // The size in bytes, when it is known (a regular file), else 0.
    std::uint64_t size = 0;
    // Why the file cannot be read; empty when it can.
    std::string problem;

    // The system id the parse gives the input's messages, in UTF-8.
    std::string systemId() const;

    static ToolInput open(const std::string& file, bool keepStandardInput);
};
