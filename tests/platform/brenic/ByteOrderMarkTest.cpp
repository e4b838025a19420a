// A byte order mark against the encoding an entity's declaration names
// (tests/data/encoding): another encoding is a fatal error at the name, in
// the document or in an external entity, read from a file or from memory.
// After a UTF-8 mark, UTF-8 named in any case, or no name, is the same
// encoding; after a UTF-16 mark (either byte order) UTF-16 is, and UTF-8
// is not, although libxml2 would go on reading UTF-16.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

struct MarkCase {
    const char* file;
    const char* fatalIn;  // file of the fatal error; null: the document parses
    const char* mark;     // the mark the fatal error names
    long line;
    long column;
    const char* text;  // the document element's text when it parses
};

std::ostream& operator<<(std::ostream& os, const MarkCase& c) {
    return os << c.file;
}

class ByteOrderMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ByteOrderMark, NamingAnotherEncodingIsFatal) {
    const MarkCase& c = GetParam();
    const std::string path = fixture("encoding", c.file);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const std::u16string path16 = utf16(path);
    LocalFileInputSource fromFile(path16.c_str());
    MemBufInputSource fromMemory = memory(bytes, path16.c_str());
    for (const InputSource* source : {static_cast<const InputSource*>(&fromFile),
                                      static_cast<const InputSource*>(&fromMemory)}) {
        SCOPED_TRACE(source == &fromFile ? "file" : "memory");
        RecordingErrorHandler errors;
        DOMParser parser;
        parser.setExternalLoading(ExternalLoading::AllLocal);
        parser.setErrorHandler(&errors);
        parser.parse(*source);
        if (c.fatalIn == nullptr) {
            EXPECT_TRUE(errors.problems.empty()) << errors.problems.front().message;
            ASSERT_FALSE(parser.getDocument().isNull());
            EXPECT_EQ(dump(parser.getDocument().getDocumentElement()), c.text);
            continue;
        }
        EXPECT_TRUE(parser.getDocument().isNull());
        ASSERT_EQ(errors.count("fatal"), 1u);
        const Problem& fatal = errors.problems.back();
        EXPECT_NE(fatal.message.find(std::string("contradicts the ") + c.mark + " byte order mark"),
                  std::string::npos)
            << fatal.message;
        EXPECT_EQ(fatal.systemId, fixture("encoding", c.fatalIn));
        EXPECT_EQ(fatal.line, c.line);
        EXPECT_EQ(fatal.column, c.column);
    }
}

const MarkCase kMarks[] = {
    {"bom-latin1.xml", "bom-latin1.xml", "UTF-8", 1, 31, nullptr},
    {"bom-ascii.xml", "bom-ascii.xml", "UTF-8", 2, 15, nullptr},
    {"bom-latin1-entity.xml", "bom-latin1.ent", "UTF-8", 1, 17, nullptr},
    {"bom-utf8.xml", nullptr, nullptr, 0, 0, "<doc>caf\xC3\xA9</doc>"},
    {"bom-no-encoding.xml", nullptr, nullptr, 0, 0, "<doc>caf\xC3\xA9</doc>"},
    {"latin1-no-bom.xml", nullptr, nullptr, 0, 0, "<doc>caf\xC3\xA9</doc>"},
    // UTF-16, little-endian then big-endian with the name on line 2.
    {"bom16-utf8.xml", "bom16-utf8.xml", "UTF-16", 1, 31, nullptr},
    {"bom16be-utf8.xml", "bom16be-utf8.xml", "UTF-16", 2, 13, nullptr},
    {"bom16-utf16.xml", nullptr, nullptr, 0, 0, "<doc>caf\xC3\xA9</doc>"},
    {"bom16be-no-encoding.xml", nullptr, nullptr, 0, 0, "<doc>caf\xC3\xA9</doc>"},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, ByteOrderMark, ::testing::ValuesIn(kMarks),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.file; *p != '.'; ++p) {
                                 name += *p == '-' ? '_' : *p;
                             }
                             return name;
                         });

}  // namespace
