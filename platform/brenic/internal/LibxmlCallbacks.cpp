// The SAX2 handler table, the per-thread driver, and the callbacks for
// errors and input.

#include "platform/brenic/internal/LibxmlCallbacks.hpp"

#include <libxml/xmlIO.h>

#include <cstring>
#include <mutex>
#include <string>

#include "platform/brenic/internal/LibxmlSupport.hpp"

namespace brenic_internal {

using namespace driver_support;

namespace {

// The driver running on this thread. libxml2's external entity loader and
// structured error channel carry no pointer of ours, so they find the driver
// here; a parse started from inside a handler saves and restores it.
thread_local LibxmlDriver* t_driver = nullptr;

xmlExternalEntityLoader s_previousLoader = nullptr;
std::once_flag s_setupOnce;

}  // namespace

void LibxmlDriver::Callbacks::setUpOnce() {
    std::call_once(s_setupOnce, [] {
        xmlInitParser();
        s_previousLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(&loadEntity);
    });
}

// libxml2 reports a few problems with no parser context at hand (a
// redeclared predefined entity, for one) through its generic error
// function, which is per thread: it points at the driver for the parse.
LibxmlDriver::Callbacks::ThreadScope::ThreadScope(LibxmlDriver* driver)
    : m_saved(t_driver), m_savedFunction(xmlGenericError), m_savedContext(xmlGenericErrorContext) {
    t_driver = driver;
    xmlSetGenericErrorFunc(nullptr, &genericError);
}

LibxmlDriver::Callbacks::ThreadScope::~ThreadScope() {
    t_driver = m_saved;
    xmlSetGenericErrorFunc(m_savedContext, m_savedFunction);
}

void LibxmlDriver::Callbacks::fillHandler(xmlSAXHandler& sax, bool namespaces) {
    std::memset(&sax, 0, sizeof sax);
    sax.internalSubset = &internalSubset;
    sax.isStandalone = &isStandalone;
    sax.hasInternalSubset = &hasInternalSubset;
    sax.hasExternalSubset = &hasExternalSubset;
    sax.resolveEntity = &resolveEntity;
    sax.getEntity = &getEntity;
    sax.entityDecl = &entityDecl;
    sax.notationDecl = &notationDecl;
    sax.attributeDecl = &attributeDecl;
    sax.elementDecl = &elementDecl;
    sax.unparsedEntityDecl = &unparsedEntityDecl;
    sax.setDocumentLocator = &setDocumentLocator;
    sax.startDocument = &startDocument;
    sax.endDocument = &endDocument;
    if (namespaces) {
        sax.startElementNs = &startElementNs;
        sax.endElementNs = &endElementNs;
    } else {
        sax.startElement = &startElement;
        sax.endElement = &endElement;
    }
    sax.reference = &reference;
    sax.characters = &characters;
    // The driver tells ignorable white space apart itself, from the
    // element's declared content (emitText). With the same function for
    // both, libxml2 also skips its own test (areBlanks) on every text that
    // starts with white space, whose answer would go to the same place.
    sax.ignorableWhitespace = &characters;
    sax.processingInstruction = &processingInstruction;
    sax.comment = &comment;
    sax.getParameterEntity = &getParameterEntity;
    sax.cdataBlock = &cdataBlock;
    sax.externalSubset = &externalSubset;
    if (namespaces) {
        sax.serror = &structuredError;
        sax.initialized = XML_SAX2_MAGIC;
    } else {
        // libxml2 gives namespace-aware events to every handler marked as
        // new-style; an old-style handler gets plain names.
        sax.warning = &plainError;
        sax.error = &plainError;
        sax.fatalError = &plainError;
        sax.initialized = 1;
    }
}

void LibxmlDriver::Callbacks::structuredError(void*, xmlErrorPtr error) {
    LibxmlDriver* d = t_driver;
    if (d == nullptr || error == nullptr) {
        return;
    }
    d->report(*error);
}

// Without namespace processing libxml2 takes the handler as an old-style
// one and reports through these; the structured error they announce is
// the context's last error.
void LibxmlDriver::Callbacks::plainError(void* ctx, const char*, ...) {
    LibxmlDriver* d = t_driver;
    if (d == nullptr) {
        return;
    }
    if (ctx != nullptr) {
        d->m_state.current = static_cast<xmlParserCtxtPtr>(ctx);
    }
    const xmlError* error = ctx != nullptr ? xmlCtxtGetLastError(ctx) : xmlGetLastError();
    if (error != nullptr) {
        d->report(*error);
    }
}

// Only problems raised without a parser context are taken from here:
// the others reach the driver through their context's channels, and
// libxml2 also writes some of them out through this function.
void LibxmlDriver::Callbacks::genericError(void*, const char*, ...) {
    LibxmlDriver* d = t_driver;
    const xmlError* error = xmlGetLastError();
    if (d == nullptr || error == nullptr || error->message == nullptr || error->ctxt != nullptr) {
        return;
    }
    const std::string message = error->message;
    if (message == d->m_state.lastGenericMessage) {
        return;  // the same report, written in pieces
    }
    d->m_state.lastGenericMessage = message;
    d->report(*error);
}

int LibxmlDriver::Callbacks::read(void* context, char* buffer, int length) {
    auto* reader = static_cast<StreamReaderSlot*>(context);
    if (!reader->driver->active() || length <= 0) {
        return 0;
    }
    reader->driver->m_state.current = reader->driver->m_state.context;
    try {
        const int count = static_cast<int>(reader->stream->readBytes(
            reinterpret_cast<unsigned char*>(buffer), static_cast<std::size_t>(length)));
        reader->ended = reader->ended || count == 0;
        // UTF-16 as libxml2 tells it from the first bytes (a byte order
        // mark, or "<?" in either byte order), or as the source's encoding
        // made it decode from the start.
        if (reader->buffer != nullptr && reader->buffer->encoder != nullptr &&
            reader->buffer->encoder->name != nullptr &&
            std::strncmp(reader->buffer->encoder->name, "UTF-16", 6) == 0) {
            reader->utf16 = true;
        }
        if (reader->bytes == 0 && count > 0) {
            const auto* b = reinterpret_cast<const unsigned char*>(buffer);
            const auto at = [&](int i) { return i < count ? b[i] : 0x100; };
            reader->utf16 = reader->utf16 || (at(0) == 0xFF && at(1) == 0xFE) ||
                            (at(0) == 0xFE && at(1) == 0xFF) ||
                            (at(0) == '<' && at(1) == 0 && at(2) == '?' && at(3) == 0) ||
                            (at(0) == 0 && at(1) == '<' && at(2) == 0 && at(3) == '?');
        }
        reader->bytes += static_cast<std::size_t>(count);
        if (!reader->started && count > 0) {
            reader->started = true;
            reader->driver->checkByteOrderMark(reinterpret_cast<unsigned char*>(buffer),
                                               static_cast<std::size_t>(count), reader->systemId);
        }
        if (reader->main && reader->driver->m_state.teeing && count > 0) {
            reader->driver->m_state.tee.append(buffer, static_cast<std::size_t>(count));
        }
        return count;
    } catch (const std::exception& e) {
        reader->driver->reportFatal(e.what());
        reader->driver->stop();
    } catch (...) {
        reader->driver->fail(std::current_exception());
    }
    return -1;
}

int LibxmlDriver::Callbacks::close(void* context) {
    auto* reader = static_cast<StreamReaderSlot*>(context);
    // libxml2 frees the input (its cursor still in place) with its buffer;
    // the document's own is checked at the end of the document.
    if (!reader->main) {
        guarded(reader->driver, [&] { reader->driver->checkInputEnd(*reader); });
    }
    reader->input = nullptr;
    reader->buffer = nullptr;
    return 0;
}

xmlParserInputPtr LibxmlDriver::Callbacks::loadEntity(const char* url, const char* publicId,
                                                      xmlParserCtxtPtr context) {
    LibxmlDriver* d = t_driver;
    if (d == nullptr) {
        return s_previousLoader != nullptr ? s_previousLoader(url, publicId, context) : nullptr;
    }
    if (!d->active() || url == nullptr) {
        return nullptr;
    }
    if (context != nullptr) {
        d->m_state.current = context;
    }
    xmlParserInputPtr input = nullptr;
    guarded(d, [&] {
        const auto literal = d->m_state.literalSystemIds.find(url);
        input = d->openExternal(
            url, publicId,
            literal == d->m_state.literalSystemIds.end() ? url : literal->second.c_str(), context,
            true);
        if (input != nullptr) {
            d->inheritNamespaces(context);
        }
    });
    if (input == nullptr && context != nullptr && context == d->m_state.context) {
        d->m_state.dtdPartUnread = true;
    }
    return input;
}

}  // namespace brenic_internal
