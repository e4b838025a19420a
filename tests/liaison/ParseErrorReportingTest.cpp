// The liaison as error handler: the exact bytes of each message, where the
// message goes, the thrown copy of a fatal error, and what real parses
// report through it.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "interface/OvrinDocument.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "tests/liaison/support/LiaisonTestSupport.hpp"

using liaison_test::memory;
using liaison_test::OpenLiaison;
using liaison_test::RecordingContext;
using liaison_test::StderrCapture;

namespace {

// Selects which ErrorHandler callback report() invokes. FATAL is the one kind for which it expects
// an exception.
enum class Report { WARNING, ERROR, FATAL };

// Sends one report to the liaison's handler part, as a parser would, and
// swallows the copy that a fatal error throws.
void report(BrenicParserLiaison& liaison, Report kind, const SAXParseException& e) {
    // Binding to the base class sends the calls through the interface a parser would use, not
    // through the liaison's own declarations.
    ErrorHandler& handler = liaison;
    switch (kind) {
        case Report::WARNING:
            handler.warning(e);
            break;
        case Report::ERROR:
            handler.error(e);
            break;
        case Report::FATAL:
            // The macro catches the exception, so the calling test goes on to check what was
            // recorded. A fatalError that returned would be marked as a failure without ending the
            // test.
            EXPECT_THROW(handler.fatalError(e), SAXParseException);
            break;
    }
}

// One row drives both parameterised tests, so `expected` holds the bare message line, without the
// newlines that surround it on standard error.
struct MessageCase {
    const char* name;
    Report kind;
    const char16_t* systemId;  // null: none
    // Both numbers are printed as plain signed decimals, with no grouping and no special case:
    // 1234567, 0 and -1 appear exactly so in the expected lines.
    long line;
    long column;
    const char16_t* message;
    const char* expected;  // UTF-8
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name when a
// case fails, in place of the raw bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseErrorMessages : public ::testing::TestWithParam<MessageCase> {
protected:
    // The public id is passed as null because the message format has no place for one.
    SAXParseException exception() const {
        const MessageCase& c = GetParam();
        return SAXParseException(c.message, nullptr, c.systemId, c.line, c.column);
    }
};

TEST_P(ParseErrorMessages, ToTheExecutionContextAsOneLine) {
    BrenicParserLiaison liaison;
    RecordingContext context;
    liaison.setExecutionContext(context);
    // Installed before the report, so a second copy sent to std::cerr would be seen. It is
    // destroyed before the liaison and the context, so the stream is restored first.
    StderrCapture stderrText;
    report(liaison, GetParam().kind, exception());
    // The assertion ends the test when nothing was recorded, because the next check indexes
    // element 0.
    ASSERT_EQ(context.m_messages.size(), 1u);
    EXPECT_EQ(context.m_messages[0], GetParam().expected);
    EXPECT_TRUE(context.m_nodesAlwaysNull);
    EXPECT_EQ(stderrText.text(), "") << "one destination only";
}

// With no execution context set, the same line goes to std::cerr instead, with one newline before
// it and one after.
TEST_P(ParseErrorMessages, ToStandardErrorBetweenTwoNewlines) {
    BrenicParserLiaison liaison;
    StderrCapture stderrText;
    report(liaison, GetParam().kind, exception());
    EXPECT_EQ(stderrText.text(), std::string("\n") + GetParam().expected + "\n");
}

// The two spaces after "Warning" and "Error" are part of the contract; "Fatal Error" has one. A
// null system id prints as <unknown>, while an empty one leaves nothing between "file " and the
// comma. In the last row U+1F600 is a surrogate pair in UTF-16 and must come out as the four bytes
// f0 9f 98 80, not as two separately encoded halves.
INSTANTIATE_TEST_SUITE_P(
    Reports, ParseErrorMessages,
    ::testing::Values(MessageCase{"Warning", Report::WARNING, u"a.xml", 3, 7, u"look here",
                                  "Warning  at (file a.xml, line 3, column 7): look here"},
                      MessageCase{"Error", Report::ERROR, u"a.xml", 3, 7, u"not valid",
                                  "Error  at (file a.xml, line 3, column 7): not valid"},
                      MessageCase{"FatalError", Report::FATAL, u"a.xml", 3, 7, u"not well-formed",
                                  "Fatal Error at (file a.xml, line 3, column 7): not well-formed"},
                      MessageCase{"NoSystemId", Report::WARNING, nullptr, 1, 2, u"m",
                                  "Warning  at (file <unknown>, line 1, column 2): m"},
                      MessageCase{"EmptySystemId", Report::ERROR, u"", 1, 2, u"m",
                                  "Error  at (file , line 1, column 2): m"},
                      MessageCase{"UnknownPlaceAndEmptyMessage", Report::FATAL, u"b.xml", 0, 0, u"",
                                  "Fatal Error at (file b.xml, line 0, column 0): "},
                      MessageCase{"LargeAndNegativeNumbers", Report::ERROR, u"c.xml", 1234567, -1,
                                  u"m", "Error  at (file c.xml, line 1234567, column -1): m"},
                      MessageCase{"TextBeyondAscii", Report::WARNING, u"d\u00e9j\u00e0.xml", 2, 9,
                                  u"\u201cquoted\u201d \U0001F600",
                                  "Warning  at (file d\xc3\xa9j\xc3\xa0.xml, line 2, column 9): "
                                  "\xe2\x80\x9cquoted\xe2\x80\x9d \xf0\x9f\x98\x80"}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// The function appends to what the string already holds and supplies the space before "at" itself.
// "Note:" therefore gives one space, and an opening word that already ends in a space gives two.
TEST(ParseErrorFormat, AppendsLocationAndTextToTheOpeningWord) {
    const SAXParseException e(u"text", nullptr, u"f.xml", 10, 20);
    OvrinDOMString message("Note:");
    OpenLiaison::formatErrorMessage(e, message);
    EXPECT_EQ(message.toUTF8(), "Note: at (file f.xml, line 10, column 20): text");
}

TEST(ParseErrorFatal, ThrowsACopyOfTheReportedException) {
    BrenicParserLiaison liaison;
    RecordingContext context;
    liaison.setExecutionContext(context);
    const SAXParseException reported(u"broken", u"pub", u"e.xml", 5, 11);
    // A try block is used because the caught object itself is inspected. FAIL() returns from the
    // test, so it cannot be mistaken for the expected exception.
    try {
        static_cast<ErrorHandler&>(liaison).fatalError(reported);
        FAIL() << "fatalError returned";
    } catch (const SAXParseException& thrown) {
        // Different addresses show that the caller's object was not thrown itself; the checks
        // below show that the copy kept its contents.
        EXPECT_NE(&thrown, &reported);
        // Wrapping in std::u16string compares the characters; the bare pointers would compare
        // addresses.
        EXPECT_EQ(std::u16string(thrown.getMessage()), u"broken");
        EXPECT_EQ(std::u16string(thrown.getSystemId()), u"e.xml");
        EXPECT_EQ(thrown.getLineNumber(), 5);
        EXPECT_EQ(thrown.getColumnNumber(), 11);
    }
    EXPECT_EQ(context.m_messages.size(), 1u) << "reported before it is thrown";
}

// A context that refuses every message: its exception leaves the handler.
class ThrowingContext : public ExecutionContext {
public:
    void reportMessage(const OvrinDOMString&, const OvrinNode*, const OvrinNode*) override {
        throw std::runtime_error("context refused");
    }
};

// For fatalError this also fixes the order: the context is called before the copy is thrown, so
// its runtime_error leaves in place of the SAXParseException.
TEST(ParseErrorFatal, AContextThatThrowsIsWhatLeaves) {
    BrenicParserLiaison liaison;
    ThrowingContext context;
    liaison.setExecutionContext(context);
    const SAXParseException e(u"m", nullptr, u"x.xml", 1, 1);
    ErrorHandler& handler = liaison;
    EXPECT_THROW(handler.warning(e), std::runtime_error);
    EXPECT_THROW(handler.error(e), std::runtime_error);
    EXPECT_THROW(handler.fatalError(e), std::runtime_error);
}

// ------------------------------------------------------- through parsing

TEST(ParseErrorThroughParse, ErrorsAreReportedOneEachAndTheParseGoesOn) {
    // Invalid twice over: x is not declared, and r may hold only text.
    const std::string xml =
        "<!DOCTYPE r [<!ELEMENT r (#PCDATA)>]>\n"
        "<r>text<x/></r>";
    BrenicParserLiaison liaison;
    // The document is well-formed, so both expected messages depend on validation being on, and
    // neither is fatal.
    liaison.setUseValidation(true);
    RecordingContext context;
    liaison.setExecutionContext(context);
    // The temporary source lives until the end of this statement, which covers the whole parse.
    OvrinDocument* document = liaison.parseXMLStream(*memory(xml, u"v.xml"), OvrinDOMString());
    ASSERT_NE(document, nullptr) << "errors do not stop the parse";
    // Columns point just past the tag that completes the faulty element. In <r>text<x/></r> the
    // tag <x/> fills columns 8 to 11, giving 12, and </r> fills 12 to 15, giving 16. The inner
    // element is therefore reported first.
    EXPECT_EQ(context.m_messages,
              (std::vector<std::string>{
                  "Error  at (file v.xml, line 2, column 12): No declaration for element x",
                  "Error  at (file v.xml, line 2, column 16): Element r was declared #PCDATA but "
                  "contains non text nodes"}));
    EXPECT_EQ(document->getNumber(), 0ul);
}

TEST(ParseErrorThroughParse, FatalErrorIsReportedOnceAndThrownWithTheSamePlace) {
    BrenicParserLiaison liaison;
    RecordingContext context;
    liaison.setExecutionContext(context);
    try {
        liaison.parseXMLStream(*memory("<r>\n<a></b>\n</r>", u"bad.xml"), OvrinDOMString());
        FAIL() << "no exception";
    } catch (const SAXParseException& e) {
        ASSERT_EQ(context.m_messages.size(), 1u);
        // The expected line is rebuilt from the caught exception, so the report and the exception
        // must agree on the column too, without the test fixing its number.
        OvrinDOMString expected("Fatal Error");
        OpenLiaison::formatErrorMessage(e, expected);
        EXPECT_EQ(context.m_messages[0], expected.toUTF8());
        EXPECT_EQ(e.getLineNumber(), 2);
        EXPECT_EQ(std::u16string(e.getSystemId()), u"bad.xml");
    }
}

TEST(ParseErrorThroughParse, AMessageThatLibxmlSplitsIsOneLine) {
    // libxml2 reports the bytes of an encoding error on a second line.
    BrenicParserLiaison liaison;
    RecordingContext context;
    liaison.setExecutionContext(context);
    // The byte 0xE9 opens a three-byte UTF-8 sequence, but "<" follows it. Six characters, <a>caf,
    // come before it, hence column 7; the four bytes listed are 0xE9 and then "</a". The line
    // break in the parser's text becomes "; " in the report.
    EXPECT_THROW(liaison.parseXMLStream(*memory("<a>caf\xe9</a>", u"bad.xml"), OvrinDOMString()),
                 SAXParseException);
    ASSERT_EQ(context.m_messages.size(), 1u);
    EXPECT_EQ(context.m_messages[0],
              "Fatal Error at (file bad.xml, line 1, column 7): Input is not proper UTF-8, "
              "indicate encoding !; Bytes: 0xE9 0x3C 0x2F 0x61");
}

}  // namespace
