// What a processor adds to an evaluation: extension functions through a
// resolver (arities, result types, errors thrown inside, node-sets of
// another document), variables by expanded name and through a resolver,
// and a static context given at compile time. Each table runs on
// documents parsed in build and in mapping mode.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "interface/OvrinElement.hpp"
#include "tests/xpath/support/XPathTestSupport.hpp"
#include "xpath/OvrinXPathFunctionCall.hpp"
#include "xpath/OvrinXPathFunctionResolver.hpp"
#include "xpath/OvrinXPathVariableResolver.hpp"

using namespace xpath_test;

namespace {

using Strings = std::vector<std::string>;
using Function = OvrinXPathFunctionResolver::Function;

// Evaluates XPath expressions that call functions and read variables supplied from outside, and
// checks their values, error kinds and error offsets. The fixture parses two documents through one
// parser object, fills a function table and hands that table to a context. Its helpers compile an
// expression against this context, which settles bound prefixes and their functions, and then
// evaluate it with the same context, pointed back at the main document first. Other checks
// evaluate with further contexts, to separate what is fixed at compile time from what is left to
// the evaluation.
const char* const kEx = "urn:ex";

// The offset expected of an error that carries no position in the expression, such as one thrown
// by the body of an extension function.
constexpr std::size_t npos() {
    return OvrinXPathException::npos;
}

// Functions by (namespace URI, local name, arity), as a processor keeps them.
class TableResolver : public OvrinXPathFunctionResolver {
public:
    void add(const std::string& uri, const std::string& local, std::size_t arity,
             Function function) {
        // The arity is part of the key, so one name can have an entry per argument count, and a
        // call with another count finds nothing. Adding the same triple again replaces the earlier
        // function.
        m_functions[std::make_tuple(uri, local, arity)] = std::move(function);
    }

    const Function* findFunction(const OvrinDOMString& namespaceURI,
                                 const OvrinDOMString& localName,
                                 std::size_t arity) const override {
        // Counts misses as well as hits. The counter is mutable because the lookup is const.
        ++m_lookups;
        auto found = m_functions.find(std::make_tuple(utf8(namespaceURI), utf8(localName), arity));
        // The pointer leads into the map, which keeps its elements in place when others are added.
        // It stays good as long as the entry and this resolver live.
        return found == m_functions.end() ? nullptr : &found->second;
    }

    mutable int m_lookups = 0;

private:
    std::map<std::tuple<std::string, std::string, std::size_t>, Function> m_functions;
};

class MapVariables : public OvrinXPathVariableResolver {
public:
    const OvrinXPathResult* resolveVariable(const OvrinDOMString& namespaceURI,
                                            const OvrinDOMString& localName) const override {
        // The key is the URI, a bar and the local name, so a variable in no namespace is stored
        // under a key such as "|v".
        auto found = m_values.find(utf8(namespaceURI) + "|" + utf8(localName));
        return found == m_values.end() ? nullptr : &found->second;
    }

    // Tests fill this directly and must build the keys in the form the lookup uses.
    std::map<std::string, OvrinXPathResult> m_values;
};

struct Case {
    const char* expression;
    const char* value;  // string(expression)
};

// The offset counts from the start of the expression: in "1 + ex:nothing()" the failing call
// stands at 4.
struct ErrorCase {
    const char* expression;
    OvrinXPathException::Kind kind;
    std::size_t offset;
};

class ResolverTest : public ::testing::TestWithParam<Mode> {
protected:
    ResolverTest()
        : m_parsed(GetParam()),
          m_document(m_parsed.text("<r><n id='a'>1</n><n id='b'>2</n><n id='c'>3</n></r>")),
          m_other(m_parsed.text("<o><i>x</i><i>y</i></o>")),
          m_context(*m_document) {
        m_context.setNamespace(u16("ex"), u16(kEx));
        // The context gets the address of a table that is still empty. That is enough, since
        // lookups come only when an expression is compiled or evaluated, after the constructor has
        // filled it.
        m_context.setFunctionResolver(&m_functions);
        m_functions.add(kEx, "twice", 1, [](const OvrinXPathFunctionCall& call) {
            return OvrinXPathResult::fromNumber(2 * call.getArgument(0).toNumber());
        });
        m_functions.add(kEx, "join", 2, [](const OvrinXPathFunctionCall& call) {
            return OvrinXPathResult::fromString(
                u16(utf8(call.getArgument(0).toString()) + utf8(call.getArgument(1).toString())));
        });
        m_functions.add(kEx, "is", 1, [](const OvrinXPathFunctionCall& call) {
            return OvrinXPathResult::fromBoolean(call.getArgument(0).toBoolean());
        });
        // Walks from the last child backwards, so the nodes come out as y, x. A result in document
        // order therefore shows that the evaluator sorted them.
        m_functions.add(kEx, "other", 0, [this](const OvrinXPathFunctionCall&) {
            std::vector<const OvrinNode*> nodes;
            for (const OvrinNode* i = m_other->getDocumentElement()->getLastChild(); i != nullptr;
                 i = i->getPreviousSibling()) {
                nodes.push_back(i);
            }
            return OvrinXPathResult::fromNodes(nodes);
        });
        // Where the call stands: "position/size:name".
        m_functions.add(kEx, "where", 0, [](const OvrinXPathFunctionCall& call) {
            return OvrinXPathResult::fromString(u16(std::to_string(call.getPosition()) + "/" +
                                                    std::to_string(call.getSize()) + ":" +
                                                    utf8(call.getContextNode().getNodeName())));
        });
        // The number of nodes of its node-set argument.
        m_functions.add(kEx, "size", 1, [](const OvrinXPathFunctionCall& call) {
            // Asking a value that is no node-set for its nodes throws, which the error table uses
            // with ex:size(1).
            return OvrinXPathResult::fromNumber(
                static_cast<double>(call.getArgument(0).getNodes().size()));
        });
        // The return type is spelled out because a lambda body that only throws would otherwise
        // deduce void.
        m_functions.add(kEx, "fail", 0, [](const OvrinXPathFunctionCall&) -> OvrinXPathResult {
            throw std::runtime_error("broken");
        });
        m_functions.add(kEx, "refuse", 0, [](const OvrinXPathFunctionCall&) -> OvrinXPathResult {
            throw OvrinXPathException(OvrinXPathException::TYPE, "refused");
        });
        // An unprefixed function outside the core library, as a stylesheet's
        // key(): the elements whose id is the second argument.
        m_functions.add("", "key", 2, [](const OvrinXPathFunctionCall& call) {
            std::string id = utf8(call.getArgument(1).toString());
            // The path is absolute, so it searches the whole document of the context node wherever
            // the call stands. It is compiled without a context, as it uses no prefix and no
            // extension function.
            OvrinXPathResult all = OvrinXPath::compile("//*[@id]").evaluate(call.getContextNode());
            std::vector<const OvrinNode*> found;
            for (const OvrinNode* node : all.getNodes()) {
                const auto* element = static_cast<const OvrinElement*>(node);
                if (utf8(element->getAttribute(u16("id"))) == id) {
                    found.push_back(node);
                }
            }
            return OvrinXPathResult::fromNodes(found);
        });
        // A core function's name: never called.
        m_functions.add("", "count", 1, [](const OvrinXPathFunctionCall&) {
            // A wrong choice would show at once: count(/r/n) must give 3, and this function would
            // make it 99.
            return OvrinXPathResult::fromNumber(99);
        });
    }

    // Compares by string value, so a number shows as "6" and a node-set as the text of its first
    // node.
    std::string value(const std::string& expression) {
        m_context.setContextNode(*m_document);
        return utf8(OvrinXPath::compile(expression, m_context).evaluate(m_context).toString());
    }

    // The kind and offset of the error compiling and evaluating raises.
    void expectErrors(const std::vector<ErrorCase>& cases) {
        // One try block spans compiling and evaluating, so a case states which error comes but not
        // at which of the two stages. A case that raises nothing is reported, and the loop goes on
        // with the next one.
        for (const ErrorCase& c : cases) {
            try {
                m_context.setContextNode(*m_document);
                OvrinXPath::compile(c.expression, m_context).evaluate(m_context);
                ADD_FAILURE() << c.expression << ": no exception";
            } catch (const OvrinXPathException& error) {
                EXPECT_EQ(error.getKind(), c.kind) << c.expression << ": " << error.what();
                EXPECT_EQ(error.getOffset(), c.offset) << c.expression << ": " << error.what();
            }
        }
    }

    // The order of these members matters. The parser object comes first because the initialisers
    // of both documents call it, and the function table comes before the context that points to
    // it, so it is destroyed after the context.
    Parsed m_parsed;
    OvrinDocument* m_document;
    OvrinDocument* m_other;
    TableResolver m_functions;
    OvrinXPathContext m_context;
};

TEST_P(ResolverTest, ExtensionFunctionsTakeAndReturnEachType) {
    // In /r/n[last()][ex:where() = '1/1:n'] the first predicate leaves one node, so the second
    // sees position 1 of size 1. In the last case doubling gives 2, 4 and 6; the values above 3
    // belong to the second and third n, and [1] then takes the one with text 2.
    for (const Case& c : std::vector<Case>{
             {"ex:twice(3)", "6"},
             {"ex:twice('4') + 1", "9"},
             {"ex:twice(/r/n[2])", "4"},
             {"ex:join('a', ex:twice(2))", "a4"},
             {"ex:join(/r/n, true())", "1true"},
             {"ex:is(1) and not(ex:is(0))", "true"},
             {"ex:size(/r/n)", "3"},
             {"ex:size(/r/n[. > 1] | /r)", "3"},
             // Unprefixed, not a core function: the resolver's.
             {"key('k', 'b')", "2"},
             {"count(key('k', 'c') | key('k', 'a'))", "2"},
             {"key('k', 'c')/preceding-sibling::n[1]", "2"},
             // A core function's name stays the core function.
             {"count(/r/n)", "3"},
             // The call sees where it stands.
             {"ex:where()", "1/1:#document"},
             {"/r/n[ex:where() = '2/3:n']/@id", "b"},
             {"/r/n[last()][ex:where() = '1/1:n']", "3"},
             {"count(/r/n[ex:twice(position()) = 4])", "1"},
             {"string(/r/n[ex:twice(.) > 3][1])", "2"},
         }) {
        EXPECT_EQ(value(c.expression), c.value) << c.expression;
    }
}

TEST_P(ResolverTest, NodeSetsMayHoldNodesOfAnotherDocument) {
    m_context.setContextNode(*m_document);
    auto nodes = [&](const std::string& expression) {
        return describe(OvrinXPath::compile(expression, m_context).evaluate(m_context));
    };
    // Put in document order, though given backwards.
    EXPECT_EQ(nodes("ex:other()/text()"), (Strings{"#text:x", "#text:y"}));
    // Both i elements have the same parent, so the predicate's single node and its one parent give
    // one entry.
    EXPECT_EQ(nodes("ex:other()[2]/.."), (Strings{"o"}));
    // The two nodes share their ancestors, the element o and its document node, and each is
    // counted once: 2.
    EXPECT_EQ(value("count(ex:other()/ancestor::node())"), "2");
    // The first and last operands are the same two i elements, so the union holds 2 + 3 = 5 nodes
    // and not 7.
    EXPECT_EQ(value("count(ex:other()//self::i | /r/n | ex:other())"), "5");
    // The order across documents is the same in every evaluation and for
    // either order of the operands; each document's nodes stay together and
    // in their own order.
    Strings mixed = nodes("/r/n[1] | ex:other() | /r/n[3]");
    // The same three operands in another order must give the same list, or the order would depend
    // on how the expression is written.
    EXPECT_EQ(nodes("ex:other() | /r/n[3] | /r/n[1]"), mixed);
    // Stops the test here on another size, because the slices below read the first entry and cut
    // after the second.
    ASSERT_EQ(mixed.size(), 4u);
    // Which document comes first is left open, so the first name decides. With i, i, n, n the last
    // two entries are ours; an interleaved list would fail the comparisons below.
    Strings ours = mixed[0] == "n" ? Strings(mixed.begin(), mixed.begin() + 2)
                                   : Strings(mixed.begin() + 2, mixed.end());
    Strings theirs = mixed[0] == "n" ? Strings(mixed.begin() + 2, mixed.end())
                                     : Strings(mixed.begin(), mixed.begin() + 2);
    EXPECT_EQ(ours, (Strings{"n", "n"}));
    EXPECT_EQ(theirs, (Strings{"i", "i"}));
    // An absolute path inside a predicate reads each node's own document.
    EXPECT_EQ(value("count(ex:other()[count(/o/i) = 2])"), "2");
    // The evaluation starts in the document that has r, yet the predicate looks from the root of
    // each i's own document, where there is none, so both nodes drop out.
    EXPECT_EQ(value("count(ex:other()[/r])"), "0");
}

TEST_P(ResolverTest, ErrorsOfResolversAndTheirFunctions) {
    // Errors found by the evaluator point at the part at fault: in count(ex:twice(1)) the argument
    // starts at 6. Those thrown within a function body, by ex:refuse and by ex:size on a number,
    // come without an offset.
    expectErrors({
        // Decided at compile time by the static context's resolver.
        {"ex:join('a')", OvrinXPathException::UNKNOWN_FUNCTION, 0},
        {"1 + ex:nothing()", OvrinXPathException::UNKNOWN_FUNCTION, 4},
        {"nothing(1)", OvrinXPathException::UNKNOWN_FUNCTION, 0},
        {"count(1, 2)", OvrinXPathException::ARITY, 0},
        // Thrown inside: a std::exception becomes the extension kind; the
        // evaluator's own exception passes as it is.
        {"1 + ex:fail()", OvrinXPathException::EXTENSION_FUNCTION, 4},
        {"concat('a', ex:refuse())", OvrinXPathException::TYPE, npos()},
        // Values that are no node-sets where node-sets are needed.
        {"count(ex:twice(1))", OvrinXPathException::TYPE, 6},
        {"ex:twice(1)/a", OvrinXPathException::TYPE, 0},
        {"ex:size(1)", OvrinXPathException::TYPE, npos()},
    });
    try {
        value("ex:fail()");
    } catch (const OvrinXPathException& error) {
        // The text of the original std::exception must survive inside the exception that replaces
        // it.
        EXPECT_NE(error.getMessage().find("broken"), std::string::npos) << error.what();
    }
    // Without a resolver at compile time, names outside the core library
    // stay compile errors.
    EXPECT_EQ(compileErrorKind("key('k', 'a')"), OvrinXPathException::UNKNOWN_FUNCTION);
}

TEST_P(ResolverTest, APrefixUnboundAtCompileTimeIsLeftToTheEvaluation) {
    // The compile succeeds although q is unknown to this context, while ex is bound to its URI
    // here.
    OvrinXPath path = OvrinXPath::compile("q:twice(2) + ex:twice(1)", m_context);
    OvrinXPathContext context(*m_document);
    context.setFunctionResolver(&m_functions);
    // ex was fixed at compile time; q is the evaluation's.
    context.setNamespace(u16("ex"), u16("urn:elsewhere"));
    context.setNamespace(u16("q"), u16(kEx));
    // 2 * 2 + 2 * 1 = 6. Rebinding ex to a URI without functions must not disturb the second term.
    EXPECT_EQ(path.evaluate(context).toNumber(), 6);
    // Looked up once per evaluation, not once per call.
    m_functions.m_lookups = 0;
    // The counter is reset before the compile, so a lookup there would count too. The predicate
    // calls the function for three n elements, yet one lookup is expected in all.
    OvrinXPath::compile("count(/r/n[q:twice(.) > 2])", m_context).evaluate(context);
    EXPECT_EQ(m_functions.m_lookups, 1);
    OvrinXPathContext unbound(*m_document);
    unbound.setFunctionResolver(&m_functions);
    // A context without the prefix is no error in itself; it matters only to an expression that
    // uses q.
    EXPECT_EQ(errorKind("1", *m_document, &unbound), std::nullopt);
    try {
        path.evaluate(unbound);
        ADD_FAILURE() << "q is bound nowhere";
    } catch (const OvrinXPathException& error) {
        EXPECT_EQ(error.getKind(), OvrinXPathException::UNBOUND_PREFIX);
    }
    OvrinXPathContext noResolver(*m_document);
    noResolver.setNamespace(u16("q"), u16(kEx));
    try {
        path.evaluate(noResolver);
        ADD_FAILURE() << "no resolver at evaluation";
    } catch (const OvrinXPathException& error) {
        EXPECT_EQ(error.getKind(), OvrinXPathException::UNKNOWN_FUNCTION);
        // The error points at q:twice, which stands at the start; the other call starts at 13.
        EXPECT_EQ(error.getOffset(), 0u);
    }
}

TEST_P(ResolverTest, CoreFunctionsAreKnownByName) {
    for (const char* name : {"count", "concat", "last", "round", "namespace-uri", "lang"}) {
        EXPECT_TRUE(OvrinXPath::isCoreFunction(u16(name))) << name;
    }
    // The names are matched exactly: another case, a prefix or an empty name is no match, and text
    // is a node test, not a function.
    for (const char* name : {"key", "document", "current", "", "Count", "ex:count", "text"}) {
        EXPECT_FALSE(OvrinXPath::isCoreFunction(u16(name))) << name;
    }
}

TEST_P(ResolverTest, VariablesByExpandedNameAndThroughAResolver) {
    OvrinXPathContext context(*m_document);
    context.setNamespace(u16("ex"), u16(kEx));
    // A second prefix for the same URI shows that variables are found by URI and local name,
    // whatever prefix the expression uses.
    context.setNamespace(u16("same"), u16(kEx));
    context.setVariable(u16(kEx), u16("v"), OvrinXPathResult::fromString(u16("ns")));
    context.setVariable(u16("v"), OvrinXPathResult::fromString(u16("plain")));
    MapVariables resolved;
    OvrinXPathResult nodes = OvrinXPath::compile("/r/n[. > 1]").evaluate(*m_document);
    resolved.m_values[std::string(kEx) + "|nodes"] = nodes;
    // The context has its own v in no namespace, and that one wins, so this value must not appear.
    resolved.m_values["|v"] = OvrinXPathResult::fromString(u16("shadowed"));
    resolved.m_values["|other"] = OvrinXPath::compile("/o/i").evaluate(*m_other);
    context.setVariableResolver(&resolved);
    // A resolved node-set acts like a selected one: $ex:nodes holds the second and third n, so its
    // union with /r/n has 3 nodes and not 5. $other brings two nodes of the other document, which
    // with r make 3.
    for (const Case& c : std::vector<Case>{
             {"$ex:v", "ns"},
             {"$same:v", "ns"},
             {"$v", "plain"},
             {"count($ex:nodes)", "2"},
             {"$ex:nodes[2]/@id", "c"},
             {"count(/r/n[. = $same:nodes])", "2"},
             {"count($ex:nodes | /r/n)", "3"},
             {"count($other | /r)", "3"},
             {"$other[last()]", "y"},
         }) {
        EXPECT_EQ(str(c.expression, *m_document, &context), c.value) << c.expression;
    }
    // The resolver returns null for this name, which has to end as an unbound variable.
    EXPECT_EQ(errorKind("$ex:none", *m_document, &context), OvrinXPathException::UNBOUND_VARIABLE);
    EXPECT_EQ(errorKind("$q:v", *m_document, &context), OvrinXPathException::UNBOUND_PREFIX);
    // A static context fixes the prefix for every evaluation.
    OvrinXPathContext statics;
    // This context has no node and no variables; compiling needs only its prefix. The evaluating
    // context does not bind s, so finding the value proves that the URI was kept in the compiled
    // expression.
    statics.setNamespace(u16("s"), u16(kEx));
    OvrinXPath fixed = OvrinXPath::compile("$s:v", statics);
    EXPECT_EQ(utf8(fixed.evaluate(context).toString()), "ns");
}

INSTANTIATE_TEST_SUITE_P(Modes, ResolverTest, ::testing::Values(Mode::BUILD, Mode::MAPPING),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             // The mode's name becomes part of the test name, where the test
                             // library takes only letters, digits and underscores.
                             return std::string(modeName(info.param));
                         });

}  // namespace
