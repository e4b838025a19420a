// What both parsers report for malformed and invalid input: the kind of each
// problem, its message and place, what stopping at the first fatal error
// changes, and what happens without an error handler or when a handler
// throws.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParser.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

// Feeds malformed, badly encoded and invalid documents to a fresh parser, then looks at what a
// RecordingErrorHandler collected or which exception came out. Most tests go through run(), and
// their case tables are crossed with both Kind values so that one body covers the DOM and the SAX
// parser. The result of run() tells something about a document only for Dom, which is why many
// checks on it sit behind a test of the kind. The tests at the end build their own parser, because
// they need its error count, its tree or a second parse with the same object.
enum class Kind { Dom, Sax };

// The result starts each generated test name, as in "DomTagMismatch"; googletest accepts only
// letters, digits and underscores there.
std::string kindName(Kind kind) {
    return kind == Kind::Dom ? "Dom" : "Sax";
}

// Runs one parse with either parser; returns whether a DOM parse left a
// document (always true for SAX).
bool run(Kind kind, const InputSource& source, ErrorHandler* errors, bool exitOnFirstFatal = true,
         bool validate = false) {
    // The parser is local to the call, so no setting or state of one parse reaches the next, and
    // the document is tested while its parser still exists.
    if (kind == Kind::Dom) {
        DOMParser parser;
        parser.setErrorHandler(errors);
        parser.setExitOnFirstFatalError(exitOnFirstFatal);
        parser.setDoValidation(validate);
        // An exception from parse() passes straight through run(); the tests without an error
        // handler and with a throwing one rely on that.
        parser.parse(source);
        return !parser.getDocument().isNull();
    }
    SAXParser parser;
    parser.setErrorHandler(errors);
    parser.setExitOnFirstFatalError(exitOnFirstFatal);
    parser.setDoValidation(validate);
    parser.parse(source);
    return true;
}

// One malformed document and what its single fatal error must say. The name becomes part of a test
// name, so it has to be unique in the table.
struct MalformedCase {
    const char* name;
    const char* xml;
    const char* fragment;  // part of libxml2's message
    long line;
};

// googletest finds this operator by argument-dependent lookup and prints a failing case by its
// name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const MalformedCase& c) {
    return os << c.name;
}

class MalformedInput : public ::testing::TestWithParam<std::tuple<Kind, MalformedCase>> {};

TEST_P(MalformedInput, EndsInOneFatalErrorWithItsPlace) {
    const Kind kind = std::get<0>(GetParam());
    const MalformedCase& c = std::get<1>(GetParam());
    RecordingErrorHandler errors;
    MemBufInputSource source = memory(c.xml, u"bad.xml");
    // Uses the defaults of run(): stop at the first fatal error, no validation. The count of
    // exactly one below depends on the first of these.
    const bool document = run(kind, source, &errors);
    if (kind == Kind::Dom) {
        EXPECT_FALSE(document) << "a fatal error left a document";
    }
    // ASSERT, not EXPECT: with no problem recorded, back() on the next line would be undefined.
    ASSERT_EQ(errors.count("fatal"), 1u);
    // The last problem is taken, so the check of its kind also shows that nothing was reported
    // after the fatal error.
    const Problem& fatal = errors.problems.back();
    EXPECT_EQ(fatal.kind, "fatal");
    EXPECT_NE(fatal.message.find(c.fragment), std::string::npos) << fatal.message;
    // libxml2 ends its messages with a newline and may break them inside; neither may reach the
    // handler.
    EXPECT_EQ(fatal.message.find_first_of("\r\n"), std::string::npos) << "a line break stays";
    EXPECT_EQ(fatal.systemId, "bad.xml");
    EXPECT_EQ(fatal.line, c.line);
    // Only the sign is checked here; exact columns are the business of EncodingFaultPlace.
    EXPECT_GT(fatal.column, 0);
}

const MalformedCase kMalformedCases[] = {
    {"TagMismatch", "<a>\n  <b>\n</a>", "Opening and ending tag mismatch: b line 2 and a", 3},
    {"RepeatedAttribute", "<a\n x='1' x='2'/>", "Attribute x redefined", 2},
    {"UndeclaredEntity", "<a>\n\n&nowhere;</a>", "Entity 'nowhere' not defined", 3},
    {"ContentAfterRoot", "<a/>\n<b/>", "Extra content at the end of the document", 2},
    {"UnclosedRoot", "<a>\n<b/>\n", "Premature end of data in tag a line 1", 3},
    {"EmptyDocument", "", "Document is empty", 1},
    {"LessThanInAttribute", "<a v='<'/>", "Unescaped '<' not allowed in attributes values", 1},
    {"UnsupportedDeclaredEncoding", "<?xml version='1.0' encoding='x-no-such'?>\n<a/>",
     "Unsupported encoding x-no-such", 1},
    {"XmlDeclarationInParameterEntity",
     "<!DOCTYPE doc [\n<!ENTITY % e \"<?xml version='1.0'?>\">\n%e;\n]>\n<doc/>",
     "XML declaration allowed only at the start of the document", 3},
    {"BadCharacterReference", "<a>&#0;</a>", "xmlParseCharRef: invalid xmlChar value 0", 1},
    // libxml2 puts the offending bytes on a second line: it joins the first.
    {"InvalidUtf8", "<a>caf\xe9</a>",
     "Input is not proper UTF-8, indicate encoding !; Bytes: 0xE9 0x3C 0x2F 0x61", 1},
    {"InvalidUtf8InAttribute", "<a v='caf\xe9'/>",
     "Input is not proper UTF-8, indicate encoding !; Bytes: 0xE9 0x27 0x2F 0x3E", 1},
};

// Combine crosses two parsers with twelve rows, which makes 24 tests. A new row needs no other
// change to run with both parsers.
INSTANTIATE_TEST_SUITE_P(BothParsers, MalformedInput,
                         ::testing::Combine(::testing::Values(Kind::Dom, Kind::Sax),
                                            ::testing::ValuesIn(kMalformedCases)),
                         [](const auto& info) {
                             return kindName(std::get<0>(info.param)) +
                                    std::get<1>(info.param).name;
                         });

// An encoding error is reported where its bytes are, however far the
// parser has read ahead and whoever decodes the bytes (libxml2 itself or a
// converter): each document has 127 lines before the line of the fault, so
// that the fault lies well past the first block decoded.
struct EncodingFault {
    const char* name;
    const char* declaration;  // the XML declaration and its line end, or ""
    // Runs to the very end of the input, so a row can cut the document off inside a character, as
    // the two rows named AtTheEnd do.
    const char* lastLine;     // the bytes of the faulty line, to the end
    const char* fragment;     // part of the message
    long line;
    // Counted from 1. In most rows "  <l>caf" fills columns 1 to 8 of the faulty line, so the
    // offending byte is at 9.
    long column;
};

std::ostream& operator<<(std::ostream& os, const EncodingFault& c) {
    return os << c.name;
}

// The declaration (line 1 when there is one), "<r>", filler lines up to line
// 127, then the faulty line as line 128.
std::string faultyDocument(const EncodingFault& c) {
    std::string text = std::string(c.declaration) + "<r>\n";
    for (int line = *c.declaration == '\0' ? 2 : 3; line < 128; ++line) {
        // Each filler line is 77 to 79 bytes long, so about 9,800 bytes come before the faulty
        // line. Shorter lines would move the fault towards the first block.
        text += "  <l>line " + std::to_string(line) + " " + std::string(60, 'x') + "</l>\n";
    }
    return text + c.lastLine;
}

const EncodingFault kEncodingFaults[] = {
    {"InvalidUtf8Byte", "", "  <l>caf\xe9 au lait</l>\n</r>\n", "Input is not proper UTF-8", 128,
     9},
    {"IncompleteUtf8AtTheEnd", "", "  <l>caf\xe2\x82", "", 128, 9},
    {"ByteOutsideDeclaredAscii", "<?xml version='1.0' encoding='US-ASCII'?>\n",
     "  <l>caf\xe9</l>\n</r>\n", "", 128, 9},
    {"InvalidSequenceOfDeclaredEucJp", "<?xml version='1.0' encoding='EUC-JP'?>\n",
     "  <l>caf\xff\xfe au lait</l>\n</r>\n", "input conversion failed", 128, 9},
    {"IncompleteEucJpAtTheEnd", "<?xml version='1.0' encoding='EUC-JP'?>\n", "  <l>caf\xa4", "",
     128, 9},
    {"DeclaredUtf16ButUtf8", "<?xml version='1.0' encoding='UTF-16'?>\n", "  <l/>\n</r>\n",
     "Document labelled UTF-16 but has UTF-8 content", 1, 38},
};

class EncodingFaultPlace : public ::testing::TestWithParam<std::tuple<Kind, EncodingFault>> {};

TEST_P(EncodingFaultPlace, IsWhereTheBytesAre) {
    const Kind kind = std::get<0>(GetParam());
    const EncodingFault& c = std::get<1>(GetParam());
    RecordingErrorHandler errors;
    const std::string bytes = faultyDocument(c);
    MemBufInputSource source = memory(bytes, u"bad.xml");
    // The result is dropped because only the place matters here. Stopping at the first fatal error
    // keeps later consequences of the bad bytes out of the count.
    run(kind, source, &errors);
    ASSERT_EQ(errors.count("fatal"), 1u);
    const Problem& fatal = errors.problems.back();
    EXPECT_NE(fatal.message.find(c.fragment), std::string::npos) << fatal.message;
    EXPECT_EQ(fatal.line, c.line) << fatal.message;
    EXPECT_EQ(fatal.column, c.column) << fatal.message;
}

INSTANTIATE_TEST_SUITE_P(BothParsers, EncodingFaultPlace,
                         ::testing::Combine(::testing::Values(Kind::Dom, Kind::Sax),
                                            ::testing::ValuesIn(kEncodingFaults)),
                         [](const auto& info) {
                             return kindName(std::get<0>(info.param)) +
                                    std::get<1>(info.param).name;
                         });

// The parameter is the parser kind alone, since each test brings its own document and settings.
class FatalErrorSettings : public ::testing::TestWithParam<Kind> {};

// There is no DTD, so each of the three references is a fatal error of its own, while the tags
// stay balanced: a parser that recovers can get to the last reference.
const char* const kThreeFatalErrors = "<a>&one;<b>&two;</b>&three;</a>";

TEST_P(FatalErrorSettings, StopAtTheFirstFatalErrorWhenAsked) {
    RecordingErrorHandler errors;
    MemBufInputSource source = memory(kThreeFatalErrors);
    const bool document = run(GetParam(), source, &errors, true);
    EXPECT_EQ(errors.count("fatal"), 1u);
    // Names the first reference, so the parse stopped there and did not just report one problem
    // out of several.
    EXPECT_NE(errors.problems.front().message.find("'one'"), std::string::npos);
    if (GetParam() == Kind::Dom) {
        EXPECT_FALSE(document);
    }
}

TEST_P(FatalErrorSettings, RecoverAndGoOnReportingOtherwise) {
    RecordingErrorHandler errors;
    MemBufInputSource source = memory(kThreeFatalErrors);
    const bool document = run(GetParam(), source, &errors, false);
    // ASSERT guards the index 2 used below.
    ASSERT_EQ(errors.count("fatal"), 3u);
    // Entry 2 names the last reference, which shows that the parse got past both earlier faults
    // and reported them in document order.
    EXPECT_NE(errors.problems[2].message.find("'three'"), std::string::npos);
    if (GetParam() == Kind::Dom) {
        EXPECT_TRUE(document) << "a recovering parse keeps its document";
    }
}

TEST_P(FatalErrorSettings, WithoutErrorHandlerTheFatalErrorIsThrown) {
    MemBufInputSource source = memory("<a>\n<b></a>", u"thrown.xml");
    try {
        run(GetParam(), source, nullptr);
        // Reached only when run() threw nothing. An exception of another type is not caught below,
        // and googletest fails the test for it.
        FAIL() << "a failed parse returned normally";
    } catch (const SAXParseException& e) {
        EXPECT_EQ(utf8(e.getSystemId()), "thrown.xml");
        EXPECT_EQ(e.getLineNumber(), 2);
        EXPECT_GT(e.getColumnNumber(), 0);
        EXPECT_NE(utf8(e.getMessage()).find("mismatch"), std::string::npos);
    }
}

TEST_P(FatalErrorSettings, ExceptionFromTheErrorHandlerLeavesTheParse) {
    RecordingErrorHandler throwing(true);
    MemBufInputSource source = memory(kThreeFatalErrors);
    // Going on after fatal errors is asked for, so it is the exception that ends the parse and not
    // the setting.
    EXPECT_THROW(run(GetParam(), source, &throwing, false), SAXParseException);
    // One, not zero: the handler records the problem before it throws.
    EXPECT_EQ(throwing.count("fatal"), 1u) << "the parse went on after the handler threw";
}

TEST_P(FatalErrorSettings, MissingFileIsAFatalErrorNamingIt) {
    RecordingErrorHandler errors;
    const std::string path = fixture("no-such-file.xml");
    LocalFileInputSource source(utf16(path).c_str());
    const bool document = run(GetParam(), source, &errors);
    ASSERT_EQ(errors.count("fatal"), 1u);
    // The source makes its system id absolute, so this equality needs fixture() to return an
    // absolute path.
    EXPECT_EQ(errors.problems[0].systemId, path);
    EXPECT_NE(errors.problems[0].message.find(path), std::string::npos);
    if (GetParam() == Kind::Dom) {
        EXPECT_FALSE(document);
    }
}

TEST_P(FatalErrorSettings, UnknownEncodingOfTheSourceIsAFatalError) {
    RecordingErrorHandler errors;
    MemBufInputSource source = memory("<a/>", u"enc.xml");
    // The bytes name no encoding, so the refusal can come only from what is set on the source.
    source.setEncoding(u"x-no-such");
    const bool document = run(GetParam(), source, &errors);
    ASSERT_EQ(errors.count("fatal"), 1u);
    EXPECT_EQ(errors.problems[0].message, "Unsupported encoding x-no-such");
    // The encoding is refused before any character is at fault, so the place given is the very
    // start of the document.
    EXPECT_EQ(errors.problems[0].line, 1);
    EXPECT_EQ(errors.problems[0].column, 1);
    if (GetParam() == Kind::Dom) {
        EXPECT_FALSE(document);
    }
}

const char* const kInvalid =
    "<!DOCTYPE a [<!ELEMENT a (b)><!ELEMENT b EMPTY><!ATTLIST b n NMTOKEN #REQUIRED>]>\n"
    "<a><c/><b/></a>";

TEST_P(FatalErrorSettings, ValidityErrorsAreErrorsAndTheParseGoesOn) {
    RecordingErrorHandler errors;
    MemBufInputSource source = memory(kInvalid);
    // Stopping at the first fatal error is on as well: validity errors must not set it off. With a
    // document expected, the check holds for both kinds and needs no test of the kind.
    EXPECT_TRUE(run(GetParam(), source, &errors, true, true));
    EXPECT_EQ(errors.count("fatal"), 0u);
    // A lower bound, so a fault that draws more than one report still passes.
    EXPECT_GE(errors.count("error"), 3u) << "undeclared c, content of a, missing n";
    for (const Problem& p : errors.problems) {
        // The id that memory() gives a source when the caller names none.
        EXPECT_EQ(p.systemId, "mem.xml");
        EXPECT_EQ(p.line, 2) << p.message;
    }
}

TEST_P(FatalErrorSettings, WithoutValidationInvalidInputIsFine) {
    RecordingErrorHandler errors;
    MemBufInputSource source = memory(kInvalid);
    EXPECT_TRUE(run(GetParam(), source, &errors));
    // Not even a warning: the DTD is read, but the content is not checked against it.
    EXPECT_TRUE(errors.problems.empty());
}

INSTANTIATE_TEST_SUITE_P(BothParsers, FatalErrorSettings, ::testing::Values(Kind::Dom, Kind::Sax),
                         [](const auto& info) { return kindName(info.param); });

// Builds its own parser because run() gives back neither the error count nor the tree.
TEST(DomParserErrors, ValidityErrorsAreCountedAndTheDocumentKept) {
    RecordingErrorHandler errors;
    DOMParser parser;
    parser.setDoValidation(true);
    parser.setErrorHandler(&errors);
    MemBufInputSource source = memory(kInvalid);
    parser.parse(source);
    EXPECT_EQ(parser.getErrorCount(), errors.count("error"));
    // The undeclared c stays in the tree and b gets no made-up attribute n: validation reports but
    // does not repair. The dump writes an empty element as a start and an end tag.
    EXPECT_EQ(dump(parser.getDocument()), "<a><c></c><b></b></a>");
    // One parse() resets the handler once.
    EXPECT_EQ(errors.resets, 1);
}

class ThrowingHandler : public EventRecorder {
public:
    void startElement(const DOMChar* name, AttributeList& attributes) override {
        // Recording comes before the throw; otherwise the record would end at "start a" and could
        // not show which element stopped the parse.
        EventRecorder::startElement(name, attributes);
        if (utf8(name) == "stop") {
            throw std::runtime_error("handler stopped");
        }
    }
};

TEST(SaxParserErrors, ExceptionFromTheDocumentHandlerLeavesTheParseAndTheParserStaysUsable) {
    SAXParser parser;
    ThrowingHandler handler;
    parser.setDocumentHandler(&handler);
    MemBufInputSource stopping = memory("<a><stop/><after/></a>");
    // The handler's exception has to come out as a std::runtime_error, although it was thrown in
    // the middle of libxml2's work.
    EXPECT_THROW(parser.parse(stopping), std::runtime_error);
    // No "start after" and no "endDocument": no further event is delivered once the handler has
    // thrown.
    EXPECT_EQ(handler.joined(), "startDocument|start a|start stop");
    MemBufInputSource fine = memory("<a/>");
    parser.parse(fine);
    // The same parser and handler are used again, and the record holds nothing of the stopped
    // parse.
    EXPECT_EQ(handler.joined(), "startDocument|start a|end a|endDocument");
}

}  // namespace
