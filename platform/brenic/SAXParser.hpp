#pragma once

// SAXParser: streams a document to a DocumentHandler, without building it.
//
// Settings (all read when parse() starts):
// - validation (off by default): DTD validation; each validity error goes to
//   ErrorHandler::error and the parse goes on;
// - namespaces (off by default): when on, prefixes are checked against their
//   declarations and namespace errors are reported; names are always passed
//   to the handler as written;
// - exit on first fatal error (on by default): the first fatal error ends
//   the parse; when off, the parser recovers and goes on reporting;
// - entity resolver and error handler (none by default; never owned);
// - document handler (none by default; never owned);
// - external loading (unset by default): what the parser reads from local
//   files when the entity resolver does not answer. Unset, nothing external,
//   or the external DTD subset and external parameter entities when
//   validating; a level set explicitly holds. Below AllLocal no external
//   general entity is read, and an external parameter entity only where
//   markup declarations stand, so that a document cannot make the parser
//   report a local file's content as its own text unless the application
//   asks for that (AllLocal, or a resolver that answers). See
//   ExternalLoading.
//
// The content of entity references is expanded into the handler's events.
// External resources (the external DTD subset, external parameter and
// general entities) are read through the entity resolver or, as the setting
// above allows, from the local file system; never from the network, and only
// regular files (a FIFO, a device or a directory named by a document is a
// fatal error at the place that names it). Entity expansion is bounded: a parse whose
// expanded entity text passes 16 MiB plus 4 times the document bytes read,
// or whose entity references nest deeper than 40 levels, ends in a fatal
// error. So does element nesting deeper than 1,000,000 levels; nothing
// recurses on the nesting depth.
//
// Errors: every warning, error and fatal error goes to the error handler as
// a SAXParseException with libxml2's message (no trailing newline), the
// system id, line and column. Without an error handler the first fatal error
// is thrown from parse() as SAXParseException. An exception thrown by a
// handler ends the parse and leaves parse() unchanged.
//
// A validating parse has libxml2 build its own tree beside the events, as
// its validator needs one; it is freed at the end of the parse.
//
// Made without a validator: the parser brings its own (libxml2's).
// Not copyable. External synchronization required: one thread at a time per
// parser; separate parsers may run on separate threads at once.

#include <cstddef>
#include <memory>

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/DocumentHandler.hpp"
#include "platform/brenic/EntityResolver.hpp"
#include "platform/brenic/ErrorHandler.hpp"
#include "platform/brenic/ExternalLoading.hpp"
#include "platform/brenic/InputSource.hpp"
#include "platform/brenic/ParserSettings.hpp"

class BRENIC_EXPORT SAXParser {
public:
    SAXParser();
    ~SAXParser();
    SAXParser(const SAXParser&) = delete;
    SAXParser& operator=(const SAXParser&) = delete;

    bool getDoValidation() const { return m_settings.validate; }
    void setDoValidation(bool validate) { m_settings.validate = validate; }
    bool getDoNamespaces() const { return m_settings.namespaces; }
    void setDoNamespaces(bool namespaces) { m_settings.namespaces = namespaces; }
    bool getExitOnFirstFatalError() const { return m_settings.exitOnFirstFatalError; }
    void setExitOnFirstFatalError(bool exit) { m_settings.exitOnFirstFatalError = exit; }
    EntityResolver* getEntityResolver() const { return m_settings.entityResolver; }
    void setEntityResolver(EntityResolver* resolver) { m_settings.entityResolver = resolver; }
    ErrorHandler* getErrorHandler() const { return m_settings.errorHandler; }
    void setErrorHandler(ErrorHandler* handler) { m_settings.errorHandler = handler; }
    DocumentHandler* getDocumentHandler() const { return m_documentHandler; }
    void setDocumentHandler(DocumentHandler* handler) { m_documentHandler = handler; }
    // The level the next parse uses (see the settings above).
    ExternalLoading getExternalLoading() const { return m_settings.effectiveExternalLoading(); }
    void setExternalLoading(ExternalLoading loading) { m_settings.externalLoading = loading; }

    // Parses the source from its first byte. `reuseGrammar` is accepted for
    // callers that pass it; each parse reads its own DTD.
    void parse(const InputSource& source, bool reuseGrammar = false);

    // Errors (not warnings, not fatal errors) reported by the last parse.
    std::size_t getErrorCount() const { return m_errorCount; }

    // Whether the last parse met at least one element type declaration
    // (<!ELEMENT ...>) in the DTD it read: the internal subset, the external
    // subset and the parameter entities it expanded, as far as the external
    // loading level and the entity resolver let it read them. False before
    // the first parse, for a document without a DOCTYPE, and for a DTD that
    // declares only entities, notations or attribute lists: a document has
    // then nothing it could be valid against.
    bool getSawElementDeclaration() const { return m_sawElementDeclaration; }
    // Whether the last parse left part of the DTD unread: an external subset
    // or an external parameter entity that the document names but the
    // external loading level or the entity resolver refused, or that could
    // not be found or read. Its declarations, elements too, are then unknown.
    bool getLeftDtdPartUnread() const { return m_leftDtdPartUnread; }

private:
    ParserSettings m_settings;
    DocumentHandler* m_documentHandler = nullptr;
    std::size_t m_errorCount = 0;
    bool m_sawElementDeclaration = false;
    bool m_leftDtdPartUnread = false;
};
