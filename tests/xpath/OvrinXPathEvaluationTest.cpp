// Ways of evaluating: the typed forms against the full result, comparisons
// with NaN through cached node-sets, and the bounds on an evaluation's work
// (steps, cancellation, the memory of a union). Each table runs on
// documents parsed in build and in mapping mode.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "interface/OvrinElement.hpp"
#include "liaison/BrenicDOMSupport.hpp"
#include "tests/support/TestHeap.hpp"
#include "tests/xpath/support/XPathTestSupport.hpp"
#include "xpath/OvrinXPathFunctionCall.hpp"
#include "xpath/OvrinXPathFunctionResolver.hpp"
#include "xpath/OvrinXPathNamespaceNode.hpp"

using namespace xpath_test;
using test_support::AllocationWatch;

namespace {

using Strings = std::vector<std::string>;

// Checks evaluation against results worked out by hand or reached by a second route through the
// library. Tests take their documents from parse(), which goes through m_parsed, built with the
// mode the test runs in, so a body runs once in build and once in mapping mode. Tables of
// expressions drive several bodies: a row is compiled, evaluated on a context and compared.
// kindOf() turns a raised library error into a value, so that running to the end and being stopped
// are compared the same way. Limits such as a step bound or a cancel flag are set on the context
// before the evaluation starts.
class EvaluationTest : public ::testing::TestWithParam<Mode> {
protected:
    EvaluationTest() : m_parsed(GetParam()) {}

    OvrinDocument* parse(const std::string& xml) {
        OvrinDocument* document = m_parsed.text(xml);
        // The ASSERT_ macros expand to a plain return and so do not compile in a function that
        // returns a value; hence an EXPECT_ here.
        EXPECT_NE(document, nullptr);
        return document;
    }

    // The kind of error evaluating `expression` with `context` raises.
    static std::optional<OvrinXPathException::Kind> kindOf(const std::string& expression,
                                                           const OvrinXPathContext& context) {
        // Compiling sits inside the try as well, so a syntax error comes back as a kind just like
        // an evaluation error. Exceptions of other types pass through to the test.
        try {
            OvrinXPath::compile(expression).evaluate(context);
        } catch (const OvrinXPathException& error) {
            return error.getKind();
        }
        // An empty optional means that the expression compiled and ran to its end; its result is
        // dropped.
        return std::nullopt;
    }

    // <r> with `count` empty <a> children.
    static std::string manyElements(int count) {
        // The elements are empty and nothing stands between them, so //a finds exactly `count`
        // nodes, whose string values are empty. The step bounds in the tests below rest on this.
        std::string xml = "<r>";
        for (int i = 0; i < count; ++i) {
            xml += "<a/>";
        }
        return xml + "</r>";
    }

    Parsed m_parsed;
};

// The full result is the reference: the boolean, number and string forms must equal its
// conversions, and evaluateFirstNode must give the first entry of its node-set. The table mixes
// empty sets, an element without text (true as a boolean, yet an empty string), reverse axes and
// plain values.
TEST_P(EvaluationTest, TypedFormsAgreeWithTheConvertedResult) {
    OvrinDocument* document = parse(
        "<r xmlns:p='urn:p'><a>1</a><b><a>2</a><c/></b><a>x</a><e/>"
        "<!--c--><?pi d?><t>a<![CDATA[b]]>c</t></r>");
    // No white space separates the tags, so the second child of r is b and not a text node. From
    // b, relative expressions find other nodes than from the document: `..` gives r here and
    // nothing there.
    const OvrinNode& b = *document->getDocumentElement()->getFirstChild()->getNextSibling();
    for (const char* expression : {"//a",
                                   "//a[2]",
                                   "/r/a",
                                   "//z",
                                   "//c",
                                   "/r/e",
                                   "b/a",
                                   "//a[. = 2]",
                                   "//t/text()",
                                   "/r/b | /r/a",
                                   "(//a)[last()]",
                                   "//comment()",
                                   "//processing-instruction()",
                                   "//a[following::a]",
                                   "//a[preceding::a][1]",
                                   "/r/*[last()]",
                                   "/r/namespace::*",
                                   "count(//a)",
                                   "//a = 2",
                                   "sum(//a[. < 3])",
                                   "string(//t)",
                                   "1 div 0",
                                   "0 div 0",
                                   "''",
                                   "'0'",
                                   "-0",
                                   "/r/a/@x",
                                   "..",
                                   ".",
                                   "ancestor::*",
                                   "following-sibling::*[1]"}) {
        // One compiled path serves the full and the typed forms on both context nodes, so state
        // left in it by one evaluation would show in the next.
        OvrinXPath path = OvrinXPath::compile(expression);
        // The cast gives both entries of the braced list one type; without it no element type
        // could be deduced.
        for (const OvrinNode* node : {static_cast<const OvrinNode*>(document), &b}) {
            OvrinXPathContext context(*node);
            OvrinXPathResult full = path.evaluate(context);
            EXPECT_EQ(path.evaluateBoolean(context), full.toBoolean()) << expression;
            double number = path.evaluateNumber(context);
            // NaN is unequal to itself, so EXPECT_EQ would fail on two NaNs. For example, //a[2]
            // selects the a holding x, whose number is NaN.
            if (std::isnan(full.toNumber())) {
                EXPECT_TRUE(std::isnan(number)) << expression;
            } else {
                EXPECT_EQ(number, full.toNumber()) << expression;
            }
            EXPECT_EQ(utf8(path.evaluateString(context)), utf8(full.toString())) << expression;
            if (full.isNodeSet()) {
                OvrinXPathResult first = path.evaluateFirstNode(context);
                // Namespace nodes are made by each evaluation: compared as
                // what they are.
                Strings want = describe(full);
                // The min keeps an empty set empty: a plain resize to 1 would add an empty string
                // and so ask for a node that does not exist.
                want.resize(std::min<std::size_t>(want.size(), 1));
                EXPECT_EQ(describe(first), want) << expression;
            } else {
                // A boolean, number or string has no first node, even where nodes were walked to
                // compute it, as in count(//a): the call must raise a TYPE error.
                try {
                    path.evaluateFirstNode(context);
                    ADD_FAILURE() << expression << ": a first node of no node-set";
                } catch (const OvrinXPathException& error) {
                    EXPECT_EQ(error.getKind(), OvrinXPathException::TYPE) << expression;
                }
            }
        }
    }
    // A first namespace node lives as long as its result.
    OvrinXPathResult first =
        OvrinXPath::compile("/r/namespace::*").evaluateFirstNode(OvrinXPathContext(*document));
    // The compiled path and the context were temporaries and are gone by now, so only the result
    // can be keeping the node alive. ASSERT_ stops the test before the next lines dereference a
    // null pointer.
    ASSERT_NE(first.getFirstNode(), nullptr);
    EXPECT_TRUE(OvrinXPathNamespaceNode::isNamespaceNode(*first.getFirstNode()));
    EXPECT_FALSE(utf8(first.getFirstNode()->getNodeValue()).empty());
}

// With NaN on one side =, <, > and >= are false, while != is true as soon as the node-set has a
// node. An empty set stays false even for !=, which is why /r/nothing gives 0 in the last row.
TEST_P(EvaluationTest, AComparisonWithNaNIsFalseWhereverTheNodeSetComesFrom) {
    OvrinDocument* document = parse("<r x='2'><y>2</y><y>z</y></r>");
    struct Case {
        const char* expression;
        // There is a single r, so the count is 1 where the predicate holds and 0 where it does
        // not.
        const char* count;
    };
    // The two rows comparing /r/y with 2 guard the ordinary case: the y values are 2 and z, so =
    // holds through the first and != through the second, whose number is NaN.
    for (const Case& c : std::vector<Case>{
             // The absolute path inside the predicate is kept for the
             // evaluation; the relative one and the top level are not.
             {"/r[/r/@x = (0 div 0)]", "0"},
             {"/r[@x = (0 div 0)]", "0"},
             {"/r[/r/@x != (0 div 0)]", "1"},
             {"/r[/r/@x < (0 div 0)]", "0"},
             {"/r[/r/@x >= (0 div 0)]", "0"},
             {"/r[(0 div 0) = /r/@x]", "0"},
             {"/r[(0 div 0) > /r/@x]", "0"},
             {"/r[/r/y = (0 div 0)]", "0"},
             {"/r[/r/y != (0 div 0)]", "1"},
             {"/r[/r/y = 2]", "1"},
             {"/r[/r/y != 2]", "1"},
             {"/r[/r/@x = number('x')]", "0"},
             {"/r[/r/nothing != (0 div 0)]", "0"},
         }) {
        EXPECT_EQ(str(std::string("count(") + c.expression + ")", *document), c.count)
            << c.expression;
    }
    // The same comparison outside a predicate, read directly as a boolean rather than through a
    // count.
    EXPECT_EQ(str("/r/@x = (0 div 0)", *document), "false");
}

TEST_P(EvaluationTest, AStepBoundEndsTheEvaluation) {
    OvrinDocument* document = parse(manyElements(2000));
    OvrinXPathContext context(*document);
    // Each expression runs within its bound and not within a third of it
    // (about one step for each node an axis walk meets).
    struct Case {
        const char* expression;
        // In the second row the first a has 1,999 followers, the next 1,998 and so on, 1,999,000
        // in all: within 3,000,000 but beyond 1,000,000. In the last row, walking the inner path
        // again for each of the 2,000 nodes would take millions of steps, so 6,000 suffices only
        // if it is walked once.
        std::uint64_t enough;
    };
    for (const Case& c : std::vector<Case>{
             {"count(//a)", 3000},
             {"count(//a[count(following::a) > 0])", 3000000},
             {"count(//a | //a | //a)", 9000},
             {"count(/r/a[. = /r/a[last()]])", 6000},
         }) {
        // The context is reused from row to row, so steps must be counted afresh for each
        // evaluation; a running total would break the 9,000 bound right after the row of two
        // million steps.
        context.setMaxSteps(c.enough);
        EXPECT_EQ(kindOf(c.expression, context), std::nullopt) << c.expression;
        context.setMaxSteps(c.enough / 3);
        EXPECT_EQ(kindOf(c.expression, context), OvrinXPathException::STOPPED) << c.expression;
    }
    // Zero lifts the bound instead of allowing no step.
    context.setMaxSteps(0);
    EXPECT_EQ(str("count(//a)", *document, &context), "2000");
    // The typed forms are bounded too.
    context.setMaxSteps(100);
    // No a has the text x, so evaluateBoolean cannot finish early on a first match and has to walk
    // past 100 steps.
    try {
        OvrinXPath::compile("//a[. = 'x']").evaluateBoolean(context);
        ADD_FAILURE() << "no bound on evaluateBoolean";
    } catch (const OvrinXPathException& error) {
        EXPECT_EQ(error.getKind(), OvrinXPathException::STOPPED);
        EXPECT_FALSE(error.getMessage().empty());
    }
}

// A resolver whose function raises the cancel flag, as another thread
// would while the evaluation runs.
class Canceller : public OvrinXPathFunctionResolver {
public:
    // The lambda keeps a reference to the flag, so the flag must outlive the resolver. It returns
    // true so that a predicate calling it keeps its node and the evaluation still has work left to
    // stop.
    explicit Canceller(std::atomic<bool>& flag)
        : m_cancel([&flag](const OvrinXPathFunctionCall&) {
              flag = true;
              return OvrinXPathResult::fromBoolean(true);
          }) {}

    // The pointer leads to a member of this object, so the resolver must outlive the evaluations
    // using it. Only the local name decides; the first and last arguments are ignored, and null
    // says that the function is not known here.
    const Function* findFunction(const OvrinDOMString&, const OvrinDOMString& localName,
                                 std::size_t) const override {
        return utf8(localName) == "cancel" ? &m_cancel : nullptr;
    }

private:
    Function m_cancel;
};

TEST_P(EvaluationTest, ACancelFlagEndsTheEvaluation) {
    OvrinDocument* document = parse(manyElements(2000));
    std::atomic<bool> flag{false};
    Canceller canceller(flag);
    OvrinXPathContext context(*document);
    context.setCancelFlag(&flag);
    context.setFunctionResolver(&canceller);
    // With the flag down, merely having one set on the context must not disturb an evaluation.
    EXPECT_EQ(kindOf("count(//a)", context), std::nullopt);
    // Raised in the middle: the rest of the walk does not run.
    OvrinXPath path = OvrinXPath::compile("count(//a[cancel()][following::a])", context);
    // The first call of cancel() raises the flag. The second predicate would otherwise go on to
    // look for followers of the remaining nodes.
    try {
        path.evaluate(context);
        ADD_FAILURE() << "not cancelled";
    } catch (const OvrinXPathException& error) {
        EXPECT_EQ(error.getKind(), OvrinXPathException::STOPPED);
    }
    // Raised before: an evaluation that takes no step ends, one that takes
    // a step stops there.
    EXPECT_EQ(kindOf("1", context), std::nullopt);
    EXPECT_EQ(kindOf("count(/r)", context), OvrinXPathException::STOPPED);
    // An evaluation does not lower the flag itself. Once the caller has done so, the same context
    // works again.
    flag = false;
    EXPECT_EQ(str("count(//a)", *document, &context), "2000");
}

TEST_P(EvaluationTest, AUnionHoldsNoMoreThanItsNodes) {
    OvrinDocument* document = parse(manyElements(2000));
    std::string terms = "//a";
    // Term 0 is //a, odd terms are /r/a and even ones //a, 200 in all. Both spellings select the
    // same 2,000 nodes, so the union must come down to 2,000.
    for (int i = 1; i < 200; ++i) {
        terms += i % 2 == 0 ? "|//a" : "|/r/a";
    }
    OvrinXPath path = OvrinXPath::compile("count(" + terms + ")");
    OvrinXPath nodes = OvrinXPath::compile(terms);
    EXPECT_EQ(path.evaluate(*document).toNumber(), 2000);
    // The watch starts after one full evaluation, so memory that is allocated only on the first
    // run stays out of the measurement.
    AllocationWatch watch;
    double count = path.evaluate(*document).toNumber();
    std::size_t size = nodes.evaluate(*document).getNodes().size();
    // Read before the EXPECT_ lines, so that nothing they allocate can count. The lower bound
    // below keeps the upper one from passing on a watch that saw nothing.
    std::size_t largest = watch.largest();
    EXPECT_EQ(count, 2000);
    EXPECT_EQ(size, 2000u);
    // The watch saw the result's own array of 2,000 pointers.
    EXPECT_GE(largest, size * sizeof(const OvrinNode*));
    // 200 terms of 2,000 nodes gathered at once take 3.2 MB of pointers;
    // merged as they come, a few times one term's.
    EXPECT_LT(largest, 400000u);
}

// The last operand repeats the first and the operands overlap: 60 is selected by the first, third
// and fifth, yet must appear once.
TEST_P(EvaluationTest, UnionsOfInterleavedOperandsComeInDocumentOrder) {
    std::string xml = "<r>";
    for (int i = 1; i <= 60; ++i) {
        xml += "<a i='" + std::to_string(i) + "'>" + std::to_string(i) + "</a>";
    }
    xml += "</r>";
    OvrinDocument* document = parse(xml);
    OvrinXPathResult result = eval(
        "/r/a[@i mod 3 = 0] | /r/a[@i mod 2 = 0]/@i | /r/a[@i > 55] | /r/a[1] | /r/a[@i mod 3 = 0]",
        *document);
    std::vector<std::string> got;
    for (const OvrinNode* node : result.getNodes()) {
        // The mark tells an element from its attribute, since both have the same string value
        // here.
        got.push_back((node->getNodeType() == OvrinNode::ATTRIBUTE_NODE ? "@" : "") +
                      utf8(OvrinXPath::stringValue(*node)));
    }
    std::vector<std::string> want;
    for (int i = 1; i <= 60; ++i) {
        std::string value = std::to_string(i);
        // The condition joins the element operands; the attribute operand is the test for even
        // numbers. So 1 gives 1, 2 gives @2, 5 gives nothing, 6 gives 6 and @6, and 56 gives 56
        // and @56.
        bool element = i % 3 == 0 || i > 55 || i == 1;
        if (element || i % 2 == 0) {
            // An element's attributes follow it.
            if (element) {
                want.push_back(value);
            }
            if (i % 2 == 0) {
                want.push_back("@" + value);
            }
        }
    }
    EXPECT_EQ(got, want);
}

TEST_P(EvaluationTest, FollowingAndPrecedingStepsFromManyContextNodes) {
    // Enough context nodes that the steps' memo numbers an unindexed
    // document of its own.
    std::string xml = "<r>";
    for (int i = 1; i <= 40; ++i) {
        xml += "<g i='" + std::to_string(i) + "'><a/><b/></g>";
    }
    OvrinDocument* document = parse(xml + "</r>");
    struct Case {
        const char* expression;
        const char* value;
    };
    // The i-th a has i - 1 others before it and 40 - i after it. So preceding::a[5] needs i of at
    // least 6 and leaves 35, and following::a[10] needs i of at most 30. The b of group 40 has its
    // own sibling a before it, which makes 40. The preceding axis leaves out ancestors, so g 35
    // counts only for the b elements of groups 36 to 40.
    for (const Case& c : std::vector<Case>{
             {"count(//a[preceding::a])", "39"},
             {"count(//a[preceding::a[5]])", "35"},
             {"count(//a[following::a[10]])", "30"},
             {"count(//b[following::a])", "39"},
             {"count(//a[preceding::b[1]])", "39"},
             {"count(//a[following::a[38]])", "2"},
             {"string((//a[following::a[38]])[last()]/../@i)", "2"},
             {"string(//b[preceding::a[40]]/../@i)", "40"},
             {"count(//g[@i > 30]/b[preceding::g[@i = 35]])", "5"},
         }) {
        EXPECT_EQ(str(c.expression, *document), c.value) << c.expression;
    }
}

// The liaison's support, counting the order questions it answers.
class CountingSupport : public BrenicDOMSupport {
public:
    bool isNodeAfter(const OvrinNode& node1, const OvrinNode& node2) const override {
        // Only the count is added; the answer is the base class's, so the order of nodes cannot
        // change through this class.
        ++m_calls;
        return BrenicDOMSupport::isNodeAfter(node1, node2);
    }
    // Mutable because isNodeAfter is const and still has to count.
    mutable int m_calls = 0;
};

TEST_P(EvaluationTest, ACallersSupportOrdersUnindexedDocuments) {
    OvrinDocument* document = parse(
        "<!DOCTYPE r [<!ENTITY e '<x>in</x>'>]>"
        "<r xmlns:p='urn:p' a='1'><b c='2'>t<!--k-->&e;<d/></b><p:e f='3'>u<x/></p:e>v</r>");
    // Declared before the context that keeps its address, and so destroyed after it.
    CountingSupport support;
    OvrinXPathContext plain(*document);
    OvrinXPathContext supported(*document);
    supported.setDOMSupport(&support);
    for (const char* expression :
         {"//* | //@*", "//x/preceding::node()", "//d/ancestor-or-self::* | //text()",
          "(//x | //b)[1]", "/r/*/@* | /r/*", "//comment() | //text() | //@c",
          "/r/b/namespace::* | /r/@a | /r/b/@c", "//x[2]/preceding-sibling::node() | //d",
          "//node()[preceding::x] | //@*"}) {
        OvrinXPath path = OvrinXPath::compile(expression);
        // Both contexts see the same document, so the caller's support must lead to the same nodes
        // in the same order as the default.
        EXPECT_EQ(describe(path.evaluate(supported)), describe(path.evaluate(plain))) << expression;
    }
    // A mapping-mode document is not indexed: the support answered.
    bool indexed = document->isIndexed();
    // The count runs over the whole table. On an indexed document the support must not have been
    // asked even once; on an unindexed one at least once.
    EXPECT_EQ(support.m_calls > 0, !indexed);
}

// Creates the two runs of each TEST_P above. The mode's name becomes the suffix of the test name,
// which GoogleTest requires to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Modes, EvaluationTest, ::testing::Values(Mode::BUILD, Mode::MAPPING),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return std::string(modeName(info.param));
                         });

}  // namespace
