#pragma once

// LibxmlDriver::Callbacks: the functions libxml2 calls during a parse, and
// the SAX2 handler table that names them.
//
// Each callback finds its driver through the parser context's _private
// field (libxml2 copies it into the contexts it makes for entity content),
// keeps exceptions inside (guarded), and does nothing once the parse has
// been stopped. The callbacks are defined by concern: declarations and
// entity look-up in LibxmlDeclarationCallbacks.cpp, document content in
// LibxmlContentCallbacks.cpp, input, errors and the table itself in
// LibxmlCallbacks.cpp. Only the driver's .cpp files include this header.
//
// Thread-safety: the callbacks run on the thread of the parse that libxml2
// is running; the driver running on a thread is found through a
// thread-local pointer that ThreadScope sets.

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <exception>

#include "platform/brenic/internal/LibxmlCompat.hpp"
#include "platform/brenic/internal/LibxmlDriver.hpp"

namespace brenic_internal {

struct LibxmlDriver::Callbacks {
    // Makes a context give up: no more events, no more expansion. A context
    // that still counted as well-formed would look an entity up by itself
    // when the driver refuses it, and go on expanding. (The context is not
    // put in its end state: libxml2 expects its input emptied then, and
    // loops on input that is still there.)
    static void halt(xmlParserCtxtPtr c) { libxml_compat::halt(c); }

    static LibxmlDriver* of(void* ctx) {
        auto* d = static_cast<LibxmlDriver*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
        if (d->m_state.nestingContext != nullptr) {
            d->settleNestingError();
        }
        return d;
    }

    template <typename Body>
    static void guarded(LibxmlDriver* driver, Body&& body) {
        try {
            body();
        } catch (const ContentLimitError& e) {
            driver->reportFatal(e.what());
            driver->stop();
        } catch (...) {
            driver->fail(std::current_exception());
        }
    }

    // Sets libxml2 up once per process: its globals and the external entity
    // loader, which sends every load to the driver running on the thread.
    static void setUpOnce();
    // Fills `sax` with the callbacks: namespace-aware ones, with structured
    // errors, or plain ones, with old-style errors.
    static void fillHandler(xmlSAXHandler& sax, bool namespaces);

    // Points the thread's driver and libxml2's per-thread generic error
    // function at `driver` for one parse, and restores both afterwards (a
    // parse may start from inside a handler of another).
    class ThreadScope {
    public:
        explicit ThreadScope(LibxmlDriver* driver);
        ~ThreadScope();
        ThreadScope(const ThreadScope&) = delete;
        ThreadScope& operator=(const ThreadScope&) = delete;

    private:
        LibxmlDriver* m_saved;
        xmlGenericErrorFunc m_savedFunction;
        void* m_savedContext;
    };

    // Declarations and entity look-up.
    static void internalSubset(void* ctx, const xmlChar* name, const xmlChar* publicId,
                               const xmlChar* systemId);
    static void externalSubset(void* ctx, const xmlChar* name, const xmlChar* publicId,
                               const xmlChar* systemId);
    static int isStandalone(void* ctx);
    static int hasInternalSubset(void* ctx);
    static int hasExternalSubset(void* ctx);
    static xmlParserInputPtr resolveEntity(void* ctx, const xmlChar* publicId,
                                           const xmlChar* systemId);
    static xmlEntityPtr getEntity(void* ctx, const xmlChar* name);
    static xmlEntityPtr getParameterEntity(void* ctx, const xmlChar* name);
    static void entityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId,
                           const xmlChar* systemId, xmlChar* content);
    static void rebase(xmlParserCtxtPtr c, xmlEntityPtr entity, const xmlChar* systemId);
    static void markCarriageReturns(xmlEntityPtr entity);
    static void unparsedEntityDecl(void* ctx, const xmlChar* name, const xmlChar* publicId,
                                   const xmlChar* systemId, const xmlChar* notationName);
    static void notationDecl(void* ctx, const xmlChar* name, const xmlChar* publicId,
                             const xmlChar* systemId);
    static void attributeDecl(void* ctx, const xmlChar* elem, const xmlChar* fullname, int type,
                              int def, const xmlChar* defaultValue, xmlEnumerationPtr tree);
    static void elementDecl(void* ctx, const xmlChar* name, int type, xmlElementContentPtr content);

    // Document content.
    static void setDocumentLocator(void*, xmlSAXLocatorPtr);
    static void startDocument(void* ctx);
    static void endDocument(void* ctx);
    static void startElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix,
                               const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                               int attributeCount, int defaultedCount, const xmlChar** attributes);
    static void endElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix,
                             const xmlChar* uri);
    static void startElement(void* ctx, const xmlChar* name, const xmlChar** attributes);
    static void endElement(void* ctx, const xmlChar* name);
    static void characters(void* ctx, const xmlChar* text, int length);
    static void cdataBlock(void* ctx, const xmlChar* text, int length);
    static void comment(void* ctx, const xmlChar* text);
    static void processingInstruction(void* ctx, const xmlChar* target, const xmlChar* data);
    static void reference(void* ctx, const xmlChar* name);

    // Errors and input.
    static void structuredError(void*, xmlErrorPtr error);
    static void plainError(void* ctx, const char*, ...);
    static void genericError(void*, const char*, ...);
    static int read(void* context, char* buffer, int length);
    static int close(void*);
    static xmlParserInputPtr loadEntity(const char* url, const char* publicId,
                                        xmlParserCtxtPtr context);
};

// The stand-in entity that LibxmlDriver::refused hands to libxml2: an entity
// with one empty text node as its content.
struct LibxmlDriver::RefusedEntity {
    xmlEntity entity;
    xmlNode text;
    xmlChar empty[1];
};

}  // namespace brenic_internal
