#pragma once

// LibxmlDriver: runs libxml2's SAX2 parser over one InputSource and turns
// its callbacks into ParseSink events, errors into ErrorHandler calls.
//
// One driver serves one parse at a time. libxml2 types stay inside the .cpp:
// this header only names them through opaque pointers.
//
// What it guarantees, whatever the input:
// - The network is never used; external entities come from the entity
//   resolver or, as far as DriverSettings::externalLoading allows, from the
//   local file system.
// - Entity expansion is bounded: the replacement text delivered for entity
//   references (in content and in attribute values, nested references
//   included) is counted, and a parse whose total passes
//   kExpansionBaseBytes + kExpansionFactor * (bytes of the document read so
//   far) ends in a fatal error. References nested deeper than
//   kMaxEntityDepth end in a fatal error too (this also ends reference cycles
//   that libxml2 has not caught before).
// - Element nesting deeper than kMaxElementDepth ends in a fatal error.
//   libxml2 runs with its own depth and size limits lifted, and it and the
//   driver keep their element stacks on the heap: nothing recurses on depth.
// - Exceptions thrown by a handler or the sink never cross libxml2: they are
//   caught, the parse is ended, and parse() rethrows the first one after
//   libxml2 has been cleaned up.
//
// External synchronization required: one thread at a time per driver; any
// number of drivers may run on different threads at once.

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/EntityResolver.hpp"
#include "platform/brenic/ErrorHandler.hpp"
#include "platform/brenic/ExternalLoading.hpp"
#include "platform/brenic/InputSource.hpp"
#include "platform/brenic/Locator.hpp"
#include "platform/brenic/internal/ParseSink.hpp"

struct _xmlParserCtxt;
struct _xmlError;
struct _xmlEntity;
struct _xmlNode;
struct _xmlAttr;
struct _xmlParserInput;

namespace brenic_internal {

struct DriverSettings {
    bool validate = false;
    bool namespaces = false;
    bool exitOnFirstFatal = true;
    EntityResolver* entityResolver = nullptr;
    ErrorHandler* errorHandler = nullptr;
    // What is read from local files when the resolver does not answer.
    ExternalLoading externalLoading = ExternalLoading::DtdAndParameterEntities;
    // Whether the sink needs the replacement content of an entity again at
    // every reference (a SAX handler does). When false, libxml2 reads an
    // entity's content at its first reference only, and later references
    // come as startEntityReference / endEntityReference with nothing
    // between: parsing the content again costs a whole parser context per
    // reference.
    bool repeatEntityContent = true;
};

class BRENIC_EXPORT LibxmlDriver final : public Locator {
public:
    static constexpr std::size_t kExpansionBaseBytes = 16u * 1024u * 1024u;
    static constexpr std::size_t kExpansionFactor = 4;
    static constexpr int kMaxEntityDepth = 40;
    static constexpr std::size_t kMaxElementDepth = 1000000;

    LibxmlDriver(ParseSink& sink, const DriverSettings& settings);
    ~LibxmlDriver() override;
    LibxmlDriver(const LibxmlDriver&) = delete;
    LibxmlDriver& operator=(const LibxmlDriver&) = delete;

    // Parses the source to its end, or to the first fatal error when the
    // settings say so. Returns normally when every problem went to the error
    // handler; throws the first fatal error as SAXParseException when there
    // is no error handler, and rethrows what a handler or the sink threw.
    void parse(const InputSource& source);

    bool sawFatalError() const { return m_fatalCount != 0; }
    std::size_t errorCount() const { return m_errorCount; }

    // Locator: the position of the entity libxml2 is reading.
    const DOMChar* getPublicId() const override;
    const DOMChar* getSystemId() const override;
    long getLineNumber() const override;
    long getColumnNumber() const override;

    // The libxml2 callbacks, file-local to the .cpp.
    struct Callbacks;
    friend struct Callbacks;

private:
    struct EntityFrame {
        _xmlParserCtxt* context;
        _xmlEntity* entity;  // null for content of no known entity
        bool external;
    };
    struct StreamReaderSlot {
        BinInputStream* stream;
        LibxmlDriver* driver;
        bool main;  // the document entity's stream
    };

    void reset();
    void finish();
    _xmlParserInput* makeInput(BinInputStream& stream, _xmlParserCtxt* context);
    _xmlParserInput* openExternal(const char* url, const char* publicId, const char* literal,
                                  _xmlParserCtxt* context);

    // Events.
    void enter(_xmlParserCtxt* context);
    void popFrame();
    void reference(_xmlParserCtxt* context, const unsigned char* name);
    void replayContent(_xmlNode* first);
    bool isDeclaredDefault(_xmlNode* element, _xmlAttr* attribute, const std::string& value) const;
    void startElementNs(_xmlParserCtxt* context, const unsigned char* localname,
                        const unsigned char* prefix, const unsigned char* uri, int namespaceCount,
                        const unsigned char** namespaces, int attributeCount, int defaultedCount,
                        const unsigned char** attributes);
    void endElementNs(_xmlParserCtxt* context, const unsigned char* localname,
                      const unsigned char* prefix, const unsigned char* uri);
    void startElementPlain(_xmlParserCtxt* context, const unsigned char* name,
                           const unsigned char** attributes);
    void addDefaults(_xmlParserCtxt* context, const unsigned char* name);
    void pushElement(const unsigned char* localname, const unsigned char* prefix);
    void popElement();
    void text(_xmlParserCtxt* context, const unsigned char* value, int length, bool cdata);
    void emitText(Utf8 value, bool unused);
    void closeDoctype();
    void captureInternalSubset(bool finish);

    // Attribute values and types.
    AttributeType attributeType(const unsigned char* element, const unsigned char* name,
                                const unsigned char* prefix) const;
    AttributeType plainAttributeType(const unsigned char* element,
                                     const unsigned char* qname) const;
    void decodeAttribute(const char* value, std::size_t length, AttributeType type,
                         std::string& out);
    bool expandText(const char* text, std::size_t length, std::string& out, int depth,
                    bool normalizeSpace);

    // Limits.
    struct RefusedEntity;
    _xmlEntity* refused(const unsigned char* name, int type);
    void chargeEntityContent(std::size_t bytes);
    bool chargeExpansion(std::size_t bytes);
    std::size_t documentBytesRead() const;

    // Errors.
    void report(const _xmlError& error);
    void reportFatal(const std::string& message);
    void raiseHere(int level, const std::string& message);
    void raise(int level, const std::u16string& message, const DOMChar* systemId, long line,
               long column);
    void stop();
    void fail(std::exception_ptr error);
    bool active() const { return !m_stopped; }
    const DOMChar* cachedSystemId(const char* filename) const;

    ParseSink& m_sink;
    DriverSettings m_settings;
    _xmlParserCtxt* m_context = nullptr;
    _xmlParserCtxt* m_current = nullptr;
    std::u16string m_documentSystemId;
    std::u16string m_documentPublicId;
    std::string m_documentSystemIdUtf8;
    bool m_hasPublicId = false;

    bool m_stopped = false;
    bool m_started = false;
    bool m_ended = false;
    std::size_t m_fatalCount = 0;
    std::size_t m_errorCount = 0;
    std::exception_ptr m_failure;
    std::unique_ptr<SAXParseException> m_firstFatal;

    // Entity references being expanded, innermost last.
    std::vector<EntityFrame> m_frames;
    // The entity that m_pendingContext looked up last: the one whose content
    // a new context is about to report.
    _xmlParserCtxt* m_pendingContext = nullptr;
    _xmlEntity* m_pendingEntity = nullptr;
    std::size_t m_expanded = 0;

    // Per open element: whether white space directly in it is ignorable.
    std::vector<unsigned char> m_elementContent;
    // Per open element: the line its start tag ended on.
    std::vector<long> m_startLines;
    bool m_hasElementDecls = false;
    bool m_hasAttributeDecls = false;
    std::size_t m_depth = 0;

    // Scratch space reused across events.
    std::vector<AttributeEvent> m_attributes;
    std::string m_names;
    std::vector<std::string> m_values;
    std::vector<std::string> m_defaultNames;
    std::vector<std::string> m_defaultValues;

    // The document type declaration and its internal subset as written.
    bool m_doctypeOpen = false;
    bool m_hadInternalSubset = false;
    bool m_capturing = false;
    std::size_t m_captureStart = 0;
    std::size_t m_captureNext = 0;
    // The document's bytes: in place for a memory source, or copied as they
    // are read until the document type has been read.
    const unsigned char* m_rawBytes = nullptr;
    std::size_t m_rawLength = 0;
    bool m_teeing = false;
    std::string m_tee;
    std::string m_internalSubset;

    // Literal system ids of declared external entities, by libxml2's URI.
    std::unordered_map<std::string, std::string> m_literalSystemIds;
    mutable std::unordered_map<std::string, std::u16string> m_systemIdCache;
    std::vector<std::unique_ptr<InputSource>> m_adopted;
    std::vector<std::unique_ptr<BinInputStream>> m_streams;
    std::vector<std::unique_ptr<StreamReaderSlot>> m_readers;
    std::unique_ptr<RefusedEntity> m_refused;
    std::string m_lastGenericMessage;
};

}  // namespace brenic_internal
