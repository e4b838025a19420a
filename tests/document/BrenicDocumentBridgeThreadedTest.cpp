// A thread-safe document read by eight threads at once: every thread's full
// traversal (every string, the element lists of the document and of every
// element) equals the traversal of the same fixture made by one thread.

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "document/BrenicDocumentBridge.hpp"
#include "support/BridgeComparison.hpp"
#include "support/BridgeFixtures.hpp"
#include "support/TreeDescription.hpp"

using namespace bridge_test;

namespace {

constexpr int kThreads = 8;

// Lets every thread start its traversal at the same moment.
class StartGate {
public:
    void wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (++m_arrived == kThreads) {
            m_open.notify_all();
            return;
        }
        m_open.wait(lock, [this] { return m_arrived == kThreads; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_open;
    int m_arrived = 0;
};

std::vector<std::string> traverse(const BrenicDocumentBridge& bridge) {
    DescriptionOptions options;
    options.indexed = true;
    options.elementLists = true;
    return describeBridge(bridge, bridge, options).lines;
}

class BridgeThreadedTest : public ::testing::TestWithParam<BridgeFixture> {};

TEST_P(BridgeThreadedTest, EightReadersSeeWhatOneReaderSees) {
    // The expected traversal comes from a document of its own, so that the
    // shared one meets its readers with no list made and no string pooled.
    const DOM_Document reference = loadBridgeFixture(GetParam());
    ASSERT_FALSE(reference.isNull());
    std::vector<std::string> expected;
    {
        BrenicDocumentBridge single(reference, 1, true, true);
        ASSERT_TRUE(bridgeMatchesBrenic(single));
        expected = traverse(single);
    }

    const DOM_Document shared = loadBridgeFixture(GetParam());
    ASSERT_FALSE(shared.isNull());
    const BrenicDocumentBridge bridge(shared, 2, true, true);
    StartGate gate;
    std::vector<std::vector<std::string>> seen(kThreads);
    std::vector<std::thread> readers;
    for (int t = 0; t < kThreads; ++t) {
        readers.emplace_back([&, t] {
            gate.wait();
            seen[t] = traverse(bridge);
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(firstDifference(expected, seen[t]), "") << "reader " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFixture, BridgeThreadedTest, ::testing::ValuesIn(allBridgeFixtures()),
                         [](const ::testing::TestParamInfo<BridgeFixture>& info) {
                             return info.param.label();
                         });

}  // namespace
