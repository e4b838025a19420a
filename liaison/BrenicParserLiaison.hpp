#pragma once

// BrenicParserLiaison: the entry object of the library. It runs the Brenic
// parsers for a document processor, wraps each parsed Brenic document in a
// BrenicDocumentBridge, numbers it and keeps it until the caller lets it go.
//
// The liaison parses an InputSource into a document (parseXMLStream), or
// streams it to a SAX DocumentHandler without building one; it also makes
// empty documents (createDocument, createDOMFactory) and wraps a Brenic
// document the caller already holds (createDocument with a DOM_Document).
// Every document it makes draws the next document number, counting up from
// the starting number and never going back, and goes into the registry.
//
// It is also the default ErrorHandler of the parsers it makes: each warning,
// error and fatal error becomes one line,
//     "Warning  at (file F, line L, column C): message"
//     "Error  at (file F, line L, column C): message"
//     "Fatal Error at (file F, line L, column C): message"
// (two blanks after the first two words, one after the third; F is
// "<unknown>" when the problem has no system id), sent to the execution
// context's reportMessage or, when none is set, to the standard error stream
// between two newlines. A fatal error then ends the parse: a copy of the
// SAXParseException leaves parseXMLStream.
//
// Settings, as constructed: validation off, ignorable white space kept,
// namespaces on, stop at the first fatal error, no entity resolver, the
// liaison itself as error handler, build bridge nodes on, thread-safe off,
// indent -1 (kept, used by nothing here), and external loading left unset:
// as the parsers have it by default, nothing external is read unless
// validation is on, which reads the external DTD subset and external
// parameter entities (see ExternalLoading for what each level reads).
// Thread-safe implies build-bridge: setThreadSafe(true) also switches
// build-bridge on, and setBuildBridgeNodes(false) also switches thread-safe
// off. Settings affect only parsers and documents made after they change.
//
// The parsers and the document bridges come from three protected virtual
// operations (CreateDOMParser, CreateSAXParser, doCreateDocument), and every
// call between the liaison's own operations is virtual, so a subclass can
// change how parsers are set up or documents made.
//
// Ownership: every document bridge the liaison made belongs to it from its
// creation until destroyDocument, reset or the liaison's destruction, and
// is deleted then; a returned OvrinDocument* (and every node, list and
// string reached from it) is valid until that moment and must not be
// deleted by the caller. The execution context, entity resolver and error
// handler are borrowed, never owned. A parse that throws leaves the registry
// and the next document number as they were.
// Thread-safety: external synchronization required; one thread at a time
// per liaison (a document it made thread-safe may then be read by many).

#include <map>
#include <optional>

#include "brenicliaison_export.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/ErrorHandler.hpp"
#include "platform/brenic/ExternalLoading.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "platform/ovrin/XMLParserLiaison.hpp"

class BrenicDOMSupport;
class BrenicDocumentBridge;
class DOMParser;
class SAXParser;

class BRENICLIAISON_EXPORT BrenicParserLiaison : public XMLParserLiaison, public ErrorHandler {
public:
    // Registry of the documents this liaison made, keyed by the bridge
    // itself seen as an OvrinDocument.
    using DocumentMapType = std::map<const OvrinDocument*, BrenicDocumentBridge*>;

    explicit BrenicParserLiaison(unsigned long theStartingNumber = 0);
    // The DOM support is accepted for processors that pass one; the liaison
    // keeps nothing of it.
    explicit BrenicParserLiaison(BrenicDOMSupport& theSupport, unsigned long theStartingNumber = 0);

    // Deletes every registered document.
    ~BrenicParserLiaison() override;

    // Deletes every registered document, empties the registry and forgets
    // the execution context. The settings and the document number stay.
    void reset() override;

    ExecutionContext* getExecutionContext() const override;
    // Borrows `theContext` until it is set again or the liaison is reset.
    void setExecutionContext(ExecutionContext& theContext) override;

    // Streams the input to `handler` through a SAX parser made by
    // CreateSAXParser (validation and namespaces always off). No document
    // is made; `identifier` is not used. Parse exceptions pass unchanged.
    void parseXMLStream(const InputSource& inputSource, DocumentHandler& handler,
                        const OvrinDOMString& identifier) override;

    // Parses the input with a DOMParser made by CreateDOMParser, normalizes
    // the Brenic document and wraps it through doCreateDocument with the
    // thread-safe and build-bridge settings. Returns the registered
    // document, or null when the parse yields none (a fatal error reported
    // to an error handler that does not throw). `identifier` is not used.
    // Parse exceptions pass unchanged; the parser is destroyed on every way
    // out.
    OvrinDocument* parseXMLStream(const InputSource& inputSource,
                                  const OvrinDOMString& identifier) override;

    // Whether the last parseXMLStream (either form) met an element type
    // declaration in the DTD it read (DOMParser::getSawElementDeclaration);
    // false before the first parse and after one that threw.
    bool getLastParseSawElementDeclaration() const { return m_lastParseSawElementDeclaration; }
    // Whether the last parseXMLStream left part of the DTD unread
    // (DOMParser::getLeftDtdPartUnread); false before the first parse and
    // after one that threw.
    bool getLastParseLeftDtdPartUnread() const { return m_lastParseLeftDtdPartUnread; }

    // A new empty document in mapping mode, numbered and registered.
    OvrinDocument* createDocument() override;
    // createDocument().
    OvrinDocument* createDOMFactory() override;

    // Unregisters and deletes `theDocument` when this liaison registered it;
    // does nothing otherwise (a null pointer, a document already destroyed,
    // one made elsewhere). Destroying a document twice does nothing the
    // second time as long as the process made fewer documents in between
    // than the quarantine of BrenicUniqueAddressAllocator (over 80,000): no
    // document bridge made within it gets the address of one destroyed
    // before (see BrenicDocumentBridge::operator new), so the registry holds
    // no later document under the old pointer.
    void destroyDocument(OvrinDocument* theDocument) override;

    // The number for the next document; advances it by one.
    unsigned long getNextDocumentNumber() override;

    int getIndent() const override;
    void setIndent(int theIndent) override;
    bool getUseValidation() const override;
    void setUseValidation(bool useValidation) override;
    // "Brenic", as a new string.
    OvrinDOMString getParserDescription() const override;
    EntityResolver* getEntityResolver() const override;
    // Handed to both parsers when not null; borrowed.
    void setEntityResolver(EntityResolver* resolver) override;
    ErrorHandler* getErrorHandler() const override;
    // Handed to both parsers as it is, null included (a parser without an
    // error handler throws its first fatal error itself); borrowed.
    void setErrorHandler(ErrorHandler* handler) override;

    // Wraps `theBrenicDocument` through doCreateDocument: a new numbered,
    // registered document bridge in the mode the two flags select.
    virtual OvrinDocument* createDocument(const DOM_Document& theBrenicDocument, bool threadSafe,
                                          bool buildBridge);

    virtual bool getIncludeIgnorableWhitespace() const;
    virtual void setIncludeIgnorableWhitespace(bool include);
    virtual bool getDoNamespaces() const;
    virtual void setDoNamespaces(bool newState);
    virtual bool getExitOnFirstFatalError() const;
    virtual void setExitOnFirstFatalError(bool newState);

    // Which external resources both parsers read by themselves, when no
    // entity resolver answers for one (see ExternalLoading). Until it is set,
    // the DOM parser reads nothing external, or the external DTD subset and
    // parameter entities when validation is on, and the SAX parser (never
    // validating) nothing; getExternalLoading then gives the DOM parser's
    // level. Once set, both parsers use the level set. Not virtual, so that
    // the liaison's table of virtual operations stays as it is.
    ExternalLoading getExternalLoading() const;
    void setExternalLoading(ExternalLoading loading);

    // The number the next document will receive; nothing changes.
    unsigned long getDocumentNumber() const;

    bool getBuildBridgeNodes() const;
    // false also switches thread-safe off.
    void setBuildBridgeNodes(bool newState);
    bool getThreadSafe() const;
    // true also switches build-bridge on.
    void setThreadSafe(bool newState);

    // The registered bridge of `theDocument`, or null when this liaison did
    // not register it (null included).
    BrenicDocumentBridge* mapDocument(const OvrinDocument* theDocument) const;
    // The Brenic document beneath the registered bridge of `theDocument`, or
    // a null handle when it is not registered.
    DOM_Document mapBrenicDocument(const OvrinDocument* theDocument);

    // ErrorHandler: one formatted line per report (see the top of this
    // file). warning and error return; fatalError always throws, a copy of
    // `exception` unless reportMessage itself throws.
    void warning(const SAXParseException& exception) override;
    void error(const SAXParseException& exception) override;
    void fatalError(const SAXParseException& exception) override;
    // Nothing to reset: the liaison counts nothing.
    void resetErrors() override;

protected:
    // A new DOMParser, owned by the caller, with the liaison's validation,
    // ignorable white space, namespaces, stop-at-first-fatal-error and
    // external loading settings, its entity resolver (only when set) and its
    // error handler (even when null). Last, entity reference expansion is switched off:
    // the bridges present entity references as nodes with the replacement
    // content as their children, so a document keeps both the references and
    // their content, and a processor sees the same text either way.
    virtual DOMParser* CreateDOMParser();

    // A new SAXParser, owned by the caller, with validation and namespaces
    // off whatever the settings say, the stop-at-first-fatal-error and
    // external loading settings, the entity resolver (only when set) and the
    // error handler.
    virtual SAXParser* CreateSAXParser();

    // A new BrenicDocumentBridge over `theBrenicDocument` with the number
    // getNextDocumentNumber gives, registered before it is returned.
    virtual BrenicDocumentBridge* doCreateDocument(const DOM_Document& theBrenicDocument,
                                                   bool threadSafe, bool buildBridge);

    // Appends " at (file F, line L, column C): message" to `theMessage`,
    // which already holds the opening word. F is the system id as it is,
    // "<unknown>" when it is null; L and C in decimal. No end of line.
    static void formatErrorMessage(const SAXParseException& exception, OvrinDOMString& theMessage);

private:
    // Deletes every registered bridge and empties the registry.
    void destroyAllDocuments();
    // Sends one message to the execution context, or to standard error.
    void deliverMessage(const OvrinDOMString& theMessage);

    unsigned long m_documentNumber;
    int m_indent;
    bool m_useValidation;
    bool m_includeIgnorableWhitespace;
    bool m_doNamespaces;
    bool m_exitOnFirstFatalError;
    EntityResolver* m_entityResolver;
    ErrorHandler* m_errorHandler;
    DocumentMapType m_documentMap;
    bool m_buildBridge;
    bool m_threadSafe;
    bool m_lastParseSawElementDeclaration = false;
    bool m_lastParseLeftDtdPartUnread = false;
    ExecutionContext* m_executionContext;
    // Unset until setExternalLoading: the parsers then follow validation.
    std::optional<ExternalLoading> m_externalLoading;
};
