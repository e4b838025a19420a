// Threads: XMLMutex/XMLMutexLock exclusion, and one document read from
// several threads at once while handles and strings of it come and go.

#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_NodeCursor.hpp"
#include "platform/brenic/XMLMutex.hpp"
#include "platform/brenic/XMLMutexLock.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(XMLMutexLock, HoldsTheMutexForItsLifetime) {
    XMLMutex mutex;
    long counter = 0;  // guarded by mutex only
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                XMLMutexLock lock(&mutex);
                ++counter;
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(counter, 80000);
}

TEST(SharedDocument, ConcurrentReadersAndLastHandleOnAnotherThread) {
    DocumentBuilder b;
    b.startElement("root");
    for (int i = 0; i < 200; ++i) {
        b.startElement("item");
        b.attribute("id", std::to_string(i), true, true);
        b.text("value");
        b.endElement();
    }
    b.endElement();
    DOM_Document doc = b.finish();
    std::vector<unsigned long> totals(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread holds its own handle; the main thread drops its own
        // before they finish, so the last release happens on a reader.
        DOM_Element root = doc.getDocumentElement();
        threads.emplace_back([root, t, &totals] {
            for (int round = 0; round < 20; ++round) {
                for (DOM_Node n = root.getFirstChild(); !n.isNull(); n = n.getNextSibling()) {
                    DOMString name = n.getNodeName();
                    DOMString text = n.getFirstChild().getNodeValue();
                    totals[t] += name.length() + text.length() +
                                 DOM_Element(n).getAttributeNode(u"id").getValue().length();
                }
                totals[t] += root.getOwnerDocument().getElementById(u"7").isNull() ? 0 : 1;
            }
        });
    }
    doc = DOM_Document();
    for (auto& t : threads) {
        t.join();
    }
    // 200 items * (4 + 5) units + 190 two-digit... ids: 10*1 + 90*2 + 100*3 = 490.
    const unsigned long perRound = 200 * 9 + 490 + 1;
    for (unsigned long total : totals) {
        EXPECT_EQ(total, perRound * 20);
    }
}

// Cursors moving over one document on several threads at once, while
// handles of it are made and dropped beside them: the moves touch no count,
// the handles do, and the last reference goes on whichever thread is last.
TEST(SharedDocument, CursorsWalkOneDocumentOnSeveralThreads) {
    DocumentBuilder b;
    b.startElement("root");
    for (int i = 0; i < 100; ++i) {
        b.startElement("item");
        b.attribute("id", std::to_string(i), true, true);
        b.startElement("inner");
        b.text("value");
        b.endElement();
        b.endElement();
    }
    b.endElement();
    DOM_Document doc = b.finish();
    std::vector<unsigned long> nodes(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([start = DOM_NodeCursor(doc), t, &nodes] {
            for (int round = 0; round < 50; ++round) {
                DOM_NodeCursor cursor = start;
                DOM_NodeCursor attribute;
                if (!cursor.moveToFirstChild()) {
                    return;
                }
                for (bool done = false; !done;) {
                    nodes[t] += cursor.getNode().getNodeNameView().length() > 0 ? 1 : 0;
                    attribute.moveTo(cursor.getNode());
                    for (bool more = attribute.moveToFirstAttribute(); more;
                         more = attribute.moveToNextAttribute()) {
                        // A handle beside the cursor, made and dropped.
                        const DOM_Node copy = attribute.getNode();
                        nodes[t] += copy.getNodeValue().length() > 0 ? 1 : 0;
                    }
                    if (cursor.moveToFirstChild()) {
                        continue;
                    }
                    while (!done && !cursor.moveToNextSibling()) {
                        cursor.moveToParentNode();
                        done = cursor.getNode() == start.getNode();
                    }
                }
            }
        });
    }
    doc = DOM_Document();
    for (auto& t : threads) {
        t.join();
    }
    // root, and per item: item, id, inner, text.
    for (unsigned long n : nodes) {
        EXPECT_EQ(n, (1 + 100 * 4) * 50UL);
    }
}

// Documents big enough to take whole chunks, built and dropped on several
// threads at once: the blocks that one thread's dead document leaves are
// taken by another's next document, and each must see only its own text.
TEST(SharedDocument, ThreadsPassBlocksOfDeadDocumentsOnToEachOther) {
    std::vector<int> good(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &good] {
            const std::string text(4000, static_cast<char>('a' + t));
            const std::u16string expected(4000, static_cast<char16_t>(u'a' + t));
            for (int round = 0; round < 6; ++round) {
                DocumentBuilder b;
                b.startElement("r");
                for (int i = 0; i < 300; ++i) {
                    b.text(text);
                    b.comment("c");
                }
                b.endElement();
                DOM_Document doc = b.finish();
                bool same = true;
                for (DOM_Node n = doc.getDocumentElement().getFirstChild(); !n.isNull();
                     n = n.getNextSibling().getNextSibling()) {
                    same = same && n.getNodeValue().toU16String() == expected;
                }
                good[t] += same ? 1 : 0;
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(good, std::vector<int>(4, 6));
}

}  // namespace
