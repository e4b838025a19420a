#include "platform/brenic/internal/LibxmlDriver.hpp"

// LibxmlDriver: one parse from start to end. The parse's pieces live in
// files of their own: the callbacks (LibxmlCallbacks*.cpp), input and
// external entities (LibxmlInput.cpp), entity expansion and its budget
// (LibxmlEntities.cpp, LibxmlReplay.cpp), content events
// (LibxmlElements.cpp), attribute values (LibxmlAttributes.cpp), the
// internal subset (LibxmlDoctype.cpp) and errors (LibxmlErrors.cpp).

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <stdexcept>

#include "platform/brenic/SAXParseException.hpp"
#include "platform/brenic/internal/LibxmlCallbacks.hpp"
#include "platform/brenic/internal/LibxmlCompat.hpp"
#include "platform/brenic/internal/LibxmlContextCache.hpp"
#include "platform/brenic/internal/LibxmlSupport.hpp"
#include "platform/brenic/internal/TextCodec.hpp"

namespace brenic_internal {

using namespace driver_support;

namespace {

// Gives a parser context back with the libxml2 document it may have built
// freed: kept for the thread's next parse when the parse ended cleanly.
struct ContextGuard {
    xmlParserCtxtPtr ctxt;
    bool namespaces;
    bool reusable = false;
    ~ContextGuard() { LibxmlContextCache::giveBack(ctxt, namespaces, reusable); }
};

}  // namespace

LibxmlDriver::LibxmlDriver(ParseSink& sink, const DriverSettings& settings)
    : m_sink(sink), m_settings(settings) {
    Callbacks::setUpOnce();
}

LibxmlDriver::~LibxmlDriver() = default;

void LibxmlDriver::parse(const InputSource& source) {
    m_state = ParseState();
    Callbacks::ThreadScope scope(this);

    m_state.hasPublicId = source.getPublicId() != nullptr;
    m_state.documentPublicId = m_state.hasPublicId ? source.getPublicId() : u"";
    m_state.documentSystemId = source.getSystemId() != nullptr ? source.getSystemId() : u"";
    m_state.documentSystemIdUtf8 = toUtf8(source.getSystemId());

    std::unique_ptr<BinInputStream> stream = openDocument(source);
    if (!stream) {
        finish();
        return;
    }
    xmlParserCtxtPtr ctxt = LibxmlContextCache::take(m_settings.namespaces);
    if (ctxt == nullptr) {
        throw std::bad_alloc();
    }
    ContextGuard guard{ctxt, m_settings.namespaces};
    configureContext(ctxt);
    m_state.context = ctxt;
    m_state.current = ctxt;
    pushDocumentInput(ctxt, std::move(stream));
    if (useSourceEncoding(ctxt, source)) {
        xmlParseDocument(ctxt);
    }
    restoreSetAside();
    // A validating parse leaves validation state that a reset keeps; a
    // context that saw a fatal error or an exception is not trusted again.
    guard.reusable = !m_settings.validate && m_state.fatalCount == 0 && !m_state.failure;
    m_state.frames.clear();
    m_state.context = nullptr;
    m_state.current = nullptr;
    finish();
}

std::unique_ptr<BinInputStream> LibxmlDriver::openDocument(const InputSource& source) {
    std::unique_ptr<BinInputStream> stream;
    try {
        stream = source.makeStream();
    } catch (const std::exception& e) {
        // A source that refuses to be read (a path that is not a regular
        // file, say) is a fatal error, as a failed read is.
        reportFatal(e.what());
        return nullptr;
    }
    if (!stream) {
        reportFatal("Cannot open '" + m_state.documentSystemIdUtf8 + "'");
    }
    return stream;
}

void LibxmlDriver::configureContext(_xmlParserCtxt* ctxt) {
    xmlSAXHandler sax;
    Callbacks::fillHandler(sax, m_settings.namespaces);
    if (!libxml_compat::installHandler(ctxt, sax, this)) {
        throw std::bad_alloc();
    }

    // Names are copied into the libxml2 document rather than shared from the
    // context's dictionary: a document that referenced the dictionary
    // would take libxml2's global dictionary lock twice (see
    // LibxmlContextCache).
    int options =
        XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_NODICT;
    if (m_settings.validate) {
        options |= XML_PARSE_DTDVALID;
    }
    if (!m_settings.exitOnFirstFatalError) {
        options |= XML_PARSE_RECOVER;
    }
    xmlCtxtUseOptions(ctxt, options);
    // External parsed entities are read even when not validating, so that
    // their content is part of the document; the flag below is what makes
    // libxml2 read them, while the validate setting alone decides
    // validation.
    libxml_compat::readExternalEntities(ctxt, m_settings.validate, m_settings.namespaces);
    if (m_settings.namespaces) {
        libxml_compat::setValidityHandlers(ctxt, &xmlParserValidityError,
                                           &xmlParserValidityWarning);
    } else {
        libxml_compat::setValidityHandlers(ctxt, &Callbacks::plainError, &Callbacks::plainError);
    }
}

void LibxmlDriver::pushDocumentInput(_xmlParserCtxt* ctxt, std::unique_ptr<BinInputStream> stream) {
    {
        // The document's own bytes, kept at hand for the internal subset.
        std::size_t length = 0;
        if (!stream->contiguous(m_state.rawBytes, length)) {
            m_state.rawBytes = nullptr;
        }
        m_state.rawLength = length;
    }
    xmlParserInputPtr input = makeInput(*stream, ctxt, m_state.documentSystemId.c_str());
    // Bytes not in memory are kept as they are read, for the internal subset.
    m_state.readers.back()->main = true;
    m_state.teeing = m_state.rawBytes == nullptr;
    m_state.streams.push_back(std::move(stream));
    if (input == nullptr) {
        throw std::bad_alloc();
    }
    input->filename = chars(xmlStrdup(xml(m_state.documentSystemIdUtf8.c_str())));
    m_state.documentInput = input;
    if (inputPush(ctxt, input) < 0) {
        xmlFreeInputStream(input);
        throw std::bad_alloc();
    }
}

bool LibxmlDriver::useSourceEncoding(_xmlParserCtxt* ctxt, const InputSource& source) {
    if (source.getEncoding() == nullptr) {
        return true;
    }
    const std::string name = toUtf8(source.getEncoding());
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(name.c_str());
    if (handler == nullptr) {
        const std::string text = "Unsupported encoding " + name;
        raise(XML_ERR_FATAL, toUtf16(text.data(), text.size()), source.getSystemId(), 1, 1);
        return false;
    }
    xmlSwitchToEncoding(ctxt, handler);
    return true;
}

void LibxmlDriver::finish() {
    if (m_state.failure) {
        std::rethrow_exception(m_state.failure);
    }
    if (m_settings.errorHandler == nullptr && m_state.firstFatal) {
        throw *m_state.firstFatal;
    }
}

void LibxmlDriver::stop() {
    m_state.stopped = true;
    // Every callback checks the stopped flag first, and each context
    // libxml2 works in is told to end as soon as it asks the driver for
    // anything; libxml2's own halt is not used, as it frees input that the
    // function raising the error may still be reading.
    if (m_state.context != nullptr) {
        Callbacks::halt(m_state.context);
    }
    if (m_state.current != nullptr && m_state.current != m_state.context) {
        Callbacks::halt(m_state.current);
    }
}

void LibxmlDriver::fail(std::exception_ptr error) {
    if (!m_state.failure) {
        m_state.failure = error;
    }
    stop();
}

const DOMChar* LibxmlDriver::cachedSystemId(const char* filename) const {
    auto found = m_state.systemIdCache.find(filename);
    if (found == m_state.systemIdCache.end()) {
        found = m_state.systemIdCache.emplace(filename, toUtf16(filename)).first;
    }
    return found->second.c_str();
}

const DOMChar* LibxmlDriver::getPublicId() const {
    return m_state.hasPublicId ? m_state.documentPublicId.c_str() : nullptr;
}

const DOMChar* LibxmlDriver::getSystemId() const {
    if (m_state.current != nullptr && m_state.current->input != nullptr &&
        m_state.current->input->filename != nullptr) {
        return cachedSystemId(m_state.current->input->filename);
    }
    return m_state.context != nullptr ? m_state.documentSystemId.c_str() : nullptr;
}

long LibxmlDriver::getLineNumber() const {
    return m_state.current != nullptr && m_state.current->input != nullptr
               ? m_state.current->input->line
               : 0;
}

long LibxmlDriver::getColumnNumber() const {
    return m_state.current != nullptr && m_state.current->input != nullptr
               ? m_state.current->input->col
               : 0;
}

}  // namespace brenic_internal
