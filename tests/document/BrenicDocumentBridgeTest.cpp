#include "document/BrenicDocumentBridge.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridges/BrenicDOMException.hpp"
#include "interface/OvrinAttr.hpp"
#include "interface/OvrinDocumentFragment.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinElement.hpp"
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
