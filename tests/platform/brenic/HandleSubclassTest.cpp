// Subclasses of the handles reach the implementation pointer and rebuild a
// handle from it, as access classes of a caller do: the pointer and the
// constructors from NodeImpl*, AttrImpl*, ElementImpl* and TextImpl* are
// protected, and a subclass adds nothing to the layout.

#include "platform/brenic/DOM_Document.hpp"

#include "support/DomTestSupport.hpp"

#include <gtest/gtest.h>

class NodeImpl;
class AttrImpl;
class ElementImpl;
class TextImpl;

namespace {

class NodeAccess : public DOM_Node {
public:
    explicit NodeAccess(NodeImpl* impl = nullptr) : DOM_Node(impl) {}
    NodeImpl* getImpl() const { return m_impl; }
    static NodeImpl* getImpl(const DOM_Node& node) {
        return static_cast<const NodeAccess&>(node).m_impl;
    }
};

class AttrAccess : public DOM_Attr {
public:
    explicit AttrAccess(AttrImpl* impl = nullptr) : DOM_Attr(impl) {}
    static AttrImpl* impl(const DOM_Attr& a) {
        return reinterpret_cast<AttrImpl*>(NodeAccess::getImpl(a));
    }
};

class ElementAccess : public DOM_Element {
public:
    explicit ElementAccess(ElementImpl* impl = nullptr) : DOM_Element(impl) {}
    ElementAccess(const DOM_Element& e) : DOM_Element(e) {}
    ElementImpl* getImpl() const { return reinterpret_cast<ElementImpl*>(m_impl); }
};

class TextAccess : public DOM_Text {
public:
    explicit TextAccess(TextImpl* impl = nullptr) : DOM_Text(impl) {}
    TextImpl* getImpl() const { return reinterpret_cast<TextImpl*>(m_impl); }
};

static_assert(sizeof(NodeAccess) == sizeof(DOM_Node), "no added state");
static_assert(sizeof(ElementAccess) == sizeof(DOM_Element), "no added state");

TEST(HandleSubclass, ImplementationPointerIsTheIdentity) {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Element e = doc.createElement(u"e");
    doc.appendChild(e);
    e.setAttribute(u"a", u"v");
    DOM_Text t = doc.createTextNode(u"t");
    e.appendChild(t);

    NodeImpl* impl = NodeAccess::getImpl(e);
    ASSERT_NE(impl, nullptr);
    EXPECT_EQ(NodeAccess::getImpl(doc.getDocumentElement()), impl);
    EXPECT_NE(NodeAccess::getImpl(t), impl);
    EXPECT_EQ(NodeAccess::getImpl(DOM_Node()), nullptr);
    EXPECT_TRUE(NodeAccess().isNull());

    // A handle rebuilt from the pointer is a handle on the same node, and it
    // keeps the document alive by itself.
    NodeAccess rebuilt(impl);
    EXPECT_EQ(rebuilt, e);
    ElementAccess element(ElementAccess(e).getImpl());
    EXPECT_EQ(domtest::str(element.getTagName()), "e");
    AttrAccess attr(AttrAccess::impl(e.getAttributeNode(u"a")));
    EXPECT_EQ(domtest::str(attr.getValue()), "v");
    TextAccess none;
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(none.getImpl(), nullptr);
    TextAccess again(reinterpret_cast<TextImpl*>(NodeAccess::getImpl(t)));
    EXPECT_EQ(again, t);
    doc = DOM_Document();
    e = DOM_Element();
    t = DOM_Text();
    EXPECT_EQ(domtest::str(rebuilt.getFirstChild().getNodeValue()), "t");
    EXPECT_EQ(domtest::str(again.getParentNode().getNodeName()), "e");
}

}  // namespace
