#pragma once

// XSLTMarkCorpus: the XSLTMark cases of ../shared/xslt/xsltmark as the test
// suite and bench_xslt read them: each case's stylesheet and input, with
// the database inputs (dbN.xml) made by the corpus's dbgen.pl when first
// asked for.

#include <map>
#include <string>
#include <vector>

namespace xslt_test {

struct XSLTMarkCase {
    std::string name;
    // Paths of the stylesheet, the input and the expected output (NAME.out).
    std::string stylesheet;
    std::string input;
    std::string expected;
};

// The corpus's folder.
const std::string& xsltMarkDirectory();

// The path of the input file `input` of cases.tsv: a file of the corpus, or
// dbN.xml generated into `scratch` (once: it is kept there, and a
// generation under way elsewhere never shows half made). Empty when it
// could not be generated.
std::string xsltMarkInput(const std::string& input, const std::string& scratch);

// The cases of cases.tsv, in its order; only the case `only` when not
// empty.
std::vector<XSLTMarkCase> xsltMarkCases(const std::string& scratch,
                                        const std::string& only = std::string());

// The cases tests/xslt/xsltmark-known-failures.txt lists as not yet
// right, each with its reason.
std::map<std::string, std::string> xsltMarkKnownFailures();

}  // namespace xslt_test
