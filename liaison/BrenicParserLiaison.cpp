/*
 * Turns input sources into documents that a processor can read, and owns those documents until
 * they are destroyed. Each parse makes a new parser from the current settings, so a changed
 * setting takes effect at the next parse. The tree from a DOM parse is wrapped in a numbered
 * bridge and entered in m_documentMap, which both records ownership and leads from a document
 * pointer back to its bridge. The liaison is also its own default error handler: parser reports
 * come back to it and go on to the execution context, or to std::cerr when none is set.
 */
#include "liaison/BrenicParserLiaison.hpp"

#include <iostream>
#include <memory>

#include "document/BrenicDocumentBridge.hpp"
#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/SAXParser.hpp"
#include "platform/ovrin/ExecutionContext.hpp"
#include "platform/ovrin/OvrinStringFunctions.hpp"

// Starts with bridge nodes built up front but without thread safety. An empty m_externalLoading
// means that no choice has been made, which differs from choosing None.
BrenicParserLiaison::BrenicParserLiaison(unsigned long theStartingNumber)
    : XMLParserLiaison(),
      ErrorHandler(),
      m_documentNumber(theStartingNumber),
      m_indent(-1),
      m_useValidation(false),
      m_includeIgnorableWhitespace(true),
      m_doNamespaces(true),
      m_exitOnFirstFatalError(true),
      m_entityResolver(nullptr),
      m_errorHandler(this),
      m_documentMap(),
      m_buildBridge(true),
      m_threadSafe(false),
      m_executionContext(nullptr),
      m_externalLoading() {}

// The support object is not kept; only the starting number has an effect.
BrenicParserLiaison::BrenicParserLiaison(BrenicDOMSupport& /* theSupport */,
                                         unsigned long theStartingNumber)
    : BrenicParserLiaison(theStartingNumber) {}

// Documents still registered die with the liaison, so pointers to them must not be used
// afterwards.
BrenicParserLiaison::~BrenicParserLiaison() {
    destroyAllDocuments();
}

// Settings and the document counter survive, so documents made after a reset continue the
// numbering. The context is dropped, and messages go to std::cerr until another is set.
void BrenicParserLiaison::reset() {
    destroyAllDocuments();
    m_executionContext = nullptr;
}

void BrenicParserLiaison::destroyAllDocuments() {
    DocumentMapType documents;
    // The member map is emptied before the first delete, so a lookup made while a bridge is being
    // destroyed cannot find a half-destroyed document.
    documents.swap(m_documentMap);
    for (const auto& entry : documents) {
        delete entry.second;
    }
}

ExecutionContext* BrenicParserLiaison::getExecutionContext() const {
    return m_executionContext;
}

// Only the address is kept: the context must outlive its use here, or be dropped through reset().
void BrenicParserLiaison::setExecutionContext(ExecutionContext& theContext) {
    m_executionContext = &theContext;
}

// The handler receives the content as it is parsed; no document is created or registered.
void BrenicParserLiaison::parseXMLStream(const InputSource& inputSource, DocumentHandler& handler,
                                         const OvrinDOMString& /* identifier */) {
    const std::unique_ptr<SAXParser> theParser(CreateSAXParser());
    theParser->setDocumentHandler(&handler);
    // Cleared first, so that a parse that throws does not leave the previous parse's answers
    // behind.
    m_lastParseSawElementDeclaration = false;
    m_lastParseLeftDtdPartUnread = false;
    theParser->parse(inputSource, false);
    m_lastParseSawElementDeclaration = theParser->getSawElementDeclaration();
    m_lastParseLeftDtdPartUnread = theParser->getLeftDtdPartUnread();
}

// Returns null when the parser yields no document. Otherwise the result belongs to the liaison,
// and the caller gives it up through destroyDocument() or reset().
OvrinDocument* BrenicParserLiaison::parseXMLStream(const InputSource& inputSource,
                                                   const OvrinDOMString& /* identifier */) {
    const std::unique_ptr<DOMParser> theParser(CreateDOMParser());
    m_lastParseSawElementDeclaration = false;
    m_lastParseLeftDtdPartUnread = false;
    theParser->parse(inputSource, false);
    m_lastParseSawElementDeclaration = theParser->getSawElementDeclaration();
    m_lastParseLeftDtdPartUnread = theParser->getLeftDtdPartUnread();

    DOM_Document theBrenicDocument = theParser->getDocument();
    if (theBrenicDocument.isNull()) {
        return nullptr;
    }
    // Adjacent text nodes are merged before the bridge is made; doing it later would change the
    // tree under an existing bridge.
    theBrenicDocument.normalize();
    BrenicDocumentBridge* const theNewDocument =
        doCreateDocument(theBrenicDocument, m_threadSafe, m_buildBridge);
    // The liaison's own doCreateDocument has registered it already; a
    // subclass's may not have.
    if (m_documentMap.find(theNewDocument) == m_documentMap.end()) {
        // Inserting may throw, and until it succeeds nobody else owns the bridge.
        try {
            m_documentMap[theNewDocument] = theNewDocument;
        } catch (...) {
            delete theNewDocument;
            throw;
        }
    }
    return theNewDocument;
}

// Both flags are passed as false, whatever m_threadSafe and m_buildBridge say.
OvrinDocument* BrenicParserLiaison::createDocument() {
    return createDocument(DOM_Document::createDocument(), false, false);
}

OvrinDocument* BrenicParserLiaison::createDOMFactory() {
    return createDocument();
}

OvrinDocument* BrenicParserLiaison::createDocument(const DOM_Document& theBrenicDocument,
                                                   bool threadSafe, bool buildBridge) {
    return doCreateDocument(theBrenicDocument, threadSafe, buildBridge);
}

// A pointer that is not registered, such as one already destroyed, is ignored: the map compares
// addresses without reading the document.
void BrenicParserLiaison::destroyDocument(OvrinDocument* theDocument) {
    const DocumentMapType::iterator entry = m_documentMap.find(theDocument);
    if (entry == m_documentMap.end() || entry->second == nullptr) {
        return;
    }
    // Copied out because erasing the entry invalidates the iterator.
    BrenicDocumentBridge* const theBridge = entry->second;
    m_documentMap.erase(entry);
    delete theBridge;
}

// Returns the number before advancing: starting from 5, the first document gets 5, and
// getDocumentNumber() then reports 6.
unsigned long BrenicParserLiaison::getNextDocumentNumber() {
    return m_documentNumber++;
}

int BrenicParserLiaison::getIndent() const {
    return m_indent;
}

void BrenicParserLiaison::setIndent(int theIndent) {
    m_indent = theIndent;
}

bool BrenicParserLiaison::getUseValidation() const {
    return m_useValidation;
}

void BrenicParserLiaison::setUseValidation(bool useValidation) {
    m_useValidation = useValidation;
}

OvrinDOMString BrenicParserLiaison::getParserDescription() const {
    return OvrinDOMString("Brenic");
}

EntityResolver* BrenicParserLiaison::getEntityResolver() const {
    return m_entityResolver;
}

void BrenicParserLiaison::setEntityResolver(EntityResolver* resolver) {
    m_entityResolver = resolver;
}

ErrorHandler* BrenicParserLiaison::getErrorHandler() const {
    return m_errorHandler;
}

void BrenicParserLiaison::setErrorHandler(ErrorHandler* handler) {
    m_errorHandler = handler;
}

bool BrenicParserLiaison::getIncludeIgnorableWhitespace() const {
    return m_includeIgnorableWhitespace;
}

void BrenicParserLiaison::setIncludeIgnorableWhitespace(bool include) {
    m_includeIgnorableWhitespace = include;
}

bool BrenicParserLiaison::getDoNamespaces() const {
    return m_doNamespaces;
}

void BrenicParserLiaison::setDoNamespaces(bool newState) {
    m_doNamespaces = newState;
}

bool BrenicParserLiaison::getExitOnFirstFatalError() const {
    return m_exitOnFirstFatalError;
}

void BrenicParserLiaison::setExitOnFirstFatalError(bool newState) {
    m_exitOnFirstFatalError = newState;
}

// An explicit choice wins over the validation setting. Without one, validation on gives
// DtdAndParameterEntities and validation off gives None.
ExternalLoading BrenicParserLiaison::getExternalLoading() const {
    if (m_externalLoading) {
        return *m_externalLoading;
    }
    return m_useValidation ? ExternalLoading::DtdAndParameterEntities : ExternalLoading::None;
}

void BrenicParserLiaison::setExternalLoading(ExternalLoading loading) {
    m_externalLoading = loading;
}

unsigned long BrenicParserLiaison::getDocumentNumber() const {
    return m_documentNumber;
}

bool BrenicParserLiaison::getBuildBridgeNodes() const {
    return m_buildBridge;
}

// Together with setThreadSafe() this keeps the rule that a thread-safe document has its bridge
// nodes built. Turning building off also turns thread safety off; turning it on again does not
// restore it.
void BrenicParserLiaison::setBuildBridgeNodes(bool newState) {
    m_buildBridge = newState;
    if (!newState) {
        m_threadSafe = false;
    }
}

bool BrenicParserLiaison::getThreadSafe() const {
    return m_threadSafe;
}

void BrenicParserLiaison::setThreadSafe(bool newState) {
    m_threadSafe = newState;
    if (newState) {
        m_buildBridge = true;
    }
}

BrenicDocumentBridge* BrenicParserLiaison::mapDocument(const OvrinDocument* theDocument) const {
    const DocumentMapType::const_iterator entry = m_documentMap.find(theDocument);
    return entry == m_documentMap.end() ? nullptr : entry->second;
}

// An unregistered document gives a null DOM_Document handle.
DOM_Document BrenicParserLiaison::mapBrenicDocument(const OvrinDocument* theDocument) {
    const BrenicDocumentBridge* const theBridge = mapDocument(theDocument);
    return theBridge == nullptr ? DOM_Document() : theBridge->getBrenicDocument();
}

// The caller owns the returned parser. The unique_ptr frees it if a setter throws before
// release().
DOMParser* BrenicParserLiaison::CreateDOMParser() {
    std::unique_ptr<DOMParser> theParser(new DOMParser);
    theParser->setDoValidation(m_useValidation);
    theParser->setIncludeIgnorableWhitespace(m_includeIgnorableWhitespace);
    theParser->setDoNamespaces(m_doNamespaces);
    theParser->setExitOnFirstFatalError(m_exitOnFirstFatalError);
    // Only an explicit choice is passed on; otherwise the parser keeps its own default.
    if (m_externalLoading) {
        theParser->setExternalLoading(*m_externalLoading);
    }
    if (m_entityResolver != nullptr) {
        theParser->setEntityResolver(m_entityResolver);
    }
    theParser->setErrorHandler(m_errorHandler);
    theParser->setExpandEntityReferences(false);
    return theParser.release();
}

// Validation and namespace processing are off here regardless of m_useValidation and
// m_doNamespaces, which affect DOM parsers only. The caller owns the result.
SAXParser* BrenicParserLiaison::CreateSAXParser() {
    std::unique_ptr<SAXParser> theParser(new SAXParser);
    theParser->setDoValidation(false);
    theParser->setDoNamespaces(false);
    theParser->setExitOnFirstFatalError(m_exitOnFirstFatalError);
    if (m_externalLoading) {
        theParser->setExternalLoading(*m_externalLoading);
    }
    if (m_entityResolver != nullptr) {
        theParser->setEntityResolver(m_entityResolver);
    }
    theParser->setErrorHandler(m_errorHandler);
    return theParser.release();
}

// Registers the bridge before returning it, which makes the liaison its owner. A number is used up
// even if construction throws, so numbers can have gaps.
BrenicDocumentBridge* BrenicParserLiaison::doCreateDocument(const DOM_Document& theBrenicDocument,
                                                            bool threadSafe, bool buildBridge) {
    BrenicDocumentBridge* const theNewDocument = new BrenicDocumentBridge(
        theBrenicDocument, getNextDocumentNumber(), threadSafe, buildBridge);
    try {
        m_documentMap[theNewDocument] = theNewDocument;
    } catch (...) {
        delete theNewDocument;
        throw;
    }
    return theNewDocument;
}

void BrenicParserLiaison::warning(const SAXParseException& exception) {
    OvrinDOMString theMessage("Warning ");
    formatErrorMessage(exception, theMessage);
    deliverMessage(theMessage);
}

void BrenicParserLiaison::error(const SAXParseException& exception) {
    OvrinDOMString theMessage("Error ");
    formatErrorMessage(exception, theMessage);
    deliverMessage(theMessage);
}

// The message is delivered before the throw, so it is reported even if a caller swallows the
// exception. A copy is thrown because the argument is only a reference to the parser's report.
void BrenicParserLiaison::fatalError(const SAXParseException& exception) {
    OvrinDOMString theMessage("Fatal Error");
    formatErrorMessage(exception, theMessage);
    deliverMessage(theMessage);
    throw SAXParseException(exception);
}

// The handlers keep no error count or state, so there is nothing to clear.
void BrenicParserLiaison::resetErrors() {}

void BrenicParserLiaison::formatErrorMessage(const SAXParseException& exception,
                                             OvrinDOMString& theMessage) {
    theMessage.append(" at (file ");
    const DOMChar* const theSystemId = exception.getSystemId();
    if (theSystemId == nullptr) {
        theMessage.append("<unknown>");
    } else {
        theMessage.append(theSystemId);
    }
    theMessage.append(", line ");
    OvrinDOMString theNumber;
    theMessage.append(LongToDOMString(static_cast<long>(exception.getLineNumber()), theNumber));
    theMessage.append(", column ");
    // The string is reused, so the digits of the line number are dropped before the column is
    // converted.
    theNumber.clear();
    theMessage.append(LongToDOMString(static_cast<long>(exception.getColumnNumber()), theNumber));
    theMessage.append("): ");
    theMessage.append(exception.getMessage());
}

// A message goes to one place only: std::cerr is used just when no execution context is set.
void BrenicParserLiaison::deliverMessage(const OvrinDOMString& theMessage) {
    if (m_executionContext != nullptr) {
        m_executionContext->reportMessage(theMessage, nullptr, nullptr);
        return;
    }
    std::cerr << std::endl;
    OutputString(std::cerr, theMessage.c_str());
    std::cerr << std::endl;
}
