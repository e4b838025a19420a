// Expressions: number rules and formatting, comparisons with NaN and
// node-sets, string functions, the evaluation context, and errors, down to
// hostile expressions that must end in an exception, not a crash.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interface/OvrinElement.hpp"
#include "tests/xpath/support/XPathTestSupport.hpp"
#include "xpath/OvrinXPathException.hpp"

using namespace xpath_test;

namespace {

// Runs rows of expressions against expected results, mostly on one small document that is parsed
// anew for each test. A row pairs an expression with its value as a string, so numbers, booleans
// and node-sets are compared as text by check(). Rows that must fail go through expectError(),
// which compares the kind of the exception and its offset in the expression. Tests that need other
// names or namespaces parse a document of their own. The last tests push length and nesting to
// their limits and evaluate one compiled expression repeatedly.
struct Case {
    const char* expression;
    const char* value;  // string(expression)
};

const char* const kNumbers =
    "<r><n>1</n><n>2.5</n><n>x</n><one>7</one><s> -3 </s><e/>"
    "<p><q>1</q><q>1</q></p><w>a</w><w>b</w></r>";

// GoogleTest builds a new fixture for each test, so no test sees another's document. Only build
// mode is used here.
class ExpressionTest : public ::testing::Test {
protected:
    ExpressionTest() : m_parsed(Mode::BUILD), m_document(m_parsed.text(kNumbers)) {}

    void check(const std::vector<Case>& cases) {
        // A failing row does not end the loop, and the expression is printed with it, so one run
        // shows all the rows that fail.
        for (const Case& c : cases) {
            EXPECT_EQ(str(c.expression, *m_document), c.value) << c.expression;
        }
    }

    // Must stay declared before m_document: members are initialised in the order of their
    // declaration, and m_document comes from a call on this one.
    Parsed m_parsed;
    OvrinDocument* m_document;
};

// Negative zero prints as 0, so its sign is made visible by dividing: 1 div round(-0.4) is
// -Infinity because the result is -0. Halves round towards positive infinity, 2.5 to 3 and -2.5 to
// -2, and mod takes the sign of its left operand.
TEST_F(ExpressionTest, NumbersFormatWithoutExponentAndRoundHalfUp) {
    // Two rows rule out computing round(x) as floor(x + 0.5). For 0.49999999999999994 the sum
    // rounds up to 1, though the answer is 0; for 4503599627370497, which is 2^52 + 1, the sum is
    // a tie that goes to the even neighbour ending in 498. Likewise 9007199254740993 is 2^53 + 1,
    // which a double cannot hold, so it reads as the number ending in 992.
    check({
        {"1 div 0", "Infinity"},
        {"-1 div 0", "-Infinity"},
        {"0 div 0", "NaN"},
        {"-0", "0"},
        {"1 div -0", "-Infinity"},
        {"3.0", "3"},
        {"0.5", "0.5"},
        {".5", "0.5"},
        {"-.5", "-0.5"},
        {"0.1 + 0.2", "0.30000000000000004"},
        {"1 div 3", "0.3333333333333333"},
        {"1000000 * 1000000 * 1000000 * 1000000", "1000000000000000000000000"},
        {"0.000000001", "0.000000001"},
        {"1 div 1024", "0.0009765625"},
        {"12345678901234567890", "12345678901234567000"},
        {"123456789.125", "123456789.125"},
        {"round(2.5)", "3"},
        {"round(-2.5)", "-2"},
        {"round(0.49999999999999994)", "0"},
        {"1 div round(-0.4)", "-Infinity"},
        {"1 div round(-0.5)", "-Infinity"},
        {"round(0 div 0)", "NaN"},
        {"round(1 div 0)", "Infinity"},
        {"round(4503599627370497)", "4503599627370497"},
        {"floor(-1.5)", "-2"},
        {"ceiling(-1.5)", "-1"},
        {"1 div ceiling(-0.5)", "-Infinity"},
        {"5 mod 2", "1"},
        {"5 mod -2", "1"},
        {"-5 mod 2", "-1"},
        {"5.5 mod 2", "1.5"},
        {"1 mod 0", "NaN"},
        {"--1", "1"},
        {"- - -1", "-1"},
        {"number(' 12 ')", "12"},
        {"number('\t\n-12.5 ')", "-12.5"},
        {"number('1e3')", "NaN"},
        {"number('+1')", "NaN"},
        {"number('')", "NaN"},
        {"number('.')", "NaN"},
        {"number('1.')", "1"},
        {"number('- 1')", "NaN"},
        {"number(true())", "1"},
        {"number(/r/s)", "-3"},
        {"number(/r/e)", "NaN"},
        {"sum(/r/n)", "NaN"},
        {"sum(/r/one | /r/s)", "4"},
        {"sum(/r/nothing)", "0"},
        {"string(9007199254740993)", "9007199254740992"},
        {"string(0.1 * 3)", "0.30000000000000004"},
    });
}

TEST_F(ExpressionTest, HugeNumbersStayNumbers) {
    // 400 nines exceed the largest double, about 1.8e308, and so read as Infinity. After a decimal
    // point they lie closer to 1 than to any other double.
    std::string digits(400, '9');
    EXPECT_EQ(str(digits, *m_document), "Infinity");
    EXPECT_EQ(str("-" + digits, *m_document), "-Infinity");
    EXPECT_EQ(str("0." + digits, *m_document), "1");
    // No position equals Infinity, so the predicate keeps nothing.
    EXPECT_EQ(str("count(/r/n[" + digits + "])", *m_document), "0");
    // A start of -Infinity lies before the first character, and without a length nothing is cut
    // off at the end.
    EXPECT_EQ(str("substring('abc', -" + digits + ")", *m_document), "abc");
    // -Infinity + Infinity is NaN: nothing.
    EXPECT_EQ(str("substring('abc', -" + digits + ", " + digits + digits + ")", *m_document), "");
    // The index is about 1e20, above the range of a 64-bit integer. It must select nothing rather
    // than wrap round to some small position.
    EXPECT_EQ(str("string(/r/n[99999999999999999999])", *m_document), "");
}

// A comparison with a node-set holds if some node satisfies it, so = and != can both be true: /r/n
// = 2.5 holds through the second n and /r/n != 1 through the others.
TEST_F(ExpressionTest, ComparisonsFollowXPathRulesForNaNAndNodeSets) {
    // The value of s keeps its spaces, so it differs from the string '-3' but equals the number
    // -3. The third n equals itself as a string, yet neither < nor >= holds, since those compare
    // numbers and x is NaN. In a chain the first result becomes an operand: 3 > 2 > 1 is true > 1,
    // or 1 > 1, hence false.
    check({
        {"0 div 0 = 0 div 0", "false"},
        {"0 div 0 != 0 div 0", "true"},
        {"0 div 0 < 1", "false"},
        {"0 div 0 >= 1", "false"},
        {"1 div 0 > 999999", "true"},
        {"-0 = 0", "true"},
        {"'abc' = 'abc'", "true"},
        {"'1' = 1.0", "true"},
        {"'a' < 'b'", "false"},
        {"true() = 'x'", "true"},
        {"false() = ''", "true"},
        {"true() > false()", "true"},
        // node-set against number: some node's number.
        {"/r/n = 2.5", "true"},
        {"/r/n != 1", "true"},
        {"/r/n > 2", "true"},
        {"/r/n > 3", "false"},
        {"/r/n < 1", "false"},
        {"2 > /r/n", "true"},
        {"1 >= /r/n", "true"},
        {"0 >= /r/n", "false"},
        // node-set against string: string values.
        {"/r/n = 'x'", "true"},
        {"/r/n != 'x'", "true"},
        {"/r/one != '7'", "false"},
        {"/r/s = '-3'", "false"},
        {"/r/s = -3", "true"},
        // node-set against boolean: the node-set's boolean.
        {"/r/nothing = false()", "true"},
        {"/r/e = true()", "true"},
        {"/r/nothing < true()", "true"},
        // empty node-sets compare false with everything.
        {"/r/nothing = /r/nothing", "false"},
        {"/r/nothing != /r/nothing", "false"},
        {"/r/nothing = 0 div 0", "false"},
        {"/r/nothing != 1", "false"},
        {"/r/nothing = ''", "false"},
        // node-set against node-set.
        {"/r/n = /r/one", "false"},
        {"/r/n = /r/n", "true"},
        {"/r/p/q != /r/p/q", "false"},
        {"/r/w != /r/w", "true"},
        {"/r/n < /r/one", "true"},
        {"/r/one < /r/n", "false"},
        {"/r/w < /r/w", "false"},
        {"/r/n[3] = /r/n[3]", "true"},
        {"/r/n[3] < /r/n[3] or /r/n[3] >= /r/n[3]", "false"},
        // one node against several, either side.
        {"/r/one != /r/n", "true"},
        {"/r/n != /r/one", "true"},
        {"/r/p/q[1] != /r/p/q", "false"},
        {"/r/p/q != /r/p/q[2]", "false"},
        {"/r/w[1] != /r/w", "true"},
        {"/r/w = /r/w[2]", "true"},
        {"/r/n[3] = /r/w", "false"},
        {"/r/one != /r/one", "false"},
        // chains compare left to right.
        {"1 = 2 = 2", "false"},
        {"3 > 2 > 1", "false"},
        {"1 < 2 < 3", "true"},
        {"2 != 3 != 1", "false"},
    });
}

// The string value of r joins the text of its descendants, so '2.5x' is found across the end of
// one n and the start of the next.
TEST_F(ExpressionTest, StringFunctions) {
    // substring rounds its arguments and keeps positions from start up to, but not including,
    // start + length. For 1.5 and 2.6 that is 2 up to 5, giving 234; for 0 and 3 it is 0 up to 3,
    // giving 12. A NaN bound keeps nothing. In translate a character without a counterpart is
    // dropped, and the first of two equal entries wins, so 'aa' to 'xy' maps a to x.
    check({
        {"concat('a', 1, true(), /r/one)", "a1true7"},
        {"starts-with('abc', '')", "true"},
        {"starts-with('abc', 'abcd')", "false"},
        {"contains('abc', '')", "true"},
        {"contains(/r, '2.5x')", "true"},
        {"substring-before('a/b/c', '/')", "a"},
        {"substring-before('abc', '')", ""},
        {"substring-after('a/b/c', '/')", "b/c"},
        {"substring-after('abc', '')", "abc"},
        {"substring-after('abc', 'x')", ""},
        {"substring('12345', 2, 3)", "234"},
        {"substring('12345', 2)", "2345"},
        {"substring('12345', 1.5, 2.6)", "234"},
        {"substring('12345', 0, 3)", "12"},
        {"substring('12345', 0 div 0, 3)", ""},
        {"substring('12345', 1, 0 div 0)", ""},
        {"substring('12345', -42, 1 div 0)", "12345"},
        {"substring('12345', -1 div 0, 1 div 0)", ""},
        {"string-length('')", "0"},
        {"string-length(/r/s)", "4"},
        {"normalize-space('  a \t b\n\nc  ')", "a b c"},
        {"normalize-space('   ')", ""},
        {"translate('bar', 'abc', 'ABC')", "BAr"},
        {"translate('--aaa--', 'abc-', 'ABC')", "AAA"},
        {"translate('abc', 'aa', 'xy')", "xbc"},
        {"string(/r/nothing)", ""},
        {"string(true())", "true"},
        {"boolean('')", "false"},
        {"boolean('false')", "true"},
        {"boolean(0 div 0)", "false"},
        {"boolean(-0)", "false"},
        {"not(/r/nothing)", "true"},
        {"name(/r/*[1])", "n"},
        {"local-name(/r/nothing)", ""},
        {"name()", ""},
        {"count(/r/*)", "9"},
        {"last()", "1"},
        {"position()", "1"},
    });
}

TEST_F(ExpressionTest, SurrogatePairsCountAsOneCharacter) {
    // U+10348 is one character of two code units.
    const std::string gothic = "\xF0\x90\x8D\x88";
    // Counted by code units, the length would be 4.
    EXPECT_EQ(str("string-length('a" + gothic + "b')", *m_document), "3");
    // Start and length count whole characters too, so both halves of the pair come back together.
    EXPECT_EQ(str("substring('a" + gothic + "b', 2, 1)", *m_document), gothic);
    EXPECT_EQ(str("translate('a" + gothic + "b', '" + gothic + "', 'x')", *m_document), "axb");
}

// The rows are chosen so that a wrong grouping changes the value: 2 - 1 - 1 would be 2 if grouped
// from the right, and 1 or 0 and 0 would be false if `or` bound tighter than `and`.
TEST_F(ExpressionTest, OperatorsBindByPrecedenceAndChainLeftToRight) {
    // Relational operators bind tighter than equality, so 1 < 2 = 2 > 1 compares two booleans,
    // true with true. In 2 = 2 != 0 the first result, true, is compared with 0 as a boolean, which
    // is false.
    check({
        {"1 + 2 * 3 = 7", "true"},
        {"2 - 1 - 1", "0"},
        {"8 div 2 div 2", "2"},
        {"6 div 2 * 3", "9"},
        {"7 mod 4 - 1", "2"},
        {"1 - 7 mod 4", "-2"},
        {"- 2 * 3 + 1", "-5"},
        {"1 - - 1", "2"},
        {"3 > 2 > 1", "false"},
        {"1 < 2 = 2 > 1", "true"},
        {"1 = 1 = 1", "true"},
        {"2 = 2 != 0", "true"},
        {"1 or 0 and 0", "true"},
        {"0 and 1 or 1", "true"},
        {"0 and (1 or 1)", "false"},
        {"1 + 1 < 3 and 2 * 2 = 4 or 0", "true"},
        {"count(//n) * 2 + count(//q) = 8", "true"},
        {"(1 + 2) * 3", "9"},
    });
}

TEST_F(ExpressionTest, NamesScanAcrossASCIIAndOtherCharacters) {
    // The scanner takes ASCII name characters by table and others one by
    // one; a name switches between the two as often as it likes, and an
    // expression's text is widened apart from a short ASCII one.
    const std::string e = "\xC3\xA9";  // U+00E9
    Parsed parsed(Mode::BUILD);
    // The accented letter is joined in from its own string because a hex escape takes in all the
    // hex digits that follow: written in one literal, the c after it would become part of the
    // escape.
    OvrinDocument* document =
        parsed.text("<r><a" + e + "-b" + e + "c>1</a" + e + "-b" + e + "c><d>2</d></r>");
    // Holds std::string, unlike Case, because these expressions are put together at run time.
    struct TextCase {
        std::string expression;
        std::string value;
    };
    // The fourth row asks for a name that is only the beginning of the element's name and must
    // find nothing. The two rows with 300 x make long expressions, one purely ASCII and one with a
    // single other character.
    const std::vector<TextCase> cases = {
        {"count(/r/a" + e + "-b" + e + "c)", "1"},
        {"local-name(/r/*[1])", "a" + e + "-b" + e + "c"},
        {"string(/r/a" + e + "-b" + e + "c|/r/d)", "1"},
        {"count(/r/a" + e + "-b)", "0"},
        {"concat('" + std::string(300, 'x') + "', /r/d)", std::string(300, 'x') + "2"},
        {"concat('" + e + std::string(300, 'x') + "', /r/d)", e + std::string(300, 'x') + "2"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(str(c.expression, *document), c.value) << c.expression;
    }
}

TEST_F(ExpressionTest, ContextGivesPositionSizeVariablesAndNamespaces) {
    OvrinXPathContext context(*m_document);
    context.setPosition(2, 5);
    context.setVariable(u16("s"), OvrinXPathResult::fromString(u16("x")));
    context.setVariable(u16("n"), OvrinXPathResult::fromNumber(2));
    context.setVariable(u16("b"), OvrinXPathResult::fromBoolean(true));
    OvrinXPathResult ones = eval("/r/n | /r/one", *m_document);
    // A caller's node-set, out of order and with a duplicate.
    std::vector<const OvrinNode*> nodes(ones.getNodes().rbegin(), ones.getNodes().rend());
    nodes.push_back(nodes.front());
    context.setVariable(u16("nodes"), OvrinXPathResult::fromNodes(nodes));
    EXPECT_EQ(str("concat(position(), '/', last())", *m_document, &context), "2/5");
    // A numeric predicate is a position, so $n picks the second n. In the next line $s is a
    // non-empty string and therefore true for all n, and the string value of the set is that of
    // its first node.
    EXPECT_EQ(str("/r/n[$n]", *m_document, &context), "2.5");
    EXPECT_EQ(str("/r/n[$s]", *m_document, &context), "1");
    EXPECT_EQ(str("$b and $n = 2 and $s = 'x'", *m_document, &context), "true");
    // The duplicate is gone and the rows below see document order: the first node is 1 and the
    // last 7, although the caller passed them the other way round.
    EXPECT_EQ(str("count($nodes)", *m_document, &context), "4");
    EXPECT_EQ(str("$nodes[1]", *m_document, &context), "1");
    EXPECT_EQ(str("$nodes[last()]", *m_document, &context), "7");
    EXPECT_EQ(str("name($nodes/..)", *m_document, &context), "r");

    Parsed parsed(Mode::BUILD);
    OvrinDocument* document =
        parsed.text("<r xmlns:a='urn:a'><a:x>1</a:x><x xmlns='urn:a'>2</x><x>3</x></r>");
    OvrinXPathContext bindings(*document);
    bindings.setNamespace(u16("b"), u16("urn:a"));
    // Names match by namespace URI, not by prefix, so b:x finds both the a:x element and the x
    // under the default declaration of urn:a.
    EXPECT_EQ(str("count(//b:x)", *document, &bindings), "2");
    // The document's own declaration of a does not count until a namespace node is set on the
    // context.
    EXPECT_EQ(errorKind("count(//a:x)", *document, &bindings), OvrinXPathException::UNBOUND_PREFIX);
    // Prefixes from a node's declarations, the caller's own first.
    bindings.setNamespaceNode(*document->getDocumentElement());
    EXPECT_EQ(str("count(//a:x)", *document, &bindings), "2");
    bindings.setNamespace(u16("a"), u16("urn:none"));
    // The explicit binding of a now wins over the declaration on the root element, and no element
    // is in urn:none.
    EXPECT_EQ(str("count(//a:x)", *document, &bindings), "0");
    // A name without a prefix means no namespace, whatever the document's defaults, so only the
    // third x matches.
    EXPECT_EQ(str("count(//x)", *document, &bindings), "1");
    EXPECT_EQ(str("count(//b:*)", *document, &bindings), "2");
}

struct ErrorCase {
    const char* expression;
    // Counted from 0; an error at the end of the text has the length of the expression as its
    // offset.
    std::size_t offset;
};

void expectError(OvrinXPathException::Kind kind, const std::vector<ErrorCase>& cases,
                 const OvrinNode& node, OvrinXPathContext* context = nullptr) {
    for (const ErrorCase& c : cases) {
        // eval covers both compiling and evaluating, so one table form serves errors of either
        // phase.
        try {
            eval(c.expression, node, context);
            ADD_FAILURE() << c.expression << ": no exception";
        } catch (const OvrinXPathException& error) {
            EXPECT_EQ(error.getKind(), kind)
                << c.expression << ": the wrong kind: " << error.what() << " ("
                << OvrinXPathException::kindName(error.getKind()) << ")";
            EXPECT_EQ(error.getOffset(), c.offset) << c.expression << ": " << error.what();
            EXPECT_FALSE(error.getMessage().empty());
            // Only syntax errors say what was expected; for the other kinds that text must be
            // empty.
            EXPECT_EQ(error.getExpected().empty(), kind != OvrinXPathException::SYNTAX)
                << c.expression;
        }
    }
}

// The offset is where reading could not go on, or where the offending piece begins. "/a/b[1" runs
// out after six characters, hence 6; an unclosed string is reported at its opening quote and an
// unknown axis at its name, both 0.
TEST_F(ExpressionTest, SyntaxErrorsNameTheirOffsetAndWhatWasExpected) {
    expectError(OvrinXPathException::SYNTAX,
                {
                    {"", 0},
                    {"/a/b[", 5},
                    {"/a/b[1", 6},
                    {"1 +", 3},
                    {"(1 + 1", 6},
                    {"/a/", 3},
                    {"//", 2},
                    {"a//", 3},
                    {"a b", 2},
                    {"/a/b[c > d]efg", 11},
                    {"child::", 7},
                    {"foo::a", 0},
                    {"@", 1},
                    {"'abc", 0},
                    {"a[]", 2},
                    {"$", 1},
                    {"1 ! 2", 2},
                    {"a:", 2},
                    {"f(1,)", 4},
                    {"concat(1 2)", 9},
                    {"processing-instruction(1)", 23},
                    {"text(", 5},
                    {"#", 0},
                    {"..a", 2},
                },
                *m_document);
    try {
        OvrinXPath::compile("/a/b[1");
        FAIL();
    } catch (const OvrinXPathException& error) {
        // The expected token is available by itself and also forms part of the what() text,
        // together with the offset.
        EXPECT_EQ(error.getExpected(), "']'");
        EXPECT_EQ(std::string(error.what()),
                  "at offset 6: expected ']' at the end of the expression");
    }
}

TEST_F(ExpressionTest, EachKindOfErrorIsTold) {
    // Binds only $s, so that /r[$s/a] fails on the type of the variable's value while $v remains
    // unbound.
    OvrinXPathContext strings(*m_document);
    strings.setVariable(u16("s"), OvrinXPathResult::fromString(u16("a")));
    struct KindCases {
        OvrinXPathException::Kind kind;
        std::vector<ErrorCase> cases;
    };
    // Unknown functions and wrong argument counts are reported at the function's name, a wrong
    // type at the operand itself: in count(1) that is offset 6, just after the bracket. An unbound
    // prefix on a function gives UNKNOWN_FUNCTION, but on a name test or a variable
    // UNBOUND_PREFIX.
    const std::vector<KindCases> table = {
        {OvrinXPathException::UNKNOWN_FUNCTION, {{"foo()", 0}, {"1 + p:f(2)", 4}}},
        {OvrinXPathException::ARITY,
         {{"count()", 0},
          {"substring('a')", 0},
          {"true(1)", 0},
          {"concat('a')", 0},
          {"x[last(1)]", 2}}},
        {OvrinXPathException::UNBOUND_PREFIX, {{"/r/p:x", 3}, {"//p:*", 2}, {"$p:v", 0}}},
        {OvrinXPathException::UNBOUND_VARIABLE, {{"$v", 0}, {"1 + $v", 4}}},
        {OvrinXPathException::TYPE,
         {{"count(1)", 6},
          {"1/a", 0},
          {"'a' | /r", 0},
          {"sum('1')", 4},
          {"name(1)", 5},
          {"(1)[1]", 1},
          {"/r[$s/a]", 3}}},
    };
    for (const KindCases& row : table) {
        expectError(row.kind, row.cases, *m_document, &strings);
    }
    // An unbound variable or prefix that is never evaluated is no error.
    EXPECT_EQ(str("/r/nothing[$v]", *m_document), "");
    EXPECT_EQ(str("count(/r/nothing/p:x)", *m_document), "0");
    // A result that is not a node-set does not pretend to be one.
    try {
        // The evaluation itself succeeds; it is getNodes() that must raise the error instead of
        // returning an empty list.
        eval("1", *m_document).getNodes();
        ADD_FAILURE() << "a number read as a node-set";
    } catch (const OvrinXPathException& error) {
        EXPECT_EQ(error.getKind(), OvrinXPathException::TYPE);
    }
    try {
        // A context built without a node is refused even for an expression that never looks at
        // one.
        OvrinXPath::compile("1").evaluate(OvrinXPathContext());
        ADD_FAILURE() << "an evaluation without a context node";
    } catch (const OvrinXPathException& error) {
        EXPECT_EQ(error.getKind(), OvrinXPathException::CONTEXT);
    }
}

TEST_F(ExpressionTest, HostileExpressionsEndInAnExceptionOrAResult) {
    const std::size_t limit = OvrinXPath::kNestingLimit;
    // Nesting up to the limit works (the expression itself is the first
    // level); one more level is refused.
    std::string atLimit = std::string(limit - 1, '(') + "1" + std::string(limit - 1, ')');
    EXPECT_EQ(str(atLimit, *m_document), "1");
    std::string overLimit = "(" + atLimit + ")";
    const auto syntax = OvrinXPathException::SYNTAX;
    EXPECT_EQ(compileErrorKind(overLimit), syntax);
    EXPECT_EQ(compileErrorKind(std::string(100000, '(') + "1" + std::string(100000, ')')), syntax);
    std::string predicates;
    // These brackets, and the calls below, are never closed, so they are syntax errors on two
    // counts. What matters is that the parser returns with an exception instead of using up the
    // stack.
    for (int i = 0; i < 100000; ++i) {
        predicates += "a[";
    }
    EXPECT_EQ(compileErrorKind(predicates), syntax);
    std::string calls;
    for (int i = 0; i < 100000; ++i) {
        calls += "not(";
    }
    EXPECT_EQ(compileErrorKind(calls + "1"), syntax);
    // A 10 MB union is longer than any expression may be.
    std::string huge;
    while (huge.size() < 10 * 1024 * 1024) {
        huge += "/r/n|";
    }
    huge += "/r/n";
    try {
        OvrinXPath::compile(huge);
        FAIL();
    } catch (const OvrinXPathException& error) {
        EXPECT_EQ(error.getKind(), syntax);
        // The offset is the limit itself, not the place of some token.
        EXPECT_EQ(error.getOffset(), OvrinXPath::kLengthLimit);
    }
    // Long chains below the length limit do not nest: they evaluate.
    std::string unions;
    // 120,001 operands in about 720,000 characters, which come down to five nodes: three n, one
    // and e.
    for (int i = 0; i < 60000; ++i) {
        unions += "/r/n|/r/one|";
    }
    unions += "/r/e";
    EXPECT_EQ(str("count(" + unions + ")", *m_document), "5");
    std::string sums = "1";
    for (int i = 0; i < 200000; ++i) {
        sums += "+1";
    }
    EXPECT_EQ(str(sums, *m_document), "200001");
    std::string ors = "false()";
    for (int i = 0; i < 50000; ++i) {
        ors += " or false()";
    }
    EXPECT_EQ(str(ors, *m_document), "false");
    std::string steps = "/r";
    // The first parent step reaches the document node, the second finds nothing, and the rest run
    // on an empty set.
    for (int i = 0; i < 200000; ++i) {
        steps += "/..";
    }
    EXPECT_EQ(str("count(" + steps + ")", *m_document), "0");
    // An even number of minus signs cancels out.
    EXPECT_EQ(str(std::string(300000, '-') + "1", *m_document), "1");
    std::string filters = "/r/n";
    // Each [1] keeps the first node of what the one before it left, so the first n remains.
    for (int i = 0; i < 100000; ++i) {
        filters += "[1]";
    }
    EXPECT_EQ(str(filters, *m_document), "1");
}

TEST_F(ExpressionTest, ACompiledExpressionKeepsItsTextAndServesManyEvaluations) {
    OvrinXPath path = OvrinXPath::compile("count(/r/n[. > $min])");
    EXPECT_EQ(utf8(path.getExpression()), "count(/r/n[. > $min])");
    // The third n is NaN and never greater than $min. So 0 leaves 1 and 2.5, 1 and 2 leave only
    // 2.5, and 3 leaves none.
    for (int min = 0; min < 4; ++min) {
        // A new context for each round: the variable's value belongs to the context, and the
        // compiled path stays as it is.
        OvrinXPathContext context(*m_document);
        context.setVariable(u16("min"), OvrinXPathResult::fromNumber(min));
        EXPECT_EQ(path.evaluate(context).toNumber(), min < 1 ? 2 : min < 2.5 ? 1 : 0);
    }
}

}  // namespace
