// The callbacks for the document's content: elements, text, comments,
// processing instructions, references.

#include "platform/brenic/internal/LibxmlCallbacks.hpp"

#include "platform/brenic/internal/LibxmlSupport.hpp"

namespace brenic_internal {

using namespace driver_support;

// Passes libxml2's content events to the driver, which reports them to its sink. A callback gets
// the driver from its context, returns when the driver is no longer active, and does the driver's
// part inside guarded. Start and end of document also go to libxml2's own handlers; elements, text
// and references are put in libxml2's tree only when validating, ahead of the driver's event.
// Comments and processing instructions go to the sink alone, or, inside the DTD, just prompt a
// capture of the internal subset's text.
void LibxmlDriver::Callbacks::setDocumentLocator(void*, xmlSAXLocatorPtr) {}

void LibxmlDriver::Callbacks::startDocument(void* ctx) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    auto* c = static_cast<xmlParserCtxtPtr>(ctx);
    xmlSAX2StartDocument(ctx);
    // A context other than the parse's own gets libxml2's handling only; reporting it would
    // announce a second document to the sink.
    if (c != d->m_state.context) {
        return;
    }
    guarded(d, [&] {
        d->m_state.current = c;
        d->m_sink.startDocument();
        // Set after the sink's call, so it stays false if that call throws.
        d->m_state.started = true;
    });
}

void LibxmlDriver::Callbacks::endDocument(void* ctx) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    xmlSAX2EndDocument(ctx);
    auto* c = static_cast<xmlParserCtxtPtr>(ctx);
    // libxml2's end handler does its final validation and may report errors, so the driver's state
    // is asked again before anything reaches the sink.
    if (c != d->m_state.context || !d->active()) {
        return;
    }
    guarded(d, [&] {
        d->enter(c);
        for (const auto& reader : d->m_state.readers) {
            if (reader->main) {
                d->checkInputEnd(*reader);
            }
        }
        if (!d->active()) {
            return;
        }
        // Does nothing if externalSubset has closed the doctype already; otherwise the sink still
        // gets its end before endDocument.
        d->closeDoctype();
        d->giveUnreferencedEntities(c);
        if (!d->active()) {
            return;
        }
        d->m_sink.endDocument();
        d->m_state.ended = true;
    });
}

// Namespace-aware start tag.
void LibxmlDriver::Callbacks::startElementNs(void* ctx, const xmlChar* localname,
                                             const xmlChar* prefix, const xmlChar* uri,
                                             int namespaceCount, const xmlChar** namespaces,
                                             int attributeCount, int defaultedCount,
                                             const xmlChar** attributes) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    if (d->m_settings.validate) {
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        // Asked before the hand-over and kept, because checkDeclarations runs only after the start
        // handler has returned.
        const bool first = libxml_compat::declarationCheckPending(*c);
        if (first) {
            libxml_compat::takeOverDeclarationCheck(c);
        }
        // Pairs with reclaimNamespaces in endElementNs: lent before libxml2's start handler, taken
        // back after its end handler, so both handlers run while they are lent.
        guarded(d, [&] { d->lendNamespaces(c); });
        xmlSAX2StartElementNs(ctx, localname, prefix, uri, namespaceCount, namespaces,
                              attributeCount, defaultedCount, attributes);
        if (first) {
            d->checkDeclarations(c);
        }
    }
    guarded(d, [&] {
        d->startElementNs(static_cast<xmlParserCtxtPtr>(ctx), localname, prefix, uri,
                          namespaceCount, namespaces, attributeCount, defaultedCount, attributes);
    });
}

void LibxmlDriver::Callbacks::endElementNs(void* ctx, const xmlChar* localname,
                                           const xmlChar* prefix, const xmlChar* uri) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    if (d->m_settings.validate) {
        xmlSAX2EndElementNs(ctx, localname, prefix, uri);
        guarded(d, [&] { d->reclaimNamespaces(static_cast<xmlParserCtxtPtr>(ctx)); });
    }
    guarded(d,
            [&] { d->endElementNs(static_cast<xmlParserCtxtPtr>(ctx), localname, prefix, uri); });
}

// Start tag without namespace processing.
void LibxmlDriver::Callbacks::startElement(void* ctx, const xmlChar* name,
                                           const xmlChar** attributes) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    if (d->m_settings.validate) {
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        const bool first = libxml_compat::declarationCheckPending(*c);
        if (first) {
            libxml_compat::takeOverDeclarationCheck(c);
        }
        // libxml2's own start handler would split "a:b" at the colon; without namespace processing
        // the whole of it is the element's name.
        guarded(d, [&] { d->startWholeNameElement(c, name, attributes); });
        if (first) {
            d->checkDeclarations(c);
        }
    }
    guarded(d, [&] { d->startElementPlain(static_cast<xmlParserCtxtPtr>(ctx), name, attributes); });
}

void LibxmlDriver::Callbacks::endElement(void* ctx, const xmlChar* name) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    if (d->m_settings.validate) {
        xmlSAX2EndElement(ctx, name);
    }
    guarded(d, [&] {
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        d->enter(c);
        ElementEvent event;
        event.qname = range(name);
        // No prefix is split off here: for "a:b" both names are "a:b".
        event.localName = event.qname;
        // Popped before the sink is called, so the element is off the stack even if the sink
        // throws.
        d->popElement();
        d->m_sink.endElement(event);
    });
}

void LibxmlDriver::Callbacks::characters(void* ctx, const xmlChar* text, int length) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    if (d->m_settings.validate) {
        xmlSAX2Characters(ctx, text, length);
    }
    guarded(d, [&] { d->text(static_cast<xmlParserCtxtPtr>(ctx), text, length, false); });
}

void LibxmlDriver::Callbacks::cdataBlock(void* ctx, const xmlChar* text, int length) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    if (d->m_settings.validate) {
        xmlSAX2CDataBlock(ctx, text, length);
    }
    // The last argument tells a CDATA section from plain text, for which characters passes false.
    guarded(d, [&] { d->text(static_cast<xmlParserCtxtPtr>(ctx), text, length, true); });
}

void LibxmlDriver::Callbacks::comment(void* ctx, const xmlChar* text) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    auto* c = static_cast<xmlParserCtxtPtr>(ctx);
    // Nonzero while a DTD subset is being read.
    if (c->inSubset != 0) {
        d->captureInternalSubset(false);
        return;  // comments of the DTD are not part of the document
    }
    guarded(d, [&] {
        d->enter(c);
        // No tree node is made for a comment, even when validating, so libxml2's validation cannot
        // see it and the check has to be made here.
        d->checkNotInEmpty("a comment");
        const Utf8 value = range(text);
        d->chargeEntityContent(value.size);
        d->m_sink.comment(value);
    });
}

void LibxmlDriver::Callbacks::processingInstruction(void* ctx, const xmlChar* target,
                                                    const xmlChar* data) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    auto* c = static_cast<xmlParserCtxtPtr>(ctx);
    if (c->inSubset != 0) {
        d->captureInternalSubset(false);
        return;
    }
    guarded(d, [&] {
        d->enter(c);
        d->checkNotInEmpty("a processing instruction");
        // A target alone, as in "<?go?>", comes with null data; the sink then gets an empty text
        // whose pointer is not null.
        const Utf8 body = data == nullptr ? Utf8("", 0) : range(data);
        d->chargeEntityContent(body.size);
        d->m_sink.processingInstruction(range(target), body);
    });
}

void LibxmlDriver::Callbacks::reference(void* ctx, const xmlChar* name) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    if (d->m_settings.validate) {
        xmlSAX2Reference(ctx, name);
    }
    guarded(d, [&] { d->reference(static_cast<xmlParserCtxtPtr>(ctx), name); });
}

}  // namespace brenic_internal
