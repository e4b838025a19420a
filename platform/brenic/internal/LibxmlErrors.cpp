// LibxmlDriver, errors: libxml2's reports translated into SAXParseExceptions
// at the right place, with the right level, sent to the error handler.

#include "platform/brenic/internal/LibxmlDriver.hpp"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/brenic/SAXParseException.hpp"
#include "platform/brenic/internal/LibxmlCompat.hpp"
#include "platform/brenic/internal/LibxmlSupport.hpp"
#include "platform/brenic/internal/TextCodec.hpp"

namespace brenic_internal {

using namespace driver_support;

namespace {

// The namespace problems that make a document not namespace-well-formed:
// a reserved prefix or namespace name misused, an unbound prefix, a
// malformed qualified name, an attribute repeated under one expanded name,
// an undeclared prefix (xmlns:p=""), a colon in a name that must have none.
// A namespace name that is not a URI reference stays an error.
bool breaksNamespaceRules(int code) {
    switch (code) {
        case XML_NS_ERR_XML_NAMESPACE:
        case XML_NS_ERR_UNDEFINED_NAMESPACE:
        case XML_NS_ERR_QNAME:
        case XML_NS_ERR_ATTRIBUTE_REDEFINED:
        case XML_NS_ERR_EMPTY:
        case XML_NS_ERR_COLON:
            return true;
        default:
            return false;
    }
}

// The problems whose message quotes text libxml2 has just read where a
// declaration, a processing instruction, a text declaration or a reference
// begins: an encoding name, a name with a colon where none may stand, a
// processing instruction's target, an entity's name; or the bytes that are
// not UTF-8.
bool quotesTextRead(int code) {
    switch (code) {
        case XML_ERR_UNDECLARED_ENTITY:
        case XML_WAR_UNDECLARED_ENTITY:
        case XML_ERR_UNSUPPORTED_ENCODING:
        case XML_NS_ERR_COLON:
        case XML_ERR_PI_NOT_FINISHED:
        case XML_ERR_SPACE_REQUIRED:
        case XML_ERR_ENTITY_NOT_FINISHED:
        case XML_ERR_INVALID_CHAR:
            return true;
        default:
            return false;
    }
}

void trimEnd(std::string& text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
}

// `message` without `quoted`, the quotes around it and one blank beside
// it, and without line breaks at its end; when `quoted` does not stand in
// it as it is, only the part of `message` before any quoting.
std::string withoutQuoted(std::string message, const char* quoted) {
    std::string q = quoted;
    trimEnd(q);
    trimEnd(message);
    const std::size_t at = q.empty() ? std::string::npos : message.find(q);
    if (at == std::string::npos) {
        message.erase(std::min(message.find_first_of("'\"%"), message.size()));
        trimEnd(message);
        return message;
    }
    std::size_t from = at;
    std::size_t to = at + q.size();
    if (from > 0 && to < message.size() && message[from - 1] == '\'' && message[to] == '\'') {
        --from;
        ++to;
    }
    if (from > 0 && message[from - 1] == ' ') {
        --from;
    } else if (to < message.size() && message[to] == ' ') {
        ++to;
    }
    message.erase(from, to - from);
    trimEnd(message);
    return message;
}

}  // namespace

void LibxmlDriver::report(const _xmlError& error) {
    if (m_state.stopped) {
        return;
    }
    if (m_state.checkingDeclarations && error.domain == XML_FROM_VALID &&
        (error.code == XML_DTD_UNKNOWN_ENTITY || error.code == XML_DTD_ENTITY_TYPE)) {
        return;  // a default's entity, checked where the default is used
    }
    if (!m_settings.namespaces && error.domain == XML_FROM_VALID &&
        (error.code == XML_DTD_DIFFERENT_PREFIX || error.code == XML_DTD_NO_PREFIX)) {
        return;  // another attribute without namespaces, which the driver reports
    }
    if (error.domain == XML_FROM_NAMESPACE &&
        (error.code == XML_WAR_NS_URI || error.code == XML_WAR_NS_URI_RELATIVE) &&
        error.message != nullptr && std::strchr(error.message, '&') != nullptr) {
        return;  // a namespace name as written, checked once its references are replaced
    }
    // Line breaks are dealt with in raise(), for every message alike.
    std::string message = error.message != nullptr ? error.message : "";
    if (error.code == XML_ERR_TAG_NAME_MISMATCH && error.int1 == 0 && !m_state.startLines.empty()) {
        // Without a tree libxml2 does not know the line of the open tag;
        // the driver does.
        const std::string unknown = " line 0 and ";
        const std::size_t at = message.find(unknown);
        if (at != std::string::npos) {
            message.replace(at, unknown.size(),
                            " line " + std::to_string(m_state.startLines.back()) + " and ");
        }
    }
    if (error.code == XML_ERR_INVALID_URI && error.ctxt != nullptr) {
        // libxml2 quotes the identifier; one declared in an internal
        // entity's text may be built from entity text, so it is not quoted.
        const auto* c = static_cast<const xmlParserCtxt*>(error.ctxt);
        if (c->inputNr > 1 && c->input != nullptr && c->input->filename == nullptr) {
            message = "Invalid URI, built from an entity's text";
        }
    }
    if (quotesTextRead(error.code) && error.str1 != nullptr && error.ctxt != nullptr) {
        // In an external entity or DTD, a file the document named, what is
        // quoted is that file's text: it may be any file's first bytes.
        const auto* c = static_cast<const xmlParserCtxt*>(error.ctxt);
        if (c->input != nullptr && c->input != m_state.documentInput &&
            c->input->filename != nullptr) {
            message = withoutQuoted(message, error.str1) + ", in an external entity's text";
        }
    }
    const char* file = error.file;
    long line = error.line;
    long column = error.int2;
    if (file == nullptr || line == 0) {
        // Errors in the text of an internal entity, and validity errors,
        // come without a place of their own: use where the parse is.
        xmlParserCtxtPtr c = m_state.context;
        if (c != nullptr && c->input != nullptr) {
            xmlParserInputPtr in = c->input;
            if (in->filename == nullptr && c->inputNr > 1) {
                in = libxml_compat::inputAt(*c, c->inputNr - 2);
            }
            file = in->filename;
            line = in->line;
            column = in->col;
            if (error.domain == XML_FROM_I18N && error.code == XML_I18N_CONV_FAILED &&
                in == c->input) {
                placeAfterDecodedText(*in, line, column);
            }
        }
    }
    const DOMChar* systemId = file != nullptr ? cachedSystemId(file) : nullptr;
    int level = error.level;
    if (error.domain == XML_FROM_PARSER && error.code == XML_ERR_ENTITY_BOUNDARY &&
        error.ctxt != nullptr &&
        breaksOnlyNesting(*static_cast<xmlParserCtxtPtr>(error.ctxt), message)) {
        // libxml2 makes a breach of proper parameter entity nesting, a
        // validity constraint, fatal. It becomes a validity error, or
        // nothing without validation, and the parse goes on as if libxml2
        // had never taken it for fatal.
        auto* c = static_cast<xmlParserCtxtPtr>(error.ctxt);
        if (m_state.nestingContext == nullptr) {
            m_state.nestingContext = c;
            const libxml_compat::RecoveryFlags flags = libxml_compat::holdRecovery(c);
            m_state.nestingRecovery = flags.recovery;
            m_state.nestingWellFormed = flags.wellFormed;
            m_state.nestingFatalCount = m_state.fatalCount;
        }
        if (!m_settings.validate) {
            return;
        }
        level = XML_ERR_ERROR;
    }
    if (error.domain == XML_FROM_NAMESPACE && error.level >= XML_ERR_ERROR &&
        breaksNamespaceRules(error.code)) {
        // libxml2 lets a document that breaks the namespace rules through
        // with an error. Under those rules it is not well-formed; without
        // them (a colon in a PI target, say) it is no problem at all. What
        // libxml2 only warns about (a default namespace it cannot see while
        // validating an entity's text on its own) breaks no rule.
        if (!m_settings.namespaces) {
            return;
        }
        level = XML_ERR_FATAL;
    }
    raise(level, toUtf16(message.data(), message.size()), systemId, line, column);
}

// An encoding converter fails while libxml2 reads ahead of the parse, so
// the place where the parse is lies before the bytes that failed: the text
// decoded between it and the end of the input's buffer comes first. Moves
// `line` and `column` (characters, as libxml2 counts them) over that text,
// to the first byte the converter refused.
void LibxmlDriver::placeAfterDecodedText(const _xmlParserInput& in, long& line, long& column) {
    if (in.buf == nullptr || in.buf->buffer == nullptr || in.cur == nullptr || in.base == nullptr ||
        in.cur < in.base) {
        return;
    }
    // The buffer may have moved while it grew, before libxml2 updates the
    // input's pointers; the parse's offset in it has not.
    const std::size_t offset = static_cast<std::size_t>(in.cur - in.base);
    const xmlChar* text = xmlBufContent(in.buf->buffer);
    const std::size_t length = xmlBufUse(in.buf->buffer);
    if (text == nullptr || offset > length) {
        return;
    }
    for (std::size_t i = offset; i < length; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((text[i] & 0xC0) != 0x80) {
            ++column;
        }
    }
}

// Whether an "entity boundary" error of libxml2 is about the nesting of
// parameter entities inside markup (a validity constraint) rather than a
// parameter entity between declarations that holds only part of one (which
// is not well-formed). Inside a declaration a content model group is always
// so; a declaration or conditional section is when it ends in a parameter
// entity's text, entered after it began. libxml2 tells the group case
// apart only by its message.
bool LibxmlDriver::breaksOnlyNesting(const _xmlParserCtxt& c, const std::string& message) {
    return message.compare(0, 28, "Element content declaration ") == 0 || c.inputNr >= 2;
}

// Called from the first libxml2 callback after a nesting error: libxml2
// has marked the document not well-formed by then; unless a fatal error of
// its own came since, that is taken back.
void LibxmlDriver::settleNestingError() {
    xmlParserCtxtPtr c = m_state.nestingContext;
    m_state.nestingContext = nullptr;
    libxml_compat::giveBackRecovery(
        c, libxml_compat::RecoveryFlags{m_state.nestingRecovery, m_state.nestingWellFormed},
        !m_state.stopped && m_state.fatalCount == m_state.nestingFatalCount);
}

void LibxmlDriver::raiseHere(int level, const std::string& message) {
    long line = 0;
    long column = 0;
    const DOMChar* systemId = m_state.documentSystemId.c_str();
    xmlParserCtxtPtr c = m_state.current != nullptr ? m_state.current : m_state.context;
    if (c != nullptr && c->input != nullptr && c->input->filename == nullptr &&
        c != m_state.context) {
        // The text of an internal entity has no place of its own: say where
        // the reference to it stands, in the innermost entity that has one.
        c = m_state.context;
        for (std::size_t i = m_state.frames.size(); i-- > 0;) {
            xmlParserCtxtPtr outer = m_state.frames[i].context;
            if (outer != nullptr && outer->input != nullptr && outer->input->filename != nullptr) {
                c = outer;
                break;
            }
        }
    }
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

namespace {

// The message on one line: line breaks at its end go, and each run of them
// inside it (libxml2 puts the bytes of an encoding error on a line of their
// own) becomes "; ", blanks before it dropped.
std::u16string oneLine(const std::u16string& message) {
    std::u16string line;
    line.reserve(message.size());
    bool pendingBreak = false;
    for (const char16_t c : message) {
        if (c == u'\n' || c == u'\r') {
            pendingBreak = true;
            continue;
        }
        if (pendingBreak) {
            while (!line.empty() && (line.back() == u' ' || line.back() == u'\t')) {
                line.pop_back();
            }
            if (!line.empty()) {
                line += u"; ";
            }
            pendingBreak = false;
        }
        line += c;
    }
    return line;
}

}  // namespace

void LibxmlDriver::raise(int level, const std::u16string& text, const DOMChar* systemId, long line,
                         long column) {
    if (m_state.stopped) {
        return;
    }
    const std::u16string message = oneLine(text);
    const bool mainEntity =
        systemId != nullptr && m_state.documentSystemId == std::u16string(systemId);
    const DOMChar* publicId =
        mainEntity && m_state.hasPublicId ? m_state.documentPublicId.c_str() : nullptr;
    const SAXParseException exception(message.c_str(), publicId, systemId, line, column);
    ErrorHandler* handler = m_settings.errorHandler;
    if (level >= XML_ERR_FATAL) {
        ++m_state.fatalCount;
        if (handler == nullptr) {
            m_state.firstFatal = std::make_unique<SAXParseException>(exception);
            stop();
            return;
        }
    } else if (level == XML_ERR_ERROR) {
        ++m_state.errorCount;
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
    if (level >= XML_ERR_FATAL && m_settings.exitOnFirstFatalError) {
        stop();
    }
}

}  // namespace brenic_internal
