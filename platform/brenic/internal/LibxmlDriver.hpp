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
//   that libxml2 has not caught before). The depth is libxml2's count, which
//   advances twice for each reference in content: 21 references nest in
//   content, 40 in an attribute value.
// - Every entity is read to its last byte: a NUL character, where libxml2
//   would take the entity to end (in the document after its element, in an
//   external DTD or parameter entity), and a last byte of UTF-16 text that
//   is half of a unit, which libxml2 would drop, are fatal errors.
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
#include <unordered_set>
#include <vector>

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/EntityResolver.hpp"
#include "platform/brenic/ErrorHandler.hpp"
#include "platform/brenic/ExternalLoading.hpp"
#include "platform/brenic/InputSource.hpp"
#include "platform/brenic/Locator.hpp"
#include "platform/brenic/ParserSettings.hpp"
#include "platform/brenic/internal/DeclarationScanner.hpp"
#include "platform/brenic/internal/ParseSink.hpp"

struct _xmlParserCtxt;
struct _xmlError;
struct _xmlEntity;
struct _xmlNode;
struct _xmlAttr;
struct _xmlParserInput;
struct _xmlParserInputBuffer;
struct _xmlNs;
struct _xmlEnumeration;

namespace brenic_internal {

// The parsers' settings, and what the sink asks of the driver.
struct DriverSettings : ParserSettings {
    DriverSettings() = default;
    explicit DriverSettings(const ParserSettings& parser) : ParserSettings(parser) {}
    // Whether the sink needs the replacement content of an entity again at
    // every reference (a SAX handler does). When false, libxml2 reads an
    // entity's content at its first reference only, and later references
    // come as startEntityReference / endEntityReference with nothing
    // between: parsing the content again costs a whole parser context per
    // reference. Under namespace processing, a reference where other
    // bindings are in scope than at the first one (and, when validating,
    // every reference) has the content again, announced by
    // startReparsedEntityReference.
    bool repeatEntityContent = true;
    // Whether the sink reads the names in the ElementEvent of an end tag.
    // When false they are left empty: the tree builder knows which element
    // it closes, and building the names costs three string scans a tag.
    bool endElementNames = true;
};

class LibxmlDriver final : public Locator {
public:
    static constexpr std::size_t kExpansionBaseBytes = 16u * 1024u * 1024u;
    static constexpr std::size_t kExpansionFactor = 4;
    static constexpr int kMaxEntityDepth = 40;
    static constexpr std::size_t kMaxElementDepth = 1000000;
    // Under DtdAndParameterEntities, the DTD text of an external entity is
    // read whole before libxml2 sees it, up to this size; a larger one is
    // read as it comes, and no external parameter entity is read from it.
    static constexpr std::size_t kMaxScannedBytes = 64u * 1024u * 1024u;

    LibxmlDriver(ParseSink& sink, const DriverSettings& settings);
    ~LibxmlDriver() override;
    LibxmlDriver(const LibxmlDriver&) = delete;
    LibxmlDriver& operator=(const LibxmlDriver&) = delete;

    // Parses the source to its end, or to the first fatal error when the
    // settings say so. Returns normally when every problem went to the error
    // handler; throws the first fatal error as SAXParseException when there
    // is no error handler, and rethrows what a handler or the sink threw.
    void parse(const InputSource& source);

    bool sawFatalError() const { return m_state.fatalCount != 0; }
    std::size_t errorCount() const { return m_state.errorCount; }
    // Whether the parse met an element type declaration anywhere in the
    // DTD it read (see DOMParser::getSawElementDeclaration).
    bool sawElementDeclaration() const { return m_state.hasElementDecls; }
    // Whether part of the DTD was left unread (see
    // DOMParser::getLeftDtdPartUnread).
    bool leftDtdPartUnread() const { return m_state.dtdPartUnread; }

    // Copies what a parse found out into the parser's own fields when it
    // goes out of scope, however the parse ended.
    struct OutcomeCopy {
        const LibxmlDriver& driver;
        std::size_t& errorCount;
        bool& sawElementDeclaration;
        bool& leftDtdPartUnread;
        ~OutcomeCopy() {
            errorCount = driver.errorCount();
            sawElementDeclaration = driver.sawElementDeclaration();
            leftDtdPartUnread = driver.leftDtdPartUnread();
        }
    };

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
    // An entity's kept content while it is set aside (rescopeEntity).
    struct SetAsideEntity {
        _xmlEntity* entity;
        _xmlNode* children;
        _xmlNode* last;
    };
    struct StreamReaderSlot {
        BinInputStream* stream;
        LibxmlDriver* driver;
        bool main;     // the document entity's stream
        bool started;  // its first bytes have been read
        const DOMChar* systemId;
        // libxml2's input over the stream and its buffer, while they live.
        _xmlParserInput* input = nullptr;
        _xmlParserInputBuffer* buffer = nullptr;
        std::size_t bytes = 0;  // read so far
        bool ended = false;     // the stream has said it has no more
        bool utf16 = false;     // libxml2 decodes it as UTF-16
    };

    // The steps of parse().
    std::unique_ptr<BinInputStream> openDocument(const InputSource& source);
    void configureContext(_xmlParserCtxt* context);
    void pushDocumentInput(_xmlParserCtxt* context, std::unique_ptr<BinInputStream> stream);
    // Switches to the encoding the source names, if any; false (after a
    // fatal error) when libxml2 has no such encoding.
    bool useSourceEncoding(_xmlParserCtxt* context, const InputSource& source);
    void finish();
    _xmlParserInput* makeInput(BinInputStream& stream, _xmlParserCtxt* context,
                               const DOMChar* systemId);
    // When libxml2 is done with an entity's input, which it takes to end at
    // a NUL character and after which it drops a byte that does not make a
    // whole UTF-16 unit: a fatal error for either (an entity ends only at
    // its last byte). For the document entity, at the end of the document;
    // for an external one, when libxml2 closes it.
    void checkInputEnd(const StreamReaderSlot& reader);
    // A fatal error when the entity starts with a UTF-8 byte order mark and
    // its declaration names another encoding.
    void checkByteOrderMark(const unsigned char* bytes, std::size_t length,
                            const DOMChar* systemId);
    // What the entity resolver, or the local file system as the external
    // loading setting allows, gives for an external resource: the DTD
    // subset (`reference` false) or an entity whose reference is being
    // replaced (`reference` true). Null when nothing is read.
    _xmlParserInput* openExternal(const char* url, const char* publicId, const char* literal,
                                  _xmlParserCtxt* context, bool reference);

    // Parameter entities under DtdAndParameterEntities
    // (LibxmlParameterEntities.cpp). Where the reference that libxml2 is
    // expanding stands; whether the replacement text of an internal entity
    // may stand there (the entity, or the refused stand-in after a fatal
    // error); whether the external entity at `url` is the one just judged to
    // stand between declarations; an external entity's bytes read ahead,
    // with their text when it decodes as libxml2 will decode it.
    DeclarationScanner::Place placeOfReference(_xmlParserCtxt* context, const unsigned char* name);
    _xmlEntity* checkParameterReference(_xmlParserCtxt* context, _xmlEntity* entity);
    bool readsParameterEntityHere(const char* url);
    // Reports an external parameter entity not read (`also` completes the
    // reason) and gives the empty input that stands for it.
    _xmlParserInput* refuseParameterEntity(_xmlParserCtxt* context, const std::string& named,
                                           const char* also);
    std::unique_ptr<BinInputStream> readAhead(std::unique_ptr<BinInputStream> stream,
                                              const InputSource& source, std::string& text,
                                              bool& decoded);
    static DeclarationScanner::EntityText entityTextOf(_xmlParserCtxt* context);

    // Events.
    // Makes `context` the one of the event being handled; events from the
    // document's own context outside any entity (the bulk of them) take the
    // inline test alone.
    void enter(_xmlParserCtxt* context) {
        m_state.current = context;
        if (context != m_state.context || !m_state.frames.empty()) {
            enterOther(context);
        }
    }
    // enter() for events inside entities or from another context.
    void enterOther(_xmlParserCtxt* context);
    void popFrame();
    void reference(_xmlParserCtxt* context, const unsigned char* name);
    // A reference to `entity` about to be read in `context`. An entity's
    // content that libxml2 keeps from its first reference carries the
    // namespace bindings in scope there: where other bindings are in scope
    // (and at every reference when validating, see the .cpp), the kept
    // content is set aside, so that libxml2 parses the text again and its
    // names take the bindings of this reference.
    void rescopeEntity(_xmlParserCtxt* context, _xmlEntity* entity);
    // Gives an entity set aside by rescopeEntity its kept content back
    // (false when it was not set aside); restoreSetAside gives every one
    // back, before libxml2 frees them.
    bool restoreEntity(_xmlEntity* entity);
    void restoreSetAside();
    // A context libxml2 made for the content of the external general entity
    // being referenced: it gets the namespace bindings in scope at the
    // reference, which libxml2 does not hand on.
    void inheritNamespaces(_xmlParserCtxt* entityContext);
    // Plays libxml2's tree of content back to the sink. References in it
    // go into libxml2's entity trees; with `reparseDepth` >= 0 (content
    // parsed by giveEntityContent, at that nesting) each referenced internal
    // entity's text is parsed again instead, when the sink wants it.
    void replayContent(_xmlNode* first, int reparseDepth = -1);
    void replayStartTag(_xmlNode* element, const std::string& qname);
    void replayReparsedReference(_xmlNode* reference, int reparseDepth);
    // Offers the sink the content of every internal entity (for the DOM:
    // those no reference in content has built), after the document element.
    void giveUnreferencedEntities(_xmlParserCtxt* context);
    // Parses the replacement text of `entity` apart from the document and
    // plays it to the sink.
    void giveEntityContent(_xmlEntity* entity, int depth);
    bool isDeclaredDefault(_xmlNode* element, _xmlAttr* attribute, const std::string& value) const;
    void startElementNs(_xmlParserCtxt* context, const unsigned char* localname,
                        const unsigned char* prefix, const unsigned char* uri, int namespaceCount,
                        const unsigned char** namespaces, int attributeCount, int defaultedCount,
                        const unsigned char** attributes);
    void endElementNs(_xmlParserCtxt* context, const unsigned char* localname,
                      const unsigned char* prefix, const unsigned char* uri);
    // Namespace names with general entity references in them, which libxml2
    // keeps as written (only character references and the predefined
    // entities are replaced in attribute values it hands over): the name
    // that a declaration binds, with the references replaced and the rules
    // on reserved and empty names checked on it (fatal when broken); and the
    // name to report for a URI libxml2 gives, `replaced` set when it is not
    // the one libxml2 gave.
    Utf8 declaredNamespace(const unsigned char* prefix, const unsigned char* written);
    Utf8 namespaceName(const unsigned char* uri, bool& replaced) const;
    // Attribute uniqueness on the namespace names with references replaced,
    // for a start tag whose attributes' names libxml2 compared as written:
    // `written` holds the URIs libxml2 gave (libxml2 has reported a pair that
    // they already tell apart).
    void checkReplacedNamespaces(const AttributeEvent* attributes, std::size_t count,
                                 const unsigned char* const* written);
    // Starts a start tag: closes the document type, checks the depth limit
    // (false, after a fatal error, past it).
    bool openStartTag(_xmlParserCtxt* context);
    // Sizes m_names for the qualified names of one start tag, so that the
    // ranges joinName gives into it stay valid for the tag.
    void reserveNames(std::size_t localLength, const unsigned char* prefix, int namespaceCount,
                      const unsigned char** namespaces, int attributeCount,
                      const unsigned char** attributes);
    Utf8 joinName(const char* first, std::size_t firstLength, const char* second,
                  std::size_t secondLength);
    // One attribute of libxml2's five-pointer form (local name, prefix, URI,
    // value start, value end); `decoded` holds its value when references
    // had to be expanded.
    AttributeEvent attributeNs(const unsigned char* elementQName, const unsigned char* const* at,
                               bool specified, std::string& decoded);
    void startElementPlain(_xmlParserCtxt* context, const unsigned char* name,
                           const unsigned char** attributes);
    void addDefaults(_xmlParserCtxt* context, const unsigned char* name);
    void pushElement(const unsigned char* localname, const unsigned char* prefix);
    void popElement();
    // Text or CDATA that libxml2 reports. Character data from the document's
    // own context, outside entities, in an element with no declared content
    // (the bulk of any document's text) goes to the sink here; textOther
    // takes the rest.
    void text(_xmlParserCtxt* context, const unsigned char* value, int length, bool cdata) {
        if (!cdata && context == m_state.context && m_state.frames.empty() &&
            (m_state.elementContent.empty() || m_state.elementContent.back() == 0)) {
            m_state.current = context;
            m_sink.characters(
                Utf8(reinterpret_cast<const char*>(value), static_cast<std::size_t>(length)));
            return;
        }
        textOther(context, value, length, cdata);
    }
    void textOther(_xmlParserCtxt* context, const unsigned char* value, int length, bool cdata);
    void emitText(Utf8 value, bool unused);
    // After the first start tag, when validating: the checks of the
    // declarations as a whole and of the root element's name that libxml2
    // makes there. An ENTITY or ENTITIES default that names no unparsed
    // entity is no error of the declaration: it counts where the default is
    // used, which the attribute's own check reports.
    void checkDeclarations(_xmlParserCtxt* context);
    // Validity errors libxml2 does not report: a comment or processing
    // instruction (`what`) in an element declared EMPTY.
    void checkNotInEmpty(const char* what);
    static bool followsCharacterReference(_xmlParserCtxt* context);
    void checkStandaloneValues(_xmlParserCtxt* context, const ElementEvent& element);
    // When validating, the validity rules on names that libxml2 leaves out:
    // under namespace processing an ID, IDREF or IDREFS value is made of
    // names without a colon; and xmlns:xml, which libxml2 takes in without
    // a word (and, under namespace processing, without an event), is an
    // attribute like any other, valid only where it is declared.
    void checkNameValidity(_xmlParserCtxt* context, const ElementEvent& element);
    void closeDoctype();
    void captureInternalSubset(bool finish);

    // Namespaces the driver makes for the tree libxml2 validates, which
    // live until the parse ends (after that tree).
    struct ValidationNamespaces {
        struct FreeNamespace {
            void operator()(_xmlNs* ns) const;
        };
        ValidationNamespaces();
        ~ValidationNamespaces();
        ValidationNamespaces(ValidationNamespaces&&) noexcept = default;
        ValidationNamespaces& operator=(ValidationNamespaces&&) noexcept = default;
        // Without namespace processing: the stand-in namespace of each
        // prefix that names carry (LibxmlWholeNames.cpp).
        std::unordered_map<std::string, std::unique_ptr<_xmlNs, FreeNamespace>> prefixes;
        // Declarations lent to a holder of entity content and taken back
        // (lendNamespaces).
        std::vector<std::unique_ptr<_xmlNs, FreeNamespace>> lent;
    };
    // Lent to the holder of an entity's content while libxml2 builds a
    // top-level element there: the first and last of the declarations put
    // before the holder's own.
    struct LentNamespaces {
        _xmlNode* holder;
        _xmlNs* first;
        _xmlNs* last;
    };
    // Under namespace processing, when validating: around each top-level
    // element of an entity's content (LibxmlEntities.cpp).
    void lendNamespaces(_xmlParserCtxt* context);
    void reclaimNamespaces(_xmlParserCtxt* context);
    // Without namespace processing, the tree libxml2 validates and the
    // attribute declarations are made by the driver, with the names as
    // written (LibxmlWholeNames.cpp): libxml2's own builder would split
    // them at a colon as namespace names.
    void startWholeNameElement(_xmlParserCtxt* context, const unsigned char* name,
                               const unsigned char** attributes);
    void addWholeNameAttribute(_xmlParserCtxt* context, _xmlNode* element,
                               const unsigned char* name, const unsigned char* value);
    void declareWholeNameAttribute(_xmlParserCtxt* context, const unsigned char* element,
                                   const unsigned char* name, int type, int def,
                                   const unsigned char* defaultValue, _xmlEnumeration* values);
    _xmlNs* wholeNamePrefix(const unsigned char* name, const unsigned char*& local);
    void addWholeNameDefaults(_xmlParserCtxt* context, _xmlNode* element, const unsigned char* name,
                              const unsigned char** attributes);
    void checkRequiredWholeNames(_xmlParserCtxt* context, _xmlNode* element,
                                 const unsigned char* name, const unsigned char** attributes);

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
    // Charges `bytes` of content against the expansion limit when the
    // innermost entity being read is an external one.
    void chargeEntityContent(std::size_t bytes) {
        if (!m_state.frames.empty() && m_state.frames.back().external) {
            chargeExpansion(bytes);
        }
    }
    bool chargeExpansion(std::size_t bytes);
    std::size_t documentBytesRead() const;

    // Errors.
    void report(const _xmlError& error);
    void reportFatal(const std::string& message);
    void raiseHere(int level, const std::string& message);
    void raise(int level, const std::u16string& message, const DOMChar* systemId, long line,
               long column);
    static bool breaksOnlyNesting(const _xmlParserCtxt& context, const std::string& message);
    static void placeAfterDecodedText(const _xmlParserInput& in, long& line, long& column);
    void settleNestingError();
    void stop();
    void fail(std::exception_ptr error);
    bool active() const { return !m_state.stopped; }
    const DOMChar* cachedSystemId(const char* filename) const;

    // Everything one parse sets up and changes; parse() starts from a fresh
    // one, so no field can outlive the parse it belongs to.
    struct ParseState {
        _xmlParserCtxt* context = nullptr;  // the document's own context
        _xmlParserCtxt* current = nullptr;  // the context of the last event
        std::u16string documentSystemId;
        std::u16string documentPublicId;
        std::string documentSystemIdUtf8;
        bool hasPublicId = false;

        bool stopped = false;
        bool started = false;
        bool ended = false;
        std::size_t fatalCount = 0;
        std::size_t errorCount = 0;
        std::exception_ptr failure;
        std::unique_ptr<SAXParseException> firstFatal;

        // Entity references being expanded, innermost last.
        std::vector<EntityFrame> frames;
        // The entity that pendingContext looked up last: the one whose
        // content a new context is about to report.
        _xmlParserCtxt* pendingContext = nullptr;
        _xmlEntity* pendingEntity = nullptr;
        // Bytes charged against the expansion limit so far.
        std::size_t expanded = 0;
        // Under namespace processing, for each entity whose content libxml2
        // keeps after its first reference: the namespace bindings in scope
        // there (scopeOf). And the entities whose kept content is set aside
        // while libxml2 parses their text again under other bindings.
        std::unordered_map<const _xmlEntity*, std::string> entityScopes;
        std::vector<SetAsideEntity> setAside;
        // Namespaces of the tree libxml2 validates, freed after it.
        ValidationNamespaces validationNamespaces;
        std::vector<LentNamespaces> lentNamespaces;

        // Per open element: what its declaration allows in it
        // (kElementContent, kEmptyContent or 0), the line its start tag
        // ended on, and, when validating, its qualified name for messages
        // (one string per depth, reused from element to element).
        std::vector<unsigned char> elementContent;
        std::vector<long> startLines;
        std::vector<std::string> openNames;
        std::size_t depth = 0;
        bool hasElementDecls = false;
        // Whether an external DTD subset or external parameter entity the
        // DTD names was not read (refused, missing, unreadable).
        bool dtdPartUnread = false;
        bool hasAttributeDecls = false;
        // While checkDeclarations runs libxml2's check of the declarations.
        bool checkingDeclarations = false;
        // When validating: per attribute declaration ("element\x01attribute"
        // as written), where it stands (kInDocumentEntity, ...). The first
        // declaration counts.
        std::unordered_map<std::string, unsigned char> attributeDeclaredOutside;

        // A parameter entity nesting error that libxml2 takes for fatal: its
        // context and what to give back to it at the next callback.
        _xmlParserCtxt* nestingContext = nullptr;
        int nestingRecovery = 0;
        int nestingWellFormed = 1;
        std::size_t nestingFatalCount = 0;

        // The document type declaration and its internal subset as written.
        bool doctypeOpen = false;
        bool hadInternalSubset = false;
        bool capturing = false;
        std::size_t captureStart = 0;
        std::size_t captureNext = 0;
        // The document's bytes: in place for a memory source, or copied as
        // they are read (teeing) until the document type has been read.
        const unsigned char* rawBytes = nullptr;
        std::size_t rawLength = 0;
        bool teeing = false;
        std::string tee;
        std::string internalSubset;

        // Namespace names as libxml2 gives them (with general entity
        // references), and with the references replaced.
        std::unordered_map<std::string, std::string> namespaceNames;
        // Literal system ids of declared external entities, by libxml2's URI.
        std::unordered_map<std::string, std::string> literalSystemIds;
        // Under DtdAndParameterEntities: the document entity's input, the
        // scanners of the other DTD texts by libxml2's input number, and
        // the place of the last parameter entity reference looked up.
        _xmlParserInput* documentInput = nullptr;
        std::unordered_map<int, DeclarationScanner> scanners;
        DeclarationScanner::Place referencePlace = DeclarationScanner::Place::Unknown;
        _xmlEntity* referenceEntity = nullptr;
        // The resolved system identifiers of entities declared in an
        // internal entity's text, which messages name without quoting.
        std::unordered_set<std::string> builtSystemIds;
        mutable std::unordered_map<std::string, std::u16string> systemIdCache;
        // The sources and streams opened for the parse, and libxml2's
        // reading hooks into them: libxml2 may read until it is freed.
        std::vector<std::unique_ptr<InputSource>> adopted;
        std::vector<std::unique_ptr<BinInputStream>> streams;
        std::vector<std::unique_ptr<StreamReaderSlot>> readers;
        std::string lastGenericMessage;
    };

    ParseSink& m_sink;
    DriverSettings m_settings;
    ParseState m_state;

    // Per open element: what its declaration allows in it. White space
    // directly in element content or EMPTY is ignorable.
    static constexpr unsigned char kElementContent = 1;
    static constexpr unsigned char kEmptyContent = 2;
    const std::string& openName() const {
        return m_state.openNames[m_state.elementContent.size() - 1];
    }
    // Where an attribute declaration stands: in the document entity, in an
    // external parameter entity, or in the external subset.
    static constexpr unsigned char kInDocumentEntity = 0;
    static constexpr unsigned char kInParameterEntity = 1;
    static constexpr unsigned char kInExternalSubset = 2;

    // Scratch space reused across events and parses.
    std::vector<AttributeEvent> m_attributes;
    std::string m_names;
    std::vector<std::string> m_values;
    std::vector<std::string> m_defaultNames;
    std::vector<std::string> m_defaultValues;
    std::vector<const unsigned char*> m_writtenUris;
    std::unique_ptr<RefusedEntity> m_refused;
};

}  // namespace brenic_internal
