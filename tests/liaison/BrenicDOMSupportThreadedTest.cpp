// A document parsed with the liaison's thread-safe setting, read by several
// threads at once through the node interface and the DOM support: every
// thread sees the same tree, the same strings and the same document order.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "interface/OvrinComment.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNode.hpp"
#include "liaison/BrenicDOMSupport.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "tests/liaison/support/LiaisonTestSupport.hpp"

using liaison_test::memory;

namespace {

std::string makeDocument() {
    std::string xml = "<list xmlns='urn:list' xmlns:x='urn:x'>";
    for (int i = 0; i < 200; ++i) {
        xml += "<x:item n='" + std::to_string(i) + "'>text " + std::to_string(i) + "</x:item>";
    }
    return xml + "</list>";
}

// What one thread reads: each node's name and value in document order, and
// whether document order holds between neighbours.
struct Reading {
    std::string text;
    bool ordered = true;
    bool namespacesFound = true;
};

Reading read(const OvrinDocument& document, const BrenicDOMSupport& support) {
    Reading reading;
    const OvrinNode* previous = &document;
    std::vector<const OvrinNode*> pending{document.getDocumentElement()};
    while (!pending.empty()) {
        const OvrinNode* node = pending.back();
        pending.pop_back();
        reading.text += node->getNodeName().toUTF8() + '=' + node->getNodeValue().toUTF8() + ';';
        reading.ordered = reading.ordered && support.isNodeAfter(*node, *previous) &&
                          !support.isNodeAfter(*previous, *node);
        previous = node;
        if (node->getNodeType() == OvrinNode::ELEMENT_NODE) {
            const auto& element = static_cast<const OvrinElement&>(*node);
            const OvrinDOMString* uri = support.getNamespaceForPrefix(OvrinDOMString("x"), element);
            reading.namespacesFound =
                reading.namespacesFound && uri != nullptr && *uri == OvrinDOMString("urn:x");
        }
        for (const OvrinNode* c = node->getLastChild(); c != nullptr; c = c->getPreviousSibling()) {
            pending.push_back(c);
        }
    }
    return reading;
}

// As parsed, the document is numbered and compares read the indexes. After
// a change it is not, so every compare goes to the Brenic positions: the
// readers' first compares race to number the tree, and all must find the
// same order.
TEST(BrenicDOMSupportThreaded, ManyReadersOfOneThreadSafeDocument) {
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "after a change" : "as parsed");
        BrenicParserLiaison liaison;
        liaison.setThreadSafe(true);
        OvrinDocument* document = const_cast<OvrinDocument*>(
            liaison.parseXMLStream(*memory(makeDocument()), OvrinDOMString()));
        ASSERT_NE(document, nullptr);
        if (changed) {
            OvrinElement* root = document->getDocumentElement();
            root->insertBefore(document->createElement(OvrinDOMString("first")),
                               root->getFirstChild());
            root->appendChild(document->createComment(OvrinDOMString("last")));
        }
        ASSERT_EQ(document->isIndexed(), !changed);
        const BrenicDOMSupport support;

        constexpr int kThreads = 6;
        std::vector<Reading> readings(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] { readings[t] = read(*document, support); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        const Reading alone = read(*document, support);
        EXPECT_NE(alone.text.find("x:item=;#text=text 199;"), std::string::npos);
        if (changed) {
            EXPECT_NE(alone.text.find("list=;first=;x:item="), std::string::npos);
            EXPECT_NE(alone.text.find("#comment=last;"), std::string::npos);
        }
        for (const Reading& reading : readings) {
            EXPECT_EQ(reading.text, alone.text);
            EXPECT_TRUE(reading.ordered);
            EXPECT_TRUE(reading.namespacesFound);
        }
    }
}

}  // namespace
