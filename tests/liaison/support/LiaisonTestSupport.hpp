#pragma once

// Helpers shared by the liaison tests: an execution context that records
// the messages it receives, a capture of the standard error stream, a
// liaison subclass that opens its protected operations, and small sources.

#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "liaison/BrenicParserLiaison.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "platform/ovrin/ExecutionContext.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class DOMParser;
class SAXParser;

namespace liaison_test {

// A memory source over a copy of `xml`, named `systemId`.
std::unique_ptr<MemBufInputSource> memory(const std::string& xml,
                                          const char16_t* systemId = u"mem.xml");

// Records every message, in UTF-8, and whether both node arguments were
// null each time.
class RecordingContext : public ExecutionContext {
public:
    void reportMessage(const OvrinDOMString& message, const OvrinNode* sourceNode,
                       const OvrinNode* styleNode) override;

    std::vector<std::string> m_messages;
    bool m_nodesAlwaysNull = true;
};

// Everything written to std::cerr while the object lives.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string text() const { return m_buffer.str(); }

private:
    std::ostringstream m_buffer;
    std::streambuf* m_saved;
};

// The liaison with its protected operations public, for tests that look at
// the parsers it sets up and at the message format.
class OpenLiaison : public BrenicParserLiaison {
public:
    using BrenicParserLiaison::BrenicParserLiaison;
    using BrenicParserLiaison::CreateDOMParser;
    using BrenicParserLiaison::CreateSAXParser;
    using BrenicParserLiaison::doCreateDocument;
    using BrenicParserLiaison::formatErrorMessage;
};

}  // namespace liaison_test
