#pragma once

// Helpers shared by the processor's tests: stylesheets and documents parsed
// by the liaison in build or mapping mode, a loader over in-memory texts, a
// result handler that writes a plain XML string, and one call that runs a
// whole transformation.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "interface/OvrinDocument.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "tests/support/LiaisonModes.hpp"
#include "xslt/OvrinXSLTLoader.hpp"
#include "xslt/OvrinXSLTMessageHandler.hpp"
#include "xslt/OvrinXSLTResultHandler.hpp"
#include "xslt/OvrinXSLTStylesheet.hpp"

namespace xslt_test {

using test_support::Mode;
using test_support::modeName;

// Parses texts registered by URI, and files, in one liaison mode; the
// liaison owns what it parsed.
class Loader : public OvrinXSLTLoader {
public:
    explicit Loader(Mode mode);

    void add(const std::string& uri, const std::string& xml) { m_texts[uri] = xml; }
    const OvrinDocument* load(const OvrinDOMString& uri) override;
    // Parses `xml` now, under the URI given.
    OvrinDocument* parse(const std::string& xml, const std::string& uri = "mem.xml");
    OvrinDocument* parseFile(const std::string& path);
    // The URIs asked for, in order.
    const std::vector<std::string>& requests() const { return m_requests; }

private:
    BrenicParserLiaison m_liaison;
    std::map<std::string, std::string> m_texts;
    std::map<std::string, const OvrinDocument*> m_loaded;
    std::vector<std::string> m_requests;
};

// Writes the result as XML text: elements with their namespace
// declarations and attributes in the order received, text escaped (or not,
// when asked), comments and processing instructions; no declaration.
class StringResult : public OvrinXSLTResultHandler {
public:
    std::string text;

    void startDocument() override;
    void endDocument() override;
    void startElement(const OvrinDOMString& namespaceURI,
                      const OvrinDOMString& qualifiedName) override;
    void namespaceDeclaration(const OvrinDOMString& prefix,
                              const OvrinDOMString& namespaceURI) override;
    void attribute(const OvrinDOMString& namespaceURI, const OvrinDOMString& qualifiedName,
                   const OvrinDOMString& value) override;
    void endElement(const OvrinDOMString& namespaceURI,
                    const OvrinDOMString& qualifiedName) override;
    void characters(const OvrinDOMString& data, bool disableOutputEscaping) override;
    void comment(const OvrinDOMString& data) override;
    void processingInstruction(const OvrinDOMString& target, const OvrinDOMString& data) override;

private:
    void closeStartTag();

    bool m_open = false;
    int m_documents = 0;
};

// Collects messages and warnings.
class Messages : public OvrinXSLTMessageHandler {
public:
    std::vector<std::string> messages;
    std::vector<std::string> warnings;

    void message(const OvrinDOMString& text, bool terminate) override;
    void warning(const OvrinDOMString& text, const OvrinDOMString& uri) override;
};

// One row of a table of cases: a stylesheet body (sheet() wraps it), a
// source, and the result as StringResult writes it.
struct Case {
    const char* name;
    const char* body;
    const char* source;
    const char* expected;
    // More attributes for the xsl:stylesheet element.
    const char* sheetAttributes = "";
};

// A table's cases, each run in build and mapping mode, named NAME_MODE.
using ModeCase = std::tuple<Case, Mode>;
::testing::internal::ParamGenerator<ModeCase> inBothModes(const std::vector<Case>& cases);
std::string modeCaseName(const ::testing::TestParamInfo<ModeCase>& info);

// An XSLT stylesheet element around `body`, with the xsl prefix bound.
std::string sheet(const std::string& body, const std::string& extraAttributes = "");

// Compiles `stylesheet`, transforms `source` with it and gives the result
// as StringResult writes it.
std::string run(Mode mode, const std::string& stylesheet, const std::string& source,
                Messages* messages = nullptr,
                const OvrinXSLTParameters& params = OvrinXSLTParameters());

}  // namespace xslt_test
