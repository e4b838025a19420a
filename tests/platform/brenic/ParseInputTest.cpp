// Where the parsers read from: memory, files and standard input, in each
// encoding; external entities through the entity resolver or the local file
// system; never the network.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParser.hpp"
#include "platform/brenic/StdInInputSource.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

// Parses small documents from each kind of input source and compares the resulting tree, written
// as text by dump(), with expected markup. Most tests go through parseToDump(), which sets up a
// fresh DOMParser with the given error handler and resolver. In a dump, an entity reference kept
// in the tree reads &name{content}, so the braces show both that the reference stayed and what was
// loaded for it. The entity tests mainly vary the resolver: none, one that answers, or one that
// declines and leaves the id to the default lookup. The errors recorded next to the tree tell a
// refused or missing entity from an empty one.
std::string parseToDump(const InputSource& source, RecordingErrorHandler& errors,
                        EntityResolver* resolver = nullptr) {
    DOMParser parser;
    parser.setErrorHandler(&errors);
    parser.setEntityResolver(resolver);
    // These documents read their entities from local files; what the other
    // settings refuse is tested with the setting itself.
    parser.setExternalLoading(ExternalLoading::AllLocal);
    parser.parse(source);
    // The tree becomes text while the parser still exists, so callers never hold nodes of a parser
    // that is gone.
    return dump(parser.getDocument());
}

struct EncodingCase {
    const char* name;
    const char* file;
    const char16_t* encoding;  // set on the source; null: let the bytes say
    // The expected tree in UTF-8, whatever the encoding of the file; quotes come out double and
    // empty elements as a pair of tags.
    const char* tree;
};

std::ostream& operator<<(std::ostream& os, const EncodingCase& c) {
    return os << c.name;
}

// One test per file, with the DOM parser only.
class Encodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encodings, DecodeToTheSameCharacters) {
    const EncodingCase& c = GetParam();
    LocalFileInputSource source(utf16(fixture(c.file)).c_str());
    source.setEncoding(c.encoding);
    RecordingErrorHandler errors;
    EXPECT_EQ(parseToDump(source, errors), c.tree);
    // front() is evaluated only when the check fails, that is, when there is a problem to show.
    EXPECT_TRUE(errors.problems.empty()) << errors.problems.front().message;
}

// The four-byte UTF-8 sequence in the first two trees lies outside the Basic Multilingual Plane,
// so in UTF-16 it is a surrogate pair that must be joined in both byte orders. The euro sign does
// not exist in Latin-1, so the Windows-1252 row cannot pass if the file is read as Latin-1. The
// last file needs the encoding set on the source, as its name says that it declares none.
const EncodingCase kEncodingCases[] = {
    {"Utf16LittleEndianWithBom", "utf16le-bom.xml", nullptr,
     "<a v=\"\xC3\xA9\">\xE2\x82\xAC\xF0\x9D\x84\x9E</a>"},
    {"Utf16BigEndianWithBom", "utf16be-bom.xml", nullptr,
     "<a v=\"\xC3\xA9\">\xE2\x82\xAC\xF0\x9D\x84\x9E</a>"},
    {"Utf8WithBom", "utf8-bom.xml", nullptr, "<a v=\"\xC3\xA9\">caf\xC3\xA9</a>"},
    {"DeclaredLatin1", "latin1.xml", nullptr, "<a v=\"\xC3\xA9\">caf\xC3\xA9</a>"},
    {"DeclaredWindows1252", "cp1252.xml", nullptr, "<a>\xE2\x82\xAC</a>"},
    {"Latin1GivenByTheSource", "undeclared-latin1.xml", u"ISO-8859-1", "<a>caf\xC3\xA9</a>"},
};

INSTANTIATE_TEST_SUITE_P(Files, Encodings, ::testing::ValuesIn(kEncodingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// None of these paths is opened; the id is worked out from the strings alone.
TEST(InputSources, LocalFileSystemIdIsAbsolute) {
    const std::string cwd = [] {
        char buffer[4096];
        return std::string(getcwd(buffer, sizeof buffer));
    }();
    // A relative path with no base is taken from the current directory of the process, so the
    // expected id depends on where the tests run.
    const LocalFileInputSource relative(u"some/file.xml");
    EXPECT_EQ(utf8(relative.getSystemId()), cwd + "/some/file.xml");
    const LocalFileInputSource based(u"/base/dir", u"file.xml");
    EXPECT_EQ(utf8(based.getSystemId()), "/base/dir/file.xml");
    // An absolute name wins and the base directory plays no part.
    const LocalFileInputSource absolute(u"/base/dir", u"/other/file.xml");
    EXPECT_EQ(utf8(absolute.getSystemId()), "/other/file.xml");
}

TEST(InputSources, MemoryCanBorrowOrCopy) {
    std::string bytes = "<a>first</a>";
    // Without the last argument the source reads the caller's bytes, which must stay alive and in
    // place until the parse is over.
    MemBufInputSource borrowed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                               u"borrowed");
    MemBufInputSource copied(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                             u"copied", true);
    // Five characters replace five, starting after "<a>", so the length stays the same and the
    // string does not move: the pointer and size held by the borrowing source still fit.
    bytes.replace(3, 5, "later");
    RecordingErrorHandler errors;
    EXPECT_EQ(parseToDump(borrowed, errors), "<a>later</a>");
    EXPECT_EQ(parseToDump(copied, errors), "<a>first</a>");
    EXPECT_EQ(utf8(borrowed.getSystemId()), "borrowed");
    // "<null>" is how utf8() writes a null pointer: no public id was given.
    EXPECT_EQ(utf8(borrowed.getPublicId()), "<null>");
}

TEST(InputSources, LargeMemoryAndFileInputsAreReadWhole) {
    // Larger than any read libxml2 makes at once, so the stream is read in
    // many pieces.
    std::string xml = "<r>";
    // Each element takes 16 characters plus its number, about 409,000 bytes in all. The numbers
    // make the elements differ, so a lost or repeated piece changes the tree.
    for (int i = 0; i < 20000; ++i) {
        xml += "<e n='" + std::to_string(i) + "'>text</e>";
    }
    xml += "</r>";
    const std::string path = ::testing::TempDir() + "/parse-large.xml";
    // Binary mode keeps the bytes on disk equal to those in memory.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(xml.data(), 1, xml.size(), file);
    std::fclose(file);
    RecordingErrorHandler errors;
    MemBufInputSource inMemory = memory(xml);
    LocalFileInputSource onDisk(utf16(path).c_str());
    const std::string fromMemory = parseToDump(inMemory, errors);
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of 400 KB.
    EXPECT_TRUE(parseToDump(onDisk, errors) == fromMemory);
    // The dump writes the same markup with double quotes: equal length
    // means every element, attribute and text came through.
    EXPECT_EQ(fromMemory.size(), xml.size());
    EXPECT_TRUE(errors.problems.empty());
    std::remove(path.c_str());
}

TEST(InputSources, StandardInputIsReadAsAStream) {
    const std::string path = ::testing::TempDir() + "/parse-stdin.xml";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("<a>from stdin</a>", file);
    std::fclose(file);
    // Descriptor 0 belongs to the whole process, so the original is kept here and put back after
    // the parse; otherwise later tests would read from this file.
    const int saved = dup(0);
    const int input = open(path.c_str(), O_RDONLY);
    ASSERT_GE(input, 0);
    dup2(input, 0);
    // After dup2 descriptor 0 refers to the open file by itself, so the extra descriptor can go.
    close(input);
    RecordingErrorHandler errors;
    StdInInputSource source;
    // The tree is only stored here; the checks wait until standard input is restored and the file
    // removed.
    const std::string tree = parseToDump(source, errors);
    dup2(saved, 0);
    close(saved);
    std::remove(path.c_str());
    EXPECT_EQ(tree, "<a>from stdin</a>");
    EXPECT_EQ(utf8(source.getSystemId()), "stdin");
}

// A source that counts its own destruction, to show that the parser adopts
// what the resolver returns.
class CountedSource : public MemBufInputSource {
public:
    CountedSource(const std::string& text, int& deleted)
        : MemBufInputSource(text, u"counted"), m_deleted(deleted) {}
    // Runs when whoever owns the source deletes it; the override is reached through a base pointer
    // as well.
    ~CountedSource() override { ++m_deleted; }

private:
    // Refers to the counter in the resolver, so the resolver must outlive the sources it hands
    // out.
    int& m_deleted;
};

// Answers every request with the same small DTD text and logs the ids it was asked for.
class CountingResolver : public EntityResolver {
public:
    // The new source belongs to the caller from here on: the resolver keeps no pointer and never
    // deletes it.
    InputSource* resolveEntity(const DOMChar* publicId, const DOMChar* systemId) override {
        asked.push_back(utf8(publicId) + "|" + utf8(systemId));
        return new CountedSource("<!ENTITY v 'virtual text'>", deleted);
    }
    std::vector<std::string> asked;
    int deleted = 0;
};

TEST(ExternalEntities, ResolverIsAskedWithIdsAsWrittenAndItsSourceAdopted) {
    CountingResolver resolver;
    RecordingErrorHandler errors;
    {
        MemBufInputSource source = memory("<!DOCTYPE r PUBLIC '-//P//x' 'virtual.dtd'><r>&v;</r>");
        EXPECT_EQ(parseToDump(source, errors, &resolver), "<r>&v{virtual text}</r>");
    }
    // A single entry, and "virtual.dtd" is not joined with the id of the document: the resolver
    // sees the text of the DOCTYPE.
    EXPECT_EQ(resolver.asked, std::vector<std::string>{"-//P//x|virtual.dtd"});
    // Exactly one: zero would mean that the source leaked.
    EXPECT_EQ(resolver.deleted, 1);
    EXPECT_TRUE(errors.problems.empty());
}

TEST(ExternalEntities, DefaultResolutionIsRelativeToTheReferringEntity) {
    // An empty table has no answer for any id.
    TableResolver declining(std::vector<TableResolver::Entry>{});
    // Both passes must give the same tree: a resolver that declines leaves things as if there were
    // none. The casts give the two list elements one common type.
    for (EntityResolver* resolver :
         {static_cast<EntityResolver*>(nullptr), static_cast<EntityResolver*>(&declining)}) {
        RecordingErrorHandler errors;
        LocalFileInputSource source(utf16(fixture("resolve.xml")).c_str());
        EXPECT_EQ(parseToDump(source, errors, resolver),
                  "<r>&leaf{leaf <i>next to the DTD</i>}</r>");
        EXPECT_TRUE(errors.problems.empty());
    }
    // Only the second pass fills this list. "leaf.ent" is asked for as the DTD in sub/ writes it,
    // yet the file found is the one beside that DTD, not one beside resolve.xml.
    EXPECT_EQ(declining.asked,
              (std::vector<std::string>{"<null>|sub/defs.dtd", "<null>|leaf.ent"}));
}

TEST(ExternalEntities, ResolvedEntitiesResolveTheirOwnReferences) {
    // inner.ent is mentioned only in the text served for outer.dtd, so the resolver has to be
    // asked again for an id that came from its own answer.
    TableResolver resolver(std::vector<TableResolver::Entry>{
        {"outer.dtd", "<!ENTITY in SYSTEM 'inner.ent'>"}, {"inner.ent", "inner <b/>"}});
    RecordingErrorHandler errors;
    MemBufInputSource source = memory("<!DOCTYPE r SYSTEM 'outer.dtd'><r>&in;</r>");
    EXPECT_EQ(parseToDump(source, errors, &resolver), "<r>&in{inner <b></b>}</r>");
    EXPECT_TRUE(errors.problems.empty());
}

// A document that refers to a network id, and the tree that must remain when that id is not
// loaded.
struct NetworkCase {
    const char* name;
    const char* xml;
    const char* tree;
};

std::ostream& operator<<(std::ostream& os, const NetworkCase& c) {
    return os << c.name;
}

class NoNetwork : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(NoNetwork, NetworkIdsAreRefusedWithAWarning) {
    RecordingErrorHandler errors;
    MemBufInputSource source = memory(GetParam().xml);
    EXPECT_EQ(parseToDump(source, errors), GetParam().tree);
    // One refusal, one warning. It is no fatal error, so the rest of the document is still parsed.
    ASSERT_EQ(errors.count("warning"), 1u);
    EXPECT_EQ(errors.count("fatal"), 0u);
    EXPECT_NE(errors.problems[0].message.find("Network access refused"), std::string::npos)
        << errors.problems[0].message;
}

// The ids point at the local machine, so even a parser that did try to connect would send nothing
// outside. In the second row the reference stays in the tree with nothing in it.
const NetworkCase kNetworkCases[] = {
    {"ExternalSubset", "<!DOCTYPE r SYSTEM 'http://127.0.0.1:9/x.dtd'><r/>", "<r></r>"},
    {"ExternalEntity", "<!DOCTYPE r [<!ENTITY e SYSTEM 'ftp://127.0.0.1:9/e.ent'>]><r>&e;</r>",
     "<r>&e{}</r>"},
};

INSTANTIATE_TEST_SUITE_P(Ids, NoNetwork, ::testing::ValuesIn(kNetworkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the same id as the ExternalSubset case: the refusal concerns default loading, while a
// source from the resolver is used without any warning.
TEST(ExternalEntities, ResolverMayAnswerForNetworkIds) {
    TableResolver resolver(std::vector<TableResolver::Entry>{
        {"http://127.0.0.1:9/x.dtd", "<!ENTITY e 'served locally'>"}});
    RecordingErrorHandler errors;
    MemBufInputSource source = memory("<!DOCTYPE r SYSTEM 'http://127.0.0.1:9/x.dtd'><r>&e;</r>");
    EXPECT_EQ(parseToDump(source, errors, &resolver), "<r>&e{served locally}</r>");
    EXPECT_TRUE(errors.problems.empty());
}

TEST(ExternalEntities, MissingEntityFileIsAWarningWithoutValidation) {
    RecordingErrorHandler errors;
    // The id of the document is only a name and no such file is needed. It is the base for the
    // relative entity id, which is why the message must speak of /nowhere/no-such.ent.
    MemBufInputSource source =
        memory("<!DOCTYPE r [<!ENTITY e SYSTEM 'no-such.ent'>]><r>&e;</r>", u"/nowhere/m.xml");
    EXPECT_EQ(parseToDump(source, errors), "<r>&e{}</r>");
    ASSERT_EQ(errors.count("warning"), 1u);
    EXPECT_NE(errors.problems[0].message.find("/nowhere/no-such.ent"), std::string::npos)
        << errors.problems[0].message;
}

// SAX gives no event for the reference itself: the entity's elements and text arrive between "text
// a" and "text b", where the DOM tree would keep a reference node.
TEST(ExternalEntities, SaxEventsComeFromTheEntityInPlace) {
    TableResolver resolver(std::vector<TableResolver::Entry>{{"e.ent", "<x>in</x>"}});
    SAXParser parser;
    EventRecorder recorder;
    parser.setDocumentHandler(&recorder);
    parser.setEntityResolver(&resolver);
    MemBufInputSource source = memory("<!DOCTYPE r [<!ENTITY e SYSTEM 'e.ent'>]><r>a&e;b</r>");
    // No error handler is set, so a fatal error would come out as an exception and fail the test.
    parser.parse(source);
    EXPECT_EQ(recorder.joined(),
              "startDocument|start r|text a|start x|text in|end x|text b|end r|endDocument");
}

}  // namespace
