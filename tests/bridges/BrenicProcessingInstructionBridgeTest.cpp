/*
 * Checks the bridges of processing instructions, notations, entities and entity references against
 * the Brenic nodes behind them. The helpers instruction and reference find their nodes by position
 * in kEveryKind, so the tests depend on the order of the nodes in that text. The tests build a
 * BridgedDocument for the mode at hand, read or edit it through the Ovrin interface, and compare
 * dumpBridge with dumpBrenic, so a change that reached one tree and not the other shows up as
 * differing text. Where an operation must be refused, both trees are compared with a dump taken
 * beforehand.
 */
#include "bridges/BrenicProcessingInstructionBridge.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridges/BrenicEntityBridge.hpp"
#include "bridges/BrenicEntityReferenceBridge.hpp"
#include "bridges/BrenicNotationBridge.hpp"
#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNodeList.hpp"
#include "interface/OvrinText.hpp"
#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "tests/bridges/support/BrenicNodeBridgeFixture.hpp"

namespace {

using namespace nodebridgetest;

// Works because <?target some data?> follows the root start tag with no white space between them;
// a space there would become a text node and be the first child instead. The cast is unchecked, so
// the caller has to pass a document parsed from kEveryKind.
OvrinProcessingInstruction* instruction(const BridgedDocument& doc) {
    return static_cast<OvrinProcessingInstruction*>(doc.element(u"root")->getFirstChild());
}

// Goes through the doctype without a null check, so the document must have a DOCTYPE.
const OvrinNamedNodeMap* entities(const BridgedDocument& doc) {
    return doc.bridge->getDoctype()->getEntities();
}

// The first "item" in document order is the one with content: its children are the text "one ",
// the reference and the text " two". The second one, inside p:e, is empty.
OvrinEntityReference* reference(const BridgedDocument& doc) {
    // <item>one &parsed; two</item>
    return static_cast<OvrinEntityReference*>(
        doc.element(u"item")->getFirstChild()->getNextSibling());
}

// The code Brenic gives `change` made on its own node: where a bridge leaves
// the decision to Brenic, it must come out translated to the same number.
int brenicCodeOf(const std::function<void()>& change) {
    // Only a DOM_DOMException is turned into a number; anything else thrown leaves the function
    // and fails the test. A result of 0 means that the change went through.
    try {
        change();
    } catch (const DOM_DOMException& exception) {
        return exception.code;
    }
    return 0;
}

TEST(BrenicProcessingInstructionBridgeTest, TargetAndData) {
    for (Mode mode : allModes()) {
        SCOPED_TRACE(modeName(mode));
        BridgedDocument doc(kEveryKind, mode);
        OvrinProcessingInstruction* pi = instruction(doc);
        ASSERT_NE(pi, nullptr);
        EXPECT_EQ(pi->getNodeType(), OvrinNode::PROCESSING_INSTRUCTION_NODE);
        EXPECT_EQ(units(pi->getTarget()), u"target");
        EXPECT_EQ(units(pi->getNodeName()), u"target");
        EXPECT_EQ(units(pi->getData()), u"some data");
        EXPECT_EQ(units(pi->getNodeValue()), u"some data");
        EXPECT_EQ(pi->getParentNode(), doc.element(u"root"));
        EXPECT_EQ(pi->getNextSibling(), doc.element(u"item"));

        // The explicit length 12 counts 4 units of "kept", the 0 unit and 7 units of "dropped";
        // without it the string would already end at the 0 and the test would prove nothing. The
        // data of an instruction is expected to stop at the 0 unit, unlike appendData on character
        // data, which keeps it.
        pi->setData(ovrin(std::u16string(u"kept\0dropped", 12)));
        EXPECT_EQ(units(pi->getData()), u"kept");
        pi->setData(ovrin(u""));
        EXPECT_EQ(units(pi->getData()), u"");
        pi->setNodeValue(ovrin(u"by value"));
        EXPECT_EQ(units(pi->getData()), u"by value");
        // Reading back through the bridge alone would not show whether the edits reached Brenic;
        // equal dumps do.
        EXPECT_EQ(dumpBridge(doc.bridge.get()), dumpBrenic(doc.brenic));
    }
}

// The leaf answers of the two kinds that have no children; the instruction
// refuses child operations itself, the notation leaves that to Brenic.
TEST(BrenicProcessingInstructionBridgeTest, InstructionsAndNotationsAreLeaves) {
    for (Mode mode : allModes()) {
        SCOPED_TRACE(modeName(mode));
        BridgedDocument doc(kEveryKind, mode);
        // The DTD declares a single notation, gif, so item 0 is that one.
        OvrinNode* notation = doc.bridge->getDoctype()->getNotations()->item(0);
        ASSERT_NE(notation, nullptr);
        // The cast gives both list elements the same type, without which the element type of the
        // braced list could not be deduced.
        for (OvrinNode* node : {static_cast<OvrinNode*>(instruction(doc)), notation}) {
            EXPECT_EQ(node->getChildNodes(), nullptr);
            EXPECT_EQ(node->getFirstChild(), nullptr);
            EXPECT_EQ(node->getLastChild(), nullptr);
            EXPECT_EQ(node->getAttributes(), nullptr);
            EXPECT_FALSE(node->hasChildNodes());
        }
        // The dump starts at the document and follows links, so the unattached text node created
        // next does not appear in it.
        const std::string before = dumpBrenic(doc.brenic);
        OvrinNode* text = doc.bridge->createTextNode(ovrin(u"x"));
        OvrinNode* pi = instruction(doc);
        expectChildOperationsRefused(pi, text);
        DOM_Node brenicNotation = doc.brenic.getDoctype().getNotations().item(0);
        // Brenic is asked first, on its own notation and with its own text node, to learn the code
        // that the bridge has to pass on.
        const int brenicCode = brenicCodeOf(
            [&] { brenicNotation.appendChild(doc.brenic.createTextNode(DOMString(u"x"))); });
        // If Brenic accepted the child, both sides could yield 0 and the next comparison would
        // pass without a refusal having taken place.
        EXPECT_NE(brenicCode, 0);
        EXPECT_EQ(ovrinCodeOf([&] { notation->appendChild(text); }), brenicCode);
        EXPECT_EQ(dumpBrenic(doc.brenic), before);
        EXPECT_EQ(dumpBridge(doc.bridge.get()), before);

        EXPECT_EQ(units(notation->getNodeName()), u"gif");
        EXPECT_EQ(notation->getNodeType(), OvrinNode::NOTATION_NODE);
        EXPECT_EQ(units(static_cast<OvrinNotation*>(notation)->getPublicId()), u"-//Pictures//GIF");
        EXPECT_EQ(units(static_cast<OvrinNotation*>(notation)->getSystemId()), u"viewer.exe");
    }
}

TEST(BrenicProcessingInstructionBridgeTest, EntitiesHoldTheirReplacementText) {
    // children counts direct children only: for "parsed" these are the text and <b>, while the
    // "bold" inside <b> is not counted.
    struct Case {
        const char16_t* name;
        std::u16string systemId, notationName;
        unsigned int children;
    };
    const std::vector<Case> cases = {
        {u"parsed", u"", u"", 2},  // "text " and <b>
        {u"word", u"", u"", 0},    // referenced only in a value, which Brenic expands
        {u"pic", u"pic.gif", u"gif", 0},
    };
    for (Mode mode : allModes()) {
        BridgedDocument doc(kEveryKind, mode);
        for (const Case& c : cases) {
            // The trace shows the position of the case in the vector, got by pointer subtraction;
            // this needs c to be a reference into cases, not a copy.
            SCOPED_TRACE(std::string(modeName(mode)) + " " + std::to_string(&c - cases.data()));
            const OvrinEntity* entity =
                static_cast<const OvrinEntity*>(entities(doc)->getNamedItem(ovrin(c.name)));
            ASSERT_NE(entity, nullptr);
            EXPECT_EQ(entity->getNodeType(), OvrinNode::ENTITY_NODE);
            EXPECT_EQ(units(entity->getNodeName()), c.name);
            EXPECT_EQ(units(entity->getSystemId()), c.systemId);
            EXPECT_EQ(units(entity->getPublicId()), u"");
            EXPECT_EQ(units(entity->getNotationName()), c.notationName);
            // Two calls must give the same list object, not just equal lists.
            EXPECT_EQ(entity->getChildNodes(), entity->getChildNodes());
            EXPECT_EQ(entity->getChildNodes()->getLength(), c.children);
            EXPECT_EQ(entity->hasChildNodes(), c.children > 0);
            // An entity is reached through the doctype's map and is not linked as a child of it.
            EXPECT_EQ(entity->getParentNode(), nullptr);
            const DOM_Node brenicEntity =
                doc.brenic.getDoctype().getEntities().getNamedItem(DOMString(c.name));
            EXPECT_EQ(dumpBridge(entity), dumpBrenic(brenicEntity));
        }
    }
}

TEST(BrenicProcessingInstructionBridgeTest, AReferenceHoldsACopyOfTheEntitysNodes) {
    for (Mode mode : allModes()) {
        SCOPED_TRACE(modeName(mode));
        BridgedDocument doc(kEveryKind, mode);
        OvrinEntityReference* ref = reference(doc);
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->getNodeType(), OvrinNode::ENTITY_REFERENCE_NODE);
        EXPECT_EQ(units(ref->getNodeName()), u"parsed");
        EXPECT_TRUE(ref->hasChildNodes());
        EXPECT_EQ(ref->getChildNodes(), ref->getChildNodes());
        ASSERT_EQ(ref->getChildNodes()->getLength(), 2u);
        EXPECT_EQ(units(ref->getFirstChild()->getNodeValue()), u"text ");
        EXPECT_EQ(units(ref->getLastChild()->getNodeName()), u"b");
        // The reference has nodes of its own: equal content, but a different bridge object from
        // the entity's first child.
        EXPECT_NE(ref->getFirstChild(),
                  entities(doc)->getNamedItem(ovrin(u"parsed"))->getFirstChild());

        // The reference is read-only: Brenic refuses, translated, tree unchanged.
        const std::string before = dumpBrenic(doc.brenic);
        OvrinNode* text = doc.bridge->createTextNode(ovrin(u"x"));
        // The lambdas share text and look up the first child when they run. That works because
        // each one is expected to be refused, which leaves text unattached and the first child in
        // place for the next.
        for (const auto& change : std::vector<std::function<void()>>{
                 [&] { ref->appendChild(text); },
                 [&] { ref->removeChild(ref->getFirstChild()); },
                 [&] { ref->insertBefore(text, ref->getFirstChild()); },
                 [&] { ref->replaceChild(text, ref->getFirstChild()); },
             }) {
            EXPECT_EQ(ovrinCodeOf(change), OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR);
        }
        EXPECT_EQ(dumpBrenic(doc.brenic), before);
        EXPECT_EQ(dumpBridge(doc.bridge.get()), before);

        // Removing the reference itself takes its subtree out of the tree.
        OvrinNode* item = doc.element(u"item");
        // The same pointer must come back, still usable after the removal. The texts "one " and "
        // two" are now neighbours but are not joined, hence the length of 2.
        EXPECT_EQ(item->removeChild(ref), ref);
        EXPECT_EQ(ref->getParentNode(), nullptr);
        EXPECT_EQ(item->getChildNodes()->getLength(), 2u);
        EXPECT_EQ(dumpBridge(doc.bridge.get()), dumpBrenic(doc.brenic));
    }
}

}  // namespace
