// The null-handle rule: every operation of every handle class, called on a
// default-constructed handle, throws nothing, returns a null or empty
// result, and leaves the live nodes it was given as arguments alone.

#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_CDATASection.hpp"
#include "platform/brenic/DOM_CharacterData.hpp"
#include "platform/brenic/DOM_Comment.hpp"
#include "platform/brenic/DOM_DOMImplementation.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_DocumentFragment.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_Entity.hpp"
#include "platform/brenic/DOM_EntityReference.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_NodeList.hpp"
#include "platform/brenic/DOM_Notation.hpp"
#include "platform/brenic/DOM_ProcessingInstruction.hpp"
#include "platform/brenic/DOM_Text.hpp"

#include "support/DomTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// A small live document, and loose nodes of it to pass as arguments.
struct Fixture {
    // Each Fixture makes its own document. The handles below start out null and point to nodes
    // only once the constructor body has run.
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Element root;
    // Attached under root, so a call that wrongly removed or moved it would change both its parent
    // and the dump.
    DOM_Text child;
    // Created by doc but never inserted. Cases pass it as a new child, and it must still have no
    // parent afterwards.
    DOM_Element loose;
    // The counterpart of loose for attributes: it belongs to the document but to no element, so
    // gaining an owner element would give a wrong call away.
    DOM_Attr looseAttr;

    // Builds a root element with a="1" and the text "t", then creates the two loose nodes without
    // inserting them. Those two must stay loose, since the test checks that they have no parent
    // and no owner element.
    Fixture() {
        root = doc.createElement(u"root");
        doc.appendChild(root);
        // This attribute is also a live argument: the removeAttributeNode case fetches it from
        // root and hands it to a null element.
        root.setAttribute(u"a", u"1");
        child = doc.createTextNode(u"t");
        root.appendChild(child);
        loose = doc.createElement(u"loose");
        looseAttr = doc.createAttribute(u"b");
    }
};

struct NullCase {
    // Becomes the last part of the test's name, so it must be unique within its table and use only
    // characters that GoogleTest accepts there, which rules out spaces and hyphens.
    const char* name;
    // Calls one operation on a null handle; true when its result is the
    // null or empty one (operations without a result return true).
    std::function<bool(Fixture&)> call;
};

// GoogleTest prints the parameter through this operator in its messages; without it, it would fall
// back to the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const NullCase& c) {
    return os << c.name;
}

// A null list must also be usable as an empty one, so the length and an item are asked of it as
// well. Index 0 is already past the end of a list of length 0 and must give a null node, not an
// error.
bool nullList(const DOM_NodeList& list) {
    return list.isNull() && list.getLength() == 0 && list.item(0).isNull();
}

// The same three checks for a map, where item(0) also lies past the end.
bool nullMap(const DOM_NamedNodeMap& map) {
    return map.isNull() && map.getLength() == 0 && map.item(0).isNull();
}

// Holds no state of its own; the live document is built inside the test body, so no case can see
// what another did.
class NullHandle : public ::testing::TestWithParam<NullCase> {};

// Runs one table entry against a new Fixture. The call has to pass three separate checks: it
// throws nothing, its result is null or empty, and neither the tree nor the loose nodes have
// changed.
TEST_P(NullHandle, DoesNothingAndReturnsAnEmptyResult) {
    Fixture f;
    const std::string before = domtest::dump(f.doc);
    // Starts as false so that a call that throws also fails the check of the result: the exception
    // skips the assignment and leaves false in place.
    bool empty = false;
    // codeOf gives 0 when the callable throws no DOM exception, so any other number is the code of
    // an error that the null handle raised.
    EXPECT_EQ(domtest::codeOf([&] { empty = GetParam().call(f); }), 0);
    EXPECT_TRUE(empty) << "a null handle gave a result";
    // Covers what hangs in the tree. The loose nodes are outside it, so the next two checks look
    // at them directly.
    EXPECT_EQ(domtest::dump(f.doc), before);
    EXPECT_TRUE(f.loose.getParentNode().isNull());
    // Guards the cases that hand looseAttr to setAttributeNode, setNamedItem and their NS forms.
    EXPECT_TRUE(f.looseAttr.getOwnerElement().isNull());
    // The tree cases pass child as the reference, old, removed or appended node, and it has to
    // remain under its real parent.
    EXPECT_EQ(f.child.getParentNode(), f.root);
}

// Each entry makes a temporary DOM_Node that refers to nothing. The type it reports is 0, which is
// no DOM node type, as those are numbered from 1. The tree operations return null and not the node
// passed in: on a live node appendChild(child) would return child, so a null result also shows
// that the argument was not simply handed back.
const NullCase kNodeCases[] = {
    {"NodeGetNodeName", [](Fixture&) { return DOM_Node().getNodeName().isNull(); }},
    {"NodeGetNodeValue", [](Fixture&) { return DOM_Node().getNodeValue().isNull(); }},
    {"NodeGetNodeType", [](Fixture&) { return DOM_Node().getNodeType() == 0; }},
    {"NodeSetNodeValue",
     [](Fixture&) {
         // There is no result to examine, so true only satisfies the check for an empty one. What
         // such an entry really tests is that nothing is thrown and the fixture stays as it was.
         DOM_Node().setNodeValue(u"v");
         return true;
     }},
    {"NodeGetParentNode", [](Fixture&) { return DOM_Node().getParentNode().isNull(); }},
    {"NodeGetChildNodes", [](Fixture&) { return nullList(DOM_Node().getChildNodes()); }},
    {"NodeGetFirstChild", [](Fixture&) { return DOM_Node().getFirstChild().isNull(); }},
    {"NodeGetLastChild", [](Fixture&) { return DOM_Node().getLastChild().isNull(); }},
    {"NodeGetPreviousSibling", [](Fixture&) { return DOM_Node().getPreviousSibling().isNull(); }},
    {"NodeGetNextSibling", [](Fixture&) { return DOM_Node().getNextSibling().isNull(); }},
    {"NodeGetAttributes", [](Fixture&) { return nullMap(DOM_Node().getAttributes()); }},
    {"NodeGetOwnerDocument", [](Fixture&) { return DOM_Node().getOwnerDocument().isNull(); }},
    {"NodeHasChildNodes", [](Fixture&) { return !DOM_Node().hasChildNodes(); }},
    {"NodeHasAttributes", [](Fixture&) { return !DOM_Node().hasAttributes(); }},
    {"NodeInsertBefore",
     [](Fixture& f) { return DOM_Node().insertBefore(f.loose, f.child).isNull(); }},
    {"NodeReplaceChild",
     [](Fixture& f) { return DOM_Node().replaceChild(f.loose, f.child).isNull(); }},
    {"NodeRemoveChild", [](Fixture& f) { return DOM_Node().removeChild(f.child).isNull(); }},
    {"NodeAppendChild", [](Fixture& f) { return DOM_Node().appendChild(f.child).isNull(); }},
    {"NodeCloneNode", [](Fixture&) { return DOM_Node().cloneNode(true).isNull(); }},
    {"NodeNormalize",
     [](Fixture&) {
         DOM_Node().normalize();
         return true;
     }},
    {"NodeSupports", [](Fixture&) { return !DOM_Node().supports(u"XML", u"1.0"); }},
    {"NodeIsSupported", [](Fixture&) { return !DOM_Node().isSupported(u"Core", u"2.0"); }},
    {"NodeGetNamespaceURI", [](Fixture&) { return DOM_Node().getNamespaceURI().isNull(); }},
    {"NodeGetPrefix", [](Fixture&) { return DOM_Node().getPrefix().isNull(); }},
    {"NodeGetLocalName", [](Fixture&) { return DOM_Node().getLocalName().isNull(); }},
    {"NodeSetPrefix",
     [](Fixture&) {
         // The DOM makes a prefix on a node without a namespace a namespace error. A null handle
         // has no namespace either, yet it must stay silent.
         DOM_Node().setPrefix(u"p");
         return true;
     }},
};

// The calls use the name a, which root also carries with the value "1". A write that somehow
// reached the live element would therefore show in the dump as a="2", and a removal as a missing
// attribute.
const NullCase kElementCases[] = {
    {"ElementGetTagName", [](Fixture&) { return DOM_Element().getTagName().isNull(); }},
    {"ElementGetAttribute", [](Fixture&) { return DOM_Element().getAttribute(u"a").isNull(); }},
    {"ElementSetAttribute",
     [](Fixture&) {
         DOM_Element().setAttribute(u"a", u"2");
         return true;
     }},
    {"ElementSetAttributeWithBadName",
     [](Fixture&) {
         // "1a" is not an XML name because it starts with a digit, and a live element would refuse
         // it. The expected code is still 0, so being null has to win over the check of the name.
         DOM_Element().setAttribute(u"1a", u"2");
         return true;
     }},
    {"ElementRemoveAttribute",
     [](Fixture&) {
         DOM_Element().removeAttribute(u"a");
         return true;
     }},
    {"ElementGetAttributeNode",
     [](Fixture&) { return DOM_Element().getAttributeNode(u"a").isNull(); }},
    {"ElementSetAttributeNode",
     [](Fixture& f) { return DOM_Element().setAttributeNode(f.looseAttr).isNull(); }},
    {"ElementSetAttributeNodeNull",
     [](Fixture&) { return DOM_Element().setAttributeNode(DOM_Attr()).isNull(); }},
    {"ElementRemoveAttributeNode",
     [](Fixture& f) {
         // The argument is owned by root, not by the null element. The result has to be null and
         // not the attribute, and the unchanged dump shows that root still has it.
         return DOM_Element().removeAttributeNode(f.root.getAttributeNode(u"a")).isNull();
     }},
    {"ElementGetElementsByTagName",
     [](Fixture&) { return nullList(DOM_Element().getElementsByTagName(u"*")); }},
    {"ElementHasAttribute", [](Fixture&) { return !DOM_Element().hasAttribute(u"a"); }},
    {"ElementGetAttributeNS",
     [](Fixture&) { return DOM_Element().getAttributeNS(u"urn:a", u"a").isNull(); }},
    {"ElementSetAttributeNS",
     [](Fixture&) {
         DOM_Element().setAttributeNS(u"urn:a", u"p:a", u"2");
         return true;
     }},
    {"ElementRemoveAttributeNS",
     [](Fixture&) {
         // Removal takes the local name a, whereas the entry that sets the attribute passes the
         // qualified name p:a.
         DOM_Element().removeAttributeNS(u"urn:a", u"a");
         return true;
     }},
    {"ElementGetAttributeNodeNS",
     [](Fixture&) { return DOM_Element().getAttributeNodeNS(u"urn:a", u"a").isNull(); }},
    {"ElementSetAttributeNodeNS",
     [](Fixture& f) { return DOM_Element().setAttributeNodeNS(f.looseAttr).isNull(); }},
    {"ElementGetElementsByTagNameNS",
     [](Fixture&) { return nullList(DOM_Element().getElementsByTagNameNS(u"*", u"*")); }},
    {"ElementHasAttributeNS",
     [](Fixture&) { return !DOM_Element().hasAttributeNS(u"urn:a", u"a"); }},
};

// A null attribute reports that it was not specified: false is the empty answer for a bool, just
// as 0 is for a length.
const NullCase kAttrCases[] = {
    {"AttrGetName", [](Fixture&) { return DOM_Attr().getName().isNull(); }},
    {"AttrGetSpecified", [](Fixture&) { return !DOM_Attr().getSpecified(); }},
    {"AttrGetValue", [](Fixture&) { return DOM_Attr().getValue().isNull(); }},
    {"AttrSetValue",
     [](Fixture&) {
         DOM_Attr().setValue(u"v");
         return true;
     }},
    {"AttrGetOwnerElement", [](Fixture&) { return DOM_Attr().getOwnerElement().isNull(); }},
};

// Several entries call the inherited operations through text, comment and CDATA handles, so the
// rule is checked on the derived classes too. Offsets get no range check: substringData(5, 1) and
// splitText(3) lie beyond a length of 0, where a live node would raise an index error, yet both
// must return null.
const NullCase kCharacterDataCases[] = {
    {"CharacterDataGetData", [](Fixture&) { return DOM_CharacterData().getData().isNull(); }},
    {"CharacterDataSetData",
     [](Fixture&) {
         DOM_CharacterData().setData(u"x");
         return true;
     }},
    {"CharacterDataGetLength", [](Fixture&) { return DOM_CharacterData().getLength() == 0; }},
    {"CharacterDataSubstringData",
     [](Fixture&) { return DOM_CharacterData().substringData(0, 1).isNull(); }},
    {"CharacterDataSubstringDataPastEnd",
     [](Fixture&) { return DOM_Comment().substringData(5, 1).isNull(); }},
    {"CharacterDataAppendData",
     [](Fixture&) {
         DOM_Text().appendData(u"x");
         return true;
     }},
    {"CharacterDataInsertData",
     [](Fixture&) {
         DOM_CDATASection().insertData(0, u"x");
         return true;
     }},
    {"CharacterDataDeleteData",
     [](Fixture&) {
         // A count of 1 exceeds the length of 0 that a null handle reports, and the call must
         // still do nothing.
         DOM_Comment().deleteData(0, 1);
         return true;
     }},
    {"CharacterDataReplaceData",
     [](Fixture&) {
         DOM_CharacterData().replaceData(0, 1, u"x");
         return true;
     }},
    {"TextSplitText", [](Fixture&) { return DOM_Text().splitText(0).isNull(); }},
    {"CDATASectionSplitText", [](Fixture&) { return DOM_CDATASection().splitText(3).isNull(); }},
};

// Gathers the kinds with few operations of their own. The two maps of a document type go through
// nullMap, so they must also answer as empty maps. The fragment entry passes loose, which would
// show a parent afterwards if the call had taken it in.
const NullCase kOtherKindCases[] = {
    {"ProcessingInstructionGetTarget",
     [](Fixture&) { return DOM_ProcessingInstruction().getTarget().isNull(); }},
    {"ProcessingInstructionGetData",
     [](Fixture&) { return DOM_ProcessingInstruction().getData().isNull(); }},
    {"ProcessingInstructionSetData",
     [](Fixture&) {
         // A processing instruction is not character data in the DOM, so its setData is a separate
         // operation and needs its own entry.
         DOM_ProcessingInstruction().setData(u"x");
         return true;
     }},
    {"EntityGetPublicId", [](Fixture&) { return DOM_Entity().getPublicId().isNull(); }},
    {"EntityGetSystemId", [](Fixture&) { return DOM_Entity().getSystemId().isNull(); }},
    {"EntityGetNotationName", [](Fixture&) { return DOM_Entity().getNotationName().isNull(); }},
    {"EntityReferenceGetFirstChild",
     [](Fixture&) { return DOM_EntityReference().getFirstChild().isNull(); }},
    {"NotationGetPublicId", [](Fixture&) { return DOM_Notation().getPublicId().isNull(); }},
    {"NotationGetSystemId", [](Fixture&) { return DOM_Notation().getSystemId().isNull(); }},
    {"DocumentTypeGetName", [](Fixture&) { return DOM_DocumentType().getName().isNull(); }},
    {"DocumentTypeGetEntities", [](Fixture&) { return nullMap(DOM_DocumentType().getEntities()); }},
    {"DocumentTypeGetNotations",
     [](Fixture&) { return nullMap(DOM_DocumentType().getNotations()); }},
    {"DocumentTypeGetPublicId", [](Fixture&) { return DOM_DocumentType().getPublicId().isNull(); }},
    {"DocumentTypeGetSystemId", [](Fixture&) { return DOM_DocumentType().getSystemId().isNull(); }},
    {"DocumentTypeGetInternalSubset",
     [](Fixture&) { return DOM_DocumentType().getInternalSubset().isNull(); }},
    {"DocumentFragmentAppendChild",
     [](Fixture& f) { return DOM_DocumentFragment().appendChild(f.loose).isNull(); }},
};

// The factories must return null handles, because there is no document to own a new node. Two
// entries pass names that a live document refuses: "1e" starts with a digit, and p:e has a prefix
// while the namespace is null. Both must give null without an error, so the null handle is again
// decided before the arguments. importNode is tried with a live subtree, which must stay in its
// own document, and with a null node, where both sides are null.
const NullCase kDocumentCases[] = {
    {"DocumentCreateElement", [](Fixture&) { return DOM_Document().createElement(u"e").isNull(); }},
    {"DocumentCreateElementWithBadName",
     [](Fixture&) { return DOM_Document().createElement(u"1e").isNull(); }},
    {"DocumentCreateDocumentFragment",
     [](Fixture&) { return DOM_Document().createDocumentFragment().isNull(); }},
    {"DocumentCreateTextNode",
     [](Fixture&) { return DOM_Document().createTextNode(u"t").isNull(); }},
    {"DocumentCreateComment", [](Fixture&) { return DOM_Document().createComment(u"c").isNull(); }},
    {"DocumentCreateCDATASection",
     [](Fixture&) { return DOM_Document().createCDATASection(u"c").isNull(); }},
    {"DocumentCreateProcessingInstruction",
     [](Fixture&) { return DOM_Document().createProcessingInstruction(u"t", u"d").isNull(); }},
    {"DocumentCreateAttribute",
     [](Fixture&) { return DOM_Document().createAttribute(u"a").isNull(); }},
    {"DocumentCreateEntityReference",
     [](Fixture&) { return DOM_Document().createEntityReference(u"e").isNull(); }},
    {"DocumentCreateElementNS",
     [](Fixture&) { return DOM_Document().createElementNS(u"urn:a", u"p:e").isNull(); }},
    {"DocumentCreateElementNSWithBadName",
     [](Fixture&) { return DOM_Document().createElementNS(DOMString(), u"p:e").isNull(); }},
    {"DocumentCreateAttributeNS",
     [](Fixture&) { return DOM_Document().createAttributeNS(u"urn:a", u"p:a").isNull(); }},
    {"DocumentGetDoctype", [](Fixture&) { return DOM_Document().getDoctype().isNull(); }},
    {"DocumentGetDocumentElement",
     [](Fixture&) { return DOM_Document().getDocumentElement().isNull(); }},
    {"DocumentGetElementsByTagName",
     [](Fixture&) { return nullList(DOM_Document().getElementsByTagName(u"*")); }},
    {"DocumentGetElementsByTagNameNS",
     [](Fixture&) { return nullList(DOM_Document().getElementsByTagNameNS(u"*", u"*")); }},
    {"DocumentGetElementById",
     [](Fixture&) { return DOM_Document().getElementById(u"id").isNull(); }},
    {"DocumentImportNode",
     [](Fixture& f) { return DOM_Document().importNode(f.root, true).isNull(); }},
    {"DocumentImportNull",
     [](Fixture&) { return DOM_Document().importNode(DOM_Node(), false).isNull(); }},
};

// These handles are constructed directly, while nullList and nullMap check the ones that null
// nodes return. A length of 0 means that a loop over a null collection runs no times. The two
// entries that set an item pass looseAttr, which must come out with no owner element.
const NullCase kCollectionCases[] = {
    {"NodeListItem", [](Fixture&) { return DOM_NodeList().item(0).isNull(); }},
    {"NodeListGetLength", [](Fixture&) { return DOM_NodeList().getLength() == 0; }},
    {"NamedNodeMapGetLength", [](Fixture&) { return DOM_NamedNodeMap().getLength() == 0; }},
    {"NamedNodeMapItem", [](Fixture&) { return DOM_NamedNodeMap().item(0).isNull(); }},
    {"NamedNodeMapGetNamedItem",
     [](Fixture&) { return DOM_NamedNodeMap().getNamedItem(u"a").isNull(); }},
    {"NamedNodeMapSetNamedItem",
     [](Fixture& f) { return DOM_NamedNodeMap().setNamedItem(f.looseAttr).isNull(); }},
    {"NamedNodeMapRemoveNamedItem",
     [](Fixture&) { return DOM_NamedNodeMap().removeNamedItem(u"a").isNull(); }},
    {"NamedNodeMapGetNamedItemNS",
     [](Fixture&) { return DOM_NamedNodeMap().getNamedItemNS(u"urn:a", u"a").isNull(); }},
    {"NamedNodeMapSetNamedItemNS",
     [](Fixture& f) { return DOM_NamedNodeMap().setNamedItemNS(f.looseAttr).isNull(); }},
    {"NamedNodeMapRemoveNamedItemNS",
     [](Fixture&) { return DOM_NamedNodeMap().removeNamedItemNS(u"urn:a", u"a").isNull(); }},
};

// Shared by the instantiations below. GoogleTest appends the result to the test's name in place of
// an index, as in Node/NullHandle.DoesNothingAndReturnsAnEmptyResult/NodeGetNodeName, so one
// operation can be run alone with a filter.
auto caseName = [](const ::testing::TestParamInfo<NullCase>& info) {
    return std::string(info.param.name);
};

// The first argument is the prefix of the test names and has to differ between the instantiations
// of NullHandle. A table runs only if it is listed here, so a new one needs its own line.
INSTANTIATE_TEST_SUITE_P(Node, NullHandle, ::testing::ValuesIn(kNodeCases), caseName);
INSTANTIATE_TEST_SUITE_P(Element, NullHandle, ::testing::ValuesIn(kElementCases), caseName);
INSTANTIATE_TEST_SUITE_P(Attr, NullHandle, ::testing::ValuesIn(kAttrCases), caseName);
INSTANTIATE_TEST_SUITE_P(CharacterData, NullHandle, ::testing::ValuesIn(kCharacterDataCases),
                         caseName);
INSTANTIATE_TEST_SUITE_P(OtherKinds, NullHandle, ::testing::ValuesIn(kOtherKindCases), caseName);
INSTANTIATE_TEST_SUITE_P(Document, NullHandle, ::testing::ValuesIn(kDocumentCases), caseName);
INSTANTIATE_TEST_SUITE_P(Collections, NullHandle, ::testing::ValuesIn(kCollectionCases), caseName);

// The one operation that answers on a null handle: the implementation is
// the process-wide one, not a part of the document.
TEST(NullHandleImplementation, IsTheProcessWideOne) {
    // Compares addresses, so an equal but separate object would fail. The call returns a
    // reference, which has no null form, and that is why it has no entry in the tables.
    EXPECT_EQ(&DOM_Document().getImplementation(), &DOM_DOMImplementation::getImplementation());
}

}  // namespace
