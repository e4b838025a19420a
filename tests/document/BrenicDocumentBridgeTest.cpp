/*
 * Checks that a bridge shows a Brenic tree through the node interface just as the tree is, at
 * first and after changes, refusals, rebuilds and destruction. The usual path is to parse a short
 * XML text, wrap it in a bridge, and compare the outline of the bridge with the outline of the
 * Brenic tree as strings. Many tests repeat this over s_modes, since a bridge may be made in full
 * at the start or node by node on request. Modifications and refusals are rows of tables, each run
 * on a newly parsed document. The last two tests read names and values again and again, to catch a
 * stale entry in the tables that serve them.
 */
#include "document/BrenicDocumentBridge.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridges/BrenicDOMException.hpp"
#include "interface/OvrinAttr.hpp"
#include "interface/OvrinCharacterData.hpp"
#include "interface/OvrinComment.hpp"
#include "interface/OvrinDocumentFragment.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinEntityReference.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNodeList.hpp"
#include "interface/OvrinProcessingInstruction.hpp"
#include "interface/OvrinText.hpp"
#include "platform/brenic/DOM_CharacterData.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_NodeList.hpp"
#include "platform/brenic/DOM_Text.hpp"
#include "tests/document/support/BridgeTestSupport.hpp"

using bridge_test::outline;
using bridge_test::ovrin;
using bridge_test::parse;

namespace {

// The two constructor flags under a name for the failure trace. The flags are not independent:
// threadSafe brings the full build with it even where build is false, as FlagsChooseTheMode shows.
struct Mode {
    const char* name;
    bool threadSafe;
    bool build;
};

// The fourth combination, both flags set, is left to FlagsChooseTheMode, where it gives the same
// result as threadSafe alone.
const Mode s_modes[] = {
    {"mapping", false, false}, {"build", false, true}, {"thread-safe", true, false}};

std::unique_ptr<BrenicDocumentBridge> wrap(const DOM_Document& document, const Mode& mode) {
    return std::make_unique<BrenicDocumentBridge>(document, 7, mode.threadSafe, mode.build);
}

// Every Brenic node of the document: the tree nodes, the attributes and
// their children, the entities with their subtrees and the notations.
void collect(const DOM_Node& node, std::vector<DOM_Node>& nodes) {
    // Preorder: the node itself, then its attributes, then for a document type its entities and
    // notations, then its children. Each of these goes through collect again, which is how the
    // text below an attribute and the content of an entity get into the list too.
    nodes.push_back(node);
    const DOM_NamedNodeMap attributes = node.getAttributes();
    // Nodes other than elements have a null attribute map. The null test stands first in the
    // condition so that getLength is not asked of such a map.
    for (unsigned int index = 0; !attributes.isNull() && index < attributes.getLength(); ++index) {
        collect(attributes.item(index), nodes);
    }
    // Entities and notations are not children of the document type. The child loop below does not
    // meet them, so they have to be fetched from the two maps.
    if (node.getNodeType() == DOM_Node::DOCUMENT_TYPE_NODE) {
        const DOM_DocumentType doctype(node);
        for (unsigned int index = 0; index < doctype.getEntities().getLength(); ++index) {
            collect(doctype.getEntities().item(index), nodes);
        }
        for (unsigned int index = 0; index < doctype.getNotations().getLength(); ++index) {
            collect(doctype.getNotations().item(index), nodes);
        }
    }
    for (DOM_Node child = node.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        collect(child, nodes);
    }
}

[[maybe_unused]] OvrinElement* element(OvrinNode* node) {
    return static_cast<OvrinElement*>(node);
}

}  // namespace

// The numbering of a built document: the document 1, then document order,
// entities after their document type, attributes after their element.
TEST(DocumentBridgeBuild, NumbersTheNodesInDocumentOrder) {
    // Two entities and two attributes, so that the order inside each group is tested as well as
    // the place of the group. The comment after the root shows that counting goes on past the
    // root's subtree.
    const DOM_Document brenic =
        parse("<!DOCTYPE r [<!ENTITY e1 'one'><!ENTITY e2 'two'>]><r a='1' b='2'>text</r><!--c-->");
    BrenicDocumentBridge document(brenic, 1, false, true);
    ASSERT_TRUE(document.isIndexed());
    OvrinDocumentType* const doctype = document.getDoctype();
    OvrinElement* const root = document.getDocumentElement();
    ASSERT_NE(doctype, nullptr);
    ASSERT_NE(root, nullptr);
    // Traced through: the doctype takes 2, its entities 3 and 4, the root 5, its attributes 6 and
    // 7, the text 8 and the comment 9. The root follows directly on e2, so the content of the
    // entities ("one", "two") uses up no number, and neither does the text below an attribute.
    const struct {
        const char* what;
        const OvrinNode* node;
        unsigned long index;
    } cases[] = {
        {"document", &document, 1},
        {"doctype", doctype, 2},
        {"entity e1", doctype->getEntities()->item(0), 3},
        {"entity e2", doctype->getEntities()->item(1), 4},
        {"root", root, 5},
        {"attribute a", root->getAttributes()->item(0), 6},
        {"attribute b", root->getAttributes()->item(1), 7},
        {"text", root->getFirstChild(), 8},
        {"comment", root->getNextSibling(), 9},
        // What the walk adds beyond the numbered nodes gets 0.
        {"text of attribute a", root->getAttributes()->item(0)->getFirstChild(), 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(row.node, nullptr);
        EXPECT_EQ(row.node->getIndex(), row.index);
    }
}

TEST(DocumentBridgeMapping, IsNotIndexedAndNumbersNodesZero) {
    BrenicDocumentBridge document(parse("<r a='1'>text<e/></r>"), 1, false, false);
    EXPECT_FALSE(document.isIndexed());
    // An unindexed document reports 4294967295 for itself, while its nodes report 0. Code that
    // wants to know whether numbers can be used should therefore ask isIndexed and not compare an
    // index with 0.
    EXPECT_EQ(document.getIndex(), 4294967295UL);
    OvrinElement* const root = document.getDocumentElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getIndex(), 0UL);
    EXPECT_EQ(root->getFirstChild()->getIndex(), 0UL);
    EXPECT_EQ(root->getAttributes()->item(0)->getIndex(), 0UL);
    // Asked a second time, the document must give back the same bridge object and not make another
    // one for the same element.
    EXPECT_EQ(document.getDocumentElement(), root);
}

// Indexing follows from either flag, the mutex from threadSafe only. Code that locks has to expect
// a null mutex from a document that was made without threadSafe.
TEST(DocumentBridgeModes, FlagsChooseTheMode) {
    const struct {
        bool threadSafe;
        bool build;
        bool indexed;
        bool locks;
    } cases[] = {
        {false, false, false, false},
        {false, true, true, false},
        {true, false, true, true},
        {true, true, true, true},
    };
    for (const auto& row : cases) {
        // Message writes a bool as a word, so the third row shows up in a trace as "truefalse".
        SCOPED_TRACE(testing::Message() << row.threadSafe << row.build);
        BrenicDocumentBridge document(parse("<r/>"), 1, row.threadSafe, row.build);
        EXPECT_EQ(document.isIndexed(), row.indexed);
        EXPECT_EQ(document.getCollectionMutex() != nullptr, row.locks);
    }
}

// The build has only the document itself to number, which gets 1 as in a full tree. The lookups
// must answer with null pointers instead of assuming a first child.
TEST(DocumentBridgeBuild, DocumentWithoutChildren) {
    BrenicDocumentBridge document(DOM_Document::createDocument(), 1, false, true);
    EXPECT_TRUE(document.isIndexed());
    EXPECT_EQ(document.getIndex(), 1UL);
    EXPECT_EQ(document.getDocumentElement(), nullptr);
    EXPECT_EQ(document.getFirstChild(), nullptr);
    EXPECT_EQ(document.getDoctype(), nullptr);
}

TEST(DocumentBridge, FindsTheDocumentElementPastLeadingNodes) {
    for (const Mode& mode : s_modes) {
        SCOPED_TRACE(mode.name);
        const std::unique_ptr<BrenicDocumentBridge> document =
            wrap(parse("<!DOCTYPE r><!--c--><?p d?><r/>"), mode);
        // A doctype, a comment and an instruction stand before the root, so the lookup has to go
        // on to the first child that is an element. As nothing follows the root, it must also be
        // the same object as the last child.
        OvrinElement* const root = document->getDocumentElement();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(bridge_test::utf8(root->getNodeName()), "r");
        EXPECT_EQ(root, document->getLastChild());
        EXPECT_EQ(root->getParentNode(), document.get());
    }
}

// Every node kind shows through the interface exactly as the Brenic tree
// has it, in every mode, and in build mode every Brenic node has its bridge
// from the start.
TEST(DocumentBridge, ShowsEveryNodeKindAsTheBrenicTreeHasIt) {
    for (const Mode& mode : s_modes) {
        SCOPED_TRACE(mode.name);
        const DOM_Document brenic = parse(bridge_test::s_allKinds);
        const std::unique_ptr<BrenicDocumentBridge> document = wrap(brenic, mode);
        // Compared before the mapping loop below, so that in mapping mode the bridges come from
        // navigation alone and not from earlier mapNode calls.
        EXPECT_EQ(outline(document.get()), outline(brenic));
        std::vector<DOM_Node> nodes;
        collect(brenic, nodes);
        for (const DOM_Node& node : nodes) {
            // In the two built modes a null here means that the build left the node out, since
            // nothing is added to the map on request afterwards. In mapping mode the call may make
            // the bridge, so there it shows that each kind of node can be mapped.
            EXPECT_NE(document->mapNode(node), nullptr) << bridge_test::outline(node);
        }
    }
}

TEST(DocumentBridgeBuild, MapsNothingNewAfterTheBuild) {
    DOM_Document brenic = parse("<r/>");
    BrenicDocumentBridge document(brenic, 1, false, true);
    // A node made behind the bridge has no bridge, and gets none.
    const DOM_Element behind = brenic.createElement(u"behind");
    // Asked twice on purpose: the first request that finds nothing must not leave an entry or a
    // bridge behind that the second one would return.
    EXPECT_EQ(document.mapNode(behind), nullptr);
    EXPECT_EQ(document.mapNode(behind), nullptr);
    // The document itself is mapped in both modes.
    EXPECT_EQ(document.mapNode(DOM_Node(brenic)), &document);
}

TEST(DocumentBridgeMapping, MapsANodeOnceAndTheDocumentToItself) {
    const DOM_Document brenic = parse("<r><e/></r>");
    BrenicDocumentBridge document(brenic, 1, false, false);
    const DOM_Node e = brenic.getDocumentElement().getFirstChild();
    OvrinNode* const first = document.mapNode(e);
    ASSERT_NE(first, nullptr);
    // Callers compare nodes by pointer, so a Brenic node must keep the one bridge it was first
    // given. The lines after it go the opposite way and must arrive at the handle the bridge was
    // made from.
    EXPECT_EQ(document.mapNode(e), first);
    EXPECT_EQ(document.mapNode(DOM_Node(brenic)), &document);
    EXPECT_EQ(document.mapNode(first), e);
    EXPECT_EQ(document.mapNodeToImpl(first), document.mapNodeToImpl(document.mapNode(e)));
}

// Null passes through in both directions: a null handle becomes a null pointer, and a null pointer
// becomes a null handle or a null implementation. No exception is raised, unlike for a node of
// another document.
TEST(DocumentBridge, MapsNullToNull) {
    BrenicDocumentBridge document(parse("<r/>"), 1, false, false);
    EXPECT_EQ(document.mapNode(DOM_Node()), nullptr);
    EXPECT_EQ(document.mapNode(DOM_Element()), nullptr);
    EXPECT_EQ(document.mapNode(DOM_Attr()), nullptr);
    // The cast selects the overload that takes an interface pointer. Its result is a Brenic
    // handle, so the check is isNull and not a comparison with nullptr.
    EXPECT_TRUE(document.mapNode(static_cast<const OvrinNode*>(nullptr)).isNull());
    EXPECT_TRUE(document.mapNode(static_cast<const OvrinAttr*>(nullptr)).isNull());
    EXPECT_EQ(document.mapNodeToImpl(nullptr), nullptr);
}

TEST(DocumentBridge, RefusesNodesOfAnotherDocument) {
    for (const Mode& mode : s_modes) {
        SCOPED_TRACE(mode.name);
        const std::unique_ptr<BrenicDocumentBridge> document = wrap(parse("<r/>"), mode);
        const std::unique_ptr<BrenicDocumentBridge> other = wrap(parse("<o a='1'/>"), mode);
        OvrinElement* const foreign = other->getDocumentElement();
        // Returns 0 when the call throws nothing. That cannot be mistaken for a result, since the
        // DOM exception codes start at 1. An exception of another type is not caught and fails the
        // test.
        const auto code = [](auto&& call) {
            try {
                call();
            } catch (const OvrinDOMException& exception) {
                return static_cast<int>(exception.getExceptionCode());
            }
            return 0;
        };
        const int wrong = OvrinDOMException::WRONG_DOCUMENT_ERR;
        // The first check passes a Brenic handle of the other document, the next two an interface
        // node, and the last one gets there through a tree operation. Each entry into the mapping
        // has to find out the mismatch for itself.
        EXPECT_EQ(code([&] { document->mapNode(other->getBrenicDocument().getDocumentElement()); }),
                  wrong);
        EXPECT_EQ(code([&] { document->mapNode(foreign); }), wrong);
        EXPECT_EQ(code([&] { document->mapNodeToImpl(foreign); }), wrong);
        EXPECT_EQ(code([&] { document->getDocumentElement()->appendChild(foreign); }), wrong);
        // Nothing changed on either side.
        EXPECT_EQ(outline(document.get()), outline(document->getBrenicDocument()));
        EXPECT_EQ(outline(other.get()), outline(other->getBrenicDocument()));
    }
}

namespace {

// The child of `node` at `index`, through the links.
OvrinNode* childAt(const OvrinNode* node, int index) {
    OvrinNode* child = node->getFirstChild();
    // The index is compared before it is lowered: for 2 the loop steps at 2 and at 1 and stops at
    // 0, on the third child. An index past the end runs into the null link and returns null. Going
    // by the links, and not by getChildNodes, makes each use a test of the sibling links as well.
    while (child != nullptr && index-- > 0) {
        child = child->getNextSibling();
    }
    return child;
}

// The functions are lambdas without captures, held as plain function pointers, so whatever they
// need must come in through the two parameters.
struct Modification {
    const char* name;
    // Makes the change through the node interface and returns a node it
    // took out of the tree, if any, to check that it knows it left.
    OvrinNode* (*apply)(BrenicDocumentBridge& document, OvrinElement& root);
    // Says whether the change must end the numbering. Changes to the tree or to the set of
    // attributes do; the two rows marked false alter only a value or character data, and a built
    // document stays indexed after them.
    bool structural;
};

// On the all-kinds fixture the root's children are: t1, p:c, CDATA,
// comment, pi, t2.
const Modification s_modifications[] = {
    {"append a new element",
     [](BrenicDocumentBridge& document, OvrinElement& root) -> OvrinNode* {
         root.appendChild(document.createElement(u"n"));
         return nullptr;
     },
     true},
    {"move a child forward within its parent",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         // Puts the comment in front of t1, which gives comment, t1, p:c, CDATA, pi, t2. Both ends
         // of the move lie in one child list, so links are mended at the old place and at the new
         // one, and the root gets a new first child.
         root.insertBefore(childAt(&root, 3), childAt(&root, 0));
         return nullptr;
     },
     true},
    {"move a child into another element",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         // t1 leaves the root and becomes the last child of p:c. Two parents change in one call:
         // the root now begins with p:c, and t1 must report its new parent.
         childAt(&root, 1)->appendChild(childAt(&root, 0));
         return nullptr;
     },
     true},
    {"insert a fragment's children",
     [](BrenicDocumentBridge& document, OvrinElement& root) -> OvrinNode* {
         OvrinDocumentFragment* const fragment = document.createDocumentFragment();
         fragment->appendChild(document.createTextNode(u"f1"));
         fragment->appendChild(document.createElement(u"f2"));
         // The fragment's two children go in, not the fragment, and the root then reads t1, p:c,
         // f1, f2, CDATA, comment, pi, t2. Both children change their parent from the fragment to
         // the root.
         root.insertBefore(fragment, childAt(&root, 2));
         return nullptr;
     },
     true},
    {"replace a child by a new node",
     [](BrenicDocumentBridge& document, OvrinElement& root) -> OvrinNode* {
         return root.replaceChild(document.createComment(u"new"), childAt(&root, 1));
     },
     true},
    {"replace a child by its own next sibling",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         // The new child (CDATA, at 2) is the next sibling of the one it replaces (p:c, at 1). It
         // leaves its old place within the same call, so a next sibling noted beforehand would be
         // wrong. The expected order is t1, CDATA, comment, pi, t2.
         return root.replaceChild(childAt(&root, 2), childAt(&root, 1));
     },
     true},
    {"remove the last child",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         return root.removeChild(root.getLastChild());
     },
     true},
    {"remove a child of the document",
     [](BrenicDocumentBridge& document, OvrinElement&) -> OvrinNode* {
         return document.removeChild(document.getLastChild());
     },
     true},
    {"replace the document element",
     [](BrenicDocumentBridge& document, OvrinElement& root) -> OvrinNode* {
         // Afterwards the document element is another node. The test asks getDocumentElement again
         // after the change, which shows whether an answer remembered from before was given up.
         return document.replaceChild(document.createElement(u"other"), &root);
     },
     true},
    {"append a deep clone",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         // A deep clone brings a whole subtree of new Brenic nodes at once. In the built modes
         // each of them needs its bridge by the end of the call, because a later request would not
         // make one.
         root.appendChild(childAt(&root, 1)->cloneNode(true));
         return nullptr;
     },
     true},
    {"append an entity reference",
     [](BrenicDocumentBridge& document, OvrinElement& root) -> OvrinNode* {
         root.appendChild(document.createEntityReference(u"e"));
         return nullptr;
     },
     true},
    {"split a text node",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         static_cast<OvrinText*>(root.getLastChild())->splitText(1);
         return nullptr;
     },
     true},
    {"split a CDATA section",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         // The cast to OvrinText holds because a CDATA section is a kind of text in DOM. The part
         // that is split off lands between the first part and the comment.
         static_cast<OvrinText*>(childAt(&root, 2))->splitText(1);
         return nullptr;
     },
     true},
    {"split and normalise again",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         OvrinText* const text = static_cast<OvrinText*>(root.getFirstChild());
         // Normalising joins the two halves again and takes the second one out of the tree. That
         // half is returned, so the test can see that its bridge has noticed it was removed
         // although no one called removeChild on it.
         OvrinNode* const rest = text->splitText(1);
         root.normalize();
         return rest;
     },
     true},
    {"set a new attribute and change a value",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         root.setAttribute(u"n", u"nv");
         root.setAttribute(u"a", u"changed");
         return nullptr;
     },
     true},
    {"remove an attribute that has a default",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         // Fetched before the removal, as removeAttribute does not hand the node back. DOM puts a
         // declared default in place again, so a new d may stand on the element while this old one
         // must have no owner.
         OvrinNode* const removed = root.getAttributeNode(u"d");
         root.removeAttribute(u"d");
         return removed;
     },
     true},
    {"set and remove attribute nodes",
     [](BrenicDocumentBridge& document, OvrinElement& root) -> OvrinNode* {
         OvrinAttr* const attr = document.createAttribute(u"made");
         // The value is set while the attribute has no owner yet, so its text child is made before
         // the attribute is attached. The last call then takes out a different attribute, which
         // covers adding and removing in one row.
         attr->setValue(u"mv");
         root.setAttributeNode(attr);
         return root.removeAttributeNode(root.getAttributeNode(u"a"));
     },
     true},
    {"set an attribute value",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         OvrinAttr* const attr = root.getAttributeNode(u"a");
         // Setting the value may replace the text child. The former child is returned only if it
         // really was replaced; if it was kept, it still has its parent and would wrongly fail the
         // checks on removed nodes.
         OvrinNode* const former = attr->getFirstChild();
         attr->setValue(u"other");
         return former == attr->getFirstChild() ? nullptr : former;
     },
     false},
    {"set and remove named items",
     [](BrenicDocumentBridge& document, OvrinElement& root) -> OvrinNode* {
         OvrinNamedNodeMap* const attributes = const_cast<OvrinNamedNodeMap*>(root.getAttributes());
         attributes->setNamedItem(document.createAttribute(u"m"));
         return attributes->removeNamedItem(u"a");
     },
     true},
    {"edit character data",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         static_cast<OvrinText*>(root.getFirstChild())->appendData(u"more");
         return nullptr;
     },
     false},
};

}  // namespace

// After each modification through the interface, navigation shows the
// Brenic tree exactly, in every mode; links known before the change (the
// first traversal works them out in mapping mode) are not left stale; a
// node taken out knows it has no parent and no siblings; in build mode
// every Brenic node is bridged, so navigation still creates nothing.
TEST(DocumentBridgeModification, KeepsTheBridgeTrue) {
    for (const Mode& mode : s_modes) {
        for (const Modification& modification : s_modifications) {
            SCOPED_TRACE(testing::Message() << mode.name << ": " << modification.name);
            // Parsed anew for each pair of mode and change, so the positions that the table counts
            // on hold for each row.
            const DOM_Document brenic = parse(bridge_test::s_allKinds);
            const std::unique_ptr<BrenicDocumentBridge> document = wrap(brenic, mode);
            ASSERT_EQ(outline(document.get()), outline(brenic));
            const bool indexedBefore = document->isIndexed();

            OvrinNode* const removed =
                modification.apply(*document, *document->getDocumentElement());

            EXPECT_EQ(outline(document.get()), outline(brenic));
            // The outline does not cover this lookup. Both sides have to reach the same bridge,
            // also after the document element was replaced.
            EXPECT_EQ(document->getDocumentElement(),
                      document->mapNode(brenic.getDocumentElement()));
            if (removed != nullptr) {
                EXPECT_EQ(removed->getParentNode(), nullptr);
                EXPECT_EQ(removed->getPreviousSibling(), nullptr);
                EXPECT_EQ(removed->getNextSibling(), nullptr);
                // An attribute has no parent even while it is in use, so the parent check above
                // says nothing about it. Its link to the element is the owner, and that is what
                // must be gone.
                if (removed->getNodeType() == OvrinNode::ATTRIBUTE_NODE) {
                    EXPECT_EQ(static_cast<OvrinAttr*>(removed)->getOwnerElement(), nullptr);
                }
                // A removed node is no longer reached from the document, so its subtree is
                // compared on its own with the Brenic node behind it.
                EXPECT_EQ(outline(removed), outline(document->mapNode(removed)));
            }
            // In mapping mode the right side is false for each row, as there was no index to lose.
            // In the built modes it is true only for the rows that are not structural.
            EXPECT_EQ(document->isIndexed(), indexedBefore && !modification.structural);
            // Mapping mode is left out because mapNode may make a missing bridge there, so a
            // result that is not null would prove nothing about the change.
            if (mode.build || mode.threadSafe) {
                std::vector<DOM_Node> nodes;
                collect(brenic, nodes);
                for (const DOM_Node& node : nodes) {
                    EXPECT_NE(document->mapNode(node), nullptr) << outline(node);
                }
            }
        }
    }
}

TEST(DocumentBridgeModification, RebuildNumbersAgain) {
    const DOM_Document brenic = parse("<r><a/></r>");
    BrenicDocumentBridge document(brenic, 1, false, true);
    document.getDocumentElement()->appendChild(document.createElement(u"b"));
    EXPECT_FALSE(document.isIndexed());
    // A node added after the build gets no number of its own, even though the others had theirs.
    // Numbers come back only with rebuildBridge.
    EXPECT_EQ(document.getDocumentElement()->getLastChild()->getIndex(), 0UL);
    document.rebuildBridge();
    EXPECT_TRUE(document.isIndexed());
    // Fetched again because the rebuild makes a new generation of bridges. The numbers then run in
    // document order: the document 1, r 2, a 3 and the added b 4.
    OvrinElement* const root = document.getDocumentElement();
    EXPECT_EQ(root->getIndex(), 2UL);
    EXPECT_EQ(root->getFirstChild()->getIndex(), 3UL);
    EXPECT_EQ(root->getLastChild()->getIndex(), 4UL);
}

namespace {

// The code of the OvrinDOMException that `call` throws, or 0.
template <class Call>
int codeOf(Call&& call) {
    // Turns a throw into a value that EXPECT_EQ can compare. Only OvrinDOMException is caught, so
    // another exception ends the test as a failure and does not pass for a code.
    try {
        call();
    } catch (const OvrinDOMException& exception) {
        return exception.getExceptionCode();
    }
    return 0;
}

}  // namespace

// A refused modification comes out as the translated code and leaves both
// the Brenic tree and the bridge as they were.
TEST(DocumentBridgeFailure, RefusedChangesChangeNothing) {
    const struct {
        const char* name;
        int code;
        void (*call)(BrenicDocumentBridge& document, OvrinElement& root);
    } cases[] = {
        {"an ancestor as a child", OvrinDOMException::HIERARCHY_REQUEST_ERR,
         [](BrenicDocumentBridge&, OvrinElement& root) { childAt(&root, 1)->appendChild(&root); }},
        {"a second document element", OvrinDOMException::HIERARCHY_REQUEST_ERR,
         [](BrenicDocumentBridge& document, OvrinElement&) {
             // The factory call succeeds and only the append is refused. The new element stays
             // outside the tree, so neither the outline nor the index flag may show a trace of it.
             document.appendChild(document.createElement(u"second"));
         }},
        {"a reference child of another parent", OvrinDOMException::NOT_FOUND_ERR,
         [](BrenicDocumentBridge& document, OvrinElement& root) {
             // The reference node is a child of the document and therefore cannot be a child of
             // the root, whichever node it is. The new element must not be inserted anywhere
             // before this is found out.
             root.insertBefore(document.createElement(u"x"), document.getLastChild());
         }},
        {"removing a node that is no child", OvrinDOMException::NOT_FOUND_ERR,
         [](BrenicDocumentBridge&, OvrinElement& root) { root.removeChild(&root); }},
        {"a null new child", OvrinDOMException::HIERARCHY_REQUEST_ERR,
         [](BrenicDocumentBridge&, OvrinElement& root) { root.appendChild(nullptr); }},
        {"an invalid name", OvrinDOMException::INVALID_CHARACTER_ERR,
         [](BrenicDocumentBridge& document, OvrinElement&) { document.createElement(u"1x"); }},
        {"a prefix without a namespace", OvrinDOMException::NAMESPACE_ERR,
         [](BrenicDocumentBridge& document, OvrinElement&) {
             document.createElementNS(OvrinDOMString(), u"p:x");
         }},
        {"importing", OvrinDOMException::NOT_SUPPORTED_ERR,
         [](BrenicDocumentBridge& document, OvrinElement& root) {
             // The node comes from the same document, so the refusal is about importing as such
             // and not about where the node belongs.
             document.importNode(&root, true);
         }},
        {"splitting past the end", OvrinDOMException::INDEX_SIZE_ERR,
         [](BrenicDocumentBridge&, OvrinElement& root) {
             static_cast<OvrinText*>(root.getFirstChild())->splitText(99);
         }},
        {"an attribute of another element", OvrinDOMException::INUSE_ATTRIBUTE_ERR,
         [](BrenicDocumentBridge&, OvrinElement& root) {
             static_cast<OvrinElement*>(childAt(&root, 1))
                 ->setAttributeNode(root.getAttributeNode(u"a"));
         }},
        {"removing a missing named item", OvrinDOMException::NOT_FOUND_ERR,
         [](BrenicDocumentBridge&, OvrinElement& root) {
             const_cast<OvrinNamedNodeMap*>(root.getAttributes())->removeNamedItem(u"none");
         }},
        {"a null named item", OvrinDOMException::WRONG_DOCUMENT_ERR,
         [](BrenicDocumentBridge&, OvrinElement& root) {
             // The code for null depends on the operation: a null item gives WRONG_DOCUMENT_ERR
             // here, while a null child in appendChild above gives HIERARCHY_REQUEST_ERR.
             const_cast<OvrinNamedNodeMap*>(root.getAttributes())->setNamedItem(nullptr);
         }},
    };
    for (const Mode& mode : s_modes) {
        for (const auto& row : cases) {
            SCOPED_TRACE(testing::Message() << mode.name << ": " << row.name);
            const DOM_Document brenic = parse(bridge_test::s_allKinds);
            const std::unique_ptr<BrenicDocumentBridge> document = wrap(brenic, mode);
            // Taken from the Brenic tree. After the refusal both the tree and the bridge are held
            // against this one string, so a change made to both of them alike would still be seen.
            const std::string before = outline(brenic);
            // Besides checking the start, this walk makes mapping mode work out its links before
            // the call. Links spoiled by a refused change would then show in the second walk.
            ASSERT_EQ(outline(document.get()), before);
            const bool indexed = document->isIndexed();
            EXPECT_EQ(codeOf([&] { row.call(*document, *document->getDocumentElement()); }),
                      row.code);
            EXPECT_EQ(outline(brenic), before);
            EXPECT_EQ(outline(document.get()), before);
            EXPECT_EQ(document->isIndexed(), indexed);
        }
    }
}

TEST(DocumentBridgeFailure, ForeignNodesAreRefusedBeforeTheBrenicTreeIsTouched) {
    for (const Mode& mode : s_modes) {
        SCOPED_TRACE(mode.name);
        const std::unique_ptr<BrenicDocumentBridge> document = wrap(parse("<r><a/></r>"), mode);
        const std::unique_ptr<BrenicDocumentBridge> other = wrap(parse("<o b='1'/>"), mode);
        OvrinElement* const root = document->getDocumentElement();
        OvrinElement* const foreign = other->getDocumentElement();
        // The text of the tree before the first refusal. It is compared once after the whole
        // series, so a single call that changed something is enough to fail, though the message
        // will not say which call it was.
        const std::string before = outline(document->getBrenicDocument());
        const int wrong = OvrinDOMException::WRONG_DOCUMENT_ERR;
        EXPECT_EQ(
            codeOf([&] { document->mapNode(other->getBrenicDocument().getDocumentElement()); }),
            wrong);
        EXPECT_EQ(codeOf([&] { document->mapNode(foreign); }), wrong);
        EXPECT_EQ(codeOf([&] { document->mapNodeToImpl(foreign); }), wrong);
        EXPECT_EQ(codeOf([&] { root->appendChild(foreign); }), wrong);
        // The first argument is good and the second is foreign. Both have to be mapped before the
        // Brenic model is called, or x could end up in the tree; the next check turns the roles
        // round, with the foreign node as the new child.
        EXPECT_EQ(codeOf([&] { root->insertBefore(document->createElement(u"x"), foreign); }),
                  wrong);
        EXPECT_EQ(codeOf([&] { root->replaceChild(foreign, root->getFirstChild()); }), wrong);
        EXPECT_EQ(codeOf([&] { root->removeChild(foreign); }), wrong);
        EXPECT_EQ(codeOf([&] { root->setAttributeNode(foreign->getAttributeNode(u"b")); }), wrong);
        // The same foreign attribute as in the check before, now by way of the attribute map. The
        // map is a separate entry and needs its own check of the document.
        EXPECT_EQ(codeOf([&] {
                      const_cast<OvrinNamedNodeMap*>(root->getAttributes())
                          ->setNamedItem(foreign->getAttributeNode(u"b"));
                  }),
                  wrong);
        EXPECT_EQ(outline(document->getBrenicDocument()), before);
        EXPECT_EQ(outline(document.get()), before);
        EXPECT_EQ(outline(other.get()), outline(other->getBrenicDocument()));
    }
}

// Every bridge holds one reference on the Brenic document; a count back at
// its start after destruction shows each bridge of every generation was
// destroyed exactly once (a second destruction would also be caught by the
// sanitizers).
TEST(DocumentBridgeLifetime, RebuildTwiceThenDestructionReleasesEveryGeneration) {
    const DOM_Document brenic = parse(bridge_test::s_allKinds);
    // The count with only this test's handles. It is the value to return to, as each bridge adds a
    // reference when it is made and gives it back when it is destroyed.
    const std::uint32_t alone = bridge_test::documentReferences(brenic);
    {
        BrenicDocumentBridge document(brenic, 1, false, true);
        const std::uint32_t built = bridge_test::documentReferences(brenic);
        // The margin of 20 makes sure that the build really made a bridge for many nodes. With a
        // handful of bridges, the equality at the end would say little about releasing them.
        EXPECT_GT(built, alone + 20);
        document.rebuildBridge();
        // Asked for between the two rebuilds, so that the second generation has been used, and not
        // only made, before it is replaced in turn.
        OvrinElement* const root = document.getDocumentElement();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(outline(&document), outline(brenic));
        document.rebuildBridge();
        EXPECT_EQ(outline(&document), outline(brenic));
        // The former generations keep their storage until the document goes.
        EXPECT_GE(bridge_test::documentReferences(brenic), built);
    }
    // A higher count would mean that some bridge was not destroyed, a lower one that some
    // reference was given back twice. Equality rules out both, for the first build and for the two
    // rebuilds.
    EXPECT_EQ(bridge_test::documentReferences(brenic), alone);
}

TEST(DocumentBridgeLifetime, ACloneOutlivesItsSource) {
    // Declared outside the inner block so that the clone lives on when the source bridge and the
    // only handle on the source document are gone. cloneNode hands over ownership, hence the
    // unique_ptr.
    std::unique_ptr<OvrinNode> clone;
    std::string expected;
    {
        BrenicDocumentBridge source(parse(bridge_test::s_allKinds), 3, false, false);
        clone.reset(source.cloneNode(true));
        expected = outline(source.getBrenicDocument());
        OvrinDocument* const copy = static_cast<OvrinDocument*>(clone.get());
        // The source was made with number 3 in mapping mode. The clone takes over neither: it
        // reports 4294967295 as its number and is built and indexed from the start.
        EXPECT_EQ(copy->getNumber(), 4294967295UL);
        EXPECT_TRUE(copy->isIndexed());
        // Changing the clone leaves the source as it was.
        copy->getDocumentElement()->appendChild(copy->createElement(u"added"));
        // The expected text was taken before the clone got its extra element. A node shared
        // between the two documents would show up here as a change of the source.
        EXPECT_EQ(outline(&source), expected);
    }
    // Only the clone is left by now. Its bridge must agree with its own Brenic document, and the
    // two must differ from the source's outline by the element that was added.
    BrenicDocumentBridge* const copy = static_cast<BrenicDocumentBridge*>(clone.get());
    EXPECT_EQ(outline(copy), outline(copy->getBrenicDocument()));
    EXPECT_NE(outline(copy), expected);
}

TEST(DocumentBridgeLifetime, BrenicHandlesOutliveTheBridge) {
    DOM_Node element;
    DOM_Node attribute;
    {
        BrenicDocumentBridge document(parse("<r a='v'><e>text</e></r>"), 1, false, true);
        // Brenic handles count references on their own, so these two keep the document alive after
        // the bridge and the temporary handle from parse are gone.
        element = document.mapNode(document.getDocumentElement()->getFirstChild());
        attribute = document.mapNode(document.getDocumentElement()->getAttributeNode(u"a"));
    }
    ASSERT_FALSE(element.isNull());
    // Each line starts with the depth and the DOM node type: 0 and 1 for the element e, then 1 and
    // 3 for its text. The depth counts from the node passed in, so e has 0 although it lies below
    // r.
    EXPECT_EQ(bridge_test::outline(element), "0 1 e [] {||e}\n1 3 #text [text] {||}\n");
    EXPECT_EQ(DOM_Attr(attribute).getValue().length(), 1U);
}

// destroyBridge alone leaves a working document in mapping mode.
TEST(DocumentBridgeLifetime, DestroyBridgeLeavesAWorkingMappingDocument) {
    const DOM_Document brenic = parse(bridge_test::s_allKinds);
    BrenicDocumentBridge document(brenic, 1, false, true);
    // Asking for a child first gives the document a link to a bridge that destroyBridge then takes
    // away. Were that link kept, the walk below would start from a destroyed bridge.
    ASSERT_NE(document.getFirstChild(), nullptr);
    document.destroyBridge();
    EXPECT_FALSE(document.isIndexed());
    EXPECT_EQ(document.mapNode(DOM_Node(brenic)), &document);
    // No rebuild was called, so each bridge of this walk is made on request, as in a document that
    // was in mapping mode from the start. That is also why the root's index is 0 below.
    EXPECT_EQ(outline(&document), outline(brenic));
    EXPECT_EQ(document.getDocumentElement()->getIndex(), 0UL);
    EXPECT_EQ(document.getDocumentElement()->getParentNode(), &document);
}

TEST(DocumentBridgeLookup, DoctypeIsFoundInEveryMode) {
    for (const Mode& mode : s_modes) {
        SCOPED_TRACE(mode.name);
        const std::unique_ptr<BrenicDocumentBridge> document =
            wrap(parse(bridge_test::s_allKinds), mode);
        OvrinDocumentType* const doctype = document->getDoctype();
        ASSERT_NE(doctype, nullptr);
        EXPECT_EQ(doctype, document->getFirstChild());
        EXPECT_EQ(doctype->getEntities()->getLength(), 3U);
        // The bridge here is a temporary that is gone at the end of the statement. That does no
        // harm, since only a null pointer is expected; a node obtained this way could not be used
        // afterwards.
        EXPECT_EQ(wrap(parse("<r/>"), mode)->getDoctype(), nullptr);
    }
}

TEST(DocumentBridgeLookup, ElementById) {
    // The ATTLIST is what makes id an ID. An attribute that merely has this name would not be
    // found by getElementById.
    const char* const xml = "<!DOCTYPE r [<!ATTLIST e id ID #IMPLIED>]><r><e id='x'/></r>";
    for (const Mode& mode : s_modes) {
        SCOPED_TRACE(mode.name);
        const std::unique_ptr<BrenicDocumentBridge> document = wrap(parse(xml), mode);
        // Must be the very bridge that navigation gives, not a second one for the same element. An
        // unknown ID gives null and no exception.
        EXPECT_EQ(document->getElementById(u"x"), document->getDocumentElement()->getFirstChild());
        EXPECT_EQ(document->getElementById(u"none"), nullptr);
    }
}

TEST(DocumentBridgeLookup, DocumentAsANode) {
    BrenicDocumentBridge document(parse("<r/>"), 42, false, false);
    EXPECT_EQ(document.getNodeType(), OvrinNode::DOCUMENT_NODE);
    EXPECT_EQ(document.getParentNode(), nullptr);
    EXPECT_EQ(document.getPreviousSibling(), nullptr);
    EXPECT_EQ(document.getNextSibling(), nullptr);
    EXPECT_EQ(document.getAttributes(), nullptr);
    // DOM gives a document no owner document, not even itself. Code that goes from a node to its
    // document has to treat the document node as a case of its own.
    EXPECT_EQ(document.getOwnerDocument(), nullptr);
    EXPECT_EQ(document.getNumber(), 42UL);
    EXPECT_EQ(bridge_test::utf8(document.getNodeName()), "#document");
    EXPECT_EQ(document.getImplementation(), document.getImplementation());
    EXPECT_EQ(document.getChildNodes()->item(0), document.getDocumentElement());
}

TEST(DocumentBridgeFactory, NodesAreBridgedAtOnce) {
    for (const Mode& mode : s_modes) {
        SCOPED_TRACE(mode.name);
        const std::unique_ptr<BrenicDocumentBridge> document = wrap(parse("<r/>"), mode);
        OvrinElement* const root = document->getDocumentElement();
        OvrinElement* const made = document->createElement(u"made");
        EXPECT_EQ(made->getIndex(), 0UL);
        // Also sets up the check after the append: the bridge has already answered that it has no
        // parent, and that answer must not be remembered once the element is in the tree.
        EXPECT_EQ(made->getParentNode(), nullptr);
        root->appendChild(made);
        EXPECT_EQ(made->getParentNode(), root);
        EXPECT_EQ(root->getFirstChild(), made);
        // A name is taken up to its first 0 unit.
        const char16_t withZero[] = {u'a', u'b', 0, u'c'};
        // The length 4 is passed in, so the string really holds the units a, b, 0 and c. The
        // element is still called "ab", and the c after the 0 is dropped without an exception.
        EXPECT_EQ(
            bridge_test::utf8(document->createElement(OvrinDOMString(withZero, 4))->getNodeName()),
            "ab");
        EXPECT_EQ(
            bridge_test::utf8(document->createProcessingInstruction(u"t", u"d")->getNodeName()),
            "t");
    }
}

TEST(DocumentBridgeElementLists, AreCachedLiveAndKeptApartByName) {
    const char* const xml =
        "<r xmlns:a='urn:a' xmlns:b='urn:ab'>"
        "<a:bc/><b:c/><b:c/><x/><urn:abc xmlns:urn='urn:q'/><x><x/></x></r>";
    for (const Mode& mode : s_modes) {
        SCOPED_TRACE(mode.name);
        const std::unique_ptr<BrenicDocumentBridge> document = wrap(parse(xml), mode);
        OvrinNodeList* const xs = document->getElementsByTagName(u"x");
        ASSERT_NE(xs, nullptr);
        // A second request for the same name returns the same list object. A caller may hold on to
        // the pointer, and must not count on having a list to itself.
        EXPECT_EQ(document->getElementsByTagName(u"x"), xs);
        EXPECT_NE(document->getElementsByTagName(u"r"), xs);
        // Two x children of the root and the one nested in the second of them. The first in
        // document order is the root's child at 3, after a:bc and the two b:c.
        EXPECT_EQ(xs->getLength(), 3U);
        EXPECT_EQ(xs->item(0), childAt(document->getDocumentElement(), 3));

        // Two pairs whose concatenations are equal, and a tag name equal to
        // that concatenation, each have their own list.
        OvrinNodeList* const first = document->getElementsByTagNameNS(u"urn:a", u"bc");
        // Joined without a separator, urn:a with bc and urn:ab with c both give urn:abc, which is
        // also a tag name in this document. A cache keyed by the joined text would return one list
        // for these different requests; the lengths 1 and 2 tell them apart.
        OvrinNodeList* const second = document->getElementsByTagNameNS(u"urn:ab", u"c");
        EXPECT_EQ(document->getElementsByTagNameNS(u"urn:a", u"bc"), first);
        EXPECT_NE(first, second);
        EXPECT_EQ(first->getLength(), 1U);
        EXPECT_EQ(second->getLength(), 2U);
        EXPECT_NE(document->getElementsByTagName(u"urn:abc"), first);

        // Live: a matching element added later shows without a new request.
        document->getDocumentElement()->appendChild(document->createElement(u"x"));
        // The list was obtained before the append and is not requested again. Its count goes from
        // 3 to 4, so a length worked out earlier has to be dropped when the tree changes.
        EXPECT_EQ(xs->getLength(), 4U);
        EXPECT_EQ(xs->item(3), document->getDocumentElement()->getLastChild());

        // An element's lists cover its descendants only.
        OvrinElement* const outer =
            static_cast<OvrinElement*>(childAt(document->getDocumentElement(), 5));
        // The outer element is itself an x and must not be in its own list, which leaves the
        // nested one. The document has its own list for the same name, so lists are kept per
        // element as well.
        OvrinNodeList* const inner = outer->getElementsByTagName(u"x");
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(outer->getElementsByTagName(u"x"), inner);
        EXPECT_EQ(inner->getLength(), 1U);
        EXPECT_EQ(inner->item(0), outer->getFirstChild());
        OvrinNodeList* const none = outer->getElementsByTagNameNS(u"urn:a", u"bc");
        // The document does have an a:bc, but not below this element. A search without a match
        // gives an empty list and not a null pointer, and item gives null for an index past the
        // end.
        EXPECT_EQ(none->getLength(), 0U);
        EXPECT_EQ(none->item(0), nullptr);
    }
}

namespace {

// The names of a bridge come through a small table keyed by the address of
// the Brenic units. Many distinct names evict each other from it, and a
// prefix starts at the address of its qualified name: every name, prefix,
// local name and namespace URI must still be the Brenic node's, in each
// mode, asked in two orders, and again after the bridge is rebuilt (which
// empties the pool the table points into).
TEST(BrenicDocumentBridgeTest, NamesAreTheBrenicNamesThroughEvictionsAndRebuilds) {
    constexpr int kNames = 1500;
    std::string xml = "<p:root xmlns:p='urn:p' xmlns:q='urn:q'>";
    // Element names are all different, while attribute names come round again: 1 and 701 both give
    // q:a1, and 1401 gives p:a1. So the table meets new names, repeated names, and equal local
    // names under different prefixes.
    for (int i = 0; i < kNames; ++i) {
        const std::string name = (i % 2 == 0 ? "p:e" : "q:e") + std::to_string(i);
        xml +=
            "<" + name + " " + (i % 3 == 0 ? "p" : "q") + ":a" + std::to_string(i % 700) + "='v'/>";
    }
    xml += "</p:root>";
    const DOM_Document brenic = parse(xml);
    ASSERT_FALSE(brenic.isNull());

    auto text = [](const DOMString& s) { return s.toU16String(); };
    // Compares by the reported length and not up to a terminating 0, so a name with a wrong length
    // is found even if its first units are right.
    auto same = [&](const OvrinDOMString& got, const DOMString& expected) {
        return std::u16string(got.c_str(), got.length()) == text(expected);
    };
    for (const bool build : {false, true}) {
        BrenicDocumentBridge bridge(brenic, 1, false, build);
        // Round 0 asks for the whole name first, round 1 for the parts first, and round 2 repeats
        // round 0 on the bridges made by the rebuild.
        for (int round = 0; round < 3; ++round) {
            int wrong = 0;
            int checked = 0;
            // Fetched in each round, because after the rebuild at the end of round 1 a pointer
            // from before belongs to the former generation.
            const OvrinNode* root = bridge.getFirstChild();
            DOM_Node brenicChild = brenic.getDocumentElement().getFirstChild();
            for (const OvrinNode* child = root->getFirstChild(); child != nullptr;
                 child = child->getNextSibling(), brenicChild = brenicChild.getNextSibling()) {
                const OvrinNode* attribute = child->getAttributes()->item(0);
                const DOM_Node brenicAttribute = brenicChild.getAttributes().item(0);
                // Round 1 asks the parts before the whole name.
                for (const auto& pair : {std::make_pair(child, brenicChild),
                                         std::make_pair(attribute, brenicAttribute)}) {
                    if (round == 1) {
                        // Mismatches are counted and reported once per round. An expectation per
                        // name could flood the output with thousands of messages when the table
                        // goes wrong.
                        wrong += !same(pair.first->getPrefix(), pair.second.getPrefix());
                        wrong += !same(pair.first->getLocalName(), pair.second.getLocalName());
                    }
                    wrong += !same(pair.first->getNodeName(), pair.second.getNodeName());
                    wrong += !same(pair.first->getPrefix(), pair.second.getPrefix());
                    wrong += !same(pair.first->getLocalName(), pair.second.getLocalName());
                    wrong += !same(pair.first->getNamespaceURI(), pair.second.getNamespaceURI());
                    ++checked;
                }
            }
            // Two nodes, the element and its attribute, for each of the 1500 children give 3000.
            // Without this check, a walk that stopped early would leave wrong at 0 and pass.
            EXPECT_EQ(checked, 2 * kNames) << "build " << build << ", round " << round;
            EXPECT_EQ(wrong, 0) << "build " << build << ", round " << round;
            if (round == 1) {
                bridge.rebuildBridge();
            }
        }
    }
}

// Values come through a table keyed by the address of the Brenic storage and
// checked against the Brenic document's change count. Each edit below keeps
// the length and may keep the storage (data grown in place and cut back,
// replaced in place, set to data of the same length), done behind the
// bridge on the Brenic node or through the bridge: a value read before and
// after must always be the Brenic node's current one, and a value read twice
// without a change is the same pooled string.
TEST(BrenicDocumentBridgeTest, ValuesAreTheBrenicValuesThroughEveryEdit) {
    struct Edit {
        const char* name;
        // Gets both views of one node, and each edit uses the side its name mentions. The edit
        // behind the bridge is the harder one, because the bridge is not told of it and has to
        // notice the change when the value is next read.
        void (*apply)(DOM_CharacterData& brenic, OvrinCharacterData& bridge);
    };
    const Edit edits[] = {
        {"replaceData behind the bridge",
         [](DOM_CharacterData& brenic, OvrinCharacterData&) {
             brenic.replaceData(0, 1, DOMString(u"X"));
         }},
        {"grown in place and cut back behind the bridge",
         [](DOM_CharacterData& brenic, OvrinCharacterData&) {
             // Traced for "text": appending gives "textyz", and cutting the first two units leaves
             // "xtyz". The length is 4 again and the storage may be the same, so neither of them
             // gives the change away.
             brenic.appendData(DOMString(u"yz"));
             brenic.deleteData(0, 2);
         }},
        {"setData of the same length behind the bridge",
         [](DOM_CharacterData& brenic, OvrinCharacterData&) {
             brenic.setData(DOMString(u"abcd"));
         }},
        // Each setData frees the storage before last, which the next one
        // may well be given again.
        {"setData again and again behind the bridge, read between",
         [](DOM_CharacterData& brenic, OvrinCharacterData& bridge) {
             // Reading after each step puts each value into the table before the next one arrives.
             // If the storage address is used again, an entry for an older value would answer
             // unless the change count rules it out.
             for (const char16_t* data : {u"abc0", u"abc1", u"abc2", u"abc3", u"abc4"}) {
                 brenic.setData(DOMString(data));
                 EXPECT_EQ(std::u16string(bridge.getData().c_str(), bridge.getData().length()),
                           std::u16string(data));
             }
         }},
        {"replaceData through the bridge",
         [](DOM_CharacterData&, OvrinCharacterData& bridge) {
             bridge.replaceData(1, 1, OvrinDOMString("Q"));
         }},
        {"setNodeValue through the bridge, twice",
         [](DOM_CharacterData&, OvrinCharacterData& bridge) {
             // Two changes with no read between them. The table must give the second value,
             // whatever the first one left behind.
             bridge.setNodeValue(OvrinDOMString("wxyz"));
             bridge.setNodeValue(OvrinDOMString("vxyz"));
         }},
    };
    auto text = [](const OvrinDOMString& s) { return std::u16string(s.c_str(), s.length()); };
    for (const Mode& mode : s_modes) {
        for (const Edit& edit : edits) {
            // Each of the three values ("attr", "text", "note") has four units, as have the
            // strings the edits set, so a changed length cannot give a stale entry away.
            const DOM_Document brenic = parse("<r a='attr'>text<!--note--></r>");
            ASSERT_FALSE(brenic.isNull());
            const std::unique_ptr<BrenicDocumentBridge> bridge = wrap(brenic, mode);
            const OvrinNode* root = bridge->getDocumentElement();
            DOM_Node brenicRoot = brenic.getDocumentElement();
            DOM_Node brenicText = brenicRoot.getFirstChild();
            DOM_Node brenicComment = brenicText.getNextSibling();
            const OvrinNode* attribute = root->getAttributes()->item(0);
            // Pairs the Brenic handle and the bridge of one node. The third target is the text
            // below the attribute, so an edit there also changes the value that the attribute
            // itself reports.
            struct Target {
                DOM_CharacterData brenic;
                OvrinNode* bridge;
            } targets[] = {
                {DOM_CharacterData(brenicText), root->getFirstChild()},
                {DOM_CharacterData(brenicComment), root->getLastChild()},
                {DOM_CharacterData(brenicRoot.getAttributes().item(0).getFirstChild()),
                 attribute->getFirstChild()},
            };
            for (Target& target : targets) {
                ASSERT_NE(target.bridge, nullptr) << mode.name << ", " << edit.name;
                const OvrinDOMString& before = target.bridge->getNodeValue();
                // Compares addresses, not contents: with no change in between, the second read
                // must return the same string object. The read also leaves an entry in the table,
                // which the edit then makes out of date.
                EXPECT_EQ(&before, &target.bridge->getNodeValue()) << mode.name;
                edit.apply(target.brenic, *static_cast<OvrinCharacterData*>(target.bridge));
                // Reads the value anew after the edit instead of using the reference from before,
                // which may still name the old pooled string. getData is checked next because it
                // is a second way to the same value.
                EXPECT_EQ(text(target.bridge->getNodeValue()),
                          target.brenic.getData().toU16String())
                    << mode.name << ", " << edit.name;
                EXPECT_EQ(text(static_cast<OvrinCharacterData*>(target.bridge)->getData()),
                          target.brenic.getData().toU16String())
                    << mode.name << ", " << edit.name;
            }
            // The attribute has not been edited directly, only the text below it. Its value must
            // follow from that child and not from what the attribute held when it was parsed.
            EXPECT_EQ(text(attribute->getNodeValue()),
                      brenicRoot.getAttributes().item(0).getNodeValue().toU16String())
                << mode.name << ", " << edit.name;
            bridge->rebuildBridge();
            // Goes down from the document again, since root and the targets belong to the
            // generation before the rebuild. The new bridges must show the edited value, so
            // nothing may come from the values kept for the old ones.
            EXPECT_EQ(text(bridge->getDocumentElement()->getFirstChild()->getNodeValue()),
                      brenicRoot.getFirstChild().getNodeValue().toU16String())
                << mode.name << ", " << edit.name;
        }
    }
}

}  // namespace
