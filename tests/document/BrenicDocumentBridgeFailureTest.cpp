// Every DOM exception that a bridge can raise, raised through the node
// interface: it arrives with the node interface's code, the Brenic trees of
// both documents are as they were, and the bridge still shows them exactly.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "document/BrenicDocumentBridge.hpp"
#include "interface/OvrinAttr.hpp"
#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDOMImplementation.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinEntityReference.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinProcessingInstruction.hpp"
#include "interface/OvrinText.hpp"
#include "support/BridgeComparison.hpp"
#include "support/BridgeFixtures.hpp"
#include "support/TreeDescription.hpp"

using namespace bridge_test;

namespace {

// <r a="1"><c id="x">text</c><c/>&e;<?p data?></r> with a read-only entity
// reference holding an element, and a second document <o b="2">other</o>.
const char* const kDocument =
    "<!DOCTYPE r [<!ENTITY e 'read <i k=\"v\">only</i>'><!ATTLIST c d CDATA 'dv'>]>"
    "<r a='1'><c id='x'>text</c><c/>&e;<?p data?></r>";
// Gives one foreign node of each kind the cases need: an element (o), an attribute (b) and a text
// ("other"). There is no DTD, so nothing in this document is read-only and a refusal that involves
// it comes from the document mismatch alone.
const char* const kOtherDocument = "<o b='2'>other</o>";

OvrinDOMString s(const char* text) {
    return OvrinDOMString(text);
}

// Everything one case works on. The raw pointers are borrowed from the two bridges and are not
// deleted here. Members are destroyed in reverse order, so both bridges go before the Brenic
// document handles they were built from.
struct Fixture {
    DOM_Document brenic;
    DOM_Document otherBrenic;
    std::unique_ptr<BrenicDocumentBridge> doc;
    std::unique_ptr<BrenicDocumentBridge> other;

    OvrinElement* root = nullptr;             // r
    OvrinElement* first = nullptr;            // the first c
    // Has no attribute written in the source, only the default d that the ATTLIST declares for c.
    // Asking its map for "absent" therefore ends in NOT_FOUND_ERR, and it can be offered firstId
    // without holding an id of its own.
    OvrinElement* second = nullptr;           // the second c
    // Stays with the first c throughout, and the operation decides the refusal: setting it on the
    // second c gives INUSE_ATTRIBUTE_ERR, removing it from there NOT_FOUND_ERR, appending it as a
    // child HIERARCHY_REQUEST_ERR, and removing it from the other document's root
    // WRONG_DOCUMENT_ERR.
    OvrinAttr* firstId = nullptr;             // id of the first c
    // Four units long and a grandchild of r, not a child. The length makes offsets 5 and 9 too
    // large, and the position makes it a node of the right document that r must still report as
    // NOT_FOUND_ERR.
    OvrinText* text = nullptr;                // "text"
    OvrinNode* reference = nullptr;           // &e;
    // Already carries k="v", so the cases that set, change or remove k meet an attribute that
    // exists. What they run into is the read-only state and not a missing name.
    OvrinElement* readOnlyElement = nullptr;  // i inside &e;
    OvrinText* readOnlyText = nullptr;        // "read " inside &e;
    OvrinProcessingInstruction* instruction = nullptr;
    // Belongs to doc and has no parent, so as a new child it is acceptable in itself. When an
    // append of it is refused, the reason lies in the target: a document that already has its
    // element, a text, an instruction or an entity reference.
    OvrinElement* loose = nullptr;  // made by the factory, not inserted
    // The three pointers from here on belong to the second bridge. Handing them to nodes of the
    // first one is what the WRONG_DOCUMENT_ERR cases do; otherRoot also serves the opposite
    // direction, as the receiver of firstId.
    OvrinElement* otherRoot = nullptr;
    OvrinAttr* otherAttribute = nullptr;
    OvrinNode* otherText = nullptr;

    // The static casts rely on the exact shape of kDocument. The children of r are c, c, the
    // reference and the instruction with no white space between them, and the reference starts
    // with the text "read " followed by i. An added blank or a reordered child would make a
    // pointer name a node of the wrong type, so change the document text and these lookups
    // together.
    Fixture(bool threadSafe, bool buildBridge)
        : brenic(parseBridgeDocument(kDocument)), otherBrenic(parseBridgeDocument(kOtherDocument)) {
        doc.reset(new BrenicDocumentBridge(brenic, 1, threadSafe, buildBridge));
        other.reset(new BrenicDocumentBridge(otherBrenic, 2, threadSafe, buildBridge));
        root = doc->getDocumentElement();
        first = static_cast<OvrinElement*>(root->getFirstChild());
        second = static_cast<OvrinElement*>(first->getNextSibling());
        firstId = first->getAttributeNode(s("id"));
        text = static_cast<OvrinText*>(first->getFirstChild());
        reference = second->getNextSibling();
        readOnlyText = static_cast<OvrinText*>(reference->getFirstChild());
        readOnlyElement = static_cast<OvrinElement*>(readOnlyText->getNextSibling());
        instruction = static_cast<OvrinProcessingInstruction*>(reference->getNextSibling());
        otherRoot = other->getDocumentElement();
        otherAttribute = otherRoot->getAttributeNode(s("b"));
        otherText = otherRoot->getFirstChild();
        // Made after the other lookups so that, in build mode, the document
        // is still indexed while the refused operations run.
        loose = doc->createElement(s("loose"));
    }

    // The interface hands out attribute maps as const, while setNamedItem and removeNamedItem
    // change the map. The cast lets a case reach them in one expression.
    OvrinNamedNodeMap* attributesOf(OvrinElement* element) {
        return const_cast<OvrinNamedNodeMap*>(element->getAttributes());
    }

    // Describes the first document, then the second, then loose. The last needs its own turn
    // because it hangs outside both trees: without it, a refused call that had still put something
    // into loose would go unnoticed. The order is fixed, so two snapshots can be compared line by
    // line.
    std::vector<std::string> snapshot() const {
        std::vector<std::string> lines = describeBrenic(brenic).lines;
        for (const DOM_Node& node : std::vector<DOM_Node>{otherBrenic, doc->mapNode(loose)}) {
            const std::vector<std::string> more = describeBrenic(node).lines;
            lines.insert(lines.end(), more.begin(), more.end());
        }
        return lines;
    }
};

struct FailureCase {
    // Becomes the first half of the gtest test name, so it has to be unique in the table and made
    // of letters, digits and underscores only.
    const char* name;
    std::function<void(Fixture&)> call;
    OvrinDOMException::ExceptionCode expected;
};

// Holds copies of the case and of the mode, so a parameter does not depend on the lists it was put
// together from.
struct FailureParam {
    FailureCase failure;
    BridgeMode mode;
};

// Found by gtest through the parameter's namespace when it prints a failing parameter. Without it
// gtest would fall back to dumping the bytes of the struct.
void PrintTo(const FailureParam& p, std::ostream* out) {
    *out << p.failure.name << " in " << p.mode.name << " mode";
}

class BridgeFailureTest : public ::testing::TestWithParam<FailureParam> {};

// Runs one refused call in one mode and compares the state on both sides of it. The two trees, the
// index flag and the agreement of each bridge with its own tree are checked whether or not the
// expected exception came, since a missing exception is recorded without leaving the test.
TEST_P(BridgeFailureTest, ArrivesWithItsCodeAndChangesNothing) {
    const FailureParam& p = GetParam();
    // Built anew for each case and mode, so a call that wrongly succeeds cannot spoil the next
    // case.
    Fixture f(p.mode.threadSafe, p.mode.buildBridge);
    // The end of the longest lookup chain. The constructor has already gone through the earlier
    // links, so this confirms that the entity reference really was expanded with an element after
    // its text.
    ASSERT_NE(f.readOnlyElement, nullptr);
    const bool indexed = f.doc->isIndexed();
    const std::vector<std::string> before = f.snapshot();
    try {
        // Only OvrinDOMException is caught below. An exception of another type, such as one of the
        // Brenic model that came through untranslated, leaves the test body and is reported by
        // gtest as a failure.
        p.failure.call(f);
        ADD_FAILURE() << "no exception";
    } catch (const OvrinDOMException& e) {
        EXPECT_EQ(e.getExceptionCode(), p.failure.expected);
    }
    EXPECT_EQ(firstDifference(before, f.snapshot()), "");
    // Compared with the value from before the call and not with a constant, because the flag
    // depends on the mode. A refused change must not cost a built document its numbering.
    EXPECT_EQ(f.doc->isIndexed(), indexed);
    // The walk from the document does not reach loose, so it is handed over as well.
    EXPECT_TRUE(bridgeMatchesBrenic(*f.doc, {f.loose}));
    EXPECT_TRUE(bridgeMatchesBrenic(*f.other));
}

using E = OvrinDOMException;

// Built on the first call and shared afterwards; allParams asks for it once per mode. The lambdas
// capture nothing and get their nodes from the fixture, which is why one table serves each mode.
const std::vector<FailureCase>& failureCases() {
    // The first case sits right at the limit: "text" has 4 units, and in DOM an offset of 4 would
    // still split off an empty node, so 5 is the smallest offset that is refused.
    static const std::vector<FailureCase> s_cases = {
        // Offsets past the data.
        {"splitTextPastEnd", [](Fixture& f) { f.text->splitText(5); }, E::INDEX_SIZE_ERR},
        {"deleteDataPastEnd", [](Fixture& f) { f.text->deleteData(9, 1); }, E::INDEX_SIZE_ERR},
        {"insertDataPastEnd", [](Fixture& f) { f.text->insertData(9, s("x")); }, E::INDEX_SIZE_ERR},
        {"replaceDataPastEnd", [](Fixture& f) { f.text->replaceData(9, 1, s("x")); },
         E::INDEX_SIZE_ERR},
        {"substringDataPastEnd", [](Fixture& f) { f.text->substringData(9, 1); },
         E::INDEX_SIZE_ERR},

        // Trees that cannot be.
        {"appendAncestor", [](Fixture& f) { f.first->appendChild(f.root); },
         E::HIERARCHY_REQUEST_ERR},
        {"appendItself", [](Fixture& f) { f.root->appendChild(f.root); }, E::HIERARCHY_REQUEST_ERR},
        {"secondDocumentElement", [](Fixture& f) { f.doc->appendChild(f.loose); },
         E::HIERARCHY_REQUEST_ERR},
        {"textUnderDocument", [](Fixture& f) { f.doc->appendChild(f.text); },
         E::HIERARCHY_REQUEST_ERR},
        {"attributeAsChild", [](Fixture& f) { f.second->appendChild(f.firstId); },
         E::HIERARCHY_REQUEST_ERR},
        {"documentAsChild", [](Fixture& f) { f.loose->appendChild(f.doc.get()); },
         E::HIERARCHY_REQUEST_ERR},
        {"childOfText", [](Fixture& f) { f.text->appendChild(f.loose); }, E::HIERARCHY_REQUEST_ERR},
        {"childOfInstruction", [](Fixture& f) { f.instruction->insertBefore(f.loose, nullptr); },
         E::HIERARCHY_REQUEST_ERR},
        {"attributeNodeThatIsNoAttribute",
         [](Fixture& f) { f.attributesOf(f.second)->setNamedItem(f.loose); },
         E::HIERARCHY_REQUEST_ERR},

        // Nodes of another document, refused before either tree changes: a
        // bridge that moved the first argument before it mapped the second
        // would leave a changed tree.
        {"appendForeign", [](Fixture& f) { f.root->appendChild(f.otherText); },
         E::WRONG_DOCUMENT_ERR},
        {"insertBeforeForeignReference",
         [](Fixture& f) { f.root->insertBefore(f.first, f.otherText); }, E::WRONG_DOCUMENT_ERR},
        {"insertForeignBeforeOwn", [](Fixture& f) { f.root->insertBefore(f.otherRoot, f.first); },
         E::WRONG_DOCUMENT_ERR},
        {"replaceForeignOld", [](Fixture& f) { f.root->replaceChild(f.second, f.otherText); },
         E::WRONG_DOCUMENT_ERR},
        {"replaceByForeign", [](Fixture& f) { f.root->replaceChild(f.otherText, f.first); },
         E::WRONG_DOCUMENT_ERR},
        {"removeForeign", [](Fixture& f) { f.root->removeChild(f.otherText); },
         E::WRONG_DOCUMENT_ERR},
        {"documentAppendsForeign", [](Fixture& f) { f.doc->appendChild(f.otherRoot); },
         E::WRONG_DOCUMENT_ERR},
        {"setForeignAttributeNode",
         [](Fixture& f) { f.second->setAttributeNode(f.otherAttribute); }, E::WRONG_DOCUMENT_ERR},
        {"setForeignAttributeNodeNS",
         [](Fixture& f) { f.second->setAttributeNodeNS(f.otherAttribute); }, E::WRONG_DOCUMENT_ERR},
        {"removeForeignAttributeNode",
         [](Fixture& f) { f.otherRoot->removeAttributeNode(f.firstId); }, E::WRONG_DOCUMENT_ERR},
        {"setForeignNamedItem",
         [](Fixture& f) { f.attributesOf(f.second)->setNamedItem(f.otherAttribute); },
         E::WRONG_DOCUMENT_ERR},
        {"setNullNamedItem", [](Fixture& f) { f.attributesOf(f.second)->setNamedItem(nullptr); },
         E::WRONG_DOCUMENT_ERR},
        {"setNullNamedItemNS",
         [](Fixture& f) { f.attributesOf(f.second)->setNamedItemNS(nullptr); },
         E::WRONG_DOCUMENT_ERR},

        // Names the Brenic model refuses.
        {"elementNameWithDigitFirst", [](Fixture& f) { f.doc->createElement(s("1c")); },
         E::INVALID_CHARACTER_ERR},
        {"attributeNameWithSpace", [](Fixture& f) { f.doc->createAttribute(s("a b")); },
         E::INVALID_CHARACTER_ERR},
        {"setAttributeNameWithSpace", [](Fixture& f) { f.first->setAttribute(s("a b"), s("v")); },
         E::INVALID_CHARACTER_ERR},
        {"instructionTarget",
         [](Fixture& f) { f.doc->createProcessingInstruction(s("1p"), s("d")); },
         E::INVALID_CHARACTER_ERR},
        {"entityReferenceName", [](Fixture& f) { f.doc->createEntityReference(s("a b")); },
         E::INVALID_CHARACTER_ERR},

        // Read-only nodes: the content of an entity reference, the maps of
        // the document type.
        {"appendToReference", [](Fixture& f) { f.reference->appendChild(f.loose); },
         E::NO_MODIFICATION_ALLOWED_ERR},
        {"removeFromReference", [](Fixture& f) { f.reference->removeChild(f.readOnlyText); },
         E::NO_MODIFICATION_ALLOWED_ERR},
        {"moveOutOfReference", [](Fixture& f) { f.root->appendChild(f.readOnlyElement); },
         E::NO_MODIFICATION_ALLOWED_ERR},
        {"editReadOnlyText", [](Fixture& f) { f.readOnlyText->appendData(s("x")); },
         E::NO_MODIFICATION_ALLOWED_ERR},
        {"splitReadOnlyText", [](Fixture& f) { f.readOnlyText->splitText(1); },
         E::NO_MODIFICATION_ALLOWED_ERR},
        {"setReadOnlyValue", [](Fixture& f) { f.readOnlyText->setNodeValue(s("x")); },
         E::NO_MODIFICATION_ALLOWED_ERR},
        {"setAttributeOfReadOnly",
         [](Fixture& f) { f.readOnlyElement->setAttribute(s("k"), s("w")); },
         E::NO_MODIFICATION_ALLOWED_ERR},
        {"setValueOfReadOnlyAttribute",
         [](Fixture& f) { f.readOnlyElement->getAttributeNode(s("k"))->setValue(s("w")); },
         E::NO_MODIFICATION_ALLOWED_ERR},
        {"removeAttributeOfReadOnly",
         [](Fixture& f) { f.readOnlyElement->removeAttribute(s("k")); },
         E::NO_MODIFICATION_ALLOWED_ERR},
        {"removeEntity",
         [](Fixture& f) {
             // The entity e is declared in kDocument, so the name is found and the refusal can
             // only come from the map being read-only. The cast is needed because the interface
             // returns the map as const.
             const_cast<OvrinNamedNodeMap*>(f.doc->getDoctype()->getEntities())
                 ->removeNamedItem(s("e"));
         },
         E::NO_MODIFICATION_ALLOWED_ERR},
        {"createDocumentType",
         [](Fixture& f) { f.doc->getImplementation()->createDocumentType(s("t"), s(""), s("")); },
         E::NO_MODIFICATION_ALLOWED_ERR},

        // Nodes that are not where the operation looks.
        {"insertBeforeNonChild", [](Fixture& f) { f.root->insertBefore(f.loose, f.text); },
         E::NOT_FOUND_ERR},
        {"replaceNonChild", [](Fixture& f) { f.root->replaceChild(f.loose, f.text); },
         E::NOT_FOUND_ERR},
        {"removeNonChild", [](Fixture& f) { f.root->removeChild(f.text); }, E::NOT_FOUND_ERR},
        {"removeAttributeNodeOfAnother",
         [](Fixture& f) { f.second->removeAttributeNode(f.firstId); }, E::NOT_FOUND_ERR},
        {"removeAbsentNamedItem",
         [](Fixture& f) { f.attributesOf(f.second)->removeNamedItem(s("absent")); },
         E::NOT_FOUND_ERR},
        {"removeAbsentNamedItemNS",
         [](Fixture& f) { f.attributesOf(f.second)->removeNamedItemNS(s("urn:x"), s("absent")); },
         E::NOT_FOUND_ERR},

        {"importOwnNode", [](Fixture& f) { f.doc->importNode(f.first, true); },
         E::NOT_SUPPORTED_ERR},
        {"importForeignNode", [](Fixture& f) { f.doc->importNode(f.otherRoot, false); },
         E::NOT_SUPPORTED_ERR},

        // An attribute that another element holds.
        {"attributeInUse", [](Fixture& f) { f.second->setAttributeNode(f.firstId); },
         E::INUSE_ATTRIBUTE_ERR},
        {"namedItemInUse", [](Fixture& f) { f.attributesOf(f.second)->setNamedItem(f.firstId); },
         E::INUSE_ATTRIBUTE_ERR},

        // Qualified names that contradict their namespace.
        {"prefixWithoutNamespace", [](Fixture& f) { f.doc->createElementNS(s(""), s("p:x")); },
         E::NAMESPACE_ERR},
        {"xmlPrefixElsewhere", [](Fixture& f) { f.doc->createAttributeNS(s("urn:x"), s("xml:a")); },
         E::NAMESPACE_ERR},
        {"setAttributeNSWithoutNamespace",
         [](Fixture& f) { f.first->setAttributeNS(s(""), s("p:a"), s("v")); }, E::NAMESPACE_ERR},
        {"malformedQualifiedName",
         [](Fixture& f) { f.doc->createElementNS(s("urn:x"), s("a:b:c")); }, E::NAMESPACE_ERR},
    };
    return s_cases;
}

// Pairs each mode with each case, mode by mode. A new row in failureCases is thereby run in each
// mode without further changes here.
std::vector<FailureParam> allParams() {
    std::vector<FailureParam> params;
    for (const BridgeMode& mode : allBridgeModes()) {
        for (const FailureCase& failure : failureCases()) {
            params.push_back({failure, mode});
        }
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(EveryRaisableCode, BridgeFailureTest, ::testing::ValuesIn(allParams()),
                         [](const ::testing::TestParamInfo<FailureParam>& info) {
                             // Joins case and mode, as in splitTextPastEnd_ followed by the mode's
                             // name. The case name alone would repeat once per mode, and gtest
                             // requires names to be unique within a suite.
                             return std::string(info.param.failure.name) + "_" +
                                    info.param.mode.name;
                         });

}  // namespace
