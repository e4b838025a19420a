#pragma once

// The three ways the liaison makes a bridge document, as a test parameter:
// a name for each (used in test names) and the settings that choose it.
// Header only, so that any test program can use it without linking more.

#include "liaison/BrenicParserLiaison.hpp"

namespace test_support {

// THREAD_SAFE: build mode, the documents safe to read from several threads.
enum class Mode { BUILD, MAPPING, THREAD_SAFE };

inline const char* modeName(Mode mode) {
    switch (mode) {
        case Mode::BUILD:
            return "build";
        case Mode::MAPPING:
            return "mapping";
        case Mode::THREAD_SAFE:
            return "threadsafe";
    }
    return "?";
}

// Makes `liaison` parse its next documents in `mode`.
inline void setMode(BrenicParserLiaison& liaison, Mode mode) {
    liaison.setBuildBridgeNodes(mode != Mode::MAPPING);
    liaison.setThreadSafe(mode == Mode::THREAD_SAFE);
}

}  // namespace test_support
