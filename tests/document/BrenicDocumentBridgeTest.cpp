#include "document/BrenicDocumentBridge.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridges/BrenicDOMException.hpp"
#include "interface/OvrinAttr.hpp"
#include "interface/OvrinComment.hpp"
#include "interface/OvrinDocumentFragment.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinEntityReference.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNodeList.hpp"
#include "interface/OvrinText.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_NodeList.hpp"
#include "platform/brenic/DOM_Text.hpp"
#include "tests/document/support/BridgeTestSupport.hpp"

using bridge_test::outline;
using bridge_test::ovrin;
using bridge_test::parse;

namespace {

struct Mode {
    const char* name;
    bool threadSafe;
    bool build;
};

const Mode s_modes[] = {
    {"mapping", false, false}, {"build", false, true}, {"thread-safe", true, false}};

std::unique_ptr<BrenicDocumentBridge> wrap(const DOM_Document& document, const Mode& mode) {
    return std::make_unique<BrenicDocumentBridge>(document, 7, mode.threadSafe, mode.build);
}

// Every Brenic node of the document: the tree nodes, the attributes and
// their children, the entities with their subtrees and the notations.
void collect(const DOM_Node& node, std::vector<DOM_Node>& nodes) {
    nodes.push_back(node);
    const DOM_NamedNodeMap attributes = node.getAttributes();
    for (unsigned int index = 0; !attributes.isNull() && index < attributes.getLength(); ++index) {
        collect(attributes.item(index), nodes);
    }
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
    const DOM_Document brenic =
        parse("<!DOCTYPE r [<!ENTITY e1 'one'><!ENTITY e2 'two'>]><r a='1' b='2'>text</r><!--c-->");
    BrenicDocumentBridge document(brenic, 1, false, true);
    ASSERT_TRUE(document.isIndexed());
    OvrinDocumentType* const doctype = document.getDoctype();
    OvrinElement* const root = document.getDocumentElement();
    ASSERT_NE(doctype, nullptr);
    ASSERT_NE(root, nullptr);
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
    EXPECT_EQ(document.getIndex(), 4294967295UL);
    OvrinElement* const root = document.getDocumentElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getIndex(), 0UL);
    EXPECT_EQ(root->getFirstChild()->getIndex(), 0UL);
    EXPECT_EQ(root->getAttributes()->item(0)->getIndex(), 0UL);
    EXPECT_EQ(document.getDocumentElement(), root);
}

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
        SCOPED_TRACE(testing::Message() << row.threadSafe << row.build);
        BrenicDocumentBridge document(parse("<r/>"), 1, row.threadSafe, row.build);
        EXPECT_EQ(document.isIndexed(), row.indexed);
        EXPECT_EQ(document.getCollectionMutex() != nullptr, row.locks);
    }
}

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
        EXPECT_EQ(outline(document.get()), outline(brenic));
        std::vector<DOM_Node> nodes;
        collect(brenic, nodes);
        for (const DOM_Node& node : nodes) {
            EXPECT_NE(document->mapNode(node), nullptr) << bridge_test::outline(node);
        }
    }
}

TEST(DocumentBridgeBuild, MapsNothingNewAfterTheBuild) {
    DOM_Document brenic = parse("<r/>");
    BrenicDocumentBridge document(brenic, 1, false, true);
    // A node made behind the bridge has no bridge, and gets none.
    const DOM_Element behind = brenic.createElement(u"behind");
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
    EXPECT_EQ(document.mapNode(e), first);
    EXPECT_EQ(document.mapNode(DOM_Node(brenic)), &document);
    EXPECT_EQ(document.mapNode(first), e);
    EXPECT_EQ(document.mapNodeToImpl(first), document.mapNodeToImpl(document.mapNode(e)));
}

TEST(DocumentBridge, MapsNullToNull) {
    BrenicDocumentBridge document(parse("<r/>"), 1, false, false);
    EXPECT_EQ(document.mapNode(DOM_Node()), nullptr);
    EXPECT_EQ(document.mapNode(DOM_Element()), nullptr);
    EXPECT_EQ(document.mapNode(DOM_Attr()), nullptr);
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
        const auto code = [](auto&& call) {
            try {
                call();
            } catch (const OvrinDOMException& exception) {
                return static_cast<int>(exception.getExceptionCode());
            }
            return 0;
        };
        const int wrong = OvrinDOMException::WRONG_DOCUMENT_ERR;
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
    while (child != nullptr && index-- > 0) {
        child = child->getNextSibling();
    }
    return child;
}

struct Modification {
    const char* name;
    // Makes the change through the node interface and returns a node it
    // took out of the tree, if any, to check that it knows it left.
    OvrinNode* (*apply)(BrenicDocumentBridge& document, OvrinElement& root);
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
         root.insertBefore(childAt(&root, 3), childAt(&root, 0));
         return nullptr;
     },
     true},
    {"move a child into another element",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         childAt(&root, 1)->appendChild(childAt(&root, 0));
         return nullptr;
     },
     true},
    {"insert a fragment's children",
     [](BrenicDocumentBridge& document, OvrinElement& root) -> OvrinNode* {
         OvrinDocumentFragment* const fragment = document.createDocumentFragment();
         fragment->appendChild(document.createTextNode(u"f1"));
         fragment->appendChild(document.createElement(u"f2"));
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
         return document.replaceChild(document.createElement(u"other"), &root);
     },
     true},
    {"append a deep clone",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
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
    {"split and normalise again",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         OvrinText* const text = static_cast<OvrinText*>(root.getFirstChild());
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
         OvrinNode* const removed = root.getAttributeNode(u"d");
         root.removeAttribute(u"d");
         return removed;
     },
     true},
    {"set and remove attribute nodes",
     [](BrenicDocumentBridge& document, OvrinElement& root) -> OvrinNode* {
         OvrinAttr* const attr = document.createAttribute(u"made");
         attr->setValue(u"mv");
         root.setAttributeNode(attr);
         return root.removeAttributeNode(root.getAttributeNode(u"a"));
     },
     true},
    {"set an attribute value",
     [](BrenicDocumentBridge&, OvrinElement& root) -> OvrinNode* {
         OvrinAttr* const attr = root.getAttributeNode(u"a");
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
            const DOM_Document brenic = parse(bridge_test::s_allKinds);
            const std::unique_ptr<BrenicDocumentBridge> document = wrap(brenic, mode);
            ASSERT_EQ(outline(document.get()), outline(brenic));
            const bool indexedBefore = document->isIndexed();

            OvrinNode* const removed =
                modification.apply(*document, *document->getDocumentElement());

            EXPECT_EQ(outline(document.get()), outline(brenic));
            EXPECT_EQ(document->getDocumentElement(),
                      document->mapNode(brenic.getDocumentElement()));
            if (removed != nullptr) {
                EXPECT_EQ(removed->getParentNode(), nullptr);
                EXPECT_EQ(removed->getPreviousSibling(), nullptr);
                EXPECT_EQ(removed->getNextSibling(), nullptr);
                if (removed->getNodeType() == OvrinNode::ATTRIBUTE_NODE) {
                    EXPECT_EQ(static_cast<OvrinAttr*>(removed)->getOwnerElement(), nullptr);
                }
                EXPECT_EQ(outline(removed), outline(document->mapNode(removed)));
            }
            EXPECT_EQ(document->isIndexed(), indexedBefore && !modification.structural);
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
    EXPECT_EQ(document.getDocumentElement()->getLastChild()->getIndex(), 0UL);
    document.rebuildBridge();
    EXPECT_TRUE(document.isIndexed());
    OvrinElement* const root = document.getDocumentElement();
    EXPECT_EQ(root->getIndex(), 2UL);
    EXPECT_EQ(root->getFirstChild()->getIndex(), 3UL);
    EXPECT_EQ(root->getLastChild()->getIndex(), 4UL);
}
