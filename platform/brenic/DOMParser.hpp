#pragma once

// DOMParser: parses a document into a Brenic DOM_Document, in one pass from
// libxml2's events, with no libxml2 tree in between. (A validating parse is
// the exception: libxml2 validates content against the tree it builds, so
// that tree is built beside the document during the parse and freed at its
// end.)
//
// What the document holds: elements and attributes (with namespace URI,
// prefix and local name when namespace processing is on, plain DOM Level 1
// nodes when it is off); attributes that only a DTD default supplies, with
// getSpecified() false; attributes of type ID marked for getElementById;
// text (character references resolved, line ends normalised); CDATA
// sections; comments and processing instructions (those of the DTD are not
// part of the document); entity references as nodes whose read-only
// children are the entity's replacement content; a document type with its
// name, public id, system id, internal subset (the text between the
// brackets, as written), its entities (public id, system id, notation name;
// a parsed entity's read-only children are its replacement content, given
// once the entity is first referenced; the names in it bound as at that
// reference, while those under each reference are bound where it stands)
// and notations. Attribute values are
// normalised by their declared type; entity references inside an attribute
// value are expanded into its text.
//
// Settings (read when parse() starts):
// - validation (off): DTD validation; each validity error goes to
//   ErrorHandler::error and the parse goes on;
// - namespaces (off): namespace processing;
// - exit on first fatal error (on): when off, the parser recovers after a
//   fatal error, goes on reporting, and keeps the document it built;
// - entity resolver, error handler (none; never owned);
// - include ignorable whitespace (on): white space in element content that
//   the DTD declares is kept as text nodes, or dropped when off;
// - expand entity references (off): when on, the replacement content of an
//   entity reference takes the reference's place in the tree and no entity
//   reference node is made. This is the setting a caller may clear without
//   losing anything: cleared, every reference stays as a node and its
//   children still hold the whole content, so the document carries the
//   same text and markup plus the references themselves;
// - external loading (unset): what the parser reads from local files when
//   the entity resolver does not answer. Unset, it reads nothing external,
//   or the external DTD subset and external parameter entities when
//   validating (so that declared defaults, attribute types and entity
//   declarations take part in validity); a level set explicitly holds.
//   Below AllLocal no external general entity is read, and an external
//   parameter entity only where markup declarations stand, so a document
//   cannot make the parser copy a local file into what it hands over unless
//   the application asks for that (AllLocal, or a resolver that answers).
//   See ExternalLoading.
//
// External resources are read through the entity resolver or, as the
// setting above allows, from the local file system; never the network, and
// only regular files (a FIFO, a device or a directory named by a document is
// a fatal error at the place that names it). Limits, each ending the parse
// in a fatal error: expanded entity text past 16 MiB plus 4 times the
// document bytes read; entity references nested deeper than 40 levels;
// elements nested deeper than 1,000,000 levels; a text, CDATA, comment or
// processing instruction node longer than 2^31 - 1 code units ("text too
// long"). Nothing recurses on the nesting depth.
//
// Errors: warnings, errors and fatal errors go to the error handler as
// SAXParseException (libxml2's message without its trailing newline, system
// id, line, column). After a fatal error getDocument() gives a null handle,
// unless the parser recovered (exit on first fatal error off). Without an
// error handler the first fatal error is thrown from parse() as
// SAXParseException. An exception thrown by a handler ends the parse, leaves
// no document, and leaves parse() unchanged.
//
// Made without a validator: the parser brings its own (libxml2's).
// Ownership: the parser holds a handle of the last document; the document
// lives as long as any handle of it. Not copyable. External synchronization
// required: one thread at a time per parser; separate parsers may run on
// separate threads at once. Each parser keeps its own cache of the names
// of its earlier documents, to intern them faster in later ones.

#include <cstddef>
#include <memory>

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/EntityResolver.hpp"
#include "platform/brenic/ErrorHandler.hpp"
#include "platform/brenic/ExternalLoading.hpp"
#include "platform/brenic/InputSource.hpp"
#include "platform/brenic/ParserSettings.hpp"

class NameCache;

class BRENIC_EXPORT DOMParser {
public:
    DOMParser();
    ~DOMParser();
    DOMParser(const DOMParser&) = delete;
    DOMParser& operator=(const DOMParser&) = delete;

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
    bool getIncludeIgnorableWhitespace() const { return m_includeIgnorableWhitespace; }
    void setIncludeIgnorableWhitespace(bool include) { m_includeIgnorableWhitespace = include; }
    bool getExpandEntityReferences() const { return m_expandEntityReferences; }
    void setExpandEntityReferences(bool expand) { m_expandEntityReferences = expand; }
    // The level the next parse uses (see the settings above).
    ExternalLoading getExternalLoading() const { return m_settings.effectiveExternalLoading(); }
    void setExternalLoading(ExternalLoading loading) { m_settings.externalLoading = loading; }

    // Parses the source from its first byte into a new document, replacing
    // the last one. `reuseGrammar` is accepted for callers that pass it; each
    // parse reads its own DTD.
    void parse(const InputSource& source, bool reuseGrammar = false);

    // The document of the last parse (null before the first, after a fatal
    // error without recovery, and after an exception).
    DOM_Document getDocument() const { return m_document; }
    // Drops the parser's handle of the last document.
    void resetDocument() { m_document = DOM_Document(); }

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
    bool m_includeIgnorableWhitespace = true;
    bool m_expandEntityReferences = false;
    DOM_Document m_document;
    std::size_t m_errorCount = 0;
    bool m_sawElementDeclaration = false;
    bool m_leftDtdPartUnread = false;
    // The names of earlier documents, kept for the next parse.
    std::unique_ptr<NameCache> m_names;
};
