#pragma once

// ToolParserLiaison: the parser liaison as the tool uses it, a subclass that
// counts the problems each parse reports and times the making of the bridge
// document.
//
// Reports are counted, then handled by the liaison as usual (formatted and
// delivered; a fatal error still throws). doCreateDocument is timed around
// the liaison's own, so the time between the start of a parse and the start
// of doCreateDocument is the parse itself, and the time inside it the
// building of the bridge document.
//
// Ownership as for BrenicParserLiaison. Thread-safety: one thread at a time.

#include <chrono>

#include "liaison/BrenicParserLiaison.hpp"

class ToolParserLiaison : public BrenicParserLiaison {
public:
    using Clock = std::chrono::steady_clock;

    ToolParserLiaison();
    ~ToolParserLiaison() override;

    void warning(const SAXParseException& exception) override;
    void error(const SAXParseException& exception) override;
    void fatalError(const SAXParseException& exception) override;

    unsigned int getWarningCount() const { return m_warnings; }
    unsigned int getErrorCount() const { return m_errors; }
    unsigned int getFatalErrorCount() const { return m_fatalErrors; }

    // When the last doCreateDocument began and ended.
    Clock::time_point getBridgeStart() const { return m_bridgeStart; }
    Clock::time_point getBridgeEnd() const { return m_bridgeEnd; }

protected:
    BrenicDocumentBridge* doCreateDocument(const DOM_Document& theBrenicDocument, bool threadSafe,
                                           bool buildBridge) override;

private:
    unsigned int m_warnings = 0;
    unsigned int m_errors = 0;
    unsigned int m_fatalErrors = 0;
    Clock::time_point m_bridgeStart;
    Clock::time_point m_bridgeEnd;
};
