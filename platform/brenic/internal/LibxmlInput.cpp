// LibxmlDriver, input: the document's and external entities' bytes handed
// to libxml2, external ids resolved to local files, byte order marks checked.

#include "platform/brenic/internal/LibxmlDriver.hpp"

#include <libxml/parserInternals.h>
#include <libxml/uri.h>
#include <libxml/xmlIO.h>

#include <cstring>
#include <iterator>
#include <string>

#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/internal/DeclarationScanner.hpp"
#include "platform/brenic/internal/LibxmlCallbacks.hpp"
#include "platform/brenic/internal/LibxmlSupport.hpp"
#include "platform/brenic/internal/TextCodec.hpp"

namespace brenic_internal {

using namespace driver_support;

namespace {

// The byte order mark an entity starts with.
enum class ByteOrderMark { None, Utf8, Utf16 };

// The encoding that the XML or text declaration of an entity names when the
// entity starts with a byte order mark (empty when it does not start so, or
// names none), with the mark and the line and column where the name
// starts. After a UTF-16 mark the declaration is read from its code units,
// as far as they are ASCII.
std::string encodingAfterByteOrderMark(const unsigned char* bytes, std::size_t length,
                                       ByteOrderMark& mark, long& line, long& column) {
    std::string text;
    mark = ByteOrderMark::None;
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        mark = ByteOrderMark::Utf8;
        // Up to the first '>', which ends the declaration if there is one.
        const void* close = std::memchr(bytes + 3, '>', length - 3);
        const std::size_t end =
            close != nullptr
                ? static_cast<std::size_t>(static_cast<const unsigned char*>(close) - bytes) + 1
                : length;
        text.assign(reinterpret_cast<const char*>(bytes) + 3, end - 3);
    } else if (length >= 2 &&
               ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        mark = ByteOrderMark::Utf16;
        const bool little = bytes[0] == 0xFF;
        for (std::size_t i = 2; i + 1 < length; i += 2) {
            const unsigned char low = little ? bytes[i] : bytes[i + 1];
            const unsigned char high = little ? bytes[i + 1] : bytes[i];
            if (high != 0 || low >= 0x80) {
                break;
            }
            text.push_back(static_cast<char>(low));
            if (low == '>') {
                break;
            }
        }
    } else {
        return std::string();
    }
    std::string declared;
    std::size_t i = 0;
    if (!DeclarationScanner::declaredEncoding(text, declared, i)) {
        return std::string();
    }
    line = 1;
    column = 1;
    for (std::size_t k = 0; k <= i; ++k) {
        if (text[k] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return declared;
}

// The local path that an entity's URL names: the URL itself when it is a
// plain path, the unescaped path of a file: URL (with or without an
// authority). False, with `path` set to the URL, for any other scheme: only
// file: is read, the network never. A scheme of two or more letters before
// ':' names a URL.
bool localPathOf(const std::string& url, std::string& path) {
    path = url;
    const std::size_t colon = path.find(':');
    bool hasScheme = colon != std::string::npos && colon >= 2;
    for (std::size_t i = 0; hasScheme && i < colon; ++i) {
        const char c = path[i];
        hasScheme = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    }
    if (!hasScheme) {
        return true;
    }
    if (path.compare(0, colon, "file") != 0) {
        return false;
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
    return true;
}

}  // namespace

_xmlParserInput* LibxmlDriver::makeInput(BinInputStream& stream, _xmlParserCtxt* ctxt,
                                         const DOMChar* systemId) {
    // Bytes in memory are read through the same hook as any stream, a
    // piece at a time, rather than handed over whole: libxml2 would copy them
    // into one buffer of the document's size (fresh memory, a page fault per
    // page, given back at the end of every parse), and its in-place
    // ("static") buffers re-read text once the parser shrinks them. Their
    // byte order mark is checked on all of them at once.
    const unsigned char* bytes = nullptr;
    std::size_t length = 0;
    const bool inMemory = stream.contiguous(bytes, length) && length > 0;
    if (inMemory) {
        checkByteOrderMark(bytes, length, systemId);
    }
    m_state.readers.push_back(std::make_unique<StreamReaderSlot>());
    StreamReaderSlot& reader = *m_state.readers.back();
    reader.stream = &stream;
    reader.driver = this;
    reader.main = false;
    reader.started = inMemory;
    reader.systemId = systemId;
    xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateIO(
        &Callbacks::read, &Callbacks::close, &reader, XML_CHAR_ENCODING_NONE);
    if (buffer == nullptr) {
        return nullptr;
    }
    xmlParserInputPtr input = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
    if (input == nullptr) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    reader.input = input;
    reader.buffer = buffer;
    return input;
}

void LibxmlDriver::checkInputEnd(const StreamReaderSlot& reader) {
    const xmlParserInputPtr in = reader.input;
    // Input that a fatal error or a stop left part-read ends there.
    if (!active() || m_state.fatalCount != 0 || in == nullptr || in->cur == nullptr ||
        in->end == nullptr) {
        return;
    }
    const char* message = nullptr;
    if (in->cur < in->end && *in->cur == 0) {
        message = "Char 0x0 out of allowed range";
    } else if (reader.ended && reader.utf16 && reader.bytes % 2 != 0) {
        message = "Truncated UTF-16 text: the last byte is half of a 16-bit unit";
    }
    if (message == nullptr) {
        return;
    }
    const std::string text = message;
    raise(XML_ERR_FATAL, toUtf16(text.data(), text.size()), reader.systemId, in->line, in->col);
    stop();
}

_xmlParserInput* LibxmlDriver::openExternal(const char* url, const char* publicId,
                                            const char* literal, _xmlParserCtxt* ctxt,
                                            bool reference) {
    // A general entity's own context has no input yet: problems are reported
    // at the reference, in the context that looked the entity up.
    const auto atReference = [&] {
        if (ctxt != nullptr && ctxt->input == nullptr && m_state.pendingContext != nullptr) {
            m_state.current = m_state.pendingContext;
        }
    };
    // How messages name the resource: as written, unless it was built from
    // entity text, where a file's text could have gone.
    const bool built = m_state.builtSystemIds.count(url) != 0;
    const auto named = [built](const std::string& id) {
        return built ? std::string("built from an entity's text") : "\"" + id + "\"";
    };
    InputSource* source = nullptr;
    // Whether the entity is a parameter entity whose text must be whole
    // markup declarations before any of it is read.
    bool checkWhole = false;
    // A resolver's redirection is read in the declared id's place, under
    // the same rules.
    std::string redirected;
    if (m_settings.entityResolver != nullptr) {
        const std::u16string publicId16 = toUtf16(publicId);
        const std::u16string literal16 = toUtf16(literal);
        const DOMChar* const publicIdArg = publicId == nullptr ? nullptr : publicId16.c_str();
        source = m_settings.entityResolver->resolveEntity(publicIdArg, literal16.c_str());
        if (source != nullptr) {
            m_state.adopted.emplace_back(source);
        } else {
            redirected = toUtf8(
                m_settings.entityResolver->redirectEntity(publicIdArg, literal16.c_str()).c_str());
        }
    }
    const int level = m_settings.validate ? XML_ERR_ERROR : XML_ERR_WARNING;
    if (source == nullptr) {
        // The external DTD subset and parameter entities are read in the
        // document's own context; a general entity's content gets a context
        // of its own. What the setting refuses is refused by it, whatever
        // the identifier names (a web address too).
        const bool dtd = ctxt != nullptr && ctxt == m_state.context;
        const ExternalLoading allowed = m_settings.effectiveExternalLoading();
        if (allowed == ExternalLoading::None ||
            (allowed == ExternalLoading::DtdAndParameterEntities && !dtd)) {
            atReference();
            raiseHere(level,
                      std::string(dtd ? "External DTD subset or parameter entity "
                                      : "External general entity ") +
                          named(literal) +
                          " not read: the parser's external loading setting refuses it"
                          " (level " +
                          (allowed == ExternalLoading::None ? "None" : "DtdAndParameterEntities") +
                          ")");
            return nullptr;
        }
        std::string path;
        if (!localPathOf(redirected.empty() ? url : redirected.c_str(), path)) {
            atReference();
            raiseHere(level, "Network access refused for external entity " + named(path));
            return nullptr;
        }
        if (dtd && reference && allowed == ExternalLoading::DtdAndParameterEntities &&
            !readsParameterEntityHere(url)) {
            // Read inside an entity's literal value, a system identifier or
            // any other part of a declaration, a file's text would become
            // the text of an entity, or of a message, and reach the
            // application: the reference is replaced by nothing instead.
            return refuseParameterEntity(ctxt, named(literal), "");
        }
        checkWhole = dtd && reference && allowed == ExternalLoading::DtdAndParameterEntities;
        const std::u16string path16 = toUtf16(path.data(), path.size());
        source = new LocalFileInputSource(path16.c_str());
        m_state.adopted.emplace_back(source);
    }
    std::unique_ptr<BinInputStream> stream;
    try {
        stream = source->makeStream();
    } catch (const std::exception& e) {
        atReference();
        reportFatal(built ? "External entity " + named(literal) + " cannot be read" : e.what());
        return nullptr;
    }
    const std::string systemId = toUtf8(source->getSystemId());
    if (!stream) {
        raiseHere(level, "failed to load external entity " + named(systemId));
        return nullptr;
    }
    // DTD text is read whole first, so that where its references stand is
    // known from its start, and a parameter entity's is judged before
    // libxml2 reads any of it.
    std::unique_ptr<DeclarationScanner> scanner;
    if (ctxt != nullptr && ctxt == m_state.context &&
        m_settings.effectiveExternalLoading() == ExternalLoading::DtdAndParameterEntities) {
        std::string text;
        bool decoded = false;
        try {
            stream = readAhead(std::move(stream), *source, text, decoded);
        } catch (const std::exception& e) {
            atReference();
            reportFatal(built ? "External entity " + named(literal) + " cannot be read" : e.what());
            return nullptr;
        }
        if (checkWhole &&
            (!decoded || !DeclarationScanner::isWholeDeclarations(text, entityTextOf(ctxt)))) {
            return refuseParameterEntity(ctxt, named(literal),
                                         ", and only when its text is whole markup declarations");
        }
        if (decoded) {
            scanner = std::make_unique<DeclarationScanner>(std::move(text), true);
        }
    }
    xmlParserInputPtr input = makeInput(*stream, ctxt, cachedSystemId(systemId.c_str()));
    m_state.streams.push_back(std::move(stream));
    if (input == nullptr) {
        return nullptr;
    }
    if (scanner) {
        m_state.scanners.emplace(input->id, std::move(*scanner));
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

_xmlParserInput* LibxmlDriver::refuseParameterEntity(_xmlParserCtxt* ctxt, const std::string& named,
                                                     const char* also) {
    m_state.dtdPartUnread = true;
    raiseHere(m_settings.validate ? XML_ERR_FATAL : XML_ERR_ERROR,
              "External parameter entity " + named +
                  " not read: outside AllLocal, an external parameter entity is read only where "
                  "markup declarations stand" +
                  also);
    return xmlNewStringInputStream(ctxt, reinterpret_cast<const xmlChar*>(""));
}

// libxml2 takes a UTF-8 byte order mark as a hint only, and decodes the
// entity as its declaration says; after a UTF-16 mark it keeps decoding
// UTF-16 when the declaration names UTF-8. An entity cannot be in two
// encodings: a name of another encoding than the mark's is a fatal error.
void LibxmlDriver::checkByteOrderMark(const unsigned char* bytes, std::size_t length,
                                      const DOMChar* systemId) {
    long line = 0;
    long column = 0;
    ByteOrderMark mark = ByteOrderMark::None;
    const std::string declared = encodingAfterByteOrderMark(bytes, length, mark, line, column);
    if (declared.empty()) {
        return;
    }
    static const char* const kUtf8Names[] = {"UTF-8", "UTF8"};
    static const char* const kUtf16Names[] = {"UTF-16", "UTF16", "UTF-16LE",       "UTF-16BE",
                                              "UCS-2",  "UCS2",  "ISO-10646-UCS-2"};
    const bool utf16 = mark == ByteOrderMark::Utf16;
    const auto names = [&](const char* const* first, const char* const* last) {
        for (const char* const* name = first; name != last; ++name) {
            if (xmlStrcasecmp(xml(declared.c_str()), xml(*name)) == 0) {
                return true;
            }
        }
        return false;
    };
    if (utf16 ? names(std::begin(kUtf16Names), std::end(kUtf16Names))
              : names(std::begin(kUtf8Names), std::end(kUtf8Names))) {
        return;
    }
    const std::string message = "Encoding declaration '" + declared + "' contradicts the " +
                                (utf16 ? "UTF-16" : "UTF-8") + " byte order mark";
    raise(XML_ERR_FATAL, toUtf16(message.data(), message.size()), systemId, line, column);
}

}  // namespace brenic_internal
