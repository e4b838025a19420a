/*
 * Puts counting, a display cap and hooks around the base liaison's reporting, and takes the time
 * before and after it makes the bridge document. Warnings and errors share one gate, mayDeliver,
 * while fatal errors go around it.
 */
#include "tools/brenic-liaison/ToolParserLiaison.hpp"

#include "platform/brenic/SAXParseException.hpp"

ToolParserLiaison::ToolParserLiaison() = default;

ToolParserLiaison::~ToolParserLiaison() = default;

bool ToolParserLiaison::mayDeliver() {
    // With a limit of 2, a warning and an error are delivered, and a third report only raises
    // m_leftOut to 1.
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

void ToolParserLiaison::warning(const SAXParseException& exception) {
    ++m_warnings;
    if (mayDeliver()) {
        beforeReport();
        BrenicParserLiaison::warning(exception);
        follow(exception);
    }
}

void ToolParserLiaison::error(const SAXParseException& exception) {
    ++m_errors;
    if (mayDeliver()) {
        beforeReport();
        BrenicParserLiaison::error(exception);
        follow(exception);
    }
}

void ToolParserLiaison::fatalError(const SAXParseException& exception) {
    ++m_fatalErrors;
    beforeReport();
    try {
        BrenicParserLiaison::fatalError(exception);
    } catch (const SAXParseException&) {
        // The follower runs only when the base call throws, and the rethrow keeps the parse ending
        // as the base intended.
        follow(exception);
        throw;
    }
}

BrenicDocumentBridge* ToolParserLiaison::doCreateDocument(const DOM_Document& theBrenicDocument,
                                                          bool threadSafe, bool buildBridge) {
    if (m_onBridgeStart) {
        m_onBridgeStart();
    }
    m_bridgeStart = Clock::now();
    BrenicDocumentBridge* const theDocument =
        BrenicParserLiaison::doCreateDocument(theBrenicDocument, threadSafe, buildBridge);
    // Not reached when the base call throws, so m_bridgeEnd then keeps its earlier value.
    m_bridgeEnd = Clock::now();
    return theDocument;
}
