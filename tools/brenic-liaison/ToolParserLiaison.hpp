#pragma once

// ToolParserLiaison: the parser liaison as the tool uses it, a subclass that
// counts the problems each parse reports, caps how many are shown, and times
// the making of the bridge document.
//
// Reports are counted, then given to the presenter when one is set (the
// tool's own form of the message), else handled by the liaison as usual
// (formatted and delivered); a fatal error still throws. Past the cap set by
// setMaxMessages, warnings and errors are counted but not delivered; a fatal
// error, which ends the parse and explains its verdict, is always delivered.
// After each delivered report the follower, when one is set, receives the
// report (check prints the source line under it); before each report the
// before-report hook runs (the progress line clears itself), and the bridge
// hook when doCreateDocument starts. doCreateDocument is timed
// around the liaison's own, so the time between the start of a parse and
// the start of doCreateDocument is the parse itself, and the time inside it
// the building of the bridge document.
//
// Ownership as for BrenicParserLiaison. Thread-safety: one thread at a time.

#include <chrono>
#include <functional>
#include <string>

#include "liaison/BrenicParserLiaison.hpp"
#include "tools/brenic-liaison/ToolCommandLine.hpp"

class ToolParserLiaison : public BrenicParserLiaison {
public:
    using Clock = std::chrono::steady_clock;
    using Follower = std::function<void(const SAXParseException&)>;
    enum class Severity { Warning, Error, FatalError };
    using Presenter = std::function<void(Severity, const SAXParseException&)>;

    ToolParserLiaison();
    ~ToolParserLiaison() override;

    void warning(const SAXParseException& exception) override;
    void error(const SAXParseException& exception) override;
    void fatalError(const SAXParseException& exception) override;

    unsigned int getWarningCount() const { return m_warnings; }
    unsigned int getErrorCount() const { return m_errors; }
    unsigned int getFatalErrorCount() const { return m_fatalErrors; }

    // How many warnings and errors are delivered at most; those past it are
    // counted in getLeftOutCount.
    void setMaxMessages(unsigned long limit) { m_maxMessages = limit; }
    unsigned long getLeftOutCount() const { return m_leftOut; }

    // Sets the parse as the options ask: validation as `validate` says,
    // `resolver` (borrowed, may be null) for the identifiers.
    void configure(const ToolOptions& options, bool validate, EntityResolver* resolver);

    // The liaison's own one-line form of a report: "Fatal Error at (file
    // PATH, line L, column C): MESSAGE", in UTF-8.
    static std::string classicMessage(Severity severity, const SAXParseException& exception);

    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }
    void setFollower(Follower follower) { m_follower = std::move(follower); }
    void setBeforeReport(std::function<void()> hook) { m_beforeReport = std::move(hook); }
    void setOnBridgeStart(std::function<void()> hook) { m_onBridgeStart = std::move(hook); }

    // When the last doCreateDocument began and ended.
    Clock::time_point getBridgeStart() const { return m_bridgeStart; }
    Clock::time_point getBridgeEnd() const { return m_bridgeEnd; }

protected:
    BrenicDocumentBridge* doCreateDocument(const DOM_Document& theBrenicDocument, bool threadSafe,
                                           bool buildBridge) override;

private:
    // True when one more warning or error may be delivered; counts it as
    // left out otherwise.
    bool mayDeliver();
    void follow(const SAXParseException& exception) const;
    // Presents the report, through the presenter or as the liaison does.
    void present(Severity severity, const SAXParseException& exception);
    void beforeReport() const;

    unsigned int m_warnings = 0;
    unsigned int m_errors = 0;
    unsigned int m_fatalErrors = 0;
    unsigned long m_maxMessages = static_cast<unsigned long>(-1);
    unsigned long m_delivered = 0;
    unsigned long m_leftOut = 0;
    Presenter m_presenter;
    Follower m_follower;
    std::function<void()> m_beforeReport;
    std::function<void()> m_onBridgeStart;
    Clock::time_point m_bridgeStart;
    Clock::time_point m_bridgeEnd;
};
