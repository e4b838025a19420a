#include "tools/brenic-liaison/ToolParserLiaison.hpp"

ToolParserLiaison::ToolParserLiaison() = default;

ToolParserLiaison::~ToolParserLiaison() = default;

void ToolParserLiaison::warning(const SAXParseException& exception) {
    ++m_warnings;
    BrenicParserLiaison::warning(exception);
}

void ToolParserLiaison::error(const SAXParseException& exception) {
    ++m_errors;
    BrenicParserLiaison::error(exception);
}

void ToolParserLiaison::fatalError(const SAXParseException& exception) {
    ++m_fatalErrors;
    BrenicParserLiaison::fatalError(exception);
}

BrenicDocumentBridge* ToolParserLiaison::doCreateDocument(const DOM_Document& theBrenicDocument,
                                                          bool threadSafe, bool buildBridge) {
    m_bridgeStart = Clock::now();
    BrenicDocumentBridge* const theDocument =
        BrenicParserLiaison::doCreateDocument(theBrenicDocument, threadSafe, buildBridge);
    m_bridgeEnd = Clock::now();
    return theDocument;
}
