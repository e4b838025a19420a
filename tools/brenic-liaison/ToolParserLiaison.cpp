/*
 * Carries the tool's options into the liaison and stands between the parser's reports and their
 * display. Each report is counted first; warnings and errors then have to pass the cap in
 * mayDeliver before present shows them, while fatal errors skip the cap and leave by an exception.
 * The counters are not reset between parses, so a caller that reuses one liaison compares values
 * from before and after, as ToolXSLTLoader::parse does.
 */
#include "tools/brenic-liaison/ToolParserLiaison.hpp"

#include "platform/brenic/ExternalLoading.hpp"
#include "platform/brenic/SAXParseException.hpp"

namespace {

ExternalLoading loadingOf(ToolExternal external) {
    switch (external) {
        case ToolExternal::None:
            return ExternalLoading::None;
        case ToolExternal::Dtd:
            return ExternalLoading::DtdAndParameterEntities;
        case ToolExternal::All:
            return ExternalLoading::AllLocal;
    }
    // Reached only by a value outside the enumerators; it falls back to the level that loads
    // nothing external.
    return ExternalLoading::None;
}

}  // namespace

ToolParserLiaison::ToolParserLiaison() = default;

ToolParserLiaison::~ToolParserLiaison() = default;

// --external sets the level explicitly: by default the tool reads the
// external DTD subset and parameter entities (a parameter entity only
// between declarations), so that declared defaults and entities show.
void ToolParserLiaison::configure(const ToolOptions& options, bool validate,
                                  EntityResolver* resolver) {
    setEntityResolver(resolver);
    setUseValidation(validate);
    setDoNamespaces(options.namespaces);
    setExternalLoading(loadingOf(options.external));
    setMaxMessages(options.maxMessages);
    switch (options.mode) {
        case ToolBridgeMode::Build:
            setBuildBridgeNodes(true);
            break;
        case ToolBridgeMode::Mapping:
            setBuildBridgeNodes(false);
            break;
        case ToolBridgeMode::ThreadSafe:
            setThreadSafe(true);
            break;
    }
}

std::string ToolParserLiaison::classicMessage(Severity severity,
                                              const SAXParseException& exception) {
    OvrinDOMString message(severity == Severity::Warning ? "Warning "
                           : severity == Severity::Error ? "Error "
                                                         : "Fatal Error");
    formatErrorMessage(exception, message);
    return message.toUTF8();
}

// Warnings and errors share one cap. With a cap of 2 and five errors, two are delivered and three
// left out, while the error count still reaches 5.
bool ToolParserLiaison::mayDeliver() {
    if (m_delivered >= m_maxMessages) {
        ++m_leftOut;
        return false;
    }
    ++m_delivered;
    return true;
}

void ToolParserLiaison::follow(const SAXParseException& exception) const {
    if (m_follower) {
        m_follower(exception);
    }
}

void ToolParserLiaison::beforeReport() const {
    if (m_beforeReport) {
        m_beforeReport();
    }
}

// The order matters: the hook runs before any output, and the follower after it, so that what the
// follower adds stands below the message.
void ToolParserLiaison::present(Severity severity, const SAXParseException& exception) {
    beforeReport();
    if (m_presenter) {
        m_presenter(severity, exception);
    } else if (severity == Severity::Warning) {
        // The qualified call reaches the base version directly. An unqualified one would come back
        // to the override here, count the report again and recurse.
        BrenicParserLiaison::warning(exception);
    } else {
        BrenicParserLiaison::error(exception);
    }
    follow(exception);
}

void ToolParserLiaison::warning(const SAXParseException& exception) {
    ++m_warnings;
    if (mayDeliver()) {
        present(Severity::Warning, exception);
    }
}

void ToolParserLiaison::error(const SAXParseException& exception) {
    ++m_errors;
    if (mayDeliver()) {
        present(Severity::Error, exception);
    }
}

void ToolParserLiaison::fatalError(const SAXParseException& exception) {
    ++m_fatalErrors;
    if (m_presenter) {
        present(Severity::FatalError, exception);
        // The base handler, which throws in the other path, is not called here, so the exception
        // has to be thrown by hand to end the parse.
        throw SAXParseException(exception);
    }
    beforeReport();
    try {
        // The base handler reports and throws in one call, so the follower can run only from the
        // catch block, after the message is out; the same exception then travels on.
        BrenicParserLiaison::fatalError(exception);
    } catch (const SAXParseException&) {
        follow(exception);
        throw;
    }
}

BrenicDocumentBridge* ToolParserLiaison::doCreateDocument(const DOM_Document& theBrenicDocument,
                                                          bool threadSafe, bool buildBridge) {
    if (m_onBridgeStart) {
        m_onBridgeStart();
    }
    // Taken after the hook, so the time the hook needs is not counted as building. If the base
    // call throws, m_bridgeEnd keeps its earlier value.
    m_bridgeStart = Clock::now();
    BrenicDocumentBridge* const theDocument =
        BrenicParserLiaison::doCreateDocument(theBrenicDocument, threadSafe, buildBridge);
    m_bridgeEnd = Clock::now();
    return theDocument;
}
