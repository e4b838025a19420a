// The XPath data model over the DOM: entity references, adjacent text and
// CDATA, namespace nodes, what lies outside the model, id(), and document
// order across attributes and namespace nodes. Each table runs on
// documents parsed in build and in mapping mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinElement.hpp"
#include "tests/xpath/support/XPathTestSupport.hpp"
#include "xpath/OvrinXPathNamespaceNode.hpp"

using namespace xpath_test;

namespace {

using Strings = std::vector<std::string>;

// Results are compared as strings: a count is written "2", a comparison "true", and a node-set
// gives the string-value of its first node in document order.
struct Case {
    const char* expression;
    const char* value;  // string(expression)
};

// An element is described by its name, an attribute as @name=value and a namespace node as
// ns:prefix=uri. An empty list means that the expression selects nothing.
struct NodesCase {
    const char* expression;
    Strings nodes;  // describe() of the node-set
};

class DataModelTest : public ::testing::TestWithParam<Mode> {
protected:
    DataModelTest() : m_parsed(GetParam()) {}

    // Checks with EXPECT because ASSERT macros work only in functions that return void. A null
    // document is therefore reported here but still returned to the caller.
    OvrinDocument* parse(const std::string& xml) {
        OvrinDocument* document = m_parsed.text(xml);
        EXPECT_NE(document, nullptr);
        return document;
    }

    // A context is passed where expressions use namespace prefixes. A mismatch is reported with
    // its expression and the rest of the table still runs.
    void checkValues(const OvrinNode& node, const std::vector<Case>& cases,
                     OvrinXPathContext* context = nullptr) {
        for (const Case& c : cases) {
            EXPECT_EQ(str(c.expression, node, context), c.value) << c.expression;
        }
    }

    // Whole lists are compared, so a node out of document order or given twice fails as surely as
    // a missing one.
    void checkNodes(const OvrinNode& node, const std::vector<NodesCase>& cases,
                    OvrinXPathContext* context = nullptr) {
        for (const NodesCase& c : cases) {
            EXPECT_EQ(describe(eval(c.expression, node, context)), c.nodes) << c.expression;
        }
    }

    Parsed m_parsed;
};

// An entity reference holds an element between two texts; the text before
// it, its first text, and after it a text, a CDATA section and a text.
const char* const kEntities =
    "<!DOCTYPE r [<!ENTITY ent 'x<b>y</b>z'><!ENTITY inner '&ent;!'>]>"
    "<r>a&ent;b<![CDATA[c]]>d<i>&inner;</i><!--k--></r>";

TEST_P(DataModelTest, EntityReferencesAreTransparentAndAdjacentTextIsOneNode) {
    OvrinDocument* document = parse(kEntities);
    // The children of r come to five: the text "ax" (a, then x from the entity), b, the text
    // "zbcd" (z from the entity, then b, the CDATA c, and d), i and the comment. Inside i the
    // nested entities give "x", b and "z!", so the whole document has six text nodes: ax, y, zbcd,
    // x, y and z!.
    checkValues(*document, {
                               {"count(/r/text())", "2"},
                               {"/r/text()[1]", "ax"},
                               {"/r/text()[2]", "zbcd"},
                               {"count(/r/node())", "5"},
                               {"name(/r/b/..)", "r"},
                               {"string(/r)", "axyzbcdxyz!"},
                               {"count(//text())", "6"},
                               {"/r/b/following-sibling::node()[1]", "zbcd"},
                               {"/r/b/preceding-sibling::node()[1]", "ax"},
                               {"count(/r/b/preceding-sibling::node())", "1"},
                               {"/r/text()[1]/following::text()[1]", "y"},
                               {"/r/i/b/following-sibling::text()", "z!"},
                               {"count(/r/i/node())", "3"},
                               {"name(/r/i/b/parent::*)", "i"},
                               {"count(//b/ancestor::*)", "2"},
                               {"/r/comment()/preceding::text()[1]", "z!"},
                               {"/r/descendant::text()[last()]", "z!"},
                               {"/r/node()[last()]", "k"},
                               {"/r/text()[last()]", "zbcd"},
                               {"/r/i/descendant::node()[last()]", "z!"},
                               {"/descendant::b[last()]", "y"},
                               {"/r/comment()/preceding::text()[2]", "y"},
                               {"/r/comment()/preceding::text()[3]", "x"},
                           });
    // Nothing selects an entity reference node.
    EXPECT_EQ(str("count(//node())", *document), "11");
}

TEST_P(DataModelTest, ATextNodeInsideARunStandsForTheRun) {
    OvrinDocument* document = parse(kEntities);
    // The DOM's text "b" after the entity reference, given as context node.
    const OvrinNode* b =
        document->getDocumentElement()->getFirstChild()->getNextSibling()->getNextSibling();
    // Guards the walk above: the first child is "a", the next is the entity reference, and the
    // third is the DOM text wanted here.
    ASSERT_EQ(utf8(b->getNodeValue()), "b");
    EXPECT_EQ(str(".", *b), "zbcd");
    // The two are the element b and the text "ax". The "z" in front of this node belongs to its
    // own run and is not counted as a sibling.
    EXPECT_EQ(str("count(preceding-sibling::node())", *b), "2");
    OvrinXPathResult self = eval(".", *b);
    ASSERT_EQ(self.getNodes().size(), 1u);
    // A run is represented by its first DOM node, here the "z" inside the entity reference.
    // getNodeValue() gives that node's own data, while string() above gives the whole run, so code
    // that needs the full text must not read the node value.
    EXPECT_EQ(utf8(self.getNodes()[0]->getNodeValue()), "z");
}

TEST_P(DataModelTest, StringValuesReadOneTextInPlaceAndJoinTheRest) {
    // An element with one text child and a text alone in its run are read
    // in place; any other shape is joined from its texts.
    OvrinDocument* document = parse(
        "<!DOCTYPE r [<!ENTITY e '12'>]><r><a>1</a><b><![CDATA[1]]></b>"
        "<c>1<![CDATA[2]]></c><d>&e;</d><f>1<!--x--></f><g/><h><i>1</i>2</h></r>");
    // By string-value a, b and f are "1", since the comment in f adds nothing; c, d and h are
    // "12"; g is empty. Hence three matches for '12' and three for the value of /r/a. The
    // comparisons of c with '1' catch a reader that stops at the first DOM text of a run.
    checkValues(*document, {
                               {"/r/a = 1", "true"},
                               {"/r/a = '1'", "true"},
                               {"/r/b = '1'", "true"},
                               {"/r/c = '12'", "true"},
                               {"/r/c = '1'", "false"},
                               {"/r/d = '12'", "true"},
                               {"/r/f = '1'", "true"},
                               {"/r/g = ''", "true"},
                               {"/r/h = '12'", "true"},
                               {"/r/a/text() = '1'", "true"},
                               {"/r/c/text() = '12'", "true"},
                               {"/r/c/text() = '1'", "false"},
                               {"/r/* = /r/c", "true"},
                               {"count(/r/*[. = '12'])", "3"},
                               {"count(/r/*[. = /r/a])", "3"},
                               {"contains(/r/c, '2')", "true"},
                               {"string-length(/r/h/i)", "1"},
                           });
}

TEST_P(DataModelTest, OutsideTheModelAndParentsOfAttributes) {
    OvrinDocument* document =
        parse("<?xml version='1.0'?><!DOCTYPE r [<!ELEMENT r ANY>]><?pi data?><r a='1'/><!--c-->");
    // The XML declaration and the document type are not nodes of the model, which leaves the
    // processing instruction, r and the comment. From the attribute, r is an ancestor and so lies
    // on neither the following nor the preceding axis; each of those holds one node, the comment
    // and the processing instruction.
    checkValues(*document, {
                               {"count(/node())", "3"},
                               {"name(/node()[1])", "pi"},
                               {"/processing-instruction('pi')", "data"},
                               {"name(/r/@a/..)", "r"},
                               {"count(/r/@a/ancestor::node())", "2"},
                               {"count(/r/node())", "0"},
                               {"count(/r/@a/following::node())", "1"},
                               {"count(/r/@a/preceding::node())", "1"},
                               {"count(/r/following-sibling::node())", "1"},
                               {"count(/r/preceding-sibling::node())", "1"},
                               {"count(/r/descendant::node())", "0"},
                           });
}

const char* const kNamespaces =
    "<r xmlns='urn:d' xmlns:p='urn:p'>"
    "<e xmlns:q='urn:q' a='1' p:b='2'><f xmlns=''/><p:g/></e></r>";

TEST_P(DataModelTest, NamespaceAxisGivesEachPrefixInScopeWithXml) {
    OvrinDocument* document = parse(kNamespaces);
    OvrinXPathContext context(*document);
    // An unprefixed name in XPath 1.0 means no namespace, so the document's default namespace
    // needs a prefix here. That is also why f, which undeclares the default, is written without
    // one while its parent is d:e.
    context.setNamespace(u16("d"), u16("urn:d"));
    context.setNamespace(u16("p"), u16("urn:p"));
    const std::string xml = "ns:xml=http://www.w3.org/XML/1998/namespace";
    // The expected order within one element is xml first, then the element's own declarations,
    // then those inherited: for e that is q, followed by the default and p from r. Each element
    // has namespace nodes of its own, so the p of r and the p of e are two nodes in the union
    // below, one on either side of e.
    checkNodes(*document,
               {
                   {"/d:r/namespace::*", {xml, "ns:=urn:d", "ns:p=urn:p"}},
                   {"/d:r/d:e/namespace::*", {xml, "ns:q=urn:q", "ns:=urn:d", "ns:p=urn:p"}},
                   // xmlns='' takes the default namespace away.
                   {"/d:r/d:e/f/namespace::*", {xml, "ns:q=urn:q", "ns:p=urn:p"}},
                   {"/d:r/d:e/d:e", {}},
                   {"/d:r/d:e/namespace::q", {"ns:q=urn:q"}},
                   {"/d:r/d:e/namespace::node()[name() = 'p']", {"ns:p=urn:p"}},
                   // Declarations are not attributes.
                   {"/d:r/d:e/@*", {"@a=1", "@p:b=2"}},
                   {"/d:r/@*", {}},
                   {"/d:r/d:e/namespace::*/..", {"e"}},
                   // Namespace nodes come after their element and before
                   // its attributes and children.
                   {"/d:r/d:e/f | /d:r/d:e/@* | /d:r/d:e/namespace::p | /d:r/d:e | "
                    "/d:r/namespace::p",
                    {"ns:p=urn:p", "e", "ns:p=urn:p", "@a=1", "@p:b=2", "f"}},
                   {"(/d:r/d:e/namespace::* | /d:r/d:e/namespace::*)[last()]", {"ns:p=urn:p"}},
                   {"/d:r/d:e/namespace::q/following::*", {"f", "p:g"}},
                   {"/d:r/d:e/namespace::q/preceding::*", {}},
                   {"/d:r/d:e/namespace::q/ancestor::*", {"r", "e"}},
                   {"/d:r/d:e/namespace::q/self::node()", {"ns:q=urn:q"}},
               },
               &context);
    // The 14 namespace nodes are three on r (xml, default, p), four on e (those and q), three on
    // f, which loses the default, and four on p:g. A namespace node's name is its prefix, its own
    // namespace URI is empty, and it has no children, attributes or namespaces.
    checkValues(*document,
                {
                    {"name(/d:r/d:e/namespace::q)", "q"},
                    {"local-name(/d:r/d:e/namespace::q)", "q"},
                    {"namespace-uri(/d:r/d:e/namespace::q)", ""},
                    {"count(/d:r/d:e/namespace::*/namespace::*)", "0"},
                    {"count(/d:r/d:e/namespace::*/@*)", "0"},
                    {"count(/d:r/d:e/namespace::*/node())", "0"},
                    {"count(/namespace::*)", "0"},
                    {"count(//namespace::*)", "14"},
                    {"namespace-uri(/d:r/d:e/@p:b)", "urn:p"},
                },
                &context);
}

// One entity's elements under two references, each with the bindings in
// scope where it stands.
TEST_P(DataModelTest, ElementsFromAnEntityTakeTheNamespacesOfEachReference) {
    OvrinDocument* document = parse(
        "<!DOCTYPE r [<!ENTITY e '<b/>'><!ENTITY f \"<p:c p:a='1'/>\">]>"
        "<r><x xmlns='urn:d' xmlns:p='urn:1'>&e;&f;</x><y xmlns:p='urn:2'>&e;&f;</y></r>");
    OvrinXPathContext context(*document);
    context.setNamespace(u16("d"), u16("urn:d"));
    // Under x the unprefixed b falls into urn:d and p means urn:1; under y the same entity text
    // gives a b in no namespace and p means urn:2. In both, *[2] is the p:c element, because the
    // first entity supplies the first child. An answer kept per entity rather than per reference
    // would fail one of the two halves.
    checkValues(*document,
                {
                    {"count(/r/y/b)", "1"},
                    {"namespace-uri(/r/y/b)", ""},
                    {"count(/r/d:x/d:b)", "1"},
                    {"namespace-uri(/r/y/*[2])", "urn:2"},
                    {"namespace-uri(/r/y/*[2]/@*)", "urn:2"},
                    {"/r/y/*[2]/namespace::p", "urn:2"},
                    {"namespace-uri(/r/d:x/*[2])", "urn:1"},
                    {"namespace-uri(/r/d:x/*[2]/@*)", "urn:1"},
                },
                &context);
}

TEST_P(DataModelTest, NamespaceNodesLiveAsLongAsTheirResult) {
    OvrinDocument* document = parse(kNamespaces);
    // The prefix q is declared on e and in scope on e, f and p:g, hence three nodes. They are not
    // part of the DOM tree, so the results have to keep them alive.
    OvrinXPathResult kept = OvrinXPath::compile("//namespace::q").evaluate(*document);
    OvrinXPathResult copy = kept;
    // Leaves the copy as the only holder, so the checks below would read freed nodes if copies did
    // not share ownership.
    kept = OvrinXPathResult();
    ASSERT_EQ(copy.getNodes().size(), 3u);
    const OvrinNode* node = copy.getNodes()[0];
    EXPECT_TRUE(OvrinXPathNamespaceNode::isNamespaceNode(*node));
    EXPECT_EQ(utf8(node->getNodeValue()), "urn:q");
    EXPECT_EQ(utf8(node->getParentNode()->getNodeName()), "e");
    // The const_cast is there only to reach the setter, which must refuse: a namespace node is
    // read-only.
    EXPECT_THROW(const_cast<OvrinNode*>(node)->setNodeValue(u16("x")), OvrinDOMException);
    // A variable that holds them passes them on to a later result.
    OvrinXPathContext context(*document);
    context.setVariable(u16("ns"), copy);
    // From here the variable in the context is the only holder of the nodes.
    copy = OvrinXPathResult();
    OvrinXPathResult later = OvrinXPath::compile("$ns[1]").evaluate(context);
    // Overwriting the variable drops that holder too, so the node read below lives through the
    // later result alone.
    context.setVariable(u16("ns"), OvrinXPathResult());
    ASSERT_EQ(later.getNodes().size(), 1u);
    EXPECT_EQ(utf8(later.getNodes()[0]->getNodeName()), "q");
}

// Only id is declared as type ID. The third element's name='a' and the first one's name='n' are
// decoys that id() must not find. There is no white space between the elements, so the last child
// of r is the second ref.
const char* const kIds =
    "<!DOCTYPE r [<!ATTLIST e id ID #IMPLIED name CDATA #IMPLIED>]>"
    "<r><e id='a' name='n'/><e id='b'/><e id='c' name='a'/><ref>c  a\n zz</ref><ref>b</ref></r>";

TEST_P(DataModelTest, IdFindsElementsByTheirIdAttributes) {
    OvrinDocument* document = parse(kIds);
    // A string argument is split at white space, tabs and line breaks included; repeats fold into
    // one node and tokens without a match are ignored. A node-set argument is read node by node:
    // the refs give c, a, zz and b, and the answer comes in document order as a, b, c. The number
    // 1 is first turned into the string "1", which no element has as its ID.
    checkNodes(*document, {
                              {"id('a')/@id", {"@id=a"}},
                              {"id('c a a')/@id", {"@id=a", "@id=c"}},
                              {"id(' b\tzz ')/@id", {"@id=b"}},
                              {"id(/r/ref)/@id", {"@id=a", "@id=b", "@id=c"}},
                              {"id('n')", {}},
                              {"id('')", {}},
                              {"id(1)", {}},
                              {"id('a')/following-sibling::e[1]/@id", {"@id=b"}},
                          });
    const OvrinNode* ref = document->getDocumentElement()->getLastChild();
    EXPECT_EQ(str("id(.)/@id", *ref), "b");
}

TEST_P(DataModelTest, ReverseAxesCountPositionsFromTheContextNode) {
    OvrinDocument* document =
        parse("<r><a><b/><c/><d><x>1</x><x>2</x></d></a><e><x>3</x><f><x>4</x></f></e></r>");
    // Inside a step, positions on a reverse axis count away from the context node, though the
    // resulting set is in document order; parentheses make the count follow document order
    // instead. From the x holding 4, preceding::* runs x3, x2, x1, d, c, b, a, so [4] is d and
    // [last() - 1] is b.
    checkNodes(*document, {
                              {"/r/a/d/preceding-sibling::*[1]", {"c"}},
                              {"/r/a/d/preceding-sibling::*[last()]", {"b"}},
                              {"/r/a/d/preceding-sibling::*[position() <= 2]", {"b", "c"}},
                              {"(/r/a/d/preceding-sibling::*)[1]", {"b"}},
                              {"//f/x/ancestor::*[1]", {"f"}},
                              {"//f/x/ancestor::*[last()]", {"r"}},
                              {"//f/x/ancestor-or-self::*[2]", {"f"}},
                              {"//f/x/preceding::x[1]", {"x"}},
                              {"//f/x/preceding::*[2]", {"x"}},
                              // a precedes x4 without being its ancestor; e and r are.
                              {"//f/x/preceding::*[4]", {"d"}},
                              {"//f/x/preceding::*[last()]", {"a"}},
                              {"//f/x/preceding::*[last() - 1]", {"b"}},
                              {"//f/parent::*", {"e"}},
                              {"//x/parent::*[1]", {"d", "e", "f"}},
                              {"//x[2]/preceding::x[1]/following::x[1]", {"x"}},
                          });
    // A predicate applies to each context node apart, and the selections are then merged. For
    // ancestor::*[2] the x elements 1 and 2 both give a, 3 gives r and 4 gives e, so the count is
    // three. For //x[1] the starting nodes are 1, 3 and 4; their next x elements are 2, 4 and
    // none, so the count is two.
    checkValues(*document, {
                               {"//f/x/preceding::x[1]", "3"},
                               {"//f/x/preceding::x[2]", "2"},
                               {"//f/x/preceding::x[position() = last()]", "1"},
                               {"count(//x/preceding::x)", "3"},
                               {"count(//x/following::x)", "3"},
                               {"count(//x[1]/following::x[1])", "2"},
                               {"//x[. = 3]/following::x[1]", "4"},
                               {"count(//x/ancestor::*[2])", "3"},
                               {"count(//x/preceding-sibling::x[1])", "1"},
                               {"//d/x[last()]", "2"},
                               // The last x child of each parent, the first of them.
                               {"//x[last()]", "2"},
                               {"(//x)[last()]", "4"},
                               {"count(//x[1])", "3"},
                               {"(//x)[2]", "2"},
                               {"/r/descendant::x[last()]", "4"},
                               {"/r/descendant-or-self::*[last()]", "4"},
                               {"/r/a/descendant::node()[last()]", "2"},
                               {"/r/a/d/descendant-or-self::d[last()]", "12"},
                               {"name(/r/*[last()])", "e"},
                               {"count(/r/a/b/descendant::*[last()])", "0"},
                           });
}

INSTANTIATE_TEST_SUITE_P(Modes, DataModelTest, ::testing::Values(Mode::BUILD, Mode::MAPPING),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             // The mode's name becomes the suffix of the test name, so it must
                             // differ between the modes and hold only letters, digits and
                             // underscores.
                             return std::string(modeName(info.param));
                         });

}  // namespace
