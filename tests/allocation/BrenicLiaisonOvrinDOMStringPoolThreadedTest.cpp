#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "allocation/BrenicLiaisonOvrinDOMStringPool.hpp"
#include "tests/allocation/support/DeadlockGuard.hpp"

namespace {

std::u16string word(int n) {
    return u"w" + std::u16string(1, char16_t(u'a' + n % 26)) +
           std::u16string(1, char16_t(u'a' + n / 26 % 26));
}

TEST(BrenicLiaisonOvrinDOMStringPoolThreadedTest, ThreadsGettingOverlappingStringsShareOneCopy) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    constexpr int kWords = 300;
    BrenicLiaisonOvrinDOMStringPool pool;
    std::vector<std::vector<const OvrinDOMString*>> seen(
        kThreads, std::vector<const OvrinDOMString*>(kWords));
    std::atomic<int> mismatches{0};

    runOrReportDeadlock("the locking pool", [&] {
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                while (!go.load()) {
                    std::this_thread::yield();
                }
                for (int round = 0; round < kRounds; ++round) {
                    // Every thread walks the same words from a different
                    // start, by both get operations, and reads the size too.
                    const int w = (round * 7 + t * 37) % kWords;
                    const std::u16string text = word(w);
                    const auto count = static_cast<OvrinDOMString::size_type>(text.size());
                    const OvrinDOMString& got = (round % 2 == 0)
                                                    ? pool.get(OvrinDOMString(text.data(), count))
                                                    : pool.get(text.data(), count);
                    if (std::u16string(got.c_str(), got.length()) != text) {
                        ++mismatches;
                    }
                    if (seen[t][w] == nullptr) {
                        seen[t][w] = &got;
                    } else if (seen[t][w] != &got) {
                        ++mismatches;
                    }
                    if (round % 64 == 0 && pool.size() > static_cast<unsigned int>(kWords)) {
                        ++mismatches;
                    }
                }
            });
        }
        go = true;
        for (std::thread& thread : threads) {
            thread.join();
        }
    });

    EXPECT_EQ(mismatches.load(), 0);
    // Each word was pooled once, and every thread got that one copy.
    std::set<std::u16string> distinct;
    for (int round = 0; round < kRounds; ++round) {
        for (int t = 0; t < kThreads; ++t) {
            distinct.insert(word((round * 7 + t * 37) % kWords));
        }
    }
    EXPECT_EQ(pool.size(), distinct.size());
    for (int w = 0; w < kWords; ++w) {
        const OvrinDOMString* first = nullptr;
        for (int t = 0; t < kThreads; ++t) {
            if (seen[t][w] == nullptr) {
                continue;
            }
            if (first == nullptr) {
                first = seen[t][w];
            }
            EXPECT_EQ(seen[t][w], first) << "word " << w << " thread " << t;
        }
    }
}

TEST(BrenicLiaisonOvrinDOMStringPoolThreadedTest, ClearRacingWithGetsLeavesAConsistentPool) {
    constexpr int kGetters = 4;
    constexpr int kWords = 50;
    BrenicLiaisonOvrinDOMStringPool pool;
    std::atomic<bool> stop{false};
    runOrReportDeadlock("the locking pool", [&] {
        std::vector<std::thread> getters;
        for (int t = 0; t < kGetters; ++t) {
            getters.emplace_back([&, t] {
                for (int i = 0; !stop.load(); ++i) {
                    const std::u16string text = word((i + t) % kWords);
                    // The reference may go with the next clear() of another
                    // thread, so it is not read here.
                    pool.get(text.data(), static_cast<OvrinDOMString::size_type>(text.size()));
                }
            });
        }
        for (int i = 0; i < 200; ++i) {
            pool.clear();
            std::this_thread::yield();
        }
        stop = true;
        for (std::thread& getter : getters) {
            getter.join();
        }
    });
    // The pool came out of the race whole: it holds at most the words asked
    // for, finds each again by content, and pools nothing twice.
    EXPECT_LE(pool.size(), static_cast<unsigned int>(kWords));
    for (int w = 0; w < kWords; ++w) {
        const std::u16string text = word(w);
        const auto count = static_cast<OvrinDOMString::size_type>(text.size());
        const OvrinDOMString& got = pool.get(text.data(), count);
        EXPECT_EQ(std::u16string(got.c_str(), got.length()), text);
        EXPECT_EQ(&pool.get(OvrinDOMString(text.data(), count)), &got);
    }
    EXPECT_EQ(pool.size(), static_cast<unsigned int>(kWords));
}

}  // namespace
