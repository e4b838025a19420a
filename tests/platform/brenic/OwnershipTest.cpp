// The ownership model: handles keep their document alive, removed nodes stay
// valid, strings outlive every handle, and links between nodes hold no
// references (no cycles). Run under AddressSanitizer/LeakSanitizer these
// tests also show the absence of use-after-free and leaks.

#include "platform/brenic/DOM_DOMImplementation.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DocumentMemoryReserve.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"

#include "support/DomTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using domtest::str;

namespace {

// References held on the document of `node` (handles and shared strings).
std::uint32_t refsOf(const DOM_Node& node) {
    return storageOf(HandleAccess::impl(node))->refCount();
}

TEST(Ownership, RemovedNodeStaysValidWhileItsHandleLives) {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Element root = doc.createElement(u"root");
    doc.appendChild(root);
    DOM_Node kept;
    {
        DOM_Element child = doc.createElement(u"child");
        child.setAttribute(u"a", u"v");
        child.appendChild(doc.createTextNode(u"text"));
        root.appendChild(child);
        kept = root.removeChild(child);
    }
    doc.normalize();
    EXPECT_TRUE(kept.getParentNode().isNull());
    EXPECT_EQ(str(kept.getNodeName()), "child");
    EXPECT_EQ(str(kept.getFirstChild().getNodeValue()), "text");
    EXPECT_EQ(str(DOM_Element(kept).getAttribute(u"a")), "v");
    root.appendChild(kept);  // and it can come back
    EXPECT_EQ(root.getFirstChild(), kept);
}

TEST(Ownership, NodeHandleOutlivesEveryDocumentHandle) {
    DOM_Element element;
    DOM_Attr attr;
    DOMString name;
    DOMString data;
    {
        DOM_Document doc = DOM_Document::createDocument();
        DOM_Element root = doc.createElement(u"root");
        doc.appendChild(root);
        root.setAttribute(u"attr", u"value");
        root.appendChild(doc.createTextNode(u"payload"));
        element = root;
        attr = root.getAttributeNode(u"attr");
        name = root.getFirstChild().getNodeName();
        data = root.getFirstChild().getNodeValue();
    }
    DOM_Document owner = element.getOwnerDocument();
    ASSERT_FALSE(owner.isNull());
    EXPECT_EQ(owner.getDocumentElement(), element);
    EXPECT_EQ(attr.getOwnerElement(), element);
    owner = DOM_Document();
    element = DOM_Element();
    // The attribute alone still holds the document, the strings their units.
    EXPECT_EQ(str(attr.getValue()), "value");
    EXPECT_EQ(str(attr.getOwnerElement().getTagName()), "root");
    attr = DOM_Attr();
    EXPECT_EQ(str(name), "#text");
    EXPECT_EQ(str(data), "payload");
}

TEST(Ownership, StringsOutliveTheDocumentAndItsEdits) {
    DOMString before;
    DOMString tag;
    {
        DOM_Document doc = DOM_Document::createDocument();
        DOM_Text t = doc.createTextNode(u"first");
        before = t.getData();
        t.appendData(u" second");
        DOMString middle = t.getData();
        t.setData(u"third");
        EXPECT_EQ(str(middle), "first second");
        tag = doc.createElement(u"tag").getTagName();
    }
    EXPECT_EQ(str(before), "first");
    EXPECT_EQ(str(tag), "tag");
}

TEST(Ownership, LinksBetweenNodesHoldNoReferences) {
    DOM_Document doc = DOM_Document::createDocument();
    const std::uint32_t base = refsOf(doc);
    {
        DOM_Element e = doc.createElement(u"e");
        doc.appendChild(e);
        DOM_Attr a = doc.createAttribute(u"a");
        e.setAttributeNode(a);  // element -> attribute -> owner element
        DOM_Element inner = doc.createElement(u"inner");
        e.appendChild(inner);  // parent <-> child, both -> document
        EXPECT_EQ(refsOf(doc), base + 3);
    }
    // Only our own handle is left: the tree, the attribute and the owner
    // links keep nothing alive by themselves.
    EXPECT_EQ(refsOf(doc), base);
    {
        DOM_NodeList list = doc.getElementsByTagName(u"*");
        DOM_NamedNodeMap map = doc.getDocumentElement().getAttributes();
        DOMString s = doc.getDocumentElement().getNodeName();
        EXPECT_EQ(refsOf(doc), base + 3);
    }
    EXPECT_EQ(refsOf(doc), base);
}

TEST(Ownership, ManyDocumentsComeAndGo) {
    // Documents that only their nodes keep alive, nodes that only lists keep
    // alive: every one must go when its last reference goes (LeakSanitizer).
    std::vector<DOM_NodeList> lists;
    for (int i = 0; i < 50; ++i) {
        DOM_Document doc = DOM_Document::createDocument();
        DOM_Element e = doc.createElement(u"e");
        doc.appendChild(e);
        for (int j = 0; j < 100; ++j) {
            e.appendChild(doc.createElement(u"c")).appendChild(doc.createTextNode(u"t"));
        }
        e.getFirstChild().getFirstChild().setNodeValue(u"changed");
        lists.push_back(e.getChildNodes());
    }
    EXPECT_EQ(lists[7].getLength(), 100u);
    EXPECT_EQ(str(lists[7].item(0).getFirstChild().getNodeValue()), "changed");
}

// Units of each text of bigDocument: as long as a text kept in the blocks
// themselves may be, so that the documents fill their blocks.
constexpr std::size_t kTextUnits = 1000;
static_assert(kTextUnits * sizeof(DOMChar) <= DocumentImpl::kMaxInlineBytes,
              "the texts are kept in the blocks");

// A document of about `bytes` bytes of text, each text node filled with
// `fill`, built straight through the builder.
DOM_Document bigDocument(std::size_t bytes, char fill) {
    DocumentBuilder b;
    b.startElement("r");
    const std::string text(kTextUnits, fill);
    for (std::size_t done = 0; done < bytes; done += 2 * text.size()) {
        b.startElement("t");
        b.text(text);
        b.endElement();
    }
    b.endElement();
    return b.finish();
}

// Whether every text of a document built by bigDocument is whole and filled
// with `fill`.
bool filledWith(const DOM_Document& doc, char16_t fill) {
    const std::u16string expected(kTextUnits, fill);
    std::size_t count = 0;
    for (DOM_Node t = doc.getDocumentElement().getFirstChild(); !t.isNull();
         t = t.getNextSibling(), ++count) {
        if (t.getFirstChild().getNodeValue().toU16String() != expected) {
            return false;
        }
    }
    return count > 0;
}

// The blocks of a dead document are kept, whole chunks at a time, for the
// next documents, up to a bound; a document made from them is as good as one
// made from fresh memory, and gives them back when it dies.
TEST(Ownership, BlocksOfDeadDocumentsServeTheNextOnes) {
    const std::size_t chunk = DocumentImpl::kFullChunkBytes;
    const std::size_t bound = DocumentMemoryReserve::kDefaultLimitBytes;
    const std::size_t start = DocumentBuilder::reservedBytes();
    {
        DOM_Document small = bigDocument(16 * 1024, 'a');
        ASSERT_TRUE(filledWith(small, u'a'));
    }
    EXPECT_EQ(DocumentBuilder::reservedBytes(), start) << "a small document uses no whole chunk";

    { ASSERT_TRUE(filledWith(bigDocument(4 * chunk, 'x'), u'x')); }
    const std::size_t afterFirst = DocumentBuilder::reservedBytes();
    EXPECT_GT(afterFirst, start);
    EXPECT_EQ((afterFirst - start) % chunk, 0u);
    {
        DOM_Document reused = bigDocument(4 * chunk, 'y');
        EXPECT_LT(DocumentBuilder::reservedBytes(), afterFirst) << "the next document takes them";
        EXPECT_TRUE(filledWith(reused, u'y'));
        EXPECT_EQ(DocumentBuilder::bytesHeld(reused) % DocumentImpl::kBlockSize, 0u);
    }
    EXPECT_EQ(DocumentBuilder::reservedBytes(), afterFirst);

    {
        // More than the bound alive at once: the reserve keeps the bound.
        std::vector<DOM_Document> alive;
        for (char fill : {'p', 'q', 'r'}) {
            alive.push_back(bigDocument(bound / 2, fill));
        }
        EXPECT_TRUE(filledWith(alive[2], u'r'));
    }
    EXPECT_EQ(DocumentBuilder::reservedBytes(), bound);
}

// The application bounds the reserve: lowering the limit frees what lies
// above it at once, a dead document fills it up to the limit only, and 0
// keeps nothing.
TEST(Ownership, ReserveLimitIsTheApplications) {
    struct RestoreDefault {
        ~RestoreDefault() {
            DocumentMemoryReserve::setLimit(DocumentMemoryReserve::kDefaultLimitBytes);
        }
    } restore;
    const std::size_t chunk = DocumentImpl::kFullChunkBytes;
    ASSERT_EQ(DocumentMemoryReserve::limit(), DocumentMemoryReserve::kDefaultLimitBytes);
    { ASSERT_TRUE(filledWith(bigDocument(8 * chunk, 'x'), u'x')); }
    ASSERT_GE(DocumentMemoryReserve::bytesHeld(), 4 * chunk);

    DocumentMemoryReserve::setLimit(2 * chunk);
    EXPECT_EQ(DocumentMemoryReserve::limit(), 2 * chunk);
    EXPECT_EQ(DocumentMemoryReserve::bytesHeld(), 2 * chunk) << "the chunks above go at once";
    { ASSERT_TRUE(filledWith(bigDocument(8 * chunk, 'y'), u'y')); }
    EXPECT_EQ(DocumentMemoryReserve::bytesHeld(), 2 * chunk)
        << "a dead document fills it to the limit";

    DocumentMemoryReserve::setLimit(0);
    EXPECT_EQ(DocumentMemoryReserve::bytesHeld(), 0u);
    { ASSERT_TRUE(filledWith(bigDocument(4 * chunk, 'z'), u'z')); }
    EXPECT_EQ(DocumentMemoryReserve::bytesHeld(), 0u) << "switched off, it keeps nothing";
}

TEST(Ownership, DocumentTypeWithoutDocumentAndItsAdoption) {
    DOM_DOMImplementation& impl = DOM_DOMImplementation::getImplementation();
    DOM_DocumentType dt = impl.createDocumentType(u"html", u"pub", u"sys");
    EXPECT_TRUE(dt.getOwnerDocument().isNull());
    EXPECT_EQ(str(dt.getPublicId()), "pub");
    DOM_Document doc = impl.createDocument(u"urn:x", u"x:html", dt);
    EXPECT_EQ(dt.getOwnerDocument(), doc);
    EXPECT_EQ(doc.getDoctype(), dt);
    EXPECT_EQ(str(doc.getDocumentElement().getNamespaceURI()), "urn:x");
    EXPECT_EQ(domtest::codeOf([&] { impl.createDocument(u"urn:x", u"x:y", dt); }),
              DOM_DOMException::WRONG_DOCUMENT_ERR);
    DOM_Document plain = impl.createDocument(DOMString(), u"root", DOM_DocumentType());
    EXPECT_TRUE(plain.getDoctype().isNull());
    EXPECT_EQ(str(plain.getDocumentElement().getNodeName()), "root");
    // A document type that no document ever adopts is freed with its handle.
    impl.createDocumentType(u"lonely", DOMString(), DOMString());
}

}  // namespace
