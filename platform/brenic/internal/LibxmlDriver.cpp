#include "platform/brenic/internal/LibxmlDriver.hpp"

#include <libxml/SAX2.h>
#include <libxml/encoding.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/uri.h>
#include <libxml/valid.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "platform/brenic/internal/TextCodec.hpp"

namespace brenic_internal {

struct LibxmlDriver::RefusedEntity {
    xmlEntity entity;
    xmlNode text;
    xmlChar empty[1];
};

namespace {

// The driver running on this thread. libxml2's external entity loader and
// structured error channel carry no pointer of ours, so they find the driver
// here; a parse started from inside a handler saves and restores it.
thread_local LibxmlDriver* t_driver = nullptr;

xmlExternalEntityLoader s_previousLoader = nullptr;
std::once_flag s_setupOnce;

const char* chars(const xmlChar* text) {
    return reinterpret_cast<const char*>(text);
}

const xmlChar* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

Utf8 range(const xmlChar* text) {
    return Utf8::of(text);
}

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool allSpace(const xmlChar* text, int length) {
    for (int i = 0; i < length; ++i) {
        if (!isXmlSpace(static_cast<char>(text[i]))) {
            return false;
        }
    }
    return true;
}

// Discards leading and trailing spaces and folds runs of spaces into one,
// as a non-CDATA attribute value requires.
void collapseSpaces(std::string& value) {
    std::size_t out = 0;
    bool pendingSpace = false;
    for (char c : value) {
        if (c == ' ') {
            pendingSpace = out != 0;
            continue;
        }
        if (pendingSpace) {
            value[out++] = ' ';
            pendingSpace = false;
        }
        value[out++] = c;
    }
    value.resize(out);
}

void appendCodePoint(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes "#38" or "#x26" (without & and ;); returns false when malformed.
bool decodeCharRef(const char* text, std::size_t length, unsigned long& cp) {
    if (length < 2 || text[0] != '#') {
        return false;
    }
    const bool hex = text[1] == 'x';
    std::size_t i = hex ? 2 : 1;
    if (i >= length) {
        return false;
    }
    cp = 0;
    for (; i < length; ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
        cp = cp * (hex ? 16 : 10) + digit;
        if (cp > 0x10FFFF) {
            return false;
        }
    }
    return true;
}

AttributeType typeOf(int libxmlType) {
    switch (libxmlType) {
        case XML_ATTRIBUTE_CDATA:
            return AttributeType::CData;
        case XML_ATTRIBUTE_ID:
            return AttributeType::Id;
        case XML_ATTRIBUTE_IDREF:
            return AttributeType::IdRef;
        case XML_ATTRIBUTE_IDREFS:
            return AttributeType::IdRefs;
        case XML_ATTRIBUTE_ENTITY:
            return AttributeType::Entity;
        case XML_ATTRIBUTE_ENTITIES:
            return AttributeType::Entities;
        case XML_ATTRIBUTE_NMTOKEN:
            return AttributeType::NmToken;
        case XML_ATTRIBUTE_NMTOKENS:
            return AttributeType::NmTokens;
        case XML_ATTRIBUTE_ENUMERATION:
            return AttributeType::Enumeration;
        case XML_ATTRIBUTE_NOTATION:
            return AttributeType::Notation;
        default:
            return AttributeType::Undeclared;
    }
}

bool needsCollapse(AttributeType type) {
    return type != AttributeType::Undeclared && type != AttributeType::CData;
}

const char* const kXmlnsUri = "http://www.w3.org/2000/xmlns/";

}  // namespace

// The libxml2 callbacks. Each finds its driver through the parser context's
// _private field (libxml2 copies it into the contexts it makes for entity
// content), keeps exceptions inside, and does nothing once the parse has
// been stopped.
struct LibxmlDriver::Callbacks {
    // Makes a context give up: no more events, no more expansion. A context
    // that still counted as well-formed would look an entity up by itself
    // when the driver refuses it, and go on expanding. (The context is not
    // put in its end state: libxml2 expects its input emptied then, and
    // loops on input that is still there.)
    static void halt(xmlParserCtxtPtr c) {
        c->disableSAX = 1;
        c->wellFormed = 0;
    }

    static LibxmlDriver* of(void* ctx) {
        return static_cast<LibxmlDriver*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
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

    static void internalSubset(void* ctx, const xmlChar* name, const xmlChar* publicId,
                               const xmlChar* systemId) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        xmlSAX2InternalSubset(ctx, name, publicId, systemId);
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        if (c != d->m_context) {
            return;
        }
        guarded(d, [&] {
            d->m_current = c;
            d->m_sink.startDoctype(range(name), range(publicId), range(systemId));
            d->m_doctypeOpen = true;
            xmlParserInputPtr in = c->inputTab[0];
            d->m_internalSubset.clear();
            d->m_capturing = *in->cur == '[';
            d->m_hadInternalSubset = d->m_capturing;
            d->m_captureNext = static_cast<std::size_t>(in->consumed) +
                               static_cast<std::size_t>(in->cur - in->base) + 1;
            d->m_captureStart = d->m_captureNext;
        });
    }

    static void externalSubset(void* ctx, const xmlChar* name, const xmlChar* publicId,
                               const xmlChar* systemId) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        if (c == d->m_context) {
            d->captureInternalSubset(true);
        }
        xmlSAX2ExternalSubset(ctx, name, publicId, systemId);
        if (c == d->m_context) {
            d->closeDoctype();
        }
    }

    static int isStandalone(void* ctx) { return xmlSAX2IsStandalone(ctx); }
    static int hasInternalSubset(void* ctx) { return xmlSAX2HasInternalSubset(ctx); }
    static int hasExternalSubset(void* ctx) { return xmlSAX2HasExternalSubset(ctx); }

    static xmlParserInputPtr resolveEntity(void* ctx, const xmlChar* publicId,
                                           const xmlChar* systemId) {
        LibxmlDriver* d = of(ctx);
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        if (!d->active() || systemId == nullptr) {
            return nullptr;
        }
        const char* base = nullptr;
        if (c->input != nullptr) {
            base = c->input->filename;
        }
        if (base == nullptr) {
            base = c->directory;
        }
        xmlChar* url = xmlBuildURI(systemId, xml(base));
        xmlParserInputPtr input = nullptr;
        guarded(d, [&] {
            input = d->openExternal(url != nullptr ? chars(url) : chars(systemId), chars(publicId),
                                    chars(systemId), c);
        });
        xmlFree(url);
        return input;
    }

    static xmlEntityPtr getEntity(void* ctx, const xmlChar* name) {
        LibxmlDriver* d = of(ctx);
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        if (!d->active()) {
            halt(c);
            return d->refused(name, XML_INTERNAL_GENERAL_ENTITY);
        }
        d->m_current = c;
        if (c->depth > kMaxEntityDepth) {
            d->reportFatal("Entity references nested deeper than " +
                           std::to_string(kMaxEntityDepth) + " levels at '" + chars(name) +
                           "' (a reference cycle?)");
            d->stop();
            halt(c);
            return d->refused(name, XML_INTERNAL_GENERAL_ENTITY);
        }
        // libxml2 would load an external entity here when validating, and
        // hand its events to the application out of place; the reference
        // itself loads it in the right place.
        const int validate = c->validate;
        c->validate = 0;
        xmlEntityPtr entity = xmlSAX2GetEntity(ctx, name);
        c->validate = validate;
        if (entity == nullptr || entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) {
            return entity;
        }
        if (!d->chargeExpansion(static_cast<std::size_t>(entity->length) + 16)) {
            halt(c);
            return d->refused(name, XML_INTERNAL_GENERAL_ENTITY);
        }
        // A context whose content starts with a reference asks before it
        // reports anything: this is where its own entity begins.
        guarded(d, [&] { d->enter(c); });
        d->m_pendingContext = c;
        d->m_pendingEntity = entity;
        return entity;
    }

    static xmlEntityPtr getParameterEntity(void* ctx, const xmlChar* name) {
        LibxmlDriver* d = of(ctx);
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        if (!d->active()) {
            halt(c);
            return d->refused(name, XML_INTERNAL_PARAMETER_ENTITY);
        }
        xmlEntityPtr entity = xmlSAX2GetParameterEntity(ctx, name);
        if (entity != nullptr &&
            !d->chargeExpansion(static_cast<std::size_t>(entity->length) + 16)) {
            halt(c);
            return d->refused(name, XML_INTERNAL_PARAMETER_ENTITY);
        }
        return entity;
    }

    static void entityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId,
                           const xmlChar* systemId, xmlChar* content) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        d->captureInternalSubset(false);
        const bool general = type == XML_INTERNAL_GENERAL_ENTITY ||
                             type == XML_EXTERNAL_GENERAL_PARSED_ENTITY ||
                             type == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY;
        xmlEntityPtr before = general ? xmlGetDocEntity(c->myDoc, name) : nullptr;
        xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
        if (!general || c->myDoc == nullptr) {
            return;
        }
        xmlEntityPtr entity = xmlGetDocEntity(c->myDoc, name);
        if (entity == nullptr || entity == before ||
            entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) {
            return;  // a repeated declaration: the first one binds
        }
        guarded(d, [&] {
            if (entity->URI != nullptr && systemId != nullptr) {
                d->m_literalSystemIds[chars(entity->URI)] = chars(systemId);
            }
            EntityDeclEvent event;
            event.name = range(entity->name);
            event.publicId = range(entity->ExternalID);
            event.systemId = range(entity->SystemID);
            if (entity->etype == XML_INTERNAL_GENERAL_ENTITY) {
                event.value =
                    Utf8(chars(entity->content), static_cast<std::size_t>(entity->length));
                if (event.value.data == nullptr) {
                    event.value = Utf8("", 0);
                }
            }
            d->m_current = c;
            d->m_sink.entityDecl(event);
        });
    }

    static void unparsedEntityDecl(void* ctx, const xmlChar* name, const xmlChar* publicId,
                                   const xmlChar* systemId, const xmlChar* notationName) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        d->captureInternalSubset(false);
        xmlEntityPtr before = xmlGetDocEntity(c->myDoc, name);
        xmlSAX2UnparsedEntityDecl(ctx, name, publicId, systemId, notationName);
        xmlEntityPtr entity = xmlGetDocEntity(c->myDoc, name);
        if (entity == nullptr || entity == before) {
            return;
        }
        guarded(d, [&] {
            EntityDeclEvent event;
            event.name = range(entity->name);
            event.publicId = range(entity->ExternalID);
            event.systemId = range(entity->SystemID);
            event.notation = range(notationName);
            d->m_current = c;
            d->m_sink.entityDecl(event);
        });
    }

    static void notationDecl(void* ctx, const xmlChar* name, const xmlChar* publicId,
                             const xmlChar* systemId) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        d->captureInternalSubset(false);
        const bool known = c->myDoc != nullptr && c->myDoc->intSubset != nullptr &&
                           xmlGetDtdNotationDesc(c->myDoc->intSubset, name) != nullptr;
        xmlSAX2NotationDecl(ctx, name, publicId, systemId);
        if (known) {
            return;
        }
        guarded(d, [&] {
            d->m_current = c;
            d->m_sink.notationDecl(range(name), range(publicId), range(systemId));
        });
    }

    static void attributeDecl(void* ctx, const xmlChar* elem, const xmlChar* fullname, int type,
                              int def, const xmlChar* defaultValue, xmlEnumerationPtr tree) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            xmlFreeEnumeration(tree);
            return;
        }
        d->captureInternalSubset(false);
        d->m_hasAttributeDecls = true;
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        // Whether this is the first declaration of the attribute: libxml2
        // keeps only that one.
        bool first = true;
        if (defaultValue != nullptr && c->myDoc != nullptr) {
            int prefixLength = 0;
            const xmlChar* local = xmlSplitQName3(fullname, &prefixLength);
            const std::string prefix =
                local != nullptr
                    ? std::string(chars(fullname), static_cast<std::size_t>(prefixLength))
                    : std::string();
            xmlDtdPtr subsets[2] = {c->myDoc->intSubset, c->myDoc->extSubset};
            for (xmlDtdPtr dtd : subsets) {
                if (dtd != nullptr &&
                    xmlGetDtdQAttrDesc(dtd, elem, local != nullptr ? local : fullname,
                                       local != nullptr ? xml(prefix.c_str()) : nullptr) !=
                        nullptr) {
                    first = false;
                }
            }
        }
        std::string value;
        const bool reported = first && defaultValue != nullptr && def != XML_ATTRIBUTE_IMPLIED &&
                              def != XML_ATTRIBUTE_REQUIRED;
        if (reported) {
            const Utf8 raw = range(defaultValue);
            d->decodeAttribute(raw.data, raw.size, typeOf(type), value);
        }
        xmlSAX2AttributeDecl(ctx, elem, fullname, type, def, defaultValue, tree);
        if (reported) {
            guarded(d, [&] {
                d->m_sink.attributeDefault(range(elem), range(fullname),
                                           Utf8(value.data(), value.size()), typeOf(type));
            });
        }
    }

    static void elementDecl(void* ctx, const xmlChar* name, int type,
                            xmlElementContentPtr content) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        d->captureInternalSubset(false);
        d->m_hasElementDecls = true;
        xmlSAX2ElementDecl(ctx, name, type, content);
    }

    static void setDocumentLocator(void*, xmlSAXLocatorPtr) {}

    static void startDocument(void* ctx) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        xmlSAX2StartDocument(ctx);
        if (c != d->m_context) {
            return;
        }
        guarded(d, [&] {
            d->m_current = c;
            d->m_sink.startDocument();
            d->m_started = true;
        });
    }

    static void endDocument(void* ctx) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        xmlSAX2EndDocument(ctx);
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        if (c != d->m_context || !d->active()) {
            return;
        }
        guarded(d, [&] {
            d->enter(c);
            d->closeDoctype();
            d->m_sink.endDocument();
            d->m_ended = true;
        });
    }

    // Namespace-aware start tag.
    static void startElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix,
                               const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                               int attributeCount, int defaultedCount, const xmlChar** attributes) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        if (d->m_settings.validate) {
            xmlSAX2StartElementNs(ctx, localname, prefix, uri, namespaceCount, namespaces,
                                  attributeCount, defaultedCount, attributes);
        }
        guarded(d, [&] {
            d->startElementNs(static_cast<xmlParserCtxtPtr>(ctx), localname, prefix, uri,
                              namespaceCount, namespaces, attributeCount, defaultedCount,
                              attributes);
        });
    }

    static void endElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix,
                             const xmlChar* uri) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        if (d->m_settings.validate) {
            xmlSAX2EndElementNs(ctx, localname, prefix, uri);
        }
        guarded(d, [&] {
            d->endElementNs(static_cast<xmlParserCtxtPtr>(ctx), localname, prefix, uri);
        });
    }

    // Start tag without namespace processing.
    static void startElement(void* ctx, const xmlChar* name, const xmlChar** attributes) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        if (d->m_settings.validate) {
            xmlSAX2StartElement(ctx, name, attributes);
        }
        guarded(
            d, [&] { d->startElementPlain(static_cast<xmlParserCtxtPtr>(ctx), name, attributes); });
    }

    static void endElement(void* ctx, const xmlChar* name) {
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
            event.localName = event.qname;
            d->popElement();
            d->m_sink.endElement(event);
        });
    }

    static void characters(void* ctx, const xmlChar* text, int length) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        if (d->m_settings.validate) {
            xmlSAX2Characters(ctx, text, length);
        }
        guarded(d, [&] { d->text(static_cast<xmlParserCtxtPtr>(ctx), text, length, false); });
    }

    // The driver tells ignorable white space apart itself, from the
    // element's declared content (emitText), so both callbacks are one.
    static void ignorableWhitespace(void* ctx, const xmlChar* text, int length) {
        characters(ctx, text, length);
    }

    static void cdataBlock(void* ctx, const xmlChar* text, int length) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        if (d->m_settings.validate) {
            xmlSAX2CDataBlock(ctx, text, length);
        }
        guarded(d, [&] { d->text(static_cast<xmlParserCtxtPtr>(ctx), text, length, true); });
    }

    static void comment(void* ctx, const xmlChar* text) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        if (c->inSubset != 0) {
            d->captureInternalSubset(false);
            return;  // comments of the DTD are not part of the document
        }
        guarded(d, [&] {
            d->enter(c);
            const Utf8 value = range(text);
            d->chargeEntityContent(value.size);
            d->m_sink.comment(value);
        });
    }

    static void processingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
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
            const Utf8 body = data == nullptr ? Utf8("", 0) : range(data);
            d->chargeEntityContent(body.size);
            d->m_sink.processingInstruction(range(target), body);
        });
    }

    static void reference(void* ctx, const xmlChar* name) {
        LibxmlDriver* d = of(ctx);
        if (!d->active()) {
            return;
        }
        if (d->m_settings.validate) {
            xmlSAX2Reference(ctx, name);
        }
        guarded(d, [&] { d->reference(static_cast<xmlParserCtxtPtr>(ctx), name); });
    }

    static void structuredError(void*, xmlErrorPtr error) {
        LibxmlDriver* d = t_driver;
        if (d == nullptr || error == nullptr) {
            return;
        }
        d->report(*error);
    }

    // Without namespace processing libxml2 takes the handler as an old-style
    // one and reports through these; the structured error they announce is
    // the context's last error.
    static void plainError(void* ctx, const char*, ...) {
        LibxmlDriver* d = t_driver;
        if (d == nullptr) {
            return;
        }
        if (ctx != nullptr) {
            d->m_current = static_cast<xmlParserCtxtPtr>(ctx);
        }
        const xmlError* error = ctx != nullptr ? xmlCtxtGetLastError(ctx) : xmlGetLastError();
        if (error != nullptr) {
            d->report(*error);
        }
    }

    // Only problems raised without a parser context are taken from here:
    // the others reach the driver through their context's channels, and
    // libxml2 also writes some of them out through this function.
    static void genericError(void*, const char*, ...) {
        LibxmlDriver* d = t_driver;
        const xmlError* error = xmlGetLastError();
        if (d == nullptr || error == nullptr || error->message == nullptr ||
            error->ctxt != nullptr) {
            return;
        }
        const std::string message = error->message;
        if (message == d->m_lastGenericMessage) {
            return;  // the same report, written in pieces
        }
        d->m_lastGenericMessage = message;
        d->report(*error);
    }

    static int read(void* context, char* buffer, int length) {
        auto* reader = static_cast<StreamReaderSlot*>(context);
        if (!reader->driver->active() || length <= 0) {
            return 0;
        }
        reader->driver->m_current = reader->driver->m_context;
        try {
            const int count = static_cast<int>(reader->stream->readBytes(
                reinterpret_cast<unsigned char*>(buffer), static_cast<std::size_t>(length)));
            if (reader->main && reader->driver->m_teeing && count > 0) {
                reader->driver->m_tee.append(buffer, static_cast<std::size_t>(count));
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

    static int close(void*) { return 0; }

    static xmlParserInputPtr loadEntity(const char* url, const char* publicId,
                                        xmlParserCtxtPtr context) {
        LibxmlDriver* d = t_driver;
        if (d == nullptr) {
            return s_previousLoader != nullptr ? s_previousLoader(url, publicId, context) : nullptr;
        }
        if (!d->active() || url == nullptr) {
            return nullptr;
        }
        if (context != nullptr) {
            d->m_current = context;
        }
        xmlParserInputPtr input = nullptr;
        guarded(d, [&] {
            const auto literal = d->m_literalSystemIds.find(url);
            input = d->openExternal(
                url, publicId,
                literal == d->m_literalSystemIds.end() ? url : literal->second.c_str(), context);
        });
        return input;
    }
};

LibxmlDriver::LibxmlDriver(ParseSink& sink, const DriverSettings& settings)
    : m_sink(sink), m_settings(settings) {
    std::call_once(s_setupOnce, [] {
        xmlInitParser();
        s_previousLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(&Callbacks::loadEntity);
    });
}

LibxmlDriver::~LibxmlDriver() = default;

void LibxmlDriver::reset() {
    m_context = nullptr;
    m_current = nullptr;
    m_stopped = false;
    m_fatalCount = 0;
    m_errorCount = 0;
    m_failure = nullptr;
    m_firstFatal.reset();
    m_frames.clear();
    m_pendingContext = nullptr;
    m_pendingEntity = nullptr;
    m_expanded = 0;
    m_elementContent.clear();
    m_startLines.clear();
    m_hasElementDecls = false;
    m_hasAttributeDecls = false;
    m_depth = 0;
    m_capturing = false;
    m_captureStart = 0;
    m_captureNext = 0;
    m_rawBytes = nullptr;
    m_rawLength = 0;
    m_teeing = false;
    m_tee.clear();
    m_lastGenericMessage.clear();
    m_internalSubset.clear();
    m_doctypeOpen = false;
    m_hadInternalSubset = false;
    m_started = false;
    m_ended = false;
    m_literalSystemIds.clear();
    m_systemIdCache.clear();
    m_adopted.clear();
    m_streams.clear();
    m_readers.clear();
}

void LibxmlDriver::parse(const InputSource& source) {
    reset();
    // libxml2 reports a few problems with no parser context at hand (a
    // redeclared predefined entity, for one) through its generic error
    // function, which is per thread: it points at the driver for the parse.
    struct DriverScope {
        LibxmlDriver* saved;
        xmlGenericErrorFunc savedFunc;
        void* savedContext;
        explicit DriverScope(LibxmlDriver* driver)
            : saved(t_driver), savedFunc(xmlGenericError), savedContext(xmlGenericErrorContext) {
            t_driver = driver;
            xmlSetGenericErrorFunc(nullptr, &Callbacks::genericError);
        }
        ~DriverScope() {
            t_driver = saved;
            xmlSetGenericErrorFunc(savedContext, savedFunc);
        }
    } scope(this);

    m_hasPublicId = source.getPublicId() != nullptr;
    m_documentPublicId = m_hasPublicId ? source.getPublicId() : u"";
    m_documentSystemId = source.getSystemId() != nullptr ? source.getSystemId() : u"";
    m_documentSystemIdUtf8 = toUtf8(source.getSystemId());

    std::unique_ptr<BinInputStream> stream;
    try {
        stream = source.makeStream();
    } catch (const std::exception& e) {
        // A source that refuses to be read (a path that is not a regular
        // file, say) is a fatal error, as a failed read is.
        reportFatal(e.what());
        finish();
        return;
    }
    if (!stream) {
        reportFatal("Cannot open '" + m_documentSystemIdUtf8 + "'");
        finish();
        return;
    }

    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.internalSubset = &Callbacks::internalSubset;
    sax.isStandalone = &Callbacks::isStandalone;
    sax.hasInternalSubset = &Callbacks::hasInternalSubset;
    sax.hasExternalSubset = &Callbacks::hasExternalSubset;
    sax.resolveEntity = &Callbacks::resolveEntity;
    sax.getEntity = &Callbacks::getEntity;
    sax.entityDecl = &Callbacks::entityDecl;
    sax.notationDecl = &Callbacks::notationDecl;
    sax.attributeDecl = &Callbacks::attributeDecl;
    sax.elementDecl = &Callbacks::elementDecl;
    sax.unparsedEntityDecl = &Callbacks::unparsedEntityDecl;
    sax.setDocumentLocator = &Callbacks::setDocumentLocator;
    sax.startDocument = &Callbacks::startDocument;
    sax.endDocument = &Callbacks::endDocument;
    if (m_settings.namespaces) {
        sax.startElementNs = &Callbacks::startElementNs;
        sax.endElementNs = &Callbacks::endElementNs;
    } else {
        sax.startElement = &Callbacks::startElement;
        sax.endElement = &Callbacks::endElement;
    }
    sax.reference = &Callbacks::reference;
    sax.characters = &Callbacks::characters;
    sax.ignorableWhitespace = &Callbacks::ignorableWhitespace;
    sax.processingInstruction = &Callbacks::processingInstruction;
    sax.comment = &Callbacks::comment;
    sax.getParameterEntity = &Callbacks::getParameterEntity;
    sax.cdataBlock = &Callbacks::cdataBlock;
    sax.externalSubset = &Callbacks::externalSubset;
    if (m_settings.namespaces) {
        sax.serror = &Callbacks::structuredError;
        sax.initialized = XML_SAX2_MAGIC;
    } else {
        // libxml2 gives namespace-aware events to every handler marked as
        // new-style; an old-style handler gets plain names.
        sax.warning = &Callbacks::plainError;
        sax.error = &Callbacks::plainError;
        sax.fatalError = &Callbacks::plainError;
        sax.initialized = 1;
    }

    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (ctxt == nullptr) {
        throw std::bad_alloc();
    }
    struct ContextGuard {
        xmlParserCtxtPtr ctxt;
        ~ContextGuard() {
            if (ctxt->myDoc != nullptr) {
                xmlFreeDoc(ctxt->myDoc);
                ctxt->myDoc = nullptr;
            }
            xmlFreeParserCtxt(ctxt);
        }
    } guard{ctxt};
    if (ctxt->sax != nullptr) {
        xmlFree(ctxt->sax);
    }
    ctxt->sax = static_cast<xmlSAXHandlerPtr>(xmlMalloc(sizeof(xmlSAXHandler)));
    if (ctxt->sax == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(ctxt->sax, &sax, sizeof sax);
    ctxt->userData = ctxt;
    ctxt->_private = this;
    m_context = ctxt;
    m_current = ctxt;

    int options = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR;
    if (m_settings.validate) {
        options |= XML_PARSE_DTDVALID;
    }
    if (!m_settings.exitOnFirstFatal) {
        options |= XML_PARSE_RECOVER;
    }
    xmlCtxtUseOptions(ctxt, options);
    // External parsed entities are read even when not validating, so that
    // their content is part of the document; the flag below is what makes
    // libxml2 read them, while ctxt->validate alone decides validation.
    ctxt->options |= XML_PARSE_DTDVALID;
    ctxt->validate = m_settings.validate ? 1 : 0;
    ctxt->sax2 = m_settings.namespaces ? 1 : 0;
    if (!m_settings.namespaces) {
        ctxt->vctxt.error = &Callbacks::plainError;
        ctxt->vctxt.warning = &Callbacks::plainError;
    }

    {
        // The document's own bytes, kept at hand for the internal subset.
        std::size_t length = 0;
        if (!stream->contiguous(m_rawBytes, length)) {
            m_rawBytes = nullptr;
        }
        m_rawLength = length;
    }
    xmlParserInputPtr input = makeInput(*stream, ctxt);
    if (!m_readers.empty()) {
        m_readers.back()->main = true;
        m_teeing = true;
    }
    m_streams.push_back(std::move(stream));
    if (input == nullptr) {
        throw std::bad_alloc();
    }
    input->filename = chars(xmlStrdup(xml(m_documentSystemIdUtf8.c_str())));
    if (inputPush(ctxt, input) < 0) {
        xmlFreeInputStream(input);
        throw std::bad_alloc();
    }

    bool canParse = true;
    if (source.getEncoding() != nullptr) {
        const std::string name = toUtf8(source.getEncoding());
        xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(name.c_str());
        if (handler == nullptr) {
            const std::string text = "Unsupported encoding " + name;
            raise(XML_ERR_FATAL, toUtf16(text.data(), text.size()), source.getSystemId(), 1, 1);
            canParse = false;
        } else {
            xmlSwitchToEncoding(ctxt, handler);
        }
    }
    if (canParse) {
        xmlParseDocument(ctxt);
    }
    m_frames.clear();
    m_context = nullptr;
    m_current = nullptr;
    finish();
}

void LibxmlDriver::finish() {
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    if (m_settings.errorHandler == nullptr && m_firstFatal) {
        throw *m_firstFatal;
    }
}

_xmlParserInput* LibxmlDriver::makeInput(BinInputStream& stream, _xmlParserCtxt* ctxt) {
    const unsigned char* bytes = nullptr;
    std::size_t length = 0;
    xmlParserInputBufferPtr buffer = nullptr;
    if (stream.contiguous(bytes, length) && length > 0 &&
        length < static_cast<std::size_t>(INT_MAX)) {
        // A copy, as libxml2's own memory parse makes: its in-place
        // ("static") buffers re-read text once the parser shrinks them.
        buffer = xmlParserInputBufferCreateMem(reinterpret_cast<const char*>(bytes),
                                               static_cast<int>(length), XML_CHAR_ENCODING_NONE);
    } else {
        m_readers.push_back(std::make_unique<StreamReaderSlot>());
        m_readers.back()->stream = &stream;
        m_readers.back()->driver = this;
        m_readers.back()->main = false;
        buffer = xmlParserInputBufferCreateIO(&Callbacks::read, &Callbacks::close,
                                              m_readers.back().get(), XML_CHAR_ENCODING_NONE);
    }
    if (buffer == nullptr) {
        return nullptr;
    }
    xmlParserInputPtr input = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
    if (input == nullptr) {
        xmlFreeParserInputBuffer(buffer);
    }
    return input;
}

_xmlParserInput* LibxmlDriver::openExternal(const char* url, const char* publicId,
                                            const char* literal, _xmlParserCtxt* ctxt) {
    // A general entity's own context has no input yet: problems are reported
    // at the reference, in the context that looked the entity up.
    const auto atReference = [&] {
        if (ctxt != nullptr && ctxt->input == nullptr && m_pendingContext != nullptr) {
            m_current = m_pendingContext;
        }
    };
    InputSource* source = nullptr;
    if (m_settings.entityResolver != nullptr) {
        const std::u16string publicId16 = toUtf16(publicId);
        const std::u16string literal16 = toUtf16(literal);
        source = m_settings.entityResolver->resolveEntity(
            publicId == nullptr ? nullptr : publicId16.c_str(), literal16.c_str());
        if (source != nullptr) {
            m_adopted.emplace_back(source);
        }
    }
    const int level = m_settings.validate ? XML_ERR_ERROR : XML_ERR_WARNING;
    if (source == nullptr) {
        std::string path = url;
        // A scheme of two or more letters before ':' names a URL; only file:
        // is read, the network never.
        std::size_t colon = path.find(':');
        bool hasScheme = colon != std::string::npos && colon >= 2;
        for (std::size_t i = 0; hasScheme && i < colon; ++i) {
            const char c = path[i];
            hasScheme = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        }
        if (hasScheme) {
            if (path.compare(0, colon, "file") != 0) {
                raiseHere(level, "Network access refused for external entity \"" + path + "\"");
                return nullptr;
            }
            std::size_t start = colon + 1;
            if (path.compare(start, 2, "//") == 0) {
                start = path.find('/', start + 2);
                if (start == std::string::npos) {
                    start = path.size();
                }
            }
            char* unescaped = xmlURIUnescapeString(path.c_str() + start, 0, nullptr);
            path = unescaped != nullptr ? unescaped : path.substr(start);
            xmlFree(unescaped);
        }
        // The external DTD subset and parameter entities are read in the
        // document's own context; a general entity's content gets a context
        // of its own.
        const bool dtd = ctxt != nullptr && ctxt == m_context;
        const ExternalLoading allowed = m_settings.externalLoading;
        if (allowed == ExternalLoading::None ||
            (allowed == ExternalLoading::DtdAndParameterEntities && !dtd)) {
            atReference();
            raiseHere(level, std::string(dtd ? "External DTD subset or parameter entity \""
                                             : "External general entity \"") +
                                 literal +
                                 "\" not read: the parser's external loading setting refuses it");
            return nullptr;
        }
        const std::u16string path16 = toUtf16(path.data(), path.size());
        source = new LocalFileInputSource(path16.c_str());
        m_adopted.emplace_back(source);
    }
    std::unique_ptr<BinInputStream> stream;
    try {
        stream = source->makeStream();
    } catch (const std::exception& e) {
        atReference();
        reportFatal(e.what());
        return nullptr;
    }
    const std::string systemId = toUtf8(source->getSystemId());
    if (!stream) {
        raiseHere(level, "failed to load external entity \"" + systemId + "\"");
        return nullptr;
    }
    xmlParserInputPtr input = makeInput(*stream, ctxt);
    m_streams.push_back(std::move(stream));
    if (input == nullptr) {
        return nullptr;
    }
    input->filename = chars(xmlStrdup(xml(systemId.c_str())));
    if (source->getEncoding() != nullptr) {
        const std::string name = toUtf8(source->getEncoding());
        xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(name.c_str());
        if (handler == nullptr) {
            raiseHere(XML_ERR_FATAL, "Unsupported encoding " + name);
        } else {
            xmlSwitchInputEncoding(ctxt, input, handler);
        }
    }
    return input;
}

// An empty, already checked entity with content of its own, handed to
// libxml2 in place of any entity once the parse has been stopped. Refusing
// with null would not do: libxml2 then looks the entity up by itself in some
// places and goes on expanding; the stand-in expands to nothing at once.
_xmlEntity* LibxmlDriver::refused(const unsigned char* name, int type) {
    if (!m_refused) {
        m_refused = std::make_unique<RefusedEntity>();
    }
    RefusedEntity& r = *m_refused;
    std::memset(&r.text, 0, sizeof r.text);
    r.text.type = XML_TEXT_NODE;
    r.text.name = xmlStringText;
    r.text.content = r.empty;
    std::memset(&r.entity, 0, sizeof r.entity);
    r.empty[0] = 0;
    r.entity.type = XML_ENTITY_DECL;
    r.entity.name = name;
    r.entity.etype = static_cast<xmlEntityType>(type);
    r.entity.content = r.empty;
    r.entity.orig = r.empty;
    r.entity.length = 0;
    r.entity.checked = 2;
    r.entity.children = &r.text;
    r.entity.last = &r.text;
    r.entity.owner = 0;
    return &r.entity;
}

void LibxmlDriver::enter(_xmlParserCtxt* context) {
    m_current = context;
    if (context == m_context && m_frames.empty()) {
        return;
    }
    if (!m_frames.empty() && m_frames.back().context == context) {
        return;
    }
    // An event from a context below the top closes the entities above it.
    for (std::size_t i = m_frames.size(); i-- > 0;) {
        if (m_frames[i].context == context) {
            while (m_frames.size() > i + 1) {
                popFrame();
            }
            return;
        }
    }
    if (context == m_context) {
        while (!m_frames.empty()) {
            popFrame();
        }
        return;
    }
    // A new context: libxml2 is reading the replacement content of the
    // entity that the context on top looked up last.
    _xmlParserCtxt* parent = m_frames.empty() ? m_context : m_frames.back().context;
    EntityFrame frame{context, nullptr, false};
    if (m_pendingContext == parent && m_pendingEntity != nullptr) {
        frame.entity = m_pendingEntity;
        frame.external = m_pendingEntity->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY;
    }
    m_pendingContext = nullptr;
    m_pendingEntity = nullptr;
    m_frames.push_back(frame);
    if (frame.entity != nullptr) {
        m_sink.startEntityReference(range(frame.entity->name));
    }
}

void LibxmlDriver::popFrame() {
    const EntityFrame frame = m_frames.back();
    m_frames.pop_back();
    if (frame.entity != nullptr) {
        chargeExpansion(m_sink.endEntityReference(range(frame.entity->name)));
    }
}

void LibxmlDriver::reference(_xmlParserCtxt* context, const unsigned char* name) {
    // The content of this reference came first, from a context of its own:
    // that context is now on top, just above this one.
    if (!m_frames.empty() && m_frames.back().context != context) {
        const _xmlParserCtxt* parent =
            m_frames.size() == 1 ? m_context : m_frames[m_frames.size() - 2].context;
        if (parent == context && m_frames.back().entity != nullptr &&
            xmlStrEqual(m_frames.back().entity->name, name)) {
            xmlEntityPtr entity = m_frames.back().entity;
            popFrame();
            m_current = context;
            if (!m_settings.repeatEntityContent && !m_settings.validate &&
                entity->children == nullptr && context->myDoc != nullptr) {
                // libxml2 parses an entity's content again at each reference
                // for as long as the entity has no children of its own; one
                // empty text node (freed with the entity) stops that.
                xmlNodePtr marker = xmlNewDocText(context->myDoc, xml(""));
                if (marker != nullptr) {
                    marker->parent = reinterpret_cast<xmlNodePtr>(entity);
                    entity->children = marker;
                    entity->last = marker;
                    entity->owner = 1;
                }
            }
            return;
        }
    }
    enter(context);
    m_pendingContext = nullptr;
    m_pendingEntity = nullptr;
    m_sink.startEntityReference(range(name));
    xmlEntityPtr entity = m_settings.validate && context->myDoc != nullptr
                              ? xmlGetDocEntity(context->myDoc, name)
                              : nullptr;
    if (entity != nullptr && entity->children != nullptr) {
        // libxml2 keeps the content it built when validating and does not
        // report it again; play it back from there.
        replayContent(entity->children);
    }
    chargeExpansion(m_sink.endEntityReference(range(name)));
}

void LibxmlDriver::replayContent(_xmlNode* first) {
    struct Step {
        xmlNodePtr node;
        bool leaving;
    };
    std::vector<Step> stack;
    for (xmlNodePtr n = first; n != nullptr; n = n->next) {
        stack.push_back({n, false});
    }
    // Reverse so that the first node is on top.
    std::reverse(stack.begin(), stack.end());
    std::vector<std::string> values;
    while (!stack.empty() && active()) {
        const Step step = stack.back();
        stack.pop_back();
        xmlNodePtr node = step.node;
        switch (node->type) {
            case XML_ELEMENT_NODE: {
                ElementEvent event;
                std::string qname;
                if (m_settings.namespaces && node->ns != nullptr && node->ns->prefix != nullptr) {
                    qname = std::string(chars(node->ns->prefix)) + ":" + chars(node->name);
                } else {
                    qname = chars(node->name);
                }
                event.qname = Utf8(qname.data(), qname.size());
                if (m_settings.namespaces) {
                    event.localName = range(node->name);
                    if (node->ns != nullptr) {
                        event.prefix = range(node->ns->prefix);
                        event.uri = range(node->ns->href);
                    }
                } else {
                    event.localName = event.qname;
                }
                if (step.leaving) {
                    popElement();
                    m_sink.endElement(event);
                    break;
                }
                std::vector<AttributeEvent> attributes;
                std::vector<std::string> names;
                values.clear();
                for (xmlNsPtr ns = node->nsDef; m_settings.namespaces && ns != nullptr;
                     ns = ns->next) {
                    names.push_back(ns->prefix != nullptr
                                        ? std::string("xmlns:") + chars(ns->prefix)
                                        : std::string("xmlns"));
                    values.push_back(ns->href != nullptr ? chars(ns->href) : "");
                }
                for (xmlAttrPtr a = node->properties; a != nullptr; a = a->next) {
                    if (m_settings.namespaces && a->ns != nullptr && a->ns->prefix != nullptr) {
                        names.push_back(std::string(chars(a->ns->prefix)) + ":" + chars(a->name));
                    } else {
                        names.push_back(chars(a->name));
                    }
                    xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
                    values.push_back(value != nullptr ? chars(value) : "");
                    xmlFree(value);
                }
                std::size_t index = 0;
                for (xmlNsPtr ns = node->nsDef; m_settings.namespaces && ns != nullptr;
                     ns = ns->next, ++index) {
                    AttributeEvent a;
                    a.qname = Utf8(names[index].data(), names[index].size());
                    a.localName = ns->prefix != nullptr ? range(ns->prefix) : Utf8("xmlns", 5);
                    a.prefix = ns->prefix != nullptr ? Utf8("xmlns", 5) : Utf8();
                    a.uri = Utf8(kXmlnsUri, std::strlen(kXmlnsUri));
                    a.value = Utf8(values[index].data(), values[index].size());
                    attributes.push_back(a);
                }
                for (xmlAttrPtr p = node->properties; p != nullptr; p = p->next, ++index) {
                    AttributeEvent a;
                    a.qname = Utf8(names[index].data(), names[index].size());
                    a.localName = m_settings.namespaces ? range(p->name) : a.qname;
                    if (m_settings.namespaces && p->ns != nullptr) {
                        a.prefix = range(p->ns->prefix);
                        a.uri = range(p->ns->href);
                    }
                    a.value = Utf8(values[index].data(), values[index].size());
                    a.type = typeOf(p->atype);
                    // libxml2's tree does not say which attributes a DTD
                    // default supplied: one whose value is its declared
                    // default is taken as supplied.
                    a.specified = !isDeclaredDefault(node, p, values[index]);
                    attributes.push_back(a);
                }
                event.attributes = attributes.data();
                event.attributeCount = attributes.size();
                chargeExpansion(qname.size() + 16);
                pushElement(
                    m_settings.namespaces ? node->name : xml(qname.c_str()),
                    m_settings.namespaces && node->ns != nullptr ? node->ns->prefix : nullptr);
                m_sink.startElement(event);
                stack.push_back({node, true});
                std::size_t mark = stack.size();
                for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
                    stack.push_back({child, false});
                }
                std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
                break;
            }
            case XML_TEXT_NODE: {
                const Utf8 value = range(node->content);
                chargeExpansion(value.size);
                emitText(value, false);
                break;
            }
            case XML_CDATA_SECTION_NODE: {
                const Utf8 value = range(node->content);
                chargeExpansion(value.size);
                m_sink.cdata(value);
                break;
            }
            case XML_COMMENT_NODE:
                m_sink.comment(range(node->content));
                break;
            case XML_PI_NODE:
                m_sink.processingInstruction(range(node->name), node->content != nullptr
                                                                    ? range(node->content)
                                                                    : Utf8("", 0));
                break;
            case XML_ENTITY_REF_NODE: {
                if (step.leaving) {
                    chargeExpansion(m_sink.endEntityReference(range(node->name)));
                    break;
                }
                m_sink.startEntityReference(range(node->name));
                stack.push_back({node, true});
                xmlEntityPtr entity =
                    node->doc != nullptr ? xmlGetDocEntity(node->doc, node->name) : nullptr;
                if (entity != nullptr && stack.size() < 4096) {
                    std::size_t mark = stack.size();
                    for (xmlNodePtr child = entity->children; child != nullptr;
                         child = child->next) {
                        stack.push_back({child, false});
                    }
                    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
                }
                break;
            }
            default:
                break;
        }
    }
}

bool LibxmlDriver::isDeclaredDefault(_xmlNode* element, _xmlAttr* attribute,
                                     const std::string& value) const {
    if (element->doc == nullptr) {
        return false;
    }
    std::string elementName = chars(element->name);
    if (element->ns != nullptr && element->ns->prefix != nullptr) {
        elementName = std::string(chars(element->ns->prefix)) + ":" + elementName;
    }
    const xmlChar* prefix = attribute->ns != nullptr ? attribute->ns->prefix : nullptr;
    xmlDtdPtr subsets[2] = {element->doc->intSubset, element->doc->extSubset};
    for (xmlDtdPtr dtd : subsets) {
        if (dtd == nullptr) {
            continue;
        }
        xmlAttributePtr decl =
            xmlGetDtdQAttrDesc(dtd, xml(elementName.c_str()), attribute->name, prefix);
        if (decl != nullptr) {
            return decl->defaultValue != nullptr && decl->def != XML_ATTRIBUTE_IMPLIED &&
                   decl->def != XML_ATTRIBUTE_REQUIRED && value == chars(decl->defaultValue);
        }
    }
    return false;
}

void LibxmlDriver::startElementNs(_xmlParserCtxt* c, const unsigned char* localname,
                                  const unsigned char* prefix, const unsigned char* uri,
                                  int namespaceCount, const unsigned char** namespaces,
                                  int attributeCount, int defaultedCount,
                                  const unsigned char** attributes) {
    enter(c);
    if (m_doctypeOpen) {
        closeDoctype();
    }
    if (m_depth >= kMaxElementDepth) {
        reportFatal("Excessive depth in document: elements nested deeper than " +
                    std::to_string(kMaxElementDepth));
        stop();
        return;
    }
    // The qualified names that need building go into one scratch string,
    // sized first so that the ranges into it stay valid.
    std::size_t scratch = 0;
    const std::size_t localLength = std::strlen(chars(localname));
    if (prefix != nullptr) {
        scratch += std::strlen(chars(prefix)) + 1 + localLength + 1;
    }
    for (int i = 0; i < namespaceCount; ++i) {
        if (namespaces[2 * i] != nullptr) {
            scratch += 6 + std::strlen(chars(namespaces[2 * i])) + 1;
        }
    }
    for (int i = 0; i < attributeCount; ++i) {
        if (attributes[5 * i + 1] != nullptr) {
            scratch += std::strlen(chars(attributes[5 * i + 1])) + 1 +
                       std::strlen(chars(attributes[5 * i])) + 1;
        }
    }
    m_names.clear();
    m_names.reserve(scratch);
    auto join = [this](const char* first, std::size_t firstLength, const char* second,
                       std::size_t secondLength) {
        const std::size_t start = m_names.size();
        m_names.append(first, firstLength);
        m_names.push_back(':');
        m_names.append(second, secondLength);
        m_names.push_back('\0');
        return Utf8(m_names.data() + start, firstLength + 1 + secondLength);
    };

    ElementEvent event;
    event.localName = Utf8(chars(localname), localLength);
    event.prefix = range(prefix);
    event.uri = range(uri);
    event.qname = prefix != nullptr ? join(chars(prefix), std::strlen(chars(prefix)),
                                           chars(localname), localLength)
                                    : event.localName;

    const std::size_t total = static_cast<std::size_t>(namespaceCount + attributeCount);
    m_attributes.resize(total);
    if (m_values.size() < static_cast<std::size_t>(attributeCount)) {
        m_values.resize(static_cast<std::size_t>(attributeCount));
    }
    std::size_t index = 0;
    for (int i = 0; i < namespaceCount; ++i, ++index) {
        AttributeEvent& a = m_attributes[index];
        a = AttributeEvent();
        const xmlChar* nsPrefix = namespaces[2 * i];
        if (nsPrefix != nullptr) {
            const std::size_t length = std::strlen(chars(nsPrefix));
            a.qname = join("xmlns", 5, chars(nsPrefix), length);
            a.localName = Utf8(chars(nsPrefix), length);
            a.prefix = Utf8("xmlns", 5);
        } else {
            a.qname = Utf8("xmlns", 5);
            a.localName = a.qname;
        }
        a.uri = Utf8(kXmlnsUri, std::strlen(kXmlnsUri));
        a.value = namespaces[2 * i + 1] != nullptr ? range(namespaces[2 * i + 1]) : Utf8("", 0);
        a.type = AttributeType::CData;
    }
    const bool typed = m_hasAttributeDecls;
    const xmlChar* elementQName = prefix != nullptr ? xml(event.qname.data) : localname;
    for (int i = 0; i < attributeCount; ++i, ++index) {
        AttributeEvent& a = m_attributes[index];
        a = AttributeEvent();
        const xmlChar* const* at = attributes + 5 * i;
        const std::size_t length = std::strlen(chars(at[0]));
        a.localName = Utf8(chars(at[0]), length);
        a.prefix = range(at[1]);
        a.uri = range(at[2]);
        a.qname = at[1] != nullptr ? join(chars(at[1]), a.prefix.size, chars(at[0]), length)
                                   : a.localName;
        a.specified = i < attributeCount - defaultedCount;
        if (typed) {
            a.type = attributeType(elementQName, at[0], at[1]);
        }
        const char* value = chars(at[3]);
        const std::size_t valueLength = static_cast<std::size_t>(at[4] - at[3]);
        if (std::memchr(value, '&', valueLength) != nullptr) {
            decodeAttribute(value, valueLength, a.type, m_values[static_cast<std::size_t>(i)]);
            const std::string& decoded = m_values[static_cast<std::size_t>(i)];
            a.value = Utf8(decoded.data(), decoded.size());
        } else {
            a.value = Utf8(value, valueLength);
        }
    }
    event.attributes = m_attributes.data();
    event.attributeCount = total;
    chargeEntityContent(localLength + 16);
    pushElement(localname, prefix);
    m_sink.startElement(event);
}

void LibxmlDriver::endElementNs(_xmlParserCtxt* c, const unsigned char* localname,
                                const unsigned char* prefix, const unsigned char* uri) {
    enter(c);
    ElementEvent event;
    event.localName = range(localname);
    event.prefix = range(prefix);
    event.uri = range(uri);
    if (prefix != nullptr) {
        m_names.clear();
        m_names.append(chars(prefix)).append(":").append(chars(localname));
        event.qname = Utf8(m_names.data(), m_names.size());
    } else {
        event.qname = event.localName;
    }
    popElement();
    m_sink.endElement(event);
}

void LibxmlDriver::startElementPlain(_xmlParserCtxt* c, const unsigned char* name,
                                     const unsigned char** attributes) {
    enter(c);
    if (m_doctypeOpen) {
        closeDoctype();
    }
    if (m_depth >= kMaxElementDepth) {
        reportFatal("Excessive depth in document: elements nested deeper than " +
                    std::to_string(kMaxElementDepth));
        stop();
        return;
    }
    ElementEvent event;
    event.qname = range(name);
    event.localName = event.qname;
    std::size_t count = 0;
    while (attributes != nullptr && attributes[2 * count] != nullptr) {
        ++count;
    }
    m_attributes.resize(count);
    if (m_values.size() < count) {
        m_values.resize(count);
    }
    const bool typed = m_hasAttributeDecls;
    for (std::size_t i = 0; i < count; ++i) {
        AttributeEvent& a = m_attributes[i];
        a = AttributeEvent();
        a.qname = range(attributes[2 * i]);
        a.localName = a.qname;
        if (typed) {
            a.type = plainAttributeType(name, attributes[2 * i]);
        }
        const Utf8 raw =
            attributes[2 * i + 1] != nullptr ? range(attributes[2 * i + 1]) : Utf8("", 0);
        if (std::memchr(raw.data, '&', raw.size) != nullptr || needsCollapse(a.type)) {
            decodeAttribute(raw.data, raw.size, a.type, m_values[i]);
            a.value = Utf8(m_values[i].data(), m_values[i].size());
        } else {
            a.value = raw;
        }
    }
    // Without namespace processing libxml2 leaves DTD defaults to the
    // application: add those that the tag does not give.
    if (typed && c->myDoc != nullptr) {
        addDefaults(c, name);
    }
    event.attributes = m_attributes.data();
    event.attributeCount = m_attributes.size();
    chargeEntityContent(event.qname.size + 16);
    pushElement(name, nullptr);
    m_sink.startElement(event);
}

void LibxmlDriver::addDefaults(_xmlParserCtxt* c, const unsigned char* name) {
    m_defaultNames.clear();
    m_defaultValues.clear();
    const std::size_t given = m_attributes.size();
    xmlDtdPtr subsets[2] = {c->myDoc->intSubset, c->myDoc->extSubset};
    for (xmlDtdPtr dtd : subsets) {
        if (dtd == nullptr) {
            continue;
        }
        xmlElementPtr element = xmlGetDtdElementDesc(dtd, name);
        if (element == nullptr) {
            continue;
        }
        for (xmlAttributePtr decl = element->attributes; decl != nullptr; decl = decl->nexth) {
            if (decl->defaultValue == nullptr || decl->def == XML_ATTRIBUTE_IMPLIED ||
                decl->def == XML_ATTRIBUTE_REQUIRED) {
                continue;
            }
            std::string full = decl->prefix != nullptr
                                   ? std::string(chars(decl->prefix)) + ":" + chars(decl->name)
                                   : std::string(chars(decl->name));
            bool present = false;
            for (std::size_t i = 0; i < given && !present; ++i) {
                const Utf8& name = m_attributes[i].qname;
                present = name.size == full.size() &&
                          std::memcmp(name.data, full.data(), full.size()) == 0;
            }
            for (std::size_t i = 0; i < m_defaultNames.size() && !present; ++i) {
                present = m_defaultNames[i] == full;
            }
            if (present) {
                continue;
            }
            m_defaultNames.push_back(std::move(full));
            m_defaultValues.emplace_back();
            const Utf8 raw = range(decl->defaultValue);
            decodeAttribute(raw.data, raw.size, typeOf(decl->atype), m_defaultValues.back());
            AttributeEvent a;
            a.type = typeOf(decl->atype);
            a.specified = false;
            m_attributes.push_back(a);
        }
    }
    // The ranges are set last: the strings may have moved while the vectors
    // grew.
    for (std::size_t i = given, next = 0; i < m_attributes.size(); ++i, ++next) {
        m_attributes[i].qname = Utf8(m_defaultNames[next].data(), m_defaultNames[next].size());
        m_attributes[i].localName = m_attributes[i].qname;
        m_attributes[i].value = Utf8(m_defaultValues[next].data(), m_defaultValues[next].size());
    }
}

void LibxmlDriver::pushElement(const unsigned char* localname, const unsigned char* prefix) {
    ++m_depth;
    m_teeing = false;  // no document type after the first element
    unsigned char elementContent = 0;
    if (m_hasElementDecls && m_context != nullptr && m_context->myDoc != nullptr) {
        xmlDtdPtr subsets[2] = {m_context->myDoc->intSubset, m_context->myDoc->extSubset};
        for (xmlDtdPtr dtd : subsets) {
            if (dtd == nullptr) {
                continue;
            }
            xmlElementPtr element = m_settings.namespaces
                                        ? xmlGetDtdQElementDesc(dtd, localname, prefix)
                                        : xmlGetDtdElementDesc(dtd, localname);
            if (element != nullptr && element->etype != XML_ELEMENT_TYPE_UNDEFINED) {
                elementContent = element->etype == XML_ELEMENT_TYPE_ELEMENT ||
                                 element->etype == XML_ELEMENT_TYPE_EMPTY;
                break;
            }
        }
    }
    m_elementContent.push_back(elementContent);
    m_startLines.push_back(
        m_current != nullptr && m_current->input != nullptr ? m_current->input->line : 0);
}

void LibxmlDriver::popElement() {
    if (m_depth > 0) {
        --m_depth;
    }
    if (!m_elementContent.empty()) {
        m_elementContent.pop_back();
        m_startLines.pop_back();
    }
}

void LibxmlDriver::text(_xmlParserCtxt* c, const unsigned char* value, int length, bool cdata) {
    enter(c);
    const Utf8 range(chars(value), static_cast<std::size_t>(length));
    chargeEntityContent(range.size);
    if (cdata) {
        m_sink.cdata(range);
        return;
    }
    emitText(range, false);
}

void LibxmlDriver::emitText(Utf8 value, bool) {
    if (!m_elementContent.empty() && m_elementContent.back() != 0 &&
        allSpace(reinterpret_cast<const xmlChar*>(value.data), static_cast<int>(value.size))) {
        m_sink.ignorableWhitespace(value);
    } else {
        m_sink.characters(value);
    }
}

AttributeType LibxmlDriver::attributeType(const unsigned char* element, const unsigned char* name,
                                          const unsigned char* prefix) const {
    if (m_context == nullptr || m_context->myDoc == nullptr) {
        return AttributeType::Undeclared;
    }
    xmlDtdPtr subsets[2] = {m_context->myDoc->intSubset, m_context->myDoc->extSubset};
    for (xmlDtdPtr dtd : subsets) {
        if (dtd == nullptr) {
            continue;
        }
        xmlAttributePtr decl = xmlGetDtdQAttrDesc(dtd, element, name, prefix);
        if (decl != nullptr) {
            return typeOf(decl->atype);
        }
    }
    return AttributeType::Undeclared;
}

AttributeType LibxmlDriver::plainAttributeType(const unsigned char* element,
                                               const unsigned char* qname) const {
    int prefixLength = 0;
    const xmlChar* local = xmlSplitQName3(qname, &prefixLength);
    if (local == nullptr) {
        return attributeType(element, qname, nullptr);
    }
    const std::string prefix(chars(qname), static_cast<std::size_t>(prefixLength));
    return attributeType(element, local, xml(prefix.c_str()));
}

void LibxmlDriver::decodeAttribute(const char* value, std::size_t length, AttributeType type,
                                   std::string& out) {
    out.clear();
    expandText(value, length, out, 0, false);
    if (needsCollapse(type)) {
        collapseSpaces(out);
    }
}

// Appends `text` with its references resolved. At depth 0 the text is a
// value as libxml2 hands it over: white space already normalised, '&' only
// as "&#38;" or as a general entity reference. Deeper it is an entity's
// replacement text, whose white space becomes spaces and whose character
// references are resolved as they come.
bool LibxmlDriver::expandText(const char* text, std::size_t length, std::string& out, int depth,
                              bool normalizeSpace) {
    if (depth > kMaxEntityDepth) {
        reportFatal("Entity references nested deeper than " + std::to_string(kMaxEntityDepth) +
                    " levels in an attribute value (a reference cycle?)");
        stop();
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const char ch = text[i];
        if (ch != '&') {
            out.push_back(normalizeSpace && isXmlSpace(ch) ? ' ' : ch);
            continue;
        }
        const void* semicolon = std::memchr(text + i, ';', length - i);
        if (semicolon == nullptr) {
            out.append(text + i, length - i);
            break;
        }
        const std::size_t end =
            static_cast<std::size_t>(static_cast<const char*>(semicolon) - text);
        const char* name = text + i + 1;
        const std::size_t nameLength = end - i - 1;
        i = end;
        unsigned long cp = 0;
        if (decodeCharRef(name, nameLength, cp)) {
            appendCodePoint(out, cp);
            continue;
        }
        const std::string entityName(name, nameLength);
        xmlEntityPtr entity = xmlGetPredefinedEntity(xml(entityName.c_str()));
        if (entity == nullptr && m_context != nullptr && m_context->myDoc != nullptr) {
            entity = xmlGetDocEntity(m_context->myDoc, xml(entityName.c_str()));
        }
        if (entity == nullptr || entity->content == nullptr) {
            continue;  // libxml2 has reported it
        }
        if (entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) {
            out.append(chars(entity->content));
            continue;
        }
        if (entity->etype != XML_INTERNAL_GENERAL_ENTITY) {
            continue;
        }
        if (!chargeExpansion(static_cast<std::size_t>(entity->length) + 16) ||
            !expandText(chars(entity->content), static_cast<std::size_t>(entity->length), out,
                        depth + 1, true)) {
            return false;
        }
    }
    return true;
}

void LibxmlDriver::chargeEntityContent(std::size_t bytes) {
    if (!m_frames.empty() && m_frames.back().external) {
        chargeExpansion(bytes);
    }
}

bool LibxmlDriver::chargeExpansion(std::size_t bytes) {
    m_expanded += bytes;
    const std::size_t limit = kExpansionBaseBytes + kExpansionFactor * documentBytesRead();
    if (m_expanded <= limit) {
        return true;
    }
    if (active()) {
        reportFatal("Entity expansion exceeds the limit of " + std::to_string(limit) +
                    " bytes (an entity expansion attack?)");
        stop();
    }
    return false;
}

std::size_t LibxmlDriver::documentBytesRead() const {
    if (m_context == nullptr || m_context->inputNr == 0) {
        return 0;
    }
    const xmlParserInputPtr in = m_context->inputTab[0];
    return static_cast<std::size_t>(in->consumed) + static_cast<std::size_t>(in->cur - in->base);
}

void LibxmlDriver::captureInternalSubset(bool finish) {
    if (!m_capturing || m_context == nullptr || m_context->inputNr == 0) {
        return;
    }
    const xmlParserInputPtr in = m_context->inputTab[0];
    const std::size_t baseOffset = static_cast<std::size_t>(in->consumed);
    const std::size_t curOffset = baseOffset + static_cast<std::size_t>(in->cur - in->base);
    if (m_captureNext >= baseOffset && curOffset > m_captureNext) {
        m_internalSubset.append(chars(in->base) + (m_captureNext - baseOffset),
                                curOffset - m_captureNext);
        m_captureNext = curOffset;
    }
    if (finish) {
        m_capturing = false;
        // libxml2 may have let go of text between two declarations; when its
        // text is the document's bytes unconverted, take the subset from
        // those instead.
        const unsigned char* raw = m_rawBytes != nullptr
                                       ? m_rawBytes
                                       : reinterpret_cast<const unsigned char*>(m_tee.data());
        const std::size_t rawLength = m_rawBytes != nullptr ? m_rawLength : m_tee.size();
        if (in->buf != nullptr && in->buf->encoder == nullptr && m_captureStart <= curOffset &&
            curOffset <= rawLength) {
            m_internalSubset.assign(reinterpret_cast<const char*>(raw) + m_captureStart,
                                    curOffset - m_captureStart);
        }
        // The text read so far ends with "]" S? ">".
        const std::size_t bracket = m_internalSubset.rfind(']');
        m_internalSubset.resize(bracket == std::string::npos ? 0 : bracket);
    }
}

void LibxmlDriver::closeDoctype() {
    if (!m_doctypeOpen) {
        return;
    }
    m_teeing = false;
    m_doctypeOpen = false;
    if (m_capturing) {
        captureInternalSubset(true);
    }
    m_sink.endDoctype(m_hadInternalSubset ? Utf8(m_internalSubset.data(), m_internalSubset.size())
                                          : Utf8());
}

void LibxmlDriver::report(const _xmlError& error) {
    if (m_stopped) {
        return;
    }
    std::string message = error.message != nullptr ? error.message : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
        message.pop_back();
    }
    if (error.code == XML_ERR_TAG_NAME_MISMATCH && error.int1 == 0 && !m_startLines.empty()) {
        // Without a tree libxml2 does not know the line of the open tag;
        // the driver does.
        const std::string unknown = " line 0 and ";
        const std::size_t at = message.find(unknown);
        if (at != std::string::npos) {
            message.replace(at, unknown.size(),
                            " line " + std::to_string(m_startLines.back()) + " and ");
        }
    }
    const char* file = error.file;
    long line = error.line;
    long column = error.int2;
    if (file == nullptr || line == 0) {
        // Errors in the text of an internal entity, and validity errors,
        // come without a place of their own: use where the parse is.
        xmlParserCtxtPtr c = m_context;
        if (c != nullptr && c->input != nullptr) {
            xmlParserInputPtr in = c->input;
            if (in->filename == nullptr && c->inputNr > 1) {
                in = c->inputTab[c->inputNr - 2];
            }
            file = in->filename;
            line = in->line;
            column = in->col;
        }
    }
    const DOMChar* systemId = file != nullptr ? cachedSystemId(file) : nullptr;
    int level = error.level;
    raise(level, toUtf16(message.data(), message.size()), systemId, line, column);
}

void LibxmlDriver::raiseHere(int level, const std::string& message) {
    long line = 0;
    long column = 0;
    const DOMChar* systemId = m_documentSystemId.c_str();
    xmlParserCtxtPtr c = m_current != nullptr ? m_current : m_context;
    if (c != nullptr && c->input != nullptr) {
        line = c->input->line;
        column = c->input->col;
        if (c->input->filename != nullptr) {
            systemId = cachedSystemId(c->input->filename);
        }
    }
    raise(level, toUtf16(message.data(), message.size()), systemId, line, column);
}

void LibxmlDriver::reportFatal(const std::string& message) {
    raiseHere(XML_ERR_FATAL, message);
}

void LibxmlDriver::raise(int level, const std::u16string& message, const DOMChar* systemId,
                         long line, long column) {
    if (m_stopped) {
        return;
    }
    const bool mainEntity = systemId != nullptr && m_documentSystemId == std::u16string(systemId);
    const DOMChar* publicId = mainEntity && m_hasPublicId ? m_documentPublicId.c_str() : nullptr;
    const SAXParseException exception(message.c_str(), publicId, systemId, line, column);
    ErrorHandler* handler = m_settings.errorHandler;
    if (level >= XML_ERR_FATAL) {
        ++m_fatalCount;
        if (handler == nullptr) {
            m_firstFatal = std::make_unique<SAXParseException>(exception);
            stop();
            return;
        }
    } else if (level == XML_ERR_ERROR) {
        ++m_errorCount;
    }
    if (handler == nullptr) {
        return;
    }
    try {
        if (level >= XML_ERR_FATAL) {
            handler->fatalError(exception);
        } else if (level == XML_ERR_ERROR) {
            handler->error(exception);
        } else {
            handler->warning(exception);
        }
    } catch (...) {
        fail(std::current_exception());
        return;
    }
    if (level >= XML_ERR_FATAL && m_settings.exitOnFirstFatal) {
        stop();
    }
}

void LibxmlDriver::stop() {
    m_stopped = true;
    // Every callback checks m_stopped first, and each context libxml2 works
    // in is told to end as soon as it asks the driver for anything; libxml2's
    // own halt is not used, as it frees input that the function raising the
    // error may still be reading.
    if (m_context != nullptr) {
        Callbacks::halt(m_context);
    }
    if (m_current != nullptr && m_current != m_context) {
        Callbacks::halt(m_current);
    }
}

void LibxmlDriver::fail(std::exception_ptr error) {
    if (!m_failure) {
        m_failure = error;
    }
    stop();
}

const DOMChar* LibxmlDriver::cachedSystemId(const char* filename) const {
    auto found = m_systemIdCache.find(filename);
    if (found == m_systemIdCache.end()) {
        found = m_systemIdCache.emplace(filename, toUtf16(filename)).first;
    }
    return found->second.c_str();
}

const DOMChar* LibxmlDriver::getPublicId() const {
    return m_hasPublicId ? m_documentPublicId.c_str() : nullptr;
}

const DOMChar* LibxmlDriver::getSystemId() const {
    if (m_current != nullptr && m_current->input != nullptr &&
        m_current->input->filename != nullptr) {
        return cachedSystemId(m_current->input->filename);
    }
    return m_context != nullptr ? m_documentSystemId.c_str() : nullptr;
}

long LibxmlDriver::getLineNumber() const {
    return m_current != nullptr && m_current->input != nullptr ? m_current->input->line : 0;
}

long LibxmlDriver::getColumnNumber() const {
    return m_current != nullptr && m_current->input != nullptr ? m_current->input->col : 0;
}

}  // namespace brenic_internal
