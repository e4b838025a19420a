// The serializer, byte for byte: each case plays a short sequence of result
// events into an OvrinXSLTSerializer with given output properties and
// compares the bytes written (XSLT 1.0 §16).

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "xslt/OvrinXSLTSerializationException.hpp"
#include "xslt/OvrinXSLTSerializer.hpp"

namespace {

// Compares the serializer's output byte for byte with expected strings. An Events object records a
// result tree as a list of calls, and serialize replays that list into an OvrinXSLTSerializer that
// writes to a string stream. The large table in cases() pairs such recordings with output
// properties and expected bytes. Separate tests cover errors, warnings and the point at which
// output reaches the stream; the streaming ones call the serializer directly, because they look at
// the stream between events.
OvrinDOMString s(const std::string& utf8) {
    return OvrinDOMString::fromUTF8(utf8);
}

// A result tree as the events that make it.
class Events {
public:
    using Step = std::function<void(OvrinXSLTResultHandler&)>;

    // The name comes first here and the URI second, the reverse of the handler's order, so that
    // the URI can be left out. The strings are captured by value, so a recording stays valid after
    // the arguments are gone and can be copied into a table.
    Events& start(const std::string& qname, const std::string& uri = "") {
        m_steps.push_back([=](OvrinXSLTResultHandler& h) { h.startElement(s(uri), s(qname)); });
        return *this;
    }
    Events& ns(const std::string& prefix, const std::string& uri) {
        m_steps.push_back(
            [=](OvrinXSLTResultHandler& h) { h.namespaceDeclaration(s(prefix), s(uri)); });
        return *this;
    }
    Events& attr(const std::string& qname, const std::string& value, const std::string& uri = "") {
        m_steps.push_back(
            [=](OvrinXSLTResultHandler& h) { h.attribute(s(uri), s(qname), s(value)); });
        return *this;
    }
    Events& end() {
        // The names are left empty on purpose of brevity in the tables, so the end tags in the
        // expected output must come from names the serializer kept from startElement.
        m_steps.push_back([](OvrinXSLTResultHandler& h) { h.endElement(s(""), s("")); });
        return *this;
    }
    Events& text(const std::string& value, bool unescaped = false) {
        m_steps.push_back([=](OvrinXSLTResultHandler& h) { h.characters(s(value), unescaped); });
        return *this;
    }
    Events& comment(const std::string& value) {
        m_steps.push_back([=](OvrinXSLTResultHandler& h) { h.comment(s(value)); });
        return *this;
    }
    Events& pi(const std::string& target, const std::string& data) {
        m_steps.push_back(
            [=](OvrinXSLTResultHandler& h) { h.processingInstruction(s(target), s(data)); });
        return *this;
    }

    // Adds the document start and end itself, so recordings hold only what lies between them. It
    // changes nothing in the recording, which can be played again.
    void play(OvrinXSLTResultHandler& handler) const {
        handler.startDocument();
        for (const Step& step : m_steps) {
            step(handler);
        }
        handler.endDocument();
    }

private:
    std::vector<Step> m_steps;
};

OvrinXSLTOutputProperties props(const std::string& method, const std::string& encoding = "") {
    OvrinXSLTOutputProperties p;
    p.method = s(method);
    p.encoding = s(encoding);
    return p;
}

// The stream is read while the serializer still exists, so everything must have been written by
// endDocument and not left for the destructor. Warnings are dropped when no vector is given.
std::string serialize(const Events& events, const OvrinXSLTOutputProperties& p,
                      std::vector<std::string>* warnings = nullptr) {
    std::ostringstream out;
    OvrinXSLTSerializer serializer(out, p, [&](const std::string& w) {
        if (warnings != nullptr) {
            warnings->push_back(w);
        }
    });
    events.play(serializer);
    return out.str();
}

// The expected value is a std::string and not a C string because the UTF-16 case contains a zero
// byte.
struct Case {
    const char* name;
    OvrinXSLTOutputProperties properties;
    Events events;
    std::string expected;
};

// GoogleTest finds this by argument lookup and prints the case name on failure instead of the
// object's raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Works on a copy and returns it, so a case can adjust its properties within a single expression.
OvrinXSLTOutputProperties with(OvrinXSLTOutputProperties p,
                               const std::function<void(OvrinXSLTOutputProperties&)>& change) {
    change(p);
    return p;
}

const char* const kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::vector<Case> cases() {
    std::vector<Case> c;
    // Tab and line feed in an attribute and carriage return in text become references, since an
    // XML parser would otherwise normalize them away. Every > in text is escaped too, which keeps
    // ]]> from appearing.
    c.push_back(
        {"XmlEscapesTextAndAttributes", props("xml"),
         Events().start("a").attr("t", "<\"&>\t\n").text("x<y&z>]]>\r").start("e").end().end(),
         std::string(kDecl) +
             "<a t=\"&lt;&quot;&amp;&gt;&#9;&#10;\">x&lt;y&amp;z&gt;]]&gt;&#13;<e/></a>\n"});
    // The inner element repeats p and q, but both are already in scope and are not written again.
    // The attribute y has a URI and no prefix; a default namespace does not apply to attributes,
    // so it gets the made-up prefix ns1. The element d is in no namespace inside c, which set a
    // default one, so it needs xmlns="" to undo it.
    c.push_back({"XmlDeclaresEachNamespaceOnce", props("xml"),
                 Events()
                     .start("p:a", "urn:p")
                     .ns("p", "urn:p")
                     .ns("q", "urn:q")
                     .start("p:b", "urn:p")
                     .ns("p", "urn:p")
                     .ns("q", "urn:q")
                     .attr("q:x", "1", "urn:q")
                     .attr("y", "2", "urn:r")
                     .attr("z", "3")
                     .end()
                     .start("c", "urn:d")
                     .start("d")
                     .end()
                     .end()
                     .end(),
                 std::string(kDecl) +
                     "<p:a xmlns:p=\"urn:p\" xmlns:q=\"urn:q\"><p:b xmlns:ns1=\"urn:r\" q:x=\"1\" "
                     "ns1:y=\"2\" z=\"3\"/><c xmlns=\"urn:d\"><d xmlns=\"\"/></c></p:a>\n"});
    // The element itself binds p to urn:one, so the attribute cannot use p for urn:two and
    // receives a generated prefix.
    c.push_back(
        {"XmlRebindsAPrefixAnAttributeNeeds", props("xml"),
         Events().start("p:a", "urn:one").attr("p:x", "1", "urn:two").end(),
         std::string(kDecl) + "<p:a xmlns:p=\"urn:one\" xmlns:ns1=\"urn:two\" ns1:x=\"1\"/>\n"});
    // The replacement keeps the place of the first x, so x still comes before y.
    c.push_back({"XmlLaterAttributeReplacesEarlier", props("xml"),
                 Events().start("a").attr("x", "1").attr("y", "2").attr("x", "3").end(),
                 std::string(kDecl) + "<a x=\"3\" y=\"2\"/>\n"});
    // A character outside the 16-bit range becomes one reference with its full code point,
    // &#119070;, and not one for each surrogate half.
    c.push_back(
        {"AsciiWritesReferencesInTextAndAttributes", props("xml", "US-ASCII"),
         Events().start("a").attr("t", "\xc3\xa9").text("\xe2\x82\xac\xf0\x9d\x84\x9e").end(),
         "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n<a t=\"&#233;\">&#8364;&#119070;</a>\n"});
    // Latin-1 has é, written as the single byte E9, but no euro sign, which becomes a reference.
    c.push_back({"Latin1WritesOneBytePerCharacter",
                 with(props("xml", "iso-8859-1"),
                      [](OvrinXSLTOutputProperties& p) { p.omitXmlDeclaration = true; }),
                 Events().start("a").text("\xc3\xa9\xe2\x82\xac").end(), "<a>\xe9&#8364;</a>\n"});
    // The output is little-endian: the mark FF FE, then 41 00 for A, then the surrogates D834 and
    // DD1E with their low bytes first, 8 bytes in all. The length is given because the zero byte
    // would otherwise end the string. The literal is split before A because A is a hex digit and
    // would be read as part of \xfe.
    c.push_back({"Utf16StartsWithAByteOrderMark",
                 with(props("text", "UTF-16"), [](OvrinXSLTOutputProperties&) {}),
                 Events().text("A\xf0\x9d\x84\x9e"),
                 std::string("\xff\xfe"
                             "A\0"
                             "\x34\xd8\x1e\xdd",
                             8)});
    // The sequence ]]> arrives across two text events and must still be broken, by closing the
    // section after ]] and opening a new one before >. References do not work inside CDATA, so the
    // section is also closed around &#233; and opened again for the <.
    c.push_back(
        {"CdataSectionElements",
         with(props("xml", "US-ASCII"),
              [](OvrinXSLTOutputProperties& p) {
                  p.omitXmlDeclaration = true;
                  // Elements are matched by URI and local name. The second code element is in no
                  // namespace, so its text is escaped in the usual way.
                  p.cdataSectionElements.push_back({s("urn:x"), s("code")});
              }),
         Events()
             .start("x:code", "urn:x")
             .text("a]]")
             .text(">b\xc3\xa9<")
             .start("i")
             .end()
             .end()
             .start("code")
             .text("<")
             .end(),
         "<x:code xmlns:x=\"urn:x\"><![CDATA[a]]]]><![CDATA[>b]]>&#233;<![CDATA[<]]><i/></x:code>"
         "<code>&lt;</code>\n"});
    // The document type names the root element, so it can be written only once that element is
    // known; the comment sent earlier therefore comes out before it.
    c.push_back({"DoctypeAndStandalone",
                 with(props("xml"),
                      [](OvrinXSLTOutputProperties& p) {
                          // Whether standalone was given is kept apart from its value, so that an
                          // explicit no differs from no setting at all.
                          p.standaloneSet = true;
                          p.standalone = true;
                          p.doctypePublic = s("-//P//EN");
                          p.doctypeSystem = s("d.dtd");
                      }),
                 Events().comment("c").start("r").end(),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<!--c-->"
                 "<!DOCTYPE r PUBLIC \"-//P//EN\" \"d.dtd\">\n<r/>\n"});
    // Elements are indented two spaces per level until one contains text. Added white space would
    // change the content of m, so its child i stays on the same line.
    c.push_back({"XmlIndentLeavesMixedContentAlone",
                 with(props("xml"),
                      [](OvrinXSLTOutputProperties& p) {
                          p.indentSet = true;
                          p.indent = true;
                          p.omitXmlDeclaration = true;
                      }),
                 Events()
                     .start("a")
                     .start("b")
                     .start("c")
                     .end()
                     .end()
                     .start("m")
                     .text("t")
                     .start("i")
                     .end()
                     .end()
                     .end(),
                 "<a>\n  <b>\n    <c/>\n  </b>\n  <m>t<i/></m>\n</a>\n"});
    // A comment may not contain -- or end in -, and an instruction may not contain ?>. A space is
    // inserted to break each: x--y- becomes x- -y- with a space at the end, and a?>b becomes a?
    // >b.
    c.push_back({"CommentsAndInstructionsStayWellFormed", props("xml"),
                 Events().start("a").comment("x--y-").pi("p", "a?>b").end(),
                 std::string(kDecl) + "<a><!--x- -y- --><?p a? >b?></a>\n"});
    c.push_back({"DisabledEscapingWritesMarkup", props("xml"),
                 Events().start("a").text("<b/>&amp;", true).end(),
                 std::string(kDecl) + "<a><b/>&amp;</a>\n"});
    // White space does not settle the method. It is kept until the root element arrives, which is
    // compared with html in any case, and is then written in front of it.
    c.push_back({"DefaultMethodIsHtmlForAnHtmlRoot", props(""),
                 Events().text(" \n").start("HTML").start("br").end().end(),
                 " \n<HTML><br></HTML>\n"});
    // Text other than white space settles the method as xml before the html element is seen.
    c.push_back({"DefaultMethodIsXmlAfterOtherText", props(""),
                 Events().text("x").start("html").end(), std::string(kDecl) + "x<html/>\n"});
    c.push_back({"DefaultMethodIsXmlForANamespacedHtml", props(""),
                 Events().start("html", "urn:h").end(),
                 std::string(kDecl) + "<html xmlns=\"urn:h\"/>\n"});
    // Line breaks as common HTML serializers lay out block elements.
    c.push_back(
        {"HtmlMethod",
         with(props("html", "utf-8"),
              [](OvrinXSLTOutputProperties& p) {
                  // The public identifier alone is enough for an html document type. The expected
                  // bytes also show a meta element placed first in head, href values
                  // percent-encoded by their UTF-8 bytes (é as %C3%A9), and &{ left as it is. In
                  // title, < stays but quotes and & are escaped. The attribute checked shrinks to
                  // its name, script text is not escaped, and an instruction ends with > alone, so
                  // the ? comes from its data.
                  p.doctypePublic = s("-//W3C//DTD HTML 4.01//EN");
              }),
         Events()
             .start("html")
             .start("head")
             .start("title")
             .text("x\xc3\xa9")
             .end()
             .end()
             .start("body")
             .start("p")
             .text("a\xc2\xa0<&")
             .start("a")
             .attr("href", "a b\xc3\xa9.html?x=&{y}")
             .attr("title", "<\"&")
             .text("l")
             .end()
             .start("br")
             .end()
             .start("input")
             .attr("checked", "CHECKED")
             .end()
             .end()
             .start("div")
             .start("span")
             .text("x")
             .end()
             .start("span")
             .text("y")
             .end()
             .end()
             .start("ul")
             .start("li")
             .text("1")
             .end()
             .start("li")
             .text("2")
             .end()
             .end()
             .start("script")
             .text("if (a < b && c) {}")
             .end()
             .pi("pi", "x?")
             .end()
             .end(),
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n"
         "<html>\n<head>\n"
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
         "<title>x\xc3\xa9</title>\n</head>\n<body>\n"
         "<p>a\xc2\xa0&lt;&amp;<a href=\"a%20b%C3%A9.html?x=&{y}\" title=\"<&quot;&amp;\">l</a>"
         "<br><input checked></p>\n"
         "<div>\n<span>x</span><span>y</span>\n</div>\n"
         "<ul>\n<li>1</li>\n<li>2</li>\n</ul>\n"
         "<script>if (a < b && c) {}</script><?pi x?>\n</body>\n</html>\n"});
    c.push_back(
        {"HtmlWithoutIndentAndWithAMediaType",
         with(props("html", "US-ASCII"),
              [](OvrinXSLTOutputProperties& p) {
                  // indentSet with indent left at its default switches the layout off; the case
                  // above sets neither and gets line breaks.
                  p.indentSet = true;
                  // The media type goes into the generated meta element. A META for content-type
                  // already in the head is dropped along with its contents, so there is only one,
                  // while the meta named k stays. The element in a namespace is written by the XML
                  // rules, with an empty-element tag.
                  p.mediaType = s("text/x-h");
              }),
         Events()
             .start("html")
             .start("head")
             .start("META")
             .attr("HTTP-EQUIV", "content-type")
             .attr("content", "text/html; charset=latin1")
             .text("x")
             .start("b")
             .end()
             .end()
             .start("meta")
             .attr("name", "k")
             .end()
             .end()
             .start("body")
             .text("\xc3\xa9")
             .start("x:y", "urn:x")
             .end()
             .end()
             .end(),
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/x-h; charset=US-ASCII\">"
         "<meta name=\"k\">"
         "</head><body>&#233;<x:y xmlns:x=\"urn:x\"/></body></html>\n"});
    // HTML names are known in any case, up to their last character: a name
    // longer than a known one, or that shares its first eight characters,
    // is not that one.
    c.push_back({"HtmlNamesInAnyCase", props("html", "utf-8"),
                 Events()
                     .start("HTML")
                     .start("BODY")
                     .start("BLOCKQUOTE")
                     .text("q")
                     .end()
                     .start("Br")
                     .end()
                     .start("blockquotes")
                     .start("noscriptx")
                     .text("x")
                     .end()
                     .end()
                     .start("A")
                     .attr("HREF", "a b")
                     .attr("Selected", "SELECTED")
                     .attr("selectedx", "selectedx")
                     .end()
                     .start("SCRIPT")
                     .text("a<b")
                     .end()
                     .start("averyveryverylongname")
                     .text("<")
                     .end()
                     .start("br\xc3\xa9")
                     .end()
                     .end()
                     .end(),
                 "<HTML><BODY>\n<BLOCKQUOTE>q</BLOCKQUOTE>\n<Br>"
                 "<blockquotes><noscriptx>x</noscriptx></blockquotes>"
                 "<A HREF=\"a%20b\" Selected selectedx=\"selectedx\"></A><SCRIPT>a<b</SCRIPT>"
                 "<averyveryverylongname>&lt;</averyveryverylongname>"
                 "<br\xc3\xa9></br\xc3\xa9>\n</BODY></HTML>\n"});
    // The text method drops tags, attributes, comments and instructions, escapes nothing and adds
    // no line end.
    c.push_back({"TextMethodWritesOnlyText", props("text"),
                 Events()
                     .start("a")
                     .attr("x", "1")
                     .text("<&")
                     .comment("c")
                     .pi("p", "d")
                     .text("\xc3\xa9")
                     .end(),
                 "<&\xc3\xa9"});
    return c;
}

class SerializerTest : public ::testing::TestWithParam<Case> {};

TEST_P(SerializerTest, WritesExpectedBytes) {
    EXPECT_EQ(serialize(GetParam().events, GetParam().properties), GetParam().expected);
}

// The table is built once when the suite is registered, and the names must be unique because they
// become test names.
INSTANTIATE_TEST_SUITE_P(Output, SerializerTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.name;
                         });

// Where no character reference may stand, an unencodable character is an
// error, not a silent substitution.
TEST(SerializerErrorTest, UnencodableCharacterInMarkupThrows) {
    // Each entry puts é, which US-ASCII lacks, in a place where a reference would not be
    // recognized.
    const std::vector<std::pair<const char*, Events>> table = {
        {"element name", Events().start("\xc3\xa9").end()},
        {"attribute name", Events().start("a").attr("\xc3\xa9", "v").end()},
        {"comment", Events().comment("\xc3\xa9")},
        {"instruction", Events().pi("p", "\xc3\xa9")},
    };
    for (const auto& [what, events] : table) {
        EXPECT_THROW(serialize(events, props("xml", "US-ASCII")), OvrinXSLTSerializationException)
            << what;
    }
    // The text method has no references at all, so the same rule applies even to ordinary text:
    // ISO-8859-1 has no euro sign.
    EXPECT_THROW(serialize(Events().text("\xe2\x82\xac"), props("text", "ISO-8859-1")),
                 OvrinXSLTSerializationException);
}

TEST(SerializerErrorTest, UnknownEncodingAndMethodWarnAndFallBack) {
    std::vector<std::string> warnings;
    // The fallback encoding is UTF-8, which the declaration in kDecl also has to name in place of
    // the unknown one.
    EXPECT_EQ(serialize(Events().start("a").end(), props("xml", "KOI8-Q"), &warnings),
              std::string(kDecl) + "<a/>\n");
    // A method name in a namespace that the serializer does not know is handled as xml.
    EXPECT_EQ(serialize(Events().start("a").end(), props("{urn:x}m"), &warnings),
              std::string(kDecl) + "<a/>\n");
    // Both calls append to the same vector. The assertion stops the test here if the count is
    // wrong, before warnings[0] is read.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("KOI8-Q"), std::string::npos);
}

// With no method set, text before any element decides for xml at once:
// it is not held back for an element that may never come.
TEST(SerializerStreamingTest, TextBeforeAnyElementIsNotHeld) {
    std::ostringstream out;
    OvrinXSLTSerializer serializer(out, props(""));
    serializer.startDocument();
    serializer.characters(s(" "), false);
    // A single space leaves the method open, since an html root could still follow.
    EXPECT_EQ(serializer.getMethod(), "");
    serializer.characters(s(std::string(100000, 'x')), false);
    EXPECT_EQ(serializer.getMethod(), "xml");
    // The bound is half of what was sent, which leaves room for an output buffer that has not been
    // flushed yet.
    EXPECT_GT(out.str().size(), 50000u);
    serializer.endDocument();
}

// Output leaves as it is made: most of a large result is in the stream
// before the document ends, with the html method's layout as well.
TEST(SerializerStreamingTest, WritesBeforeTheDocumentEnds) {
    for (const char* method : {"xml", "html", "text"}) {
        std::ostringstream out;
        OvrinXSLTSerializer serializer(out, props(method));
        serializer.startDocument();
        serializer.startElement(s(""), s("html"));
        serializer.startElement(s(""), s("body"));
        const OvrinDOMString chunk(s(std::string(1000, 'x')));
        for (int i = 0; i < 3000; ++i) {
            serializer.startElement(s(""), s("div"));
            serializer.characters(chunk, false);
            serializer.endElement(s(""), s("div"));
        }
        // By now 3000 chunks of 1000 characters have been sent, 3,000,000 in all, so up to a third
        // may still be buffered before the document ends.
        EXPECT_GT(out.str().size(), 2000000u) << method;
        serializer.endElement(s(""), s("body"));
        serializer.endElement(s(""), s("html"));
        serializer.endDocument();
        // The text method writes no tags and so produces exactly 3,000,000 bytes, which is why
        // equality has to pass.
        EXPECT_GE(out.str().size(), 3000000u) << method;
    }
}

}  // namespace
