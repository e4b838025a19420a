#include "document/BrenicTreeWalker.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_DOMImplementation.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/MemBufInputSource.hpp"

namespace {

// Records every call as "+label" (enter) or "-label" (leave). The label is
// the node name; for text, CDATA sections and comments the data, and for a
// document type
// "doctype".
class RecordingWalker : public BrenicTreeWalker {
public:
    std::vector<std::string> calls;
    // Throws from the enterNode call with this index (counting from 0).
    int throwAtEnter = -1;

    static std::string label(const DOM_Node& node) {
        const short type = node.getNodeType();
        if (type == DOM_Node::TEXT_NODE || type == DOM_Node::COMMENT_NODE ||
            type == DOM_Node::CDATA_SECTION_NODE) {
            return node.getNodeValue().toUTF8();
        }
        if (type == DOM_Node::DOCUMENT_TYPE_NODE) {
            return "doctype";
        }
        return node.getNodeName().toUTF8();
    }

protected:
    void enterNode(const DOM_Node& node) override {
        if (m_enters++ == throwAtEnter) {
            throw std::runtime_error("stop here");
        }
        calls.push_back("+" + label(node));
    }
    void leaveNode(const DOM_Node& node) override { calls.push_back("-" + label(node)); }

private:
    int m_enters = 0;
};

using Calls = std::vector<std::string>;

// <!DOCTYPE root><root>text<element/></root><!--comment-->
DOM_Document makeSmallDocument() {
    DOM_DOMImplementation& impl = DOM_DOMImplementation::getImplementation();
    DOM_DocumentType doctype =
        impl.createDocumentType(DOMString(u"root"), DOMString(), DOMString());
    DOM_Document doc = impl.createDocument(DOMString(), DOMString(u"root"), doctype);
    DOM_Element root = doc.getDocumentElement();
    root.appendChild(doc.createTextNode(DOMString(u"text")));
    root.appendChild(doc.createElement(u"element"));
    doc.appendChild(doc.createComment(DOMString(u"comment")));
    return doc;
}

// #document
//   a
//     b
//       c
//     d
//       e
//     f
//   z (comment)
struct DeepTree {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Element a, b, c, d, e, f;
    DOM_Comment z;

    DeepTree() {
        a = doc.createElement(u"a");
        b = doc.createElement(u"b");
        c = doc.createElement(u"c");
        d = doc.createElement(u"d");
        e = doc.createElement(u"e");
        f = doc.createElement(u"f");
        z = doc.createComment(DOMString(u"z"));
        doc.appendChild(a);
        doc.appendChild(z);
        a.appendChild(b);
        a.appendChild(d);
        a.appendChild(f);
        b.appendChild(c);
        d.appendChild(e);
    }
};

DOM_Document parse(const std::string& xml) {
    DOMParser parser;
    MemBufInputSource source(xml, u"walk.xml");
    parser.parse(source);
    return parser.getDocument();
}

Calls walk(const DOM_Node& start, const DOM_Node& stop) {
    RecordingWalker walker;
    walker.traverse(start, stop);
    return walker.calls;
}

Calls walk(const DOM_Node& start) {
    RecordingWalker walker;
    walker.traverse(start);
    return walker.calls;
}

TEST(BrenicTreeWalkerTest, WalksThatMakeNoCall) {
    const DOM_Document doc = makeSmallDocument();
    const DOM_Node root = doc.getDocumentElement();
    struct Case {
        const char* name;
        Calls calls;
    };
    const std::vector<Case> cases = {
        {"start is stop", walk(root, root)},
        {"document is start and stop", walk(doc, doc)},
        {"both null", walk(DOM_Node(), DOM_Node())},
        {"null start, one argument", walk(DOM_Node())},
        {"null start, some stop", walk(DOM_Node(), root)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.calls.empty()) << c.name;
    }
}

// The document is made twice, once through the DOM operations and once by
// the parser, and both must give the same sequences.
TEST(BrenicTreeWalkerTest, DocumentOrderSequences) {
    const std::vector<std::pair<const char*, DOM_Document>> documents = {
        {"built", makeSmallDocument()},
        {"parsed", parse("<!DOCTYPE root><root>text<element/></root><!--comment-->")},
    };
    for (const auto& named : documents) {
        SCOPED_TRACE(named.first);
        const DOM_Document& doc = named.second;
        ASSERT_FALSE(doc.isNull());
        const DOM_Node root = doc.getDocumentElement();
        const DOM_Node element = root.getLastChild();
        struct Case {
            const char* name;
            Calls actual;
            Calls expected;
        };
        const std::vector<Case> cases = {
            {"first child of the document up to the document",
             walk(doc.getFirstChild(), doc),
             {"+doctype", "-doctype", "+root", "+text", "-text", "+element", "-element", "-root",
              "+comment", "-comment"}},
            {"the whole document from its root",
             walk(doc),
             {"+#document", "+doctype", "-doctype", "+root", "+text", "-text", "+element",
              "-element", "-root", "+comment", "-comment", "-#document"}},
            {"two-argument walk with a null stop is the one-argument walk",
             walk(doc, DOM_Node()),
             {"+#document", "+doctype", "-doctype", "+root", "+text", "-text", "+element",
              "-element", "-root", "+comment", "-comment", "-#document"}},
            {"a leaf with no following sibling, up to its parent",
             walk(element, root),
             {"+element", "-element"}},
            {"the children of the root",
             walk(root.getFirstChild(), root),
             {"+text", "-text", "+element", "-element"}},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(c.actual, c.expected) << c.name;
        }
    }
}

// Attributes, and the entities and notations of the document type, are not
// on the child links and are never reported; an entity reference's children
// are, inside the reference.
TEST(BrenicTreeWalkerTest, ParsedDocumentWithEveryKindOfChild) {
    const DOM_Document doc = parse(
        "<?xml version='1.0'?>\n"
        "<!DOCTYPE r [<!ENTITY e 'in<b/>'><!NOTATION n SYSTEM 'x'>]>\n"
        "<?pi data?>\n"
        "<r a='1' b='2'><![CDATA[c]]>&e;<x/>tail</r>");
    ASSERT_FALSE(doc.isNull());
    const Calls expected = {"+#document", "+doctype", "-doctype", "+pi",   "-pi", "+r",        "+c",
                            "-c",         "+e",       "+in",      "-in",   "+b",  "-b",        "-e",
                            "+x",         "-x",       "+tail",    "-tail", "-r",  "-#document"};
    EXPECT_EQ(walk(doc), expected);
    // From inside the entity reference, the walk climbs out of it and on.
    const DOM_Node reference = doc.getDocumentElement().getFirstChild().getNextSibling();
    ASSERT_EQ(reference.getNodeType(), DOM_Node::ENTITY_REFERENCE_NODE);
    const Calls fromInside = {"+in", "-in", "+b", "-b", "-e", "+x", "-x", "+tail", "-tail", "-r"};
    EXPECT_EQ(walk(reference.getFirstChild(), doc), fromInside);
}

TEST(BrenicTreeWalkerTest, ClimbingAboveANonRootStart) {
    const DeepTree t;
    DOM_Document other = DOM_Document::createDocument();
    DOM_Element foreign = other.createElement(u"foreign");
    other.appendChild(foreign);
    // After c's subtree: b is left without having been entered, then b's
    // following siblings come in full, then a is left, then z, then the
    // document is left last.
    const Calls fromC = {"+c", "-c", "-b", "+d", "+e", "-e",        "-d",
                         "+f", "-f", "-a", "+z", "-z", "-#document"};
    struct Case {
        const char* name;
        Calls actual;
        Calls expected;
    };
    const std::vector<Case> cases = {
        {"one-argument walk from an inner node", walk(t.c), fromC},
        // A stop node that is neither the start nor one of its ancestors is
        // never met while climbing: the walk must end above the root.
        {"stop is an earlier sibling of an ancestor", walk(t.c, t.b.getPreviousSibling()), fromC},
        {"stop is in another document", walk(t.c, foreign), fromC},
        {"stop is a preceding sibling",
         walk(t.d, t.b),
         {"+d", "+e", "-e", "-d", "+f", "-f", "-a", "+z", "-z", "-#document"}},
        // A stop node above the parent: the parent is left without an entry
        // and the walk ends when it climbs to the stop node.
        {"stop is the grandparent",
         walk(t.c, t.a),
         {"+c", "-c", "-b", "+d", "+e", "-e", "-d", "+f", "-f"}},
        // A stop node met when moving to a following node ends the walk there.
        {"stop follows the start", walk(t.c, t.e), {"+c", "-c", "-b", "+d"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
}

// Checks that the calls nest like brackets, one entry and one exit per node,
// and that a leaf's exit follows its entry at once.
void expectBalanced(const Calls& calls, std::size_t nodeCount) {
    std::vector<std::string> open;
    std::size_t enters = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string& call = calls[i];
        if (call[0] == '+') {
            open.push_back(call.substr(1));
            ++enters;
        } else {
            ASSERT_FALSE(open.empty()) << "leave without enter at call " << i;
            ASSERT_EQ(open.back(), call.substr(1)) << "crossed brackets at call " << i;
            open.pop_back();
        }
    }
    EXPECT_TRUE(open.empty());
    EXPECT_EQ(enters, nodeCount);
    EXPECT_EQ(calls.size(), 2 * nodeCount);
}

TEST(BrenicTreeWalkerTest, DeepAndWideTreesAreWalkedIterativelyAndBalanced) {
    // Deep enough that a recursive walk would exhaust the stack. Parsed, as
    // the checked DOM operations would look at every ancestor on each
    // insertion.
    constexpr int kDepth = 200000;
    std::string xml;
    xml.reserve(kDepth * 8);
    for (int level = 0; level < kDepth; ++level) {
        xml += "<n>";
        // A leaf at every tenth level, before the next deeper element, makes
        // the tree wide as well.
        if (level % 10 == 9) {
            xml += "leaf";
        }
    }
    for (int level = 0; level < kDepth; ++level) {
        xml += "</n>";
    }
    const DOM_Document doc = parse(xml);
    ASSERT_FALSE(doc.isNull());
    RecordingWalker walker;
    walker.traverse(doc.getFirstChild(), doc);
    expectBalanced(walker.calls, kDepth + kDepth / 10);
    // Every leaf's exit follows its entry at once.
    for (std::size_t i = 0; i < walker.calls.size(); ++i) {
        if (walker.calls[i] == "+leaf") {
            ASSERT_EQ(walker.calls[i + 1], "-leaf");
        }
    }
    // The same walker serves a second walk with nothing left from the first.
    walker.calls.clear();
    walker.traverse(doc);
    expectBalanced(walker.calls, kDepth + kDepth / 10 + 1);
}

TEST(BrenicTreeWalkerTest, ExceptionFromACallbackEndsTheWalk) {
    const DeepTree t;
    RecordingWalker walker;
    walker.throwAtEnter = 3;  // a, b, c are entered; d's entry throws
    EXPECT_THROW(walker.traverse(t.a, t.doc), std::runtime_error);
    const Calls expected = {"+a", "+b", "+c", "-c", "-b"};
    EXPECT_EQ(walker.calls, expected);
}

}  // namespace
