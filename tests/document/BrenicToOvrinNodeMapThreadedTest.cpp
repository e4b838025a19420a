// The node map's reverse index is made by the first reverse lookup: eight
// threads that all look up at once, on a map whose index does not exist
// yet, each get every answer right (and, under ThreadSanitizer, without a
// race on the index).

#include "document/BrenicToOvrinNodeMap.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "bridges/BrenicDOM_NodeHack.hpp"
#include "platform/brenic/DOM_Document.hpp"

namespace {

TEST(NodeMapThreads, FirstReverseLookupsOnManyThreadsAgree) {
    constexpr int kNodes = 2000;
    constexpr int kThreads = 8;
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Element root = doc.createElement(u"root");
    doc.appendChild(root);
    std::vector<DOM_Node> nodes;
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(root.appendChild(doc.createElement(u"item")));
    }
    // Distinct addresses stand in for bridge nodes, and for contexts.
    std::vector<long> bridges(kNodes);
    std::vector<long> contexts(kNodes);
    auto bridge = [&](int i) { return reinterpret_cast<OvrinNode*>(&bridges[i]); };

    for (int round = 0; round < 4; ++round) {
        BrenicToOvrinNodeMap map;
        for (int i = 0; i < kNodes; ++i) {
            map.addAssociation(nodes[i], bridge(i), &contexts[i]);
        }
        std::atomic<int> ready{0};
        std::vector<int> wrong(kThreads, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                ready.fetch_add(1);
                while (ready.load() < kThreads) {
                }
                // Each thread starts at a different place, so that the
                // first lookups of all of them come at once.
                for (int k = 0; k < kNodes; ++k) {
                    const int i = (k + t * (kNodes / kThreads)) % kNodes;
                    wrong[t] += map.getNodeImpl(bridge(i)) != BrenicDOM_NodeHack::getImpl(nodes[i]);
                    wrong[t] += map.getContext(bridge(i)) != &contexts[i];
                    wrong[t] += map.getNode(nodes[i]) != bridge(i);
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (int t = 0; t < kThreads; ++t) {
            EXPECT_EQ(wrong[t], 0) << "round " << round << ", thread " << t;
        }
    }
}

}  // namespace
