#pragma once

// Helpers shared by the parser tests: handlers that record what a parser
// reports, and conversions for writing expectations in UTF-8.

#include <string>
#include <vector>

#include "platform/brenic/DOMString.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_Node.hpp"
#include "platform/brenic/DocumentHandler.hpp"
#include "platform/brenic/EntityResolver.hpp"
#include "platform/brenic/ErrorHandler.hpp"
#include "platform/brenic/MemBufInputSource.hpp"

namespace parse_test {

std::string utf8(const DOMChar* text);
std::string utf8(const DOMChar* text, std::size_t length);
std::u16string utf16(const std::string& text);

std::string utf8(const DOMString& text);

// A compact text form of a node and its subtree, for comparing trees:
// elements as <name a="v">...</name> (an attribute that a DTD default
// supplied is marked with a trailing '?'), text as itself, CDATA as
// [CDATA[...]], comments as <!--...-->, processing instructions as
// <?target data?>, entity references as &name{children}. Walks without
// recursion.
std::string dump(const DOM_Node& node);

// The absolute path of a fixture under tests/data/parse/.
std::string fixture(const std::string& name);
// The absolute path of a fixture under tests/data/<folder>/.
std::string fixture(const std::string& folder, const std::string& name);

// A memory source over a copy of `xml`, named `systemId`.
MemBufInputSource memory(const std::string& xml, const char16_t* systemId = u"mem.xml");

struct Problem {
    std::string kind;  // "warning", "error" or "fatal"
    std::string message;
    std::string systemId;  // "<null>" when the exception had none
    long line;
    long column;
};

// Records every report; optionally throws a copy on a fatal error, as an
// application's handler would.
class RecordingErrorHandler : public ErrorHandler {
public:
    explicit RecordingErrorHandler(bool throwOnFatal = false) : m_throwOnFatal(throwOnFatal) {}

    void warning(const SAXParseException& e) override { record("warning", e); }
    void error(const SAXParseException& e) override { record("error", e); }
    void fatalError(const SAXParseException& e) override;
    void resetErrors() override { ++resets; }

    std::size_t count(const std::string& kind) const;

    std::vector<Problem> problems;
    int resets = 0;

private:
    void record(const char* kind, const SAXParseException& e);
    bool m_throwOnFatal;
};

// How parseFile parses: with which parser, validating or not, with
// namespace processing or not.
struct ParseRun {
    bool sax = false;
    bool validate = false;
    bool namespaces = true;
    // Whether external DTDs and parameter entities are read even when not
    // validating; whether every local file is (AllLocal).
    bool readExternalDtd = false;
    bool readAllLocal = false;
    // Asked for every external resource (not owned); none when null.
    EntityResolver* resolver = nullptr;
    // "DOM" or "SAX", then the settings that are on, for a trace.
    std::string describe() const;
};

// The settings of the DOM parser that decide how an entity's content gets
// into the tree: validating or not, references expanded or kept as nodes.
// kEntitySettings holds all four.
struct EntitySettings {
    bool validate;
    bool expand;
};
extern const EntitySettings kEntitySettings[4];
std::string describe(const EntitySettings& settings);

// Parses the file at `path` as `run` says, every report going to
// `errors`: the DOM parser's document, or a null handle after a SAX parse.
DOM_Document parseFile(const std::string& path, const ParseRun& run, RecordingErrorHandler& errors);
// The same for a document in memory (named mem.xml), or any source.
DOM_Document parseText(const std::string& xml, const ParseRun& run, RecordingErrorHandler& errors);
DOM_Document parseSource(const InputSource& source, const ParseRun& run,
                         RecordingErrorHandler& errors);

// Records the events of a SAX parse as one line each; adjacent character
// events are merged, since a parser may split a run of text anywhere.
class EventRecorder : public DocumentHandler {
public:
    void setDocumentLocator(const Locator* locator) override;
    void startDocument() override;
    void endDocument() override;
    void startElement(const DOMChar* name, AttributeList& attributes) override;
    void endElement(const DOMChar* name) override;
    void characters(const DOMChar* chars, std::size_t length) override;
    void ignorableWhitespace(const DOMChar* chars, std::size_t length) override;
    void processingInstruction(const DOMChar* target, const DOMChar* data) override;
    void resetDocument() override;

    // The events, joined by '|'.
    std::string joined() const;

    std::vector<std::string> events;
    const Locator* locator = nullptr;
    // Line and column the locator gave at each start tag.
    std::vector<std::pair<long, long>> startPositions;

private:
    void text(const char* kind, const DOMChar* chars, std::size_t length);
};

// Answers from a table of system id (as written) → document text; records
// each question. Unknown ids get null (the default resolution).
class TableResolver : public EntityResolver {
public:
    struct Entry {
        std::string systemId;
        std::string text;
    };
    explicit TableResolver(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

    InputSource* resolveEntity(const DOMChar* publicId, const DOMChar* systemId) override;

    std::vector<std::string> asked;  // "publicId|systemId"

private:
    std::vector<Entry> m_entries;
};

}  // namespace parse_test
