/*
 * Checks that DOMSupportDefault finds entity URIs through the document type, and that its
 * namespace and ordering answers survive a reset. Most calls go through a DOMSupport reference, so
 * they exercise the interface that callers of the base class see.
 */
#include "platform/ovrin/DOMSupportDefault.hpp"

#include <gtest/gtest.h>

#include "platform/ovrin/DOMServices.hpp"
#include "tests/platform/ovrin/support/FakeNodes.hpp"
#include "tests/platform/ovrin/support/SampleTree.hpp"

namespace {

TEST(DOMSupportDefaultUnparsedEntityURI, AnswersFromTheDocumentTypesEntities) {
    fake::Document document;
    fake::DocumentType doctype("doc");
    fake::Entity picture("picture", "pics/p.gif", "gif");
    fake::Entity chapter("chapter", "chapter.xml", "");  // a parsed entity
    fake::Element impostor("notAnEntity");
    // An element sits among the entities on purpose: a matching name is not enough, the node must
    // also be an entity.
    doctype.m_entities.m_nodes = {&picture, &chapter, &impostor};
    document.m_doctype = &doctype;

    const DOMSupportDefault support;
    const DOMSupport& asBase = support;
    // A parsed entity, an unknown name and a node of the wrong kind all give the same empty
    // string, so chapter must not yield chapter.xml.
    const struct {
        const char16_t* name;
        const char16_t* expected;
    } cases[] = {
        {u"picture", u"pics/p.gif"}, {u"chapter", u""}, {u"missing", u""},
        {u"notAnEntity", u""},       {u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(asBase.getUnparsedEntityURI(OvrinDOMString(c.name), document),
                  OvrinDOMString(c.expected))
            << OvrinDOMString(c.name);
    }
    // Equal addresses show that the entity's own system id is returned, not a copy.
    EXPECT_EQ(&support.getUnparsedEntityURI(OvrinDOMString(u"picture"), document),
              &picture.getSystemId());
}

TEST(DOMSupportDefaultUnparsedEntityURI, DocumentWithoutDocumentTypeGivesEmpty) {
    const fake::Document document;
    EXPECT_TRUE(
        DOMSupportDefault().getUnparsedEntityURI(OvrinDOMString(u"picture"), document).empty());
}

// The other two questions go to the generic services, through the base,
// and reset leaves the answers as they were.
TEST(DOMSupportDefaultServices, MatchDOMServicesBeforeAndAfterReset) {
    SampleTree tree;
    DOMSupportDefault support;
    DOMSupport& asBase = support;
    // Round 0 checks a fresh object and ends with the reset whose effect round 1 checks.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(asBase.getNamespaceForPrefix(OvrinDOMString(u"p"), tree.leaf),
                  &tree.secondP.getNodeValue());
        EXPECT_EQ(asBase.getNamespaceForPrefix(OvrinDOMString(u"zz"), tree.leaf), nullptr);
        EXPECT_TRUE(asBase.isNodeAfter(tree.tail, tree.firstLang));
        EXPECT_FALSE(asBase.isNodeAfter(tree.firstLang, tree.tail));
        asBase.reset();
    }
}

}  // namespace
