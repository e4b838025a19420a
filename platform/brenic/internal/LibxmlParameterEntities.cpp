// LibxmlDriver, parameter entities under DtdAndParameterEntities: where each
// reference stands in the grammar of the DTD, whether its replacement text
// may stand there, and the DTD text of external entities read whole before
// libxml2 sees any of it.
//
// Where a reference stands is taken from the parser's own state, never from
// the text before it: libxml2's state (a literal's), the input the reference
// lies in (libxml2 reads a reference from its current input), and for an
// input other than the document entity, the DeclarationScanner that read
// that input's text from its start. A reference in the document entity's
// internal subset is between declarations: libxml2 expands the references
// written there only in that place, unless a declaration began in an entity
// and went on after its end, which the checks below rule out (a replacement
// text between declarations is whole declarations; one inside a declaration
// opens no markup; nothing more is read after a fatal error).

#include <libxml/entities.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/brenic/internal/LibxmlCallbacks.hpp"
#include "platform/brenic/internal/LibxmlSupport.hpp"
#include "platform/brenic/internal/TextCodec.hpp"

namespace brenic_internal {

using namespace driver_support;

namespace {

// The bytes of an entity read ahead, then the rest of its stream (none when
// the stream was read to its end).
class ReadAheadStream final : public BinInputStream {
public:
    ReadAheadStream(std::string head, std::unique_ptr<BinInputStream> rest, bool whole)
        : m_head(std::move(head)), m_rest(std::move(rest)), m_whole(whole) {}

    std::size_t readBytes(unsigned char* buffer, std::size_t capacity) override {
        if (m_at < m_head.size()) {
            const std::size_t n = std::min(capacity, m_head.size() - m_at);
            std::memcpy(buffer, m_head.data() + m_at, n);
            m_at += n;
            return n;
        }
        return m_whole ? 0 : m_rest->readBytes(buffer, capacity);
    }

    bool contiguous(const unsigned char*& bytes, std::size_t& length) const override {
        if (!m_whole || m_at != 0) {
            return false;
        }
        bytes = reinterpret_cast<const unsigned char*>(m_head.data());
        length = m_head.size();
        return true;
    }

private:
    std::string m_head;
    std::unique_ptr<BinInputStream> m_rest;
    bool m_whole;
    std::size_t m_at = 0;
};

}  // namespace

DeclarationScanner::EntityText LibxmlDriver::entityTextOf(_xmlParserCtxt* ctxt) {
    return [ctxt](const std::string& name, std::string& text) {
        xmlEntityPtr entity = ctxt->myDoc != nullptr
                                  ? xmlGetParameterEntity(ctxt->myDoc, xml(name.c_str()))
                                  : nullptr;
        if (entity == nullptr || entity->etype != XML_INTERNAL_PARAMETER_ENTITY ||
            entity->content == nullptr) {
            return false;
        }
        text.assign(chars(entity->content), static_cast<std::size_t>(entity->length));
        return true;
    };
}

DeclarationScanner::Place LibxmlDriver::placeOfReference(_xmlParserCtxt* ctxt,
                                                         const unsigned char* name) {
    using Place = DeclarationScanner::Place;
    if (ctxt->instate != XML_PARSER_DTD) {
        return Place::InLiteral;  // an entity's literal value
    }
    if (m_state.fatalCount != 0 || ctxt->input == nullptr) {
        return Place::Unknown;
    }
    if (ctxt->input == m_state.documentInput && ctxt->inSubset == 1) {
        return Place::BetweenDeclarations;
    }
    const auto found = m_state.scanners.find(ctxt->input->id);
    if (found == m_state.scanners.end()) {
        return Place::Unknown;
    }
    return found->second.next(chars(name), entityTextOf(ctxt));
}

_xmlEntity* LibxmlDriver::checkParameterReference(_xmlParserCtxt* ctxt, _xmlEntity* entity) {
    using Place = DeclarationScanner::Place;
    const Place place = placeOfReference(ctxt, entity->name);
    m_state.referencePlace = place;
    m_state.referenceEntity = entity;
    if (entity->etype != XML_INTERNAL_PARAMETER_ENTITY || place == Place::InLiteral) {
        return entity;  // an external one is judged where it would be read
    }
    const std::string text =
        entity->content != nullptr
            ? std::string(chars(entity->content), static_cast<std::size_t>(entity->length))
            : std::string();
    const bool whole = place != Place::InDeclaration &&
                       DeclarationScanner::isWholeDeclarations(text, entityTextOf(ctxt));
    const bool part = place != Place::BetweenDeclarations && !whole &&
                      DeclarationScanner::isDeclarationPart(text);
    if (!whole && !part) {
        raiseHere(XML_ERR_FATAL,
                  std::string("Parameter entity '") + chars(entity->name) + "' not expanded: " +
                      (place == Place::InDeclaration
                           ? "inside a markup declaration its text may not open markup"
                           : "between declarations its text must be whole markup declarations"));
        return refused(entity->name, XML_INTERNAL_PARAMETER_ENTITY);
    }
    if (place == Place::BetweenDeclarations) {
        // libxml2 numbers the input it makes for the entity next.
        m_state.scanners.emplace(libxml_compat::nextInputId(*ctxt), DeclarationScanner(text, true));
    }
    return entity;
}

bool LibxmlDriver::readsParameterEntityHere(const char* url) {
    const bool here = m_state.referencePlace == DeclarationScanner::Place::BetweenDeclarations &&
                      m_state.referenceEntity != nullptr &&
                      m_state.referenceEntity->URI != nullptr &&
                      std::strcmp(chars(m_state.referenceEntity->URI), url) == 0;
    m_state.referencePlace = DeclarationScanner::Place::Unknown;
    m_state.referenceEntity = nullptr;
    return here;
}

std::unique_ptr<BinInputStream> LibxmlDriver::readAhead(std::unique_ptr<BinInputStream> stream,
                                                        const InputSource& source,
                                                        std::string& text, bool& decoded) {
    std::string bytes;
    bool ended = false;
    unsigned char buffer[16384];
    while (!ended && bytes.size() <= kMaxScannedBytes) {
        const std::size_t n = stream->readBytes(buffer, sizeof buffer);
        ended = n == 0;
        bytes.append(reinterpret_cast<const char*>(buffer), n);
    }
    const std::string encoding =
        source.getEncoding() != nullptr ? toUtf8(source.getEncoding()) : std::string();
    decoded =
        ended && DeclarationScanner::decode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            bytes.size(), encoding, text);
    return std::make_unique<ReadAheadStream>(std::move(bytes), std::move(stream), ended);
}

}  // namespace brenic_internal
