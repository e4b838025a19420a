// Eight threads evaluate the same compiled expressions over one
// thread-safe document; every thread's results equal one thread's, also
// with a shared function resolver; and another thread's cancel flag ends
// an evaluation.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/xpath/support/XPathTestSupport.hpp"
#include "xpath/OvrinXPathFunctionCall.hpp"
#include "xpath/OvrinXPathFunctionResolver.hpp"

using namespace xpath_test;

namespace {

// Checks that compiled expressions, a context, a document and a function resolver can be shared by
// threads, and that one thread can stop another's evaluation. Both tests run on a generated
// document of 60 items. The cancel test parks its worker inside an extension function, raises the
// flag and only then lets it go on. The sharing test first records each result on one thread, then
// lets eight threads repeat the work, and compares after they have been joined.
std::string makeDocument() {
    // The id attribute is declared as type ID so that the id() function can find the items.
    std::string xml = "<!DOCTYPE site [<!ATTLIST item id ID #IMPLIED>]><site xmlns:p='urn:p'>";
    for (int i = 0; i < 60; ++i) {
        std::string n = std::to_string(i);
        xml += "<item id='i" + n + "' p:n='" + n + "'><name>item " + n + "</name>";
        // Item i gets i % 4 bids, so every fourth item has none, which not(bid) relies on. Item 6
        // has two, with the values 0 and 6 * 1 % 7 = 6.
        for (int j = 0; j < i % 4; ++j) {
            xml += "<bid>" + std::to_string(i * j % 7) + "</bid>";
        }
        // The string value runs across the edges of the CDATA section: item 4 reads "abc 4", so a
        // search for 'bc 4' has to join the pieces.
        xml += "<text>a<![CDATA[b]]>c " + n + "</text></item>";
    }
    return xml + "</site>";
}

// What one evaluation gives: the string value of each node, or the value.
std::vector<std::string> outcome(const OvrinXPath& path, const OvrinXPathContext& context) {
    OvrinXPathResult result = path.evaluate(context);
    std::vector<std::string> out;
    // Has to be asked first, because only a node-set has nodes to list. A plain value gives one
    // entry; an empty node-set gives none.
    if (!result.isNodeSet()) {
        out.push_back(utf8(result.toString()));
        return out;
    }
    for (const OvrinNode* node : result.getNodes()) {
        out.push_back(utf8(node->getNodeName()) + "=" + utf8(OvrinXPath::stringValue(*node)));
    }
    return out;
}

// twice(n), read-only and so callable from any thread; and pause(), which
// on its first call tells that it runs and waits until it is let go.
class SharedFunctions : public OvrinXPathFunctionResolver {
public:
    SharedFunctions()
        : m_twice([](const OvrinXPathFunctionCall& call) {
              return OvrinXPathResult::fromNumber(2 * call.getArgument(0).toNumber());
          }),
          m_pause([this](const OvrinXPathFunctionCall&) {
              std::unique_lock<std::mutex> lock(m_mutex);
              // Only the first call stops here. Later calls find the flag set and return at once,
              // so the evaluation can run on through the other nodes.
              if (!m_paused) {
                  m_paused = true;
                  m_changed.notify_all();
                  // Waiting gives up the mutex, which release() needs. The condition also covers a
                  // spurious wake-up and a release that came before the wait.
                  m_changed.wait(lock, [this] { return m_released; });
              }
              return OvrinXPathResult::fromBoolean(true);
          }) {}

    // Namespace and arity are ignored, so the local name alone decides. The result points to a
    // member, so this object must outlive its use.
    const Function* findFunction(const OvrinDOMString&, const OvrinDOMString& localName,
                                 std::size_t) const override {
        std::string name = utf8(localName);
        return name == "twice" ? &m_twice : name == "pause" ? &m_pause : nullptr;
    }

    void waitUntilPaused() {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Returns at once if the pause has already begun, so it does not matter which thread gets
        // there first.
        m_changed.wait(lock, [this] { return m_paused; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    Function m_twice;
    Function m_pause;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Both flags are guarded by the mutex and only go from false to true, so one object serves for
    // a single pause.
    bool m_paused = false;
    bool m_released = false;
};

TEST(XPathThreadedTest, AnotherThreadsCancelFlagEndsAnEvaluation) {
    Parsed parsed(Mode::THREAD_SAFE);
    OvrinDocument* document = parsed.text(makeDocument());
    ASSERT_NE(document, nullptr);
    SharedFunctions functions;
    std::atomic<bool> cancel{false};
    OvrinXPathContext context(*document);
    context.setFunctionResolver(&functions);
    context.setCancelFlag(&cancel);
    // pause() returns true and the second predicate holds for any count, so nothing is filtered
    // out; it gives the evaluator work to do after the pause.
    OvrinXPath path =
        OvrinXPath::compile("count(//*[pause()][count(following::node()) >= 0])", context);
    // Starts as a kind other than the expected one, so a run that throws nothing cannot pass.
    OvrinXPathException::Kind kind = OvrinXPathException::SYNTAX;
    bool finished = false;
    std::thread worker([&] {
        try {
            path.evaluate(context);
            finished = true;
        } catch (const OvrinXPathException& error) {
            kind = error.getKind();
        }
    });
    // The order matters. The flag goes up while the worker is parked in its first pause() call; if
    // it were released earlier, the evaluation might finish before seeing the flag. The join must
    // come before the two results are read, as they are plain variables.
    functions.waitUntilPaused();
    cancel = true;
    functions.release();
    worker.join();
    EXPECT_FALSE(finished);
    EXPECT_EQ(kind, OvrinXPathException::STOPPED);
}

TEST(XPathThreadedTest, EightThreadsShareCompiledExpressionsAndADocument) {
    Parsed parsed(Mode::THREAD_SAFE);
    OvrinDocument* document = parsed.text(makeDocument());
    ASSERT_NE(document, nullptr);
    // Covers node-sets, numbers and a string. In the second expression an item needs ten items
    // after it and five before it, which leaves items 5 to 49. The last one selects the items with
    // two bids.
    const char* const expressions[] = {
        "//item[bid > 3]/name",
        "/site/item[following::item[10] and preceding::item[5]]/@id",
        "//item[bid = /site/item[1]/bid or count(bid) = 2]/name",
        "id('i3 i7 i11')/name | //item[last()]/text",
        "//item/namespace::* | //item/@p:n[. > 50]",
        "sum(//bid) div count(//bid)",
        "string(//text[contains(., 'bc 4')])",
        "//bid/ancestor::item[1]/preceding-sibling::item[2]/@id",
        "count(//item[not(bid)]/following-sibling::*[position() < 3])",
        "//item[twice(count(bid)) = 4]/name",
    };
    SharedFunctions functions;
    OvrinXPathContext context(*document);
    context.setNamespace(u16("p"), u16("urn:p"));
    context.setFunctionResolver(&functions);
    std::vector<OvrinXPath> paths;
    for (const char* expression : expressions) {
        paths.push_back(OvrinXPath::compile(expression, context));
    }
    std::vector<std::vector<std::string>> expected;
    for (const OvrinXPath& path : paths) {
        expected.push_back(outcome(path, context));
        // An expression that selects nothing would make the comparison between threads say little.
        EXPECT_FALSE(expected.back().empty());
    }
    // Sized before the threads start. Each thread writes only to its own element, so no lock is
    // needed.
    std::vector<std::vector<std::vector<std::string>>> got(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The thread number is captured by value, since the loop goes on changing it.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                for (std::size_t i = 0; i < paths.size(); ++i) {
                    // Each thread starts at another expression.
                    std::size_t k = (i + static_cast<std::size_t>(t)) % paths.size();
                    std::vector<std::string> result = outcome(paths[k], context);
                    if (round == 0) {
                        got[static_cast<std::size_t>(t)].resize(paths.size());
                        got[static_cast<std::size_t>(t)][k] = result;
                    } else if (result != got[static_cast<std::size_t>(t)][k]) {
                        // A later round that differs from the thread's first leaves an extra
                        // entry, which makes the final comparison fail on the main thread.
                        got[static_cast<std::size_t>(t)][k].push_back("changed");
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < 8; ++t) {
        for (std::size_t k = 0; k < paths.size(); ++k) {
            EXPECT_EQ(got[static_cast<std::size_t>(t)][k], expected[k])
                << "thread " << t << ": " << expressions[k];
        }
    }
}

}  // namespace
