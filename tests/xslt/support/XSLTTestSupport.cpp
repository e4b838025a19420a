/*
 * Lets a test compile and run a stylesheet held in a string and look at the outcome as plain text.
 * A Loader parses the documents and answers load requests from registered texts, StringResult
 * turns the transformation's events into markup, and Messages collects what the stylesheet
 * reports. run() ties the first two together, passing on a Messages if given one.
 */
#include "tests/xslt/support/XSLTTestSupport.hpp"

#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/MemBufInputSource.hpp"

namespace xslt_test {

namespace {

// Each character is looked at once, so the ampersands this adds are not escaped again. Quotes are
// replaced only for attribute values, which StringResult writes between double quotes.
std::string escape(const std::string& text, bool attribute) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

Loader::Loader(Mode mode) {
    test_support::setMode(m_liaison, mode);
}

// Each request is recorded first, including repeated and failing ones, so m_requests shows what
// was asked for, not what was parsed. A URI loaded before gives the same document object again,
// and one without a registered text gives nullptr.
const OvrinDocument* Loader::load(const OvrinDOMString& uri) {
    const std::string key = uri.toUTF8();
    m_requests.push_back(key);
    auto loaded = m_loaded.find(key);
    if (loaded != m_loaded.end()) {
        return loaded->second;
    }
    auto text = m_texts.find(key);
    if (text == m_texts.end()) {
        return nullptr;
    }
    const OvrinDocument* document = parse(text->second, key);
    m_loaded[key] = document;
    return document;
}

OvrinDocument* Loader::parse(const std::string& xml, const std::string& uri) {
    // The string made by fromUTF8 is gone after this statement, so its characters are copied into
    // units, which outlives the parse that uses the pointer.
    const std::u16string units = OvrinDOMString::fromUTF8(uri).c_str();
    MemBufInputSource source(xml, units.c_str());
    return m_liaison.parseXMLStream(source, OvrinDOMString());
}

OvrinDocument* Loader::parseFile(const std::string& path) {
    const std::u16string units = OvrinDOMString::fromUTF8(path).c_str();
    LocalFileInputSource source(units.c_str());
    return m_liaison.parseXMLStream(source, OvrinDOMString());
}

// Raised here and lowered in endDocument, so m_documents is back at its earlier value when the
// calls balance.
void StringResult::startDocument() {
    ++m_documents;
}

void StringResult::endDocument() {
    closeStartTag();
    --m_documents;
}

// A start tag is left without its > until content arrives, so that declarations and attributes can
// still be appended. Methods that write content or a child call this first; otherwise their output
// would land inside the tag.
void StringResult::closeStartTag() {
    if (m_open) {
        text += ">";
        m_open = false;
    }
}

void StringResult::startElement(const OvrinDOMString&, const OvrinDOMString& qualifiedName) {
    closeStartTag();
    text += "<" + qualifiedName.toUTF8();
    m_open = true;
}

// Has to come after startElement and before any content, since it appends to the tag still open.
// An empty prefix gives the default declaration, xmlns="...".
void StringResult::namespaceDeclaration(const OvrinDOMString& prefix,
                                        const OvrinDOMString& namespaceURI) {
    text += prefix.empty() ? " xmlns" : " xmlns:" + prefix.toUTF8();
    text += "=\"" + escape(namespaceURI.toUTF8(), true) + "\"";
}

void StringResult::attribute(const OvrinDOMString&, const OvrinDOMString& qualifiedName,
                             const OvrinDOMString& value) {
    text += " " + qualifiedName.toUTF8() + "=\"" + escape(value.toUTF8(), true) + "\"";
}

void StringResult::endElement(const OvrinDOMString&, const OvrinDOMString& qualifiedName) {
    // Still open means nothing came since startElement, so the element is written in short form: a
    // with x = 1 gives <a x="1"/>. Even an empty characters() call closes the tag, and then
    // <a></a> results.
    if (m_open) {
        text += "/>";
        m_open = false;
        return;
    }
    text += "</" + qualifiedName.toUTF8() + ">";
}

void StringResult::characters(const OvrinDOMString& data, bool disableOutputEscaping) {
    closeStartTag();
    // With escaping disabled the data goes out as it is, so a < in it reads as markup in the
    // result.
    text += disableOutputEscaping ? data.toUTF8() : escape(data.toUTF8(), false);
}

void StringResult::comment(const OvrinDOMString& data) {
    closeStartTag();
    text += "<!--" + data.toUTF8() + "-->";
}

void StringResult::processingInstruction(const OvrinDOMString& target, const OvrinDOMString& data) {
    closeStartTag();
    // The space is written only when there is data, so an empty instruction q gives <?q?>.
    text += "<?" + target.toUTF8() + (data.empty() ? "" : " " + data.toUTF8()) + "?>";
}

void Messages::message(const OvrinDOMString& text, bool terminate) {
    // The prefix lets a test tell a terminating message from an ordinary one by its text alone.
    messages.push_back((terminate ? "terminate: " : "") + text.toUTF8());
}

void Messages::warning(const OvrinDOMString& text, const OvrinDOMString&) {
    warnings.push_back(text.toUTF8());
}

::testing::internal::ParamGenerator<ModeCase> inBothModes(const std::vector<Case>& cases) {
    return ::testing::Combine(::testing::ValuesIn(cases),
                              ::testing::Values(Mode::BUILD, Mode::MAPPING));
}

// Joins case name and mode, so the two runs of one case get different test names, as GoogleTest
// requires.
std::string modeCaseName(const ::testing::TestParamInfo<ModeCase>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + modeName(std::get<1>(info.param));
}

std::string sheet(const std::string& body, const std::string& extraAttributes) {
    return "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'" +
           (extraAttributes.empty() ? std::string() : " " + extraAttributes) + ">" + body +
           "</xsl:stylesheet>";
}

// Nothing is caught here, so compile and transform errors reach the test. The loader is declared
// first and thus outlives the compiled sheet, and the text is returned by value, independent of
// all these locals.
std::string run(Mode mode, const std::string& stylesheet, const std::string& source,
                Messages* messages, const OvrinXSLTParameters& params) {
    Loader loader(mode);
    const OvrinDocument* xsl = loader.parse(stylesheet, "file:///test/sheet.xsl");
    const OvrinDocument* input = loader.parse(source, "file:///test/source.xml");
    OvrinXSLTStylesheet compiled =
        OvrinXSLTStylesheet::compile(*xsl, OvrinDOMString("file:///test/sheet.xsl"), loader);
    StringResult result;
    compiled.transform(*input, result, params, loader, messages);
    return result.text;
}

}  // namespace xslt_test
