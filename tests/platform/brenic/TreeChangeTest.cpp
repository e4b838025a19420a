// Child changes: the hierarchy rules of insertBefore, replaceChild,
// appendChild and removeChild, and what successful changes do to the tree.

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_DOMImplementation.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_Entity.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"

#include "support/DomTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

using domtest::codeOf;
using domtest::dump;

namespace {

// <!DOCTYPE root [<!ENTITY e "<x/>t">]>
// <root id="r"><a><b/></a>text&e;<!--c--></root>
struct Tree {
    DOM_Document doc;
    DOM_DocumentType doctype;
    DOM_Entity entity;
    // The element b is the only child of a, two levels under root. That makes it the node to use
    // where a test needs a descendant of root that is not its child.
    DOM_Element root, a, b;
    DOM_Text text;
    // The reference and the first node inside it, the x element. This is the reference's own
    // content, apart from the children of entity, and both are read-only.
    DOM_Node ref, refChild;
    DOM_Comment comment;
    DOM_Attr attr;
    // An empty second document. Nodes created by it belong to another owner and so must be refused
    // by doc.
    DOM_Document other;

    // Builds the tree by direct builder calls, with no parser involved. The calls follow document
    // order, and each endElement closes the innermost open element. The handles are then found by
    // walking the finished tree, so a change to the calls above can shift what they point to.
    Tree() {
        DocumentBuilder builder;
        builder.documentType("root", nullptr, nullptr, "<!ENTITY e \"<x/>t\">");
        builder.entityDecl("e", nullptr, nullptr, nullptr);
        // The calls up to endEntity build the children of the entity, not of the document: an x
        // element, then the text t.
        builder.beginEntity("e");
        builder.startElement("x");
        builder.endElement();
        builder.text("t");
        builder.endEntity();
        builder.startElement("root");
        builder.attribute("id", "r");
        builder.startElement("a");
        builder.startElement("b");
        builder.endElement();
        builder.endElement();
        builder.text("text");
        // Only the name is given here, yet the reference ends up holding the content built for the
        // entity above; the dumps show it as &e{<x></x>t}.
        builder.entityReference("e");
        builder.comment("c");
        builder.endElement();
        doc = builder.finish();
        doctype = doc.getDoctype();
        // The document type declares one entity, so item 0 is e.
        entity = DOM_Entity(doctype.getEntities().item(0));
        root = doc.getDocumentElement();
        a = DOM_Element(root.getFirstChild());
        b = DOM_Element(a.getFirstChild());
        // From here each handle is reached from the one before it: text follows a, ref follows
        // text, and comment follows ref. The order of these lines matters.
        text = DOM_Text(a.getNextSibling());
        ref = text.getNextSibling();
        refChild = ref.getFirstChild();
        comment = DOM_Comment(ref.getNextSibling());
        attr = root.getAttributeNode(u"id");
        other = DOM_Document::createDocument();
    }
};

// One refused change. The action takes the tree as an argument because the table is built before
// any tree exists, and each test makes its own.
struct FailureCase {
    const char* name;
    std::function<void(Tree&)> action;
    int code;
};

std::ostream& operator<<(std::ostream& os, const FailureCase& c) {
    return os << c.name;
}

class ChildChangeFailure : public ::testing::TestWithParam<FailureCase> {};

// A refused change must leave no trace, so the checks must come before the first step that alters
// a link. The dumps are taken before the action and compared after it.
TEST_P(ChildChangeFailure, RaisesItsCodeAndChangesNothing) {
    Tree t;
    std::string before = dump(t.doc);
    // The entity is dumped on its own because some rows try to change its children rather than
    // those of the document's elements.
    std::string entityBefore = dump(t.entity);
    EXPECT_EQ(codeOf([&] { GetParam().action(t); }), GetParam().code);
    EXPECT_EQ(dump(t.doc), before);
    EXPECT_EQ(dump(t.entity), entityBefore);
}

// The rows go by code: first places where a node may not stand, then nodes of another document,
// then reference or old nodes that are not children, and last changes to read-only parts. In the
// not-found rows b is under root but is a child of a, so being a descendant is not enough.
// MoveOutOfEntityReference has a writable target; it fails because the move would take a node out
// of a read-only parent.
const FailureCase kFailures[] = {
    {"ElementUnderText", [](Tree& t) { t.text.appendChild(t.doc.createElement(u"n")); },
     DOM_DOMException::HIERARCHY_REQUEST_ERR},
    {"ElementUnderComment", [](Tree& t) { t.comment.appendChild(t.doc.createElement(u"n")); },
     DOM_DOMException::HIERARCHY_REQUEST_ERR},
    {"AttributeAsChild", [](Tree& t) { t.a.appendChild(t.doc.createAttribute(u"n")); },
     DOM_DOMException::HIERARCHY_REQUEST_ERR},
    {"DocumentAsChild", [](Tree& t) { t.a.appendChild(t.doc); },
     DOM_DOMException::HIERARCHY_REQUEST_ERR},
    {"NodeItself", [](Tree& t) { t.a.appendChild(t.a); }, DOM_DOMException::HIERARCHY_REQUEST_ERR},
    {"AncestorUnderDescendant", [](Tree& t) { t.b.appendChild(t.root); },
     DOM_DOMException::HIERARCHY_REQUEST_ERR},
    {"AncestorInsertedBefore", [](Tree& t) { t.a.insertBefore(t.root, t.b); },
     DOM_DOMException::HIERARCHY_REQUEST_ERR},
    {"SecondDocumentElement", [](Tree& t) { t.doc.appendChild(t.doc.createElement(u"n")); },
     DOM_DOMException::HIERARCHY_REQUEST_ERR},
    {"SecondDocumentElementFromFragment",
     [](Tree& t) {
         DOM_DocumentFragment f = t.doc.createDocumentFragment();
         // The comment alone would be allowed under the document, and it stands first. If children
         // were moved one by one until the element was refused, the comment would already be in
         // the document and the dumps would differ.
         f.appendChild(t.doc.createComment(u"ok"));
         f.appendChild(t.doc.createElement(u"n"));
         t.doc.insertBefore(f, t.root);
     },
     DOM_DOMException::HIERARCHY_REQUEST_ERR},
    {"SecondDocumentType", [](Tree& t) { t.doc.appendChild(t.doctype.cloneNode(true)); },
     DOM_DOMException::HIERARCHY_REQUEST_ERR},
    {"TextUnderDocument", [](Tree& t) { t.doc.appendChild(t.doc.createTextNode(u"n")); },
     DOM_DOMException::HIERARCHY_REQUEST_ERR},
    {"ElementUnderAttribute", [](Tree& t) { t.attr.appendChild(t.doc.createElement(u"n")); },
     DOM_DOMException::HIERARCHY_REQUEST_ERR},
    {"NullChild", [](Tree& t) { t.a.appendChild(DOM_Node()); },
     DOM_DOMException::HIERARCHY_REQUEST_ERR},
    {"NodeOfAnotherDocument", [](Tree& t) { t.a.appendChild(t.other.createElement(u"n")); },
     DOM_DOMException::WRONG_DOCUMENT_ERR},
    {"ReplaceByNodeOfAnotherDocument",
     [](Tree& t) { t.a.replaceChild(t.other.createElement(u"n"), t.b); },
     DOM_DOMException::WRONG_DOCUMENT_ERR},
    {"ReferenceNotAChild", [](Tree& t) { t.root.insertBefore(t.doc.createElement(u"n"), t.b); },
     DOM_DOMException::NOT_FOUND_ERR},
    {"OldChildNotAChild", [](Tree& t) { t.root.replaceChild(t.doc.createElement(u"n"), t.b); },
     DOM_DOMException::NOT_FOUND_ERR},
    {"RemoveNotAChild", [](Tree& t) { t.root.removeChild(t.b); }, DOM_DOMException::NOT_FOUND_ERR},
    {"RemoveNull", [](Tree& t) { t.root.removeChild(DOM_Node()); },
     DOM_DOMException::NOT_FOUND_ERR},
    {"AppendToEntityReference", [](Tree& t) { t.ref.appendChild(t.doc.createElement(u"n")); },
     DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR},
    {"RemoveFromEntityReference", [](Tree& t) { t.ref.removeChild(t.refChild); },
     DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR},
    {"MoveOutOfEntityReference", [](Tree& t) { t.root.appendChild(t.refChild); },
     DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR},
    {"AppendUnderEntityContent", [](Tree& t) { t.refChild.appendChild(t.doc.createElement(u"n")); },
     DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR},
    {"AppendToEntity", [](Tree& t) { t.entity.appendChild(t.doc.createElement(u"n")); },
     DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR},
    {"RemoveFromEntity", [](Tree& t) { t.entity.removeChild(t.entity.getFirstChild()); },
     DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR},
    {"AppendToDocumentType", [](Tree& t) { t.doctype.appendChild(t.doc.createComment(u"n")); },
     DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR},
};

INSTANTIATE_TEST_SUITE_P(Rules, ChildChangeFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChildChangeFailure, ElementCannotReplaceNonElementWhileDocumentHasOne) {
    Tree t;
    // The comment goes in front of the root element, which gives the document a child that is not
    // an element. insertBefore returns the inserted node, so c is that comment.
    DOM_Node c = t.doc.insertBefore(t.doc.createComment(u"top"), t.root);
    std::string before = dump(t.doc);
    // Taking the comment away does not make room for an element: root would remain, and the
    // document would have two.
    EXPECT_EQ(codeOf([&] { t.doc.replaceChild(t.doc.createElement(u"n"), c); }),
              DOM_DOMException::HIERARCHY_REQUEST_ERR);
    EXPECT_EQ(dump(t.doc), before);
    // Replacing the document element itself by another element is allowed.
    DOM_Element fresh = t.doc.createElement(u"fresh");
    // Here the old element leaves as the new one comes, so the count stays at one. The call
    // returns the node that was replaced.
    EXPECT_EQ(t.doc.replaceChild(fresh, t.root), t.root);
    EXPECT_EQ(t.doc.getDocumentElement(), fresh);
    EXPECT_TRUE(t.root.getParentNode().isNull());
}

// One allowed change. In the dumps an empty element has both its tags, a comment is in
// parentheses, and an entity reference is & and its name with its content in braces.
struct SuccessCase {
    const char* name;
    std::function<DOM_Node(Tree&)> action;
    const char* tree;      // dump of the root element afterwards
    const char* returned;  // node name of the returned node
};

std::ostream& operator<<(std::ostream& os, const SuccessCase& c) {
    return os << c.name;
}

class ChildChangeSuccess : public ::testing::TestWithParam<SuccessCase> {};

// Each row starts from a new tree, so the expected dump shows the effect of one action alone.
TEST_P(ChildChangeSuccess, GivesTheTreeAndReturnsTheNode) {
    Tree t;
    DOM_Node result = GetParam().action(t);
    EXPECT_EQ(dump(t.root), GetParam().tree);
    // Insertions return the node that was passed in, and replacements and removals return the old
    // child. A fragment is returned as itself, though its children have moved out.
    EXPECT_EQ(domtest::str(result.getNodeName()), GetParam().returned);
}

// Makes a fragment of new empty elements in the order of names. They are created by t.doc, since
// nodes of another document would be refused on insertion. An empty list gives an empty fragment.
DOM_DocumentFragment fragmentOf(Tree& t, std::initializer_list<const char16_t*> names) {
    DOM_DocumentFragment f = t.doc.createDocumentFragment();
    for (const char16_t* n : names) {
        f.appendChild(t.doc.createElement(n));
    }
    return f;
}

// Several rows use a node that is already in the tree, where the change must first unlink it from
// its old place. In ReplaceByNextSibling the text after a takes the place of a, so four children
// become three: text, reference and comment. Inserting or replacing a node by itself must leave
// the tree as it was.
const SuccessCase kSuccesses[] = {
    {"AppendAtEnd", [](Tree& t) { return t.a.appendChild(t.doc.createElement(u"n")); },
     "<root id=\"r\"><a><b></b><n></n></a>text&e{<x></x>t}(c)</root>", "n"},
    {"InsertBeforeFirst", [](Tree& t) { return t.a.insertBefore(t.doc.createElement(u"n"), t.b); },
     "<root id=\"r\"><a><n></n><b></b></a>text&e{<x></x>t}(c)</root>", "n"},
    {"InsertWithNullReferenceAppends",
     [](Tree& t) { return t.root.insertBefore(t.doc.createElement(u"n"), DOM_Node()); },
     "<root id=\"r\"><a><b></b></a>text&e{<x></x>t}(c)<n></n></root>", "n"},
    {"MovedNodeLeavesOldParent", [](Tree& t) { return t.root.appendChild(t.b); },
     "<root id=\"r\"><a></a>text&e{<x></x>t}(c)<b></b></root>", "b"},
    {"MoveWithinSameParent", [](Tree& t) { return t.root.insertBefore(t.comment, t.a); },
     "<root id=\"r\">(c)<a><b></b></a>text&e{<x></x>t}</root>", "#comment"},
    {"InsertBeforeItselfIsNoChange", [](Tree& t) { return t.root.insertBefore(t.a, t.a); },
     "<root id=\"r\"><a><b></b></a>text&e{<x></x>t}(c)</root>", "a"},
    {"FragmentChildrenMoveInOrder",
     [](Tree& t) {
         return t.root.insertBefore(fragmentOf(t, {u"p", u"q", u"r"}), t.text);
     },
     "<root id=\"r\"><a><b></b></a><p></p><q></q><r></r>text&e{<x></x>t}(c)</root>",
     "#document-fragment"},
    {"EmptyFragmentInsertsNothing",
     [](Tree& t) { return t.root.appendChild(t.doc.createDocumentFragment()); },
     "<root id=\"r\"><a><b></b></a>text&e{<x></x>t}(c)</root>", "#document-fragment"},
    {"ReplaceReturnsOldChild",
     [](Tree& t) { return t.root.replaceChild(t.doc.createElement(u"n"), t.text); },
     "<root id=\"r\"><a><b></b></a><n></n>&e{<x></x>t}(c)</root>", "#text"},
    {"ReplaceByFragment",
     [](Tree& t) {
         // Both elements take the one place of a, in order, and a leaves with b still inside it.
         return t.root.replaceChild(fragmentOf(t, {u"p", u"q"}), t.a);
     },
     "<root id=\"r\"><p></p><q></q>text&e{<x></x>t}(c)</root>", "a"},
    {"ReplaceByNextSibling", [](Tree& t) { return t.root.replaceChild(t.text, t.a); },
     "<root id=\"r\">text&e{<x></x>t}(c)</root>", "a"},
    {"ReplaceByItself", [](Tree& t) { return t.root.replaceChild(t.a, t.a); },
     "<root id=\"r\"><a><b></b></a>text&e{<x></x>t}(c)</root>", "a"},
    {"RemoveReturnsChild", [](Tree& t) { return t.root.removeChild(t.ref); },
     "<root id=\"r\"><a><b></b></a>text(c)</root>", "e"},
    {"RemoveLastChild", [](Tree& t) { return t.root.removeChild(t.comment); },
     "<root id=\"r\"><a><b></b></a>text&e{<x></x>t}</root>", "#comment"},
    {"EntityReferenceMovesAsAWhole", [](Tree& t) { return t.a.appendChild(t.ref); },
     "<root id=\"r\"><a><b></b>&e{<x></x>t}</a>text(c)</root>", "e"},
};

INSTANTIATE_TEST_SUITE_P(Changes, ChildChangeSuccess, ::testing::ValuesIn(kSuccesses),
                         [](const auto& info) { return std::string(info.param.name); });

// The steps build on one another in a single tree. After the insertion the children of root are a,
// n, text, ref and comment; the two removals then take the first and the last.
TEST(ChildChangeLinks, SiblingAndParentLinksFollowEveryChange) {
    Tree t;
    DOM_Element n = t.doc.createElement(u"n");
    t.root.insertBefore(n, t.text);
    EXPECT_EQ(n.getParentNode(), t.root);
    EXPECT_EQ(n.getPreviousSibling(), t.a);
    EXPECT_EQ(n.getNextSibling(), t.text);
    EXPECT_EQ(t.text.getPreviousSibling(), n);
    EXPECT_EQ(t.root.getFirstChild(), t.a);
    EXPECT_EQ(t.root.getLastChild(), t.comment);
    EXPECT_TRUE(t.a.getPreviousSibling().isNull());
    EXPECT_TRUE(t.comment.getNextSibling().isNull());

    t.root.removeChild(t.a);
    EXPECT_EQ(t.root.getFirstChild(), n);
    EXPECT_TRUE(n.getPreviousSibling().isNull());
    // The removed node must lose its own links too. If it kept its next sibling, a walk starting
    // from it would lead back into the tree it has left.
    EXPECT_TRUE(t.a.getParentNode().isNull());
    EXPECT_TRUE(t.a.getNextSibling().isNull());
    EXPECT_TRUE(t.a.getPreviousSibling().isNull());
    EXPECT_EQ(t.a.getFirstChild(), t.b);  // a detached subtree stays whole

    t.root.removeChild(t.comment);
    EXPECT_EQ(t.root.getLastChild(), t.ref);
    EXPECT_TRUE(t.ref.getNextSibling().isNull());
    DOM_NodeList children = t.root.getChildNodes();
    // Five children less the two removed leaves n, text and ref. Asking for index 3, one past the
    // end, gives a null node.
    ASSERT_EQ(children.getLength(), 3u);
    EXPECT_EQ(children.item(0), n);
    EXPECT_EQ(children.item(2), t.ref);
    EXPECT_TRUE(children.item(3).isNull());
}

TEST(ChildChangeLinks, FragmentIsEmptyAfterInsertion) {
    Tree t;
    DOM_DocumentFragment f = fragmentOf(t, {u"p", u"q"});
    // Fetched before the insertion, because the fragment has no first child afterwards. The same
    // handle then shows that the node was moved and not copied.
    DOM_Node p = f.getFirstChild();
    t.b.appendChild(f);
    EXPECT_FALSE(f.hasChildNodes());
    EXPECT_EQ(p.getParentNode(), t.b);
    // The element b had no children before, so these names are exactly what the fragment brought,
    // in its order.
    EXPECT_EQ(domtest::childNames(t.b), "p q");
}

}  // namespace
