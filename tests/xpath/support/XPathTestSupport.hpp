#pragma once

// Helpers shared by the evaluator's tests: documents parsed by the liaison
// in each mode, and short ways to evaluate an expression and read the
// result in UTF-8.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interface/OvrinDocument.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "tests/support/LiaisonModes.hpp"
#include "xpath/OvrinXPath.hpp"
#include "xpath/OvrinXPathException.hpp"

namespace xpath_test {

using test_support::Mode;
using test_support::modeName;

// A liaison that parses in one mode and owns what it parsed.
class Parsed {
public:
    explicit Parsed(Mode mode);
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;

    OvrinDocument* text(const std::string& xml);
    OvrinDocument* file(const std::string& path);

private:
    BrenicParserLiaison m_liaison;
};

// The UTF-8 string of a UTF-16 one, and back.
std::string utf8(const OvrinDOMString& text);
OvrinDOMString u16(const std::string& text);

// Evaluates `expression` at `node`, with `context` giving namespaces and
// variables when not null.
OvrinXPathResult eval(const std::string& expression, const OvrinNode& node,
                      OvrinXPathContext* context = nullptr);
// string(expression) at the node.
std::string str(const std::string& expression, const OvrinNode& node,
                OvrinXPathContext* context = nullptr);
// The kind of the error that compiling or evaluating `expression` at the
// node raises, or nothing when it raises none.
std::optional<OvrinXPathException::Kind> errorKind(const std::string& expression,
                                                   const OvrinNode& node,
                                                   OvrinXPathContext* context = nullptr);
// The kind of the error compiling `expression` raises, or nothing.
std::optional<OvrinXPathException::Kind> compileErrorKind(const std::string& expression);
// A short description of each node of a node-set: the node name, or
// "#text:DATA" for text, "@name=value" for attributes and "ns:prefix=uri"
// for namespace nodes.
std::vector<std::string> describe(const OvrinXPathResult& result);

}  // namespace xpath_test
