// One compiled stylesheet used by eight threads at once: each
// transformation has its own state (variables, key indexes, result tree
// fragments), so every thread's result equals the one a single thread gets.

#include <gtest/gtest.h>

#include <thread>

#include "tests/xslt/support/XSLTTestSupport.hpp"

using namespace xslt_test;

namespace {

// Touches the state a transformation must keep to itself: a key index, a global variable, a result
// tree fragment in f, a sort, and generated ids and numbers.
const char* const kStylesheet =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
    "<xsl:key name='byGroup' match='item' use='@group'/>"
    "<xsl:variable name='total' select='sum(//item/@n)'/>"
    "<xsl:template match='/'><r total='{$total}'><xsl:apply-templates select='//item'>"
    "<xsl:sort select='@n' data-type='number' order='descending'/></xsl:apply-templates>"
    "</r></xsl:template>"
    "<xsl:template match='item'><xsl:variable name='f'><g><xsl:value-of "
    "select='count(key(\"byGroup\", @group))'/></g></xsl:variable>"
    "<i id='{generate-id()}' pos='{position()}'><xsl:number format='(a)'/>"
    "<xsl:copy-of select='$f'/><xsl:value-of select='format-number(@n div $total, \"0.00%\")'/>"
    "</i></xsl:template></xsl:stylesheet>";

// Items take their group from i modulo 7, so g0 to g3 hold 29 items and g4 to g6 hold 28. The
// value n is i * 37 % 101, which takes each of 0 to 100 once before repeating: items 0 and 101
// both have n 0, so the sort also meets ties.
std::string source() {
    std::string xml = "<list>";
    for (int i = 0; i < 200; ++i) {
        xml += "<item group='g" + std::to_string(i % 7) + "' n='" + std::to_string(i * 37 % 101) +
               "'/>";
    }
    return xml + "</list>";
}

TEST(OvrinXSLTThreadedTest, EightThreadsGetTheResultOfOne) {
    Loader loader(Mode::THREAD_SAFE);
    const OvrinDocument* xsl = loader.parse(kStylesheet, "file:///test/sheet.xsl");
    const OvrinDocument* input = loader.parse(source());
    const OvrinXSLTStylesheet compiled =
        OvrinXSLTStylesheet::compile(*xsl, OvrinDOMString("file:///test/sheet.xsl"), loader);
    StringResult single;
    // The reference result is made before any thread starts, from the same compiled sheet and
    // input.
    compiled.transform(*input, single, OvrinXSLTParameters(), loader);
    // Guards against a vacuous pass: if no item were written, equal empty results would satisfy
    // the comparisons below.
    ASSERT_NE(single.text.find("<i id="), std::string::npos);

    // Sized before the threads start, so the vector never reallocates and each thread assigns only
    // its own element.
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t) {
        // t is copied because the loop goes on changing it; the rest is captured by reference,
        // which holds because the threads are joined before those locals go away.
        threads.emplace_back([&, t]() {
            for (int round = 0; round < 3; ++round) {
                StringResult result;
                compiled.transform(*input, result, OvrinXSLTParameters(), loader);
                results[t] = result.text;
            }
        });
    }
    // Joining makes the threads' writes visible to the comparison below, and a std::thread
    // destroyed while still joinable would end the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::string& result : results) {
        EXPECT_EQ(result, single.text);
    }
}

}  // namespace
