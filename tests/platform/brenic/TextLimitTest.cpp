// The length limit of a character data node: the grown capacity of a text
// buffer at the boundary, the builder refusing text past the limit without
// reading it, and the driver turning a refusal into a fatal error.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"
#include "platform/brenic/internal/LibxmlDriver.hpp"
#include "platform/brenic/internal/ParseSink.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

constexpr std::size_t kMax = DocumentBuilder::kMaxTextUnits;
constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max();

struct CapacityCase {
    const char* name;
    std::size_t length;
    std::size_t added;
    bool fits;
    std::uint32_t capacity;  // when it fits
};

std::ostream& operator<<(std::ostream& os, const CapacityCase& c) {
    return os << c.name;
}

class GrownCapacity : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(GrownCapacity, IsTwiceTheLengthCappedOrRefused) {
    const CapacityCase& c = GetParam();
    std::uint32_t capacity = 12345;
    EXPECT_EQ(DocumentBuilder::grownCapacity(c.length, c.added, capacity), c.fits);
    EXPECT_EQ(capacity, c.fits ? c.capacity : 12345u);
}

const CapacityCase kCapacityCases[] = {
    {"Small", 3, 4, true, 14},
    {"LargestDoubled", 0x3FFFFFFF - 5, 5, true, 0x7FFFFFFE},
    {"FirstCapped", 0x3FFFFFFF, 1, true, 0x7FFFFFFF},
    {"ExactlyTheLimit", kMax - 10, 10, true, 0x7FFFFFFF},
    // Twice these would wrap in 32 bits.
    {"OneUnitPastTheLimit", kMax - 10, 11, false, 0},
    {"TwoToTheThirtyTwo", 0x7FFFFFFF, 0x80000001, false, 0},
    // The sum itself would wrap in a size_t.
    {"AddedNearSizeMax", 10, kHuge - 5, false, 0},
    {"LengthPastTheLimit", kMax + 1, 0, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Boundary, GrownCapacity, ::testing::ValuesIn(kCapacityCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sizes past the limit are refused before a byte is read: the ranges below
// claim far more bytes than `bytes` holds.
TEST(TextLimit, BuilderRefusesTextPastTheLimitAndKeepsWhatItHad) {
    const char bytes[] = "abc";
    DocumentBuilder b;
    b.startElement("r");
    b.text("ab");
    EXPECT_THROW(b.text(DocumentBuilder::Utf8(bytes, kMax - 1)),
                 brenic_internal::ContentLimitError);
    b.text("c");
    EXPECT_THROW(b.comment(DocumentBuilder::Utf8(bytes, kMax + 1)),
                 brenic_internal::ContentLimitError);
    b.endElement();
    const DOM_Document document = b.finish();
    const DOM_Node r = document.getDocumentElement();
    ASSERT_FALSE(r.getFirstChild().isNull());
    EXPECT_EQ(utf8(r.getFirstChild().getNodeValue()), "abc");
    EXPECT_TRUE(r.getFirstChild().getNextSibling().isNull());
}

// A sink that refuses the first text it is given, as the builder does with
// text past its limit.
class RefusingSink final : public brenic_internal::ParseSink {
public:
    using Utf8 = brenic_internal::Utf8;
    void startDocument() override {}
    void endDocument() override {}
    void startElement(const brenic_internal::ElementEvent&) override {}
    void endElement(const brenic_internal::ElementEvent&) override { ++endTags; }
    void characters(Utf8) override { throw brenic_internal::ContentLimitError("text too long"); }
    void ignorableWhitespace(Utf8) override {}
    void cdata(Utf8) override {}
    void comment(Utf8) override {}
    void processingInstruction(Utf8, Utf8) override {}
    void startEntityReference(Utf8) override {}
    std::size_t endEntityReference(Utf8) override { return 0; }
    void startDoctype(Utf8, Utf8, Utf8) override {}
    void entityDecl(const brenic_internal::EntityDeclEvent&) override {}
    void notationDecl(Utf8, Utf8, Utf8) override {}
    void attributeDefault(Utf8, Utf8, Utf8, brenic_internal::AttributeType) override {}
    void endDoctype(Utf8) override {}
    int endTags = 0;
};

TEST(TextLimit, RefusedContentEndsTheParseInAFatalErrorWithItsPlace) {
    RefusingSink sink;
    RecordingErrorHandler errors;
    brenic_internal::DriverSettings settings;
    settings.errorHandler = &errors;
    brenic_internal::LibxmlDriver driver(sink, settings);
    MemBufInputSource source = memory("<r><a/>\ntext<b/></r>", u"long.xml");
    driver.parse(source);
    EXPECT_TRUE(driver.sawFatalError());
    ASSERT_EQ(errors.count("fatal"), 1u);
    const Problem& p = errors.problems.back();
    EXPECT_EQ(p.message, "text too long");
    EXPECT_EQ(p.systemId, "long.xml");
    EXPECT_EQ(p.line, 2);
    EXPECT_EQ(sink.endTags, 1) << "nothing after the refused text is reported";

    // Without an error handler it is thrown as the parse's fatal error.
    brenic_internal::DriverSettings bare;
    brenic_internal::LibxmlDriver bareDriver(sink, bare);
    MemBufInputSource again = memory("<r>text</r>");
    EXPECT_THROW(bareDriver.parse(again), SAXParseException);
}

}  // namespace
