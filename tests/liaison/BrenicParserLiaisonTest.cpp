// The parser liaison: its settings and how they reach the parsers, parsing
// to a numbered, registered document and to a SAX handler, the other ways of
// making documents, the registry, and what a failed parse leaves behind.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/BrenicDocumentBridge.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "liaison/BrenicDOMSupport.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DocumentHandler.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "platform/brenic/SAXParser.hpp"
#include "tests/liaison/support/LiaisonTestSupport.hpp"

using liaison_test::memory;
using liaison_test::OpenLiaison;
using liaison_test::RecordingContext;
using liaison_test::StderrCapture;

namespace {

// Well formed and without a prolog, so the document's first child is root. In build mode the
// document has index 1 and root index 2.
const std::string kSmall = "<root a='1'><child>text</child></root>";
// The end tag of root arrives while child is still open, which is a fatal error in XML and not a
// mere validity error.
const std::string kMalformed = "<root><child></root>";

// An error handler that counts and never throws, so that a parser with
// it recovers from nothing and simply ends without a document.
class CountingErrorHandler : public ErrorHandler {
public:
    void warning(const SAXParseException&) override { ++m_warnings; }
    void error(const SAXParseException&) override { ++m_errors; }
    // Returns normally where the liaison's own handler ends the parse with an exception. This
    // difference lets a test see a parse that finishes without a document.
    void fatalError(const SAXParseException&) override { ++m_fatalErrors; }
    // Left empty so that the counts survive if a parser resets its handler at the start of a
    // parse.
    void resetErrors() override {}

    int m_warnings = 0;
    int m_errors = 0;
    int m_fatalErrors = 0;
};

// Used here for its address alone: the tests compare the pointer a parser holds with this object
// and run no parse through it.
class NullResolver : public EntityResolver {
public:
    InputSource* resolveEntity(const DOMChar*, const DOMChar*) override { return nullptr; }
};

// ---------------------------------------------------------------- settings

TEST(BrenicParserLiaisonSettings, AsConstructed) {
    BrenicParserLiaison liaison;
    EXPECT_EQ(liaison.getIndent(), -1);
    EXPECT_FALSE(liaison.getUseValidation());
    EXPECT_TRUE(liaison.getIncludeIgnorableWhitespace());
    EXPECT_TRUE(liaison.getDoNamespaces());
    EXPECT_TRUE(liaison.getExitOnFirstFatalError());
    EXPECT_EQ(liaison.getEntityResolver(), nullptr);
    // The liaison is its own default error handler. It also derives from XMLParserLiaison, so the
    // cast selects the ErrorHandler base, whose address may differ from that of the whole object.
    EXPECT_EQ(liaison.getErrorHandler(), static_cast<ErrorHandler*>(&liaison));
    EXPECT_TRUE(liaison.getBuildBridgeNodes());
    EXPECT_FALSE(liaison.getThreadSafe());
    EXPECT_EQ(liaison.getExecutionContext(), nullptr);
    EXPECT_EQ(liaison.getDocumentNumber(), 0ul);
    EXPECT_EQ(liaison.getParserDescription(), OvrinDOMString("Brenic"));
}

// The rule is that thread-safe requires build-bridge. Each setter changes the other setting only
// where the rule would otherwise break, and the steps run on one liaison, so each starts from the
// state the previous one left.
TEST(BrenicParserLiaisonSettings, ThreadSafeImpliesBuildBridge) {
    BrenicParserLiaison liaison;
    liaison.setBuildBridgeNodes(false);
    liaison.setThreadSafe(true);
    EXPECT_TRUE(liaison.getBuildBridgeNodes()) << "thread-safe switches build-bridge on";

    // Both settings are on at this point. Switching build-bridge off has to take thread-safe with
    // it, or the pair would break the rule.
    liaison.setBuildBridgeNodes(false);
    EXPECT_FALSE(liaison.getThreadSafe()) << "no build-bridge switches thread-safe off";

    liaison.setThreadSafe(true);
    liaison.setThreadSafe(false);
    EXPECT_TRUE(liaison.getBuildBridgeNodes()) << "thread-safe off leaves build-bridge alone";

    // Off and on again: thread-safe is already off, and restoring build-bridge must not bring it
    // back.
    liaison.setBuildBridgeNodes(false);
    liaison.setBuildBridgeNodes(true);
    EXPECT_FALSE(liaison.getThreadSafe()) << "build-bridge on leaves thread-safe alone";
}

// Each setting of the liaison, flipped from its default, reaches the DOM
// parser that CreateDOMParser makes.
struct DomSettingCase {
    const char* name;
    // A setter on the liaison paired with the matching getter on the parser, so one test body
    // covers settings that have different accessors.
    std::function<void(BrenicParserLiaison&, bool)> set;
    std::function<bool(const DOMParser&)> read;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of DomSettingCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const DomSettingCase& c, std::ostream* os) {
    *os << c.name;
}

class BrenicParserLiaisonDomSettings : public ::testing::TestWithParam<DomSettingCase> {};

TEST_P(BrenicParserLiaisonDomSettings, ReachTheDomParser) {
    // Both values are tried because one of them equals the parser's own default and would pass
    // even if the setting were not handed on.
    for (const bool value : {true, false}) {
        OpenLiaison liaison;
        GetParam().set(liaison, value);
        // CreateDOMParser returns a raw pointer that the caller owns, hence the unique_ptr.
        const std::unique_ptr<DOMParser> parser(liaison.CreateDOMParser());
        EXPECT_EQ(GetParam().read(*parser), value) << "set to " << value;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BrenicParserLiaisonDomSettings,
    ::testing::Values(
        DomSettingCase{"Validation", [](BrenicParserLiaison& l, bool v) { l.setUseValidation(v); },
                       [](const DOMParser& p) { return p.getDoValidation(); }},
        DomSettingCase{"IgnorableWhitespace",
                       [](BrenicParserLiaison& l, bool v) { l.setIncludeIgnorableWhitespace(v); },
                       [](const DOMParser& p) { return p.getIncludeIgnorableWhitespace(); }},
        DomSettingCase{"Namespaces", [](BrenicParserLiaison& l, bool v) { l.setDoNamespaces(v); },
                       [](const DOMParser& p) { return p.getDoNamespaces(); }},
        DomSettingCase{"ExitOnFirstFatalError",
                       [](BrenicParserLiaison& l, bool v) { l.setExitOnFirstFatalError(v); },
                       [](const DOMParser& p) { return p.getExitOnFirstFatalError(); }}),
    [](const ::testing::TestParamInfo<DomSettingCase>& info) {
        // Becomes part of the test name, so the case names must be distinct and free of spaces and
        // punctuation.
        return std::string(info.param.name);
    });

TEST(BrenicParserLiaisonParsers, DomParserGetsHandlersAndKeepsEntityReferences) {
    OpenLiaison liaison;
    {
        const std::unique_ptr<DOMParser> parser(liaison.CreateDOMParser());
        EXPECT_EQ(parser->getErrorHandler(), static_cast<ErrorHandler*>(&liaison));
        EXPECT_EQ(parser->getEntityResolver(), nullptr);
        // With expansion off, entity references stay in the tree as nodes of their own, which is
        // why textBelow has to descend through them to find their text.
        EXPECT_FALSE(parser->getExpandEntityReferences());
    }
    NullResolver resolver;
    // Resolver and handler are changed after the first parser was made. The second parser shows
    // that each creation reads the settings current at that moment.
    liaison.setEntityResolver(&resolver);
    liaison.setErrorHandler(nullptr);
    const std::unique_ptr<DOMParser> parser(liaison.CreateDOMParser());
    EXPECT_EQ(parser->getEntityResolver(), &resolver);
    EXPECT_EQ(parser->getErrorHandler(), nullptr) << "a null error handler is passed as null";
}

// Validation and namespaces are switched on in the liaison and must still be off in the SAX
// parser. The fatal-error flag, the resolver and the handler are given non-default values and must
// arrive unchanged.
TEST(BrenicParserLiaisonParsers, SaxParserNeverValidatesNorProcessesNamespaces) {
    OpenLiaison liaison;
    liaison.setUseValidation(true);
    liaison.setDoNamespaces(true);
    liaison.setExitOnFirstFatalError(false);
    NullResolver resolver;
    liaison.setEntityResolver(&resolver);
    CountingErrorHandler handler;
    liaison.setErrorHandler(&handler);
    const std::unique_ptr<SAXParser> parser(liaison.CreateSAXParser());
    EXPECT_FALSE(parser->getDoValidation());
    EXPECT_FALSE(parser->getDoNamespaces());
    EXPECT_FALSE(parser->getExitOnFirstFatalError());
    EXPECT_EQ(parser->getEntityResolver(), &resolver);
    EXPECT_EQ(parser->getErrorHandler(), &handler);
}

TEST(BrenicParserLiaisonParsers, ExternalLoadingDefaultsAsTheParsersAndReachesBoth) {
    OpenLiaison liaison;
    // Compared with newly constructed parsers instead of a fixed level, so the check follows the
    // parsers if their default changes.
    EXPECT_EQ(liaison.getExternalLoading(), DOMParser().getExternalLoading());
    EXPECT_EQ(liaison.getExternalLoading(), SAXParser().getExternalLoading());
    for (const ExternalLoading loading : {ExternalLoading::None, ExternalLoading::AllLocal,
                                          ExternalLoading::DtdAndParameterEntities}) {
        liaison.setExternalLoading(loading);
        const std::unique_ptr<DOMParser> dom(liaison.CreateDOMParser());
        const std::unique_ptr<SAXParser> sax(liaison.CreateSAXParser());
        EXPECT_EQ(dom->getExternalLoading(), loading);
        EXPECT_EQ(sax->getExternalLoading(), loading);
    }
}

// What a document with an external DTD subset (which declares an external
// general entity and an attribute default) becomes under each setting.
struct LoadingCase {
    const char* name;
    ExternalLoading loading;
    // Empty when the attribute is missing, because getAttribute returns an empty string for an
    // attribute that is not there.
    const char* version;  // the defaulted attribute from the external subset
    const char* text;     // the document element's text, references included
};

class BrenicParserLiaisonLoading : public ::testing::TestWithParam<LoadingCase> {};

// The text below `node`, through the node interface.
std::string textBelow(const OvrinNode& node) {
    std::string text;
    for (const OvrinNode* c = node.getFirstChild(); c != nullptr; c = c->getNextSibling()) {
        text +=
            c->getNodeType() == OvrinNode::TEXT_NODE ? c->getNodeValue().toUTF8() : textBelow(*c);
    }
    return text;
}

TEST_P(BrenicParserLiaisonLoading, DecidesWhatTheParseReads) {
    BrenicParserLiaison liaison;
    liaison.setExternalLoading(GetParam().loading);
    RecordingContext context;
    liaison.setExecutionContext(context);
    // Copied into a u16string because the OvrinDOMString is a temporary that ends with this
    // statement. A pointer taken straight from c_str would dangle by the time the source is built.
    const std::u16string path =
        OvrinDOMString::fromUTF8(BRENIC_TEST_DATA_DIR "/parse/doctype.xml").c_str();
    LocalFileInputSource source(path.c_str());
    const OvrinDocument* document = liaison.parseXMLStream(source, OvrinDOMString());
    ASSERT_NE(document, nullptr);
    const OvrinElement* root = document->getDocumentElement();
    EXPECT_EQ(root->getAttribute(OvrinDOMString("version")).toUTF8(), GetParam().version);
    EXPECT_EQ(textBelow(*root), GetParam().text);
}

// AllLocal is the one level that adds the external entity's text. None also loses the attribute
// default, since the subset declaring it is not read, while "Hello world" appears at all three
// levels.
INSTANTIATE_TEST_SUITE_P(
    Settings, BrenicParserLiaisonLoading,
    ::testing::Values(LoadingCase{"DtdAndParameterEntities",
                                  ExternalLoading::DtdAndParameterEntities, "1", "Hello world"},
                      LoadingCase{"AllLocal", ExternalLoading::AllLocal, "1",
                                  "Hello worldexternal text"},
                      LoadingCase{"None", ExternalLoading::None, "", "Hello world"}),
    [](const ::testing::TestParamInfo<LoadingCase>& info) { return std::string(info.param.name); });

// A document whose external subset puts a local file's text into an entity
// through a parameter entity in a literal value, and the file's text in a
// system identifier. Through the liaison, at every level short of AllLocal
// and by default, validating or not, no byte of the file reaches the tree,
// a message or an exception.
TEST(BrenicParserLiaisonLoading, NoLevelShortOfAllLocalCopiesALocalFile) {
    // A writable array and not a string literal, because mkdtemp replaces the six X characters in
    // place with the name of the folder it creates.
    char folder[] = "/tmp/brenic-liaison-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    // Writes a file into the temporary folder and returns its full path. The ofstream is a
    // temporary, so the file is flushed and closed at the end of that statement, before a parse
    // can open it.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir + "/" + name;
    };
    const std::string secret = write("secret.txt", "root:x:0:0:SECRET-4217\n");
    // Two routes for the file's text. Through d, it becomes the value of the entity leak, which
    // the document refers to. Through u, it becomes part of a path that does not exist, so a
    // report of the failed load could quote it. The character reference &#x25; stands for the
    // percent sign, so the declaration of e takes shape when u is expanded.
    write("leak.dtd", "<!ENTITY % f SYSTEM '" + secret +
                          "'><!ENTITY % d \"<!ENTITY leak '%f;'>\">%d;"
                          "<!ENTITY % u \"<!ENTITY &#x25; e SYSTEM 'file:///nonexistent/%f;'>\">"
                          "%u;%e;");
    // The relative system identifier resolves against the document's own location, so both files
    // have to be in the same folder.
    const std::string document = write("doc.xml", "<!DOCTYPE r SYSTEM 'leak.dtd'><r>&leak;</r>");
    const std::u16string path = OvrinDOMString::fromUTF8(document).c_str();

    struct Level {
        const char* name;
        // False means that setExternalLoading is not called and the default applies. The loading
        // value of that row is then ignored.
        bool set;
        ExternalLoading loading;
    };
    const Level levels[] = {
        {"unset", false, ExternalLoading::None},
        {"None", true, ExternalLoading::None},
        {"DtdAndParameterEntities", true, ExternalLoading::DtdAndParameterEntities},
        {"AllLocal", true, ExternalLoading::AllLocal}};
    // Four levels, each with and without validation, give eight runs. Each run has a new liaison,
    // so no setting or document carries over.
    for (const Level& level : levels) {
        for (const bool validate : {false, true}) {
            SCOPED_TRACE(std::string(level.name) + (validate ? ", validating" : ""));
            BrenicParserLiaison liaison;
            liaison.setUseValidation(validate);
            liaison.setExitOnFirstFatalError(false);
            if (level.set) {
                liaison.setExternalLoading(level.loading);
            }
            RecordingContext context;
            liaison.setExecutionContext(context);
            // Gathers what a caller could observe: the text of the tree, the message of an
            // exception and the messages sent to the context. One search at the end covers the
            // three.
            std::string seen;
            try {
                LocalFileInputSource source(path.c_str());
                const OvrinDocument* parsed = liaison.parseXMLStream(source, OvrinDOMString());
                // With external loading restricted, a parse may end without a document or without
                // a document element. Neither counts as a failure here.
                if (parsed != nullptr && parsed->getDocumentElement() != nullptr) {
                    seen += textBelow(*parsed->getDocumentElement());
                }
            } catch (const SAXParseException& e) {
                // An exception is an accepted outcome as well, but its message is searched like
                // the rest.
                seen += OvrinDOMString(e.getMessage()).toUTF8();
            }
            for (const std::string& message : context.m_messages) {
                seen += "|" + message;
            }
            const bool leaked = seen.find("SECRET-4217") != std::string::npos;
            // The comparison works in both directions. The two AllLocal runs must show the marker,
            // which proves that the files really carry it. Without them, the six other runs could
            // pass simply because the setup was broken.
            EXPECT_EQ(leaked, level.set && level.loading == ExternalLoading::AllLocal) << seen;
        }
    }
    // The files go first, because rmdir removes only an empty folder.
    for (const char* name : {"secret.txt", "leak.dtd", "doc.xml"}) {
        std::remove((dir + "/" + name).c_str());
    }
    rmdir(folder);
}

// A document destroyed twice, with documents of the same size made in
// between: the ordinary heap hands a freed block straight back (in a release
// build, without a sanitizer's quarantine), and an address-keyed registry
// would then destroy the new document. No new document takes the old
// address, and the second destroy leaves every live document alone.
TEST(BrenicParserLiaisonDestroy, TwiceNeverDestroysALaterDocument) {
    // The pointer to the destroyed document is kept and used later purely as an address. The
    // liaison has to recognise it as unregistered without reading the memory behind it.
    BrenicParserLiaison liaison;
    OvrinDocument* destroyed = liaison.parseXMLStream(*memory(kSmall), OvrinDOMString());
    ASSERT_NE(destroyed, nullptr);
    liaison.destroyDocument(destroyed);
    {
        // Whether the heap of this build reuses a block of that size at
        // once (it does in a release build): what the test guards against.
        void* block = ::operator new(sizeof(BrenicDocumentBridge));
        ::operator delete(block);
        void* again = ::operator new(sizeof(BrenicDocumentBridge));
        // Recorded in the test report and not asserted, because block reuse depends on the heap
        // and the build. It tells a reader of the results whether the run could have met a reused
        // address.
        RecordProperty("heap_reuses_blocks", block == again ? "yes" : "no");
        ::operator delete(again);
    }
    std::vector<OvrinDocument*> live;
    for (int i = 0; i < 200; ++i) {
        // Even positions hold parsed documents and odd positions created ones, so both ways of
        // making a document compete for the freed address. The final loop relies on this
        // alternation.
        OvrinDocument* document = i % 2 == 0
                                      ? liaison.parseXMLStream(*memory(kSmall), OvrinDOMString())
                                      : liaison.createDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_NE(document, destroyed) << "a new document took a destroyed one's address";
        live.push_back(document);
        // A destroy and a new document, so that the heap has a block to reuse.
        OvrinDocument* passing = liaison.createDocument();
        // Destroyed twice in a row, with the second call expected to do nothing. This happens
        // while earlier documents are live, so a wrong match would harm one of them.
        liaison.destroyDocument(passing);
        liaison.destroyDocument(passing);
    }
    liaison.destroyDocument(destroyed);
    EXPECT_EQ(liaison.mapDocument(destroyed), nullptr);
    // Bound by reference on purpose: the address of the vector slot minus the start of the vector
    // gives the position. Slot 3 gives 3 % 2 = 1, a created document without a document element. A
    // copy of the pointer would have an unrelated address.
    for (OvrinDocument* const& document : live) {
        EXPECT_NE(liaison.mapDocument(document), nullptr);
        const bool parsed = (&document - live.data()) % 2 == 0;
        EXPECT_EQ(document->getDocumentElement() != nullptr, parsed) << "still whole";
    }
}

// ------------------------------------------------------- parsing, numbers

TEST(BrenicParserLiaisonParse, NumbersDocumentsFromTheStartingNumber) {
    BrenicParserLiaison liaison;
    OvrinDocument* first = liaison.parseXMLStream(*memory(kSmall), OvrinDOMString());
    OvrinDocument* second = liaison.createDocument();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getNumber(), 0ul);
    EXPECT_EQ(second->getNumber(), 1ul);
    EXPECT_EQ(liaison.getDocumentNumber(), 2ul);

    // Declared before the liaison that is constructed with it, so it is destroyed after that
    // liaison.
    BrenicDOMSupport support;
    BrenicParserLiaison numbered(support, 41);
    EXPECT_EQ(numbered.createDOMFactory()->getNumber(), 41ul);
    EXPECT_EQ(numbered.getNextDocumentNumber(), 42ul) << "and advances";
    EXPECT_EQ(numbered.getDocumentNumber(), 43ul);
}

TEST(BrenicParserLiaisonParse, ParsedDocumentIsBuiltByDefaultAndRegistered) {
    BrenicParserLiaison liaison;
    OvrinDocument* document = liaison.parseXMLStream(*memory(kSmall), OvrinDOMString());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->isIndexed());
    EXPECT_EQ(document->getIndex(), 1ul);
    // mapDocument gives back the same object under its bridge type, so the two pointers compare
    // equal. This is a lookup and not a copy.
    BrenicDocumentBridge* bridge = liaison.mapDocument(document);
    EXPECT_EQ(bridge, document);
    const DOM_Document brenic = liaison.mapBrenicDocument(document);
    // Tested before the comparison, since a failed lookup yields a null handle rather than an
    // exception.
    ASSERT_FALSE(brenic.isNull());
    EXPECT_TRUE(brenic == bridge->getBrenicDocument());
    ASSERT_NE(document->getDocumentElement(), nullptr);
    EXPECT_EQ(document->getDocumentElement()->getAttribute(OvrinDOMString("a")),
              OvrinDOMString("1"));
}

// The mode a parsed document gets from the two settings.
struct ModeCase {
    const char* name;
    bool buildBridge;
    bool threadSafe;
    // The expected outcome, not a setting: whether the parsed document comes out numbered in
    // document order.
    bool indexed;
};

class BrenicParserLiaisonModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(BrenicParserLiaisonModes, ParsedDocumentTakesTheMode) {
    BrenicParserLiaison liaison;
    liaison.setBuildBridgeNodes(GetParam().buildBridge);
    liaison.setThreadSafe(GetParam().threadSafe);
    OvrinDocument* document = liaison.parseXMLStream(*memory(kSmall), OvrinDOMString());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->isIndexed(), GetParam().indexed);
    // kSmall has no prolog, so the first child is the document element. It has index 2 after the
    // document's 1, while 0 marks a node that has not been numbered.
    const OvrinNode* root = document->getFirstChild();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getIndex(), GetParam().indexed ? 2ul : 0ul);
}

INSTANTIATE_TEST_SUITE_P(Settings, BrenicParserLiaisonModes,
                         ::testing::Values(ModeCase{"Build", true, false, true},
                                           ModeCase{"Mapping", false, false, false},
                                           ModeCase{"ThreadSafe", true, true, true}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             return std::string(info.param.name);
                         });

// The first parse uses number 0 and leaves the counter at 1. The failed parse must consume no
// number, so the next document gets 1 and the sequence has no gap.
TEST(BrenicParserLiaisonParse, FatalErrorLeavesRegistryAndNumberUnchanged) {
    BrenicParserLiaison liaison;
    OvrinDocument* kept = liaison.parseXMLStream(*memory(kSmall), OvrinDOMString());
    RecordingContext context;
    liaison.setExecutionContext(context);
    EXPECT_THROW(liaison.parseXMLStream(*memory(kMalformed), OvrinDOMString()), SAXParseException);
    EXPECT_EQ(liaison.getDocumentNumber(), 1ul);
    EXPECT_EQ(liaison.mapDocument(kept), kept);
    EXPECT_EQ(liaison.createDocument()->getNumber(), 1ul);
}

// The handler counts the fatal error and returns, so no exception leaves the parser and the caller
// sees a null result instead. Code that installs such a handler has to check the returned pointer.
TEST(BrenicParserLiaisonParse, ParseWithoutDocumentGivesNull) {
    BrenicParserLiaison liaison;
    CountingErrorHandler handler;
    liaison.setErrorHandler(&handler);
    EXPECT_EQ(liaison.parseXMLStream(*memory(kMalformed), OvrinDOMString()), nullptr);
    EXPECT_EQ(handler.m_fatalErrors, 1);
    EXPECT_EQ(liaison.getDocumentNumber(), 0ul);
}

// With no handler set, the exception comes from the parser itself. The liaison's reporting is not
// involved, so the context receives no message, although the caller sees the same exception type
// as with the default handler.
TEST(BrenicParserLiaisonParse, WithoutErrorHandlerTheParserThrowsAndNothingIsReported) {
    BrenicParserLiaison liaison;
    liaison.setErrorHandler(nullptr);
    RecordingContext context;
    liaison.setExecutionContext(context);
    EXPECT_THROW(liaison.parseXMLStream(*memory(kMalformed), OvrinDOMString()), SAXParseException);
    EXPECT_TRUE(context.m_messages.empty());
    EXPECT_EQ(liaison.getDocumentNumber(), 0ul);
}

// ---------------------------------------------------------------- SAX

// Records the element names and the text of a SAX parse.
class RecordingDocumentHandler : public DocumentHandler {
public:
    // The attributes are ignored. A start is stored as "<name" and an end as "</name", so an event
    // cannot be confused with plain text in these small documents.
    void startElement(const DOMChar* name, AttributeList&) override {
        m_events.push_back("<" + OvrinDOMString(name).toUTF8());
    }
    void endElement(const DOMChar* name) override {
        m_events.push_back("</" + OvrinDOMString(name).toUTF8());
    }
    // The text is passed with a length, so the string is built from both values and does not count
    // on a terminating null.
    void characters(const DOMChar* chars, std::size_t length) override {
        m_events.push_back(
            OvrinDOMString(chars, static_cast<OvrinDOMString::size_type>(length)).toUTF8());
    }
    std::vector<std::string> m_events;
};

// The liaison has both settings on, yet the invalid content and the undeclared prefix go through
// without a message. The element name arrives unsplit as p:e.
TEST(BrenicParserLiaisonSax, StreamsWithoutValidationOrNamespacesAndMakesNoDocument) {
    // Invalid (no declaration for p:e) and with an undeclared prefix: both
    // settings on would report an error each.
    const std::string xml = "<!DOCTYPE r [<!ELEMENT r EMPTY>]><r><p:e>x</p:e></r>";
    BrenicParserLiaison liaison;
    liaison.setUseValidation(true);
    liaison.setDoNamespaces(true);
    RecordingContext context;
    liaison.setExecutionContext(context);
    RecordingDocumentHandler handler;
    liaison.parseXMLStream(*memory(xml), handler, OvrinDOMString());
    EXPECT_EQ(handler.m_events, (std::vector<std::string>{"<r", "<p:e", "x", "</p:e", "</r"}));
    EXPECT_TRUE(context.m_messages.empty()) << context.m_messages.front();
    // A SAX parse builds no document, so it takes no number from the counter.
    EXPECT_EQ(liaison.getDocumentNumber(), 0ul);
}

TEST(BrenicParserLiaisonSax, FatalErrorReachesTheCaller) {
    BrenicParserLiaison liaison;
    RecordingContext context;
    liaison.setExecutionContext(context);
    RecordingDocumentHandler handler;
    EXPECT_THROW(liaison.parseXMLStream(*memory(kMalformed), handler, OvrinDOMString()),
                 SAXParseException);
    ASSERT_EQ(context.m_messages.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix. The
    // column is left open, because the exact value depends on where the parser notices the error.
    EXPECT_EQ(context.m_messages[0].rfind("Fatal Error at (file mem.xml, line 1, column ", 0), 0u)
        << context.m_messages[0];
}

// ------------------------------------------------- other ways, registry

TEST(BrenicParserLiaisonDocuments, CreatedDocumentsAreEmptyMappingModeAndRegistered) {
    BrenicParserLiaison liaison;
    // The list is evaluated from left to right and both documents exist before the first check.
    // They are not numbered in document order even though build-bridge is on by default: that
    // setting governs parsing, not these two calls.
    for (OvrinDocument* document : {liaison.createDocument(), liaison.createDOMFactory()}) {
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->getFirstChild(), nullptr);
        EXPECT_FALSE(document->isIndexed());
        EXPECT_EQ(liaison.mapDocument(document), document);
    }
    EXPECT_EQ(liaison.getDocumentNumber(), 2ul);
}

// Three bridges are made over one Brenic document, differing only in the two flags, thread-safe
// first and build-bridge second. Each maps back to the same underlying document, and they take the
// numbers 0, 1 and 2.
TEST(BrenicParserLiaisonDocuments, WrapsABrenicDocumentInTheModeAsked) {
    DOM_Document brenic = DOM_Document::createDocument();
    brenic.appendChild(brenic.createElement(u"held"));
    BrenicParserLiaison liaison;
    OvrinDocument* mapped = liaison.createDocument(brenic, false, false);
    OvrinDocument* built = liaison.createDocument(brenic, false, true);
    OvrinDocument* shared = liaison.createDocument(brenic, true, false);
    EXPECT_FALSE(mapped->isIndexed());
    EXPECT_TRUE(built->isIndexed());
    EXPECT_TRUE(shared->isIndexed()) << "thread-safe selects build mode";
    for (OvrinDocument* document : {mapped, built, shared}) {
        EXPECT_TRUE(liaison.mapBrenicDocument(document) == brenic);
        EXPECT_EQ(document->getDocumentElement()->getNodeName(), OvrinDOMString("held"));
    }
    EXPECT_EQ(shared->getNumber(), 2ul);
}

// A liaison destroys a document only when it finds it in its own registry. Null and another
// liaison's document are ignored, so the other liaison keeps its document registered and usable.
TEST(BrenicParserLiaisonDocuments, DestroyDocumentOnlyTouchesItsOwnRegisteredDocuments) {
    BrenicParserLiaison liaison;
    BrenicParserLiaison other;
    OvrinDocument* mine = liaison.createDocument();
    OvrinDocument* theirs = other.parseXMLStream(*memory(kSmall), OvrinDOMString());

    liaison.destroyDocument(nullptr);
    liaison.destroyDocument(theirs);
    EXPECT_EQ(other.mapDocument(theirs), theirs);
    EXPECT_EQ(theirs->getDocumentElement()->getNodeName(), OvrinDOMString("root"))
        << "another liaison's document is neither deleted nor unregistered";

    liaison.destroyDocument(mine);
    EXPECT_EQ(liaison.mapDocument(mine), nullptr);
    EXPECT_TRUE(liaison.mapBrenicDocument(mine).isNull());
    liaison.destroyDocument(mine);  // the second time does nothing
    // Destroying a document does not return its number. The one created here used 0, and the
    // counter stays at 1.
    EXPECT_EQ(liaison.getDocumentNumber(), 1ul);
}

TEST(BrenicParserLiaisonDocuments, LookupsOfUnregisteredDocumentsFindNothing) {
    BrenicParserLiaison liaison;
    EXPECT_EQ(liaison.mapDocument(nullptr), nullptr);
    EXPECT_TRUE(liaison.mapBrenicDocument(nullptr).isNull());
    // Lives on the stack with a number chosen by the test. A liaison that deleted it would free
    // memory that did not come from the heap. Reading the number after the call checks that the
    // object is intact.
    BrenicDocumentBridge outsider(DOM_Document::createDocument(), 9, false, false);
    EXPECT_EQ(liaison.mapDocument(&outsider), nullptr);
    EXPECT_TRUE(liaison.mapBrenicDocument(&outsider).isNull());
    liaison.destroyDocument(&outsider);  // not the liaison's: left alone
    EXPECT_EQ(outsider.getNumber(), 9ul);
}

TEST(BrenicParserLiaisonDocuments, ResetDestroysDocumentsForgetsContextKeepsNumbersAndSettings) {
    BrenicParserLiaison liaison;
    // Validation and build-bridge are both moved away from their defaults. Otherwise a reset that
    // restored the defaults would look the same as one that kept the settings.
    liaison.setUseValidation(true);
    liaison.setBuildBridgeNodes(false);
    RecordingContext context;
    liaison.setExecutionContext(context);
    OvrinDocument* before = liaison.createDocument();
    liaison.parseXMLStream(*memory(kSmall), OvrinDOMString());

    liaison.reset();
    // The old pointer serves only as a lookup key here. The document behind it is gone and must
    // not be dereferenced.
    EXPECT_EQ(liaison.mapDocument(before), nullptr);
    EXPECT_EQ(liaison.getExecutionContext(), nullptr);
    EXPECT_TRUE(liaison.getUseValidation());
    EXPECT_FALSE(liaison.getBuildBridgeNodes());
    // The two documents made before the reset used 0 and 1, so numbering continues at 2. A number
    // is not repeated across a reset.
    EXPECT_EQ(liaison.createDocument()->getNumber(), 2ul);
}

// A document bridge that counts its destruction, made by a liaison's
// doCreateDocument; parseXMLStream registers it.
class CountedBridge : public BrenicDocumentBridge {
public:
    CountedBridge(const DOM_Document& document, unsigned long number, int& destroyed)
        : BrenicDocumentBridge(document, number, false, true), m_destroyed(destroyed) {}
    // Increments a counter owned by the test, which therefore has to outlive the bridge and the
    // liaison holding it.
    ~CountedBridge() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

class CountingLiaison : public BrenicParserLiaison {
public:
    explicit CountingLiaison(int& destroyed) : m_destroyed(destroyed) {}

protected:
    // Ignores both flags, as CountedBridge fixes its own mode. It takes the number from the
    // liaison, so the counter advances, and it leaves registration to the caller.
    BrenicDocumentBridge* doCreateDocument(const DOM_Document& document, bool, bool) override {
        return new CountedBridge(document, getNextDocumentNumber(), m_destroyed);
    }

private:
    int& m_destroyed;
};

// Traces the counter through four ways of ending a document. destroyDocument brings it to 1, reset
// to 2 for the remaining document, and leaving the scope to 3 for the one parsed after the reset.
// Deleting a liaison through each of its two bases adds one more, giving 4 and 5.
TEST(BrenicParserLiaisonDocuments, EveryWayOutDestroysTheRegisteredDocuments) {
    int destroyed = 0;
    {
        CountingLiaison liaison(destroyed);
        OvrinDocument* first = liaison.parseXMLStream(*memory(kSmall), OvrinDOMString());
        liaison.parseXMLStream(*memory(kSmall), OvrinDOMString());
        liaison.destroyDocument(first);
        EXPECT_EQ(destroyed, 1);
        liaison.reset();
        EXPECT_EQ(destroyed, 2);
        liaison.parseXMLStream(*memory(kSmall), OvrinDOMString());
    }
    EXPECT_EQ(destroyed, 3) << "the liaison's destruction";

    // Owned through either base, the liaison still destroys its documents.
    auto* liaison = new CountingLiaison(destroyed);
    liaison->parseXMLStream(*memory(kSmall), OvrinDOMString());
    // Deleting through a base pointer needs a virtual destructor in that base. The same holds for
    // XMLParserLiaison below, so both bases are tried.
    delete static_cast<ErrorHandler*>(liaison);
    EXPECT_EQ(destroyed, 4);
    liaison = new CountingLiaison(destroyed);
    liaison->parseXMLStream(*memory(kSmall), OvrinDOMString());
    delete static_cast<XMLParserLiaison*>(liaison);
    EXPECT_EQ(destroyed, 5);
}

// ------------------------------------------------------------ subclasses

// A liaison whose three protected operations are its own: the parsers
// validate whatever the setting says, and documents are made without
// registering them, with numbers counted by the subclass.
class CustomLiaison : public BrenicParserLiaison {
public:
    int m_domParsers = 0;
    int m_saxParsers = 0;
    // Lists the bridges in the order they were made. Its size also supplies the next number, so
    // removing an entry would make numbers repeat.
    std::vector<BrenicDocumentBridge*> m_made;

protected:
    DOMParser* CreateDOMParser() override {
        ++m_domParsers;
        // Starts from the base class's parser, so handlers and the other settings still apply, and
        // then forces validation on. Ownership passes to the caller as in the base.
        DOMParser* parser = BrenicParserLiaison::CreateDOMParser();
        parser->setDoValidation(true);
        return parser;
    }
    SAXParser* CreateSAXParser() override {
        ++m_saxParsers;
        return BrenicParserLiaison::CreateSAXParser();
    }
    BrenicDocumentBridge* doCreateDocument(const DOM_Document& document, bool threadSafe,
                                           bool buildBridge) override {
        auto* bridge =
            new BrenicDocumentBridge(document, 1000 + m_made.size(), threadSafe, buildBridge);
        m_made.push_back(bridge);
        return bridge;
    }
};

// One parse, one createDocument call and one SAX parse, each going through an override. The
// liaison's validation setting stays at its default of off, so the reported validity error can
// come only from the DOM parser override.
TEST(BrenicParserLiaisonSubclass, OverridesDecideHowParsersAndDocumentsAreMade) {
    CustomLiaison liaison;
    RecordingContext context;
    liaison.setExecutionContext(context);
    // Valid only in the eyes of a non-validating parser.
    OvrinDocument* parsed = liaison.parseXMLStream(
        *memory("<!DOCTYPE r [<!ELEMENT r EMPTY>]><r>text</r>"), OvrinDOMString());
    // A validity error is reported but is not fatal, so the document is still delivered.
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(liaison.m_domParsers, 1);
    ASSERT_EQ(context.m_messages.size(), 1u) << "the override's validation reported";
    EXPECT_EQ(context.m_messages[0].rfind("Error  at (file mem.xml, line 1, column ", 0), 0u);

    // parseXMLStream registers what the override did not; createDocument
    // goes through the override as well.
    EXPECT_EQ(parsed->getNumber(), 1000ul);
    EXPECT_EQ(liaison.mapDocument(parsed), parsed);
    OvrinDocument* created = liaison.createDocument();
    EXPECT_EQ(created->getNumber(), 1001ul);
    // createDocument leaves registration to doCreateDocument, whereas parseXMLStream registers the
    // result itself. An override that skips registration therefore keeps ownership of created
    // documents but not of parsed ones.
    EXPECT_EQ(liaison.mapDocument(created), nullptr);
    // The override counts its own numbers and does not call getNextDocumentNumber, so the
    // liaison's counter is still at 0 after two documents.
    EXPECT_EQ(liaison.getDocumentNumber(), 0ul);

    RecordingDocumentHandler handler;
    liaison.parseXMLStream(*memory("<r/>"), handler, OvrinDOMString());
    EXPECT_EQ(liaison.m_saxParsers, 1);

    // The unregistered document is the subclass's to delete.
    delete liaison.m_made[1];
}

}  // namespace
