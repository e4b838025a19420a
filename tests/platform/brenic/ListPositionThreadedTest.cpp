// Lists and maps share one remembered position among all their handles:
// handles of one list read on several threads at once (each its own handle
// object, as the thread contract asks) must all find the right items,
// whether they get the position or read past it.

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_NodeList.hpp"

#include "support/ParseSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace parse_test;

namespace {

TEST(ListPosition, HandlesOfOneListReadOnSeveralThreads) {
    constexpr unsigned kItems = 300;
    std::string xml = "<r";
    for (unsigned i = 0; i < 40; ++i) {
        xml += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    }
    xml += ">";
    for (unsigned i = 0; i < kItems; ++i) {
        xml += "<e n='" + std::to_string(i) + "'/>";
    }
    xml += "</r>";
    DOMParser parser;
    MemBufInputSource source = memory(xml);
    parser.parse(source);
    const DOM_Document document = parser.getDocument();
    ASSERT_FALSE(document.isNull());
    const DOM_Element root = document.getDocumentElement();
    std::vector<DOM_Node> children;
    for (DOM_Node c = root.getFirstChild(); !c.isNull(); c = c.getNextSibling()) {
        children.push_back(c);
    }
    const DOM_NodeList list = root.getChildNodes();
    const DOM_NodeList named = root.getElementsByTagName(DOMString::fromUTF8("e"));
    const DOM_NamedNodeMap attributes = root.getAttributes();
    std::vector<DOM_Node> attributeNodes;
    for (unsigned i = 0; i < attributes.getLength(); ++i) {
        attributeNodes.push_back(attributes.item(i));
    }

    constexpr int kThreads = 6;
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // A copy per thread: the same list, and so the same position.
        threads.emplace_back([=, &wrong, &children, &attributeNodes] {
            for (int round = 0; round < 20; ++round) {
                const bool forwards = (t + round) % 2 == 0;
                for (unsigned k = 0; k < kItems; ++k) {
                    const unsigned i = forwards ? k : kItems - 1 - k;
                    wrong[t] += list.getLength() != kItems;
                    wrong[t] += !(list.item(i) == children[i]);
                    wrong[t] += !(named.item(i) == children[i]);
                    const unsigned a = i % attributeNodes.size();
                    wrong[t] += !(attributes.item(a) == attributeNodes[a]);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
    }
}

}  // namespace
