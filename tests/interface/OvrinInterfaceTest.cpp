#include <gtest/gtest.h>

#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinNode.hpp"
#include "tests/platform/ovrin/support/FakeNodes.hpp"

namespace {

TEST(OvrinNodeTypeCodes, HaveTheirDomValues) {
    const struct {
        OvrinNode::NodeType code;
        int value;
    } cases[] = {
        {OvrinNode::ELEMENT_NODE, 1},
        {OvrinNode::ATTRIBUTE_NODE, 2},
        {OvrinNode::TEXT_NODE, 3},
        {OvrinNode::CDATA_SECTION_NODE, 4},
        {OvrinNode::ENTITY_REFERENCE_NODE, 5},
        {OvrinNode::ENTITY_NODE, 6},
        {OvrinNode::PROCESSING_INSTRUCTION_NODE, 7},
        {OvrinNode::COMMENT_NODE, 8},
        {OvrinNode::DOCUMENT_NODE, 9},
        {OvrinNode::DOCUMENT_TYPE_NODE, 10},
        {OvrinNode::DOCUMENT_FRAGMENT_NODE, 11},
        {OvrinNode::NOTATION_NODE, 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.code), c.value);
    }
}

const struct {
    OvrinDOMException::ExceptionCode code;
    int value;
} kExceptionCodes[] = {
    {OvrinDOMException::INDEX_SIZE_ERR, 1},
    {OvrinDOMException::DOMSTRING_SIZE_ERR, 2},
    {OvrinDOMException::HIERARCHY_REQUEST_ERR, 3},
    {OvrinDOMException::WRONG_DOCUMENT_ERR, 4},
    {OvrinDOMException::INVALID_CHARACTER_ERR, 5},
    {OvrinDOMException::NO_DATA_ALLOWED_ERR, 6},
    {OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR, 7},
    {OvrinDOMException::NOT_FOUND_ERR, 8},
    {OvrinDOMException::NOT_SUPPORTED_ERR, 9},
    {OvrinDOMException::INUSE_ATTRIBUTE_ERR, 10},
    {OvrinDOMException::INVALID_STATE_ERR, 11},
    {OvrinDOMException::SYNTAX_ERR, 12},
    {OvrinDOMException::INVALID_MODIFICATION_ERR, 13},
    {OvrinDOMException::NAMESPACE_ERR, 14},
    {OvrinDOMException::INVALID_ACCESS_ERR, 15},
    {OvrinDOMException::UNKNOWN_ERR, 201},
};

// A subclass that, like the library's own exception, only carries a code.
class DerivedException : public OvrinDOMException {
public:
    explicit DerivedException(ExceptionCode code) : OvrinDOMException(code) {}
};

TEST(OvrinDOMExceptionCodes, HaveTheirValuesAndSurviveThrowAndCopy) {
    for (const auto& c : kExceptionCodes) {
        EXPECT_EQ(static_cast<int>(c.code), c.value);
        try {
            throw DerivedException(c.code);
        } catch (const OvrinDOMException& caught) {
            EXPECT_EQ(caught.getExceptionCode(), c.code);
            const OvrinDOMException copy(caught);
            EXPECT_EQ(copy.getExceptionCode(), c.code);
        }
    }
}

TEST(OvrinDOMExceptionCodes, AssignmentTakesTheOtherCode) {
    OvrinDOMException e(OvrinDOMException::NOT_FOUND_ERR);
    e = OvrinDOMException(OvrinDOMException::NAMESPACE_ERR);
    EXPECT_EQ(e.getExceptionCode(), OvrinDOMException::NAMESPACE_ERR);
}

// A processor holding only OvrinNode pointers reaches the derived
// interfaces' operations, including the two additions declared last, after
// a downcast by node type.
TEST(OvrinInterfaceDispatch, DerivedOperationsReachedAfterDowncastByType) {
    fake::Document document;
    document.m_number = 42;
    fake::Text text("  \n", true);
    fake::Element element("root");
    fake::appendChild(document, element);
    fake::appendChild(element, text);

    const OvrinNode* nodes[] = {&document, &element, &text};
    int seen = 0;
    for (const OvrinNode* node : nodes) {
        switch (node->getNodeType()) {
            case OvrinNode::DOCUMENT_NODE:
                EXPECT_EQ(static_cast<const OvrinDocument*>(node)->getNumber(), 42u);
                ++seen;
                break;
            case OvrinNode::TEXT_NODE:
            case OvrinNode::CDATA_SECTION_NODE: {
                const auto* asText = static_cast<const OvrinText*>(node);
                EXPECT_TRUE(asText->isIgnorableWhitespace());
                EXPECT_EQ(asText->getLength(), 3u);
                EXPECT_EQ(asText->substringData(2, 5), OvrinDOMString(u"\n"));
                ++seen;
                break;
            }
            case OvrinNode::ELEMENT_NODE:
                EXPECT_EQ(static_cast<const OvrinElement*>(node)->getTagName(),
                          OvrinDOMString(u"root"));
                ++seen;
                break;
            default:
                ADD_FAILURE() << "unexpected node type " << node->getNodeType();
        }
    }
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(element.getParentNode(), &document);
    EXPECT_EQ(text.getOwnerDocument(), &document);
}

TEST(OvrinInterfaceDispatch, FailuresArriveAsOvrinDOMException) {
    fake::Element element("e");
    OvrinNode& node = element;
    try {
        node.normalize();
        FAIL() << "no exception";
    } catch (const OvrinDOMException& e) {
        EXPECT_EQ(e.getExceptionCode(), OvrinDOMException::NOT_SUPPORTED_ERR);
    }
}

}  // namespace
