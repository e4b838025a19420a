// Navigation and the name and value getters allocate nothing: counted by
// replacing the global allocation functions of this test program.

#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/internal/AttrImpl.hpp"
#include "platform/brenic/internal/CharacterDataImpl.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"
#include "platform/brenic/internal/ElementImpl.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(NavigationCost, StepsAndGettersDoNotAllocate) {
    DocumentBuilder b;
    b.startElementNS("urn:a", "a", "root");
    b.attribute("x", "1");
    b.attributeNS("urn:b", "b", "y", "2");
    for (int i = 0; i < 10; ++i) {
        b.startElementNS("urn:a", "a", "item");
        b.attribute("n", std::to_string(i));
        b.text("text of the item");
        b.comment("note");
        b.endElement();
    }
    b.endElement();
    DOM_Document doc = b.finish();
    DOM_Element root = doc.getDocumentElement();
    const DOMString attrName(u"n");  // made by the caller: that allocation is not the getter's
    long before = g_allocations.load();
    unsigned long units = 0;
    unsigned int nodes = 0;
    // A depth-first walk reading every name, value and namespace part.
    DOM_Node n = root;
    while (!n.isNull()) {
        ++nodes;
        units += n.getNodeName().length() + n.getNodeValue().length() + n.getLocalName().length() +
                 n.getNamespaceURI().length() + n.getPrefix().length();
        DOM_NamedNodeMap attrs = n.getAttributes();
        for (unsigned int i = 0; !attrs.isNull() && i < attrs.getLength(); ++i) {
            DOM_Node a = attrs.item(i);
            units += a.getNodeName().length() + a.getNodeValue().length();
            units += DOM_Attr(a).getValue().length() + DOM_Attr(a).getOwnerElement().isNull();
        }
        DOM_Node next = n.getFirstChild();
        if (next.isNull()) {
            while (n != root && n.getNextSibling().isNull()) {
                n = n.getParentNode();
            }
            next = n == root ? DOM_Node() : n.getNextSibling();
        }
        units += n.getOwnerDocument().isNull() + n.getPreviousSibling().isNull() +
                 n.getLastChild().isNull();
        n = next;
    }
    units += DOM_Element(root.getFirstChild()).getAttribute(attrName).length();
    units += DOM_Text(root.getFirstChild().getFirstChild()).getData().length();
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(nodes, 31u);
    EXPECT_GT(units, 0u);
}

TEST(NavigationCost, NodesAreCompact) {
    // The sizes the model's header states, on a 64-bit build.
    EXPECT_EQ(sizeof(ElementImpl), 48u);
    EXPECT_EQ(sizeof(AttrImpl), 40u);
    EXPECT_EQ(CharacterDataImpl::sizeFor(0), 40u);
    EXPECT_EQ(CharacterDataImpl::sizeFor(4), 40u);
    EXPECT_EQ(CharacterDataImpl::sizeFor(16), 64u);
    // A built document holds little more than its nodes: 20,000 elements
    // with a short text each is 20,000 * (48 + 40) bytes, plus the partly
    // filled first and last blocks.
    DocumentBuilder b;
    b.startElement("r");
    for (int i = 0; i < 20000; ++i) {
        b.startElement("e");
        b.text("abcd");
        b.endElement();
    }
    b.endElement();
    DOM_Document doc = b.finish();
    const std::size_t nodes = 20000u * (48 + 40);
    EXPECT_GE(DocumentBuilder::bytesHeld(doc), nodes);
    EXPECT_LE(DocumentBuilder::bytesHeld(doc), nodes + nodes / 50 + 2 * 64 * 1024);
    EXPECT_EQ(sizeof(DOM_Node), sizeof(void*));
    EXPECT_EQ(sizeof(DOM_Element), sizeof(void*));
}

// A small document takes a few small blocks, not a big one: a message of
// about 2 KB (thirty elements with an attribute and a short text each) holds
// its document object, its nodes and the UTF-16 of its texts (about 6 KB)
// in at most three blocks, names aside.
TEST(NavigationCost, SmallDocumentsHoldFewBlocks) {
    DocumentBuilder b;
    b.startElement("message");
    for (int i = 0; i < 30; ++i) {
        b.startElement("line");
        b.attribute("n", std::to_string(i));
        b.text("the quick brown fox jumps over the dog");
        b.endElement();
    }
    b.endElement();
    DOM_Document doc = b.finish();
    EXPECT_EQ(doc.getDocumentElement().getChildNodes().getLength(), 30u);
    EXPECT_LE(DocumentBuilder::bytesHeld(doc), 3 * SharedHolder::kNodeBlockSize);
}

}  // namespace
