#pragma once

// StdInInputSource: an entity read from the process's standard input.
//
// The bytes are read as the parser needs them, so a pipe is parsed while it
// is still being written. The system id is "stdin"; relative references
// resolve against the current directory. Standard input can be parsed once.
//
// External synchronization required: one thread at a time per object, and
// nothing else may read standard input during the parse.

#include "platform/brenic/InputSource.hpp"

class BRENIC_EXPORT StdInInputSource : public InputSource {
public:
    StdInInputSource();
    ~StdInInputSource() override;

    std::unique_ptr<BinInputStream> makeStream() const override;
};
