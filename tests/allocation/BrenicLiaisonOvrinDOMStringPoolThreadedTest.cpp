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

// Distinct strings enough to make the index grow many times over while the
// threads read it: "n" and the number in base 64, one unit per digit.
std::u16string manyWord(int n) {
    std::u16string text = u"n";
    do {
        text += char16_t(u'0' + n % 64);
        n /= 64;
    } while (n > 0);
    return text;
}

// Eight threads ask for the same strings at once, each in an order of its
// own, so that lookups of strings already pooled (which take no lock) meet
// inserts and every growth of the index. Half the strings are pooled before
// the threads start. Every thread must get the one pooled copy of each.
TEST(BrenicLiaisonOvrinDOMStringPoolThreadedTest, LookupsWithoutTheLockMeetInsertsAndGrowth) {
    constexpr int kThreads = 8;
    constexpr int kWords = 20000;
    BrenicLiaisonOvrinDOMStringPool pool;
    std::vector<const OvrinDOMString*> before(kWords, nullptr);
    for (int w = 0; w < kWords; w += 2) {
        before[w] = &pool.get(OvrinDOMString(manyWord(w).c_str()));
    }
    std::vector<std::vector<const OvrinDOMString*>> seen(
        kThreads, std::vector<const OvrinDOMString*>(kWords, nullptr));
    std::atomic<int> wrongContent{0};

    runOrReportDeadlock("the locking pool", [&] {
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                ++ready;
                while (ready.load() < kThreads) {
                    std::this_thread::yield();
                }
                // Odd threads walk the strings backwards; each starts apart.
                for (int i = 0; i < kWords; ++i) {
                    const int step = (i + t * (kWords / kThreads)) % kWords;
                    const int w = (t % 2 == 0) ? step : kWords - 1 - step;
                    const std::u16string text = manyWord(w);
                    const OvrinDOMString& got =
                        pool.get(text.data(), static_cast<OvrinDOMString::size_type>(text.size()));
                    if (std::u16string(got.c_str(), got.length()) != text) {
                        ++wrongContent;
                    }
                    seen[t][w] = &got;
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    });

    EXPECT_EQ(wrongContent.load(), 0);
    EXPECT_EQ(pool.size(), static_cast<unsigned int>(kWords));
    int strays = 0;
    for (int w = 0; w < kWords; ++w) {
        const OvrinDOMString* expected = before[w] != nullptr ? before[w] : seen[0][w];
        for (int t = 0; t < kThreads; ++t) {
            strays += seen[t][w] != expected ? 1 : 0;
        }
        // After the threads, a lookup finds the same copy again.
        strays += &pool.get(OvrinDOMString(manyWord(w).c_str())) != expected ? 1 : 0;
    }
    EXPECT_EQ(strays, 0);
}

// clear() needs the pool to itself (readers probe the index without the
// lock), so it runs between rounds of concurrent gets. Each round must then
// start from an empty pool and pool each string once again.
TEST(BrenicLiaisonOvrinDOMStringPoolThreadedTest, ClearBetweenRoundsOfGetsStartsAfresh) {
    constexpr int kThreads = 4;
    constexpr int kWords = 600;
    BrenicLiaisonOvrinDOMStringPool pool;
    for (int round = 0; round < 5; ++round) {
        std::vector<std::vector<const OvrinDOMString*>> seen(
            kThreads, std::vector<const OvrinDOMString*>(kWords, nullptr));
        runOrReportDeadlock("the locking pool", [&] {
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t) {
                threads.emplace_back([&, t] {
                    for (int i = 0; i < kWords; ++i) {
                        const int w = (i * 7 + t * 151 + round) % kWords;
                        seen[t][w] = &pool.get(OvrinDOMString(manyWord(w).c_str()));
                    }
                });
            }
            for (std::thread& thread : threads) {
                thread.join();
            }
        });
        ASSERT_EQ(pool.size(), static_cast<unsigned int>(kWords)) << "round " << round;
        for (int w = 0; w < kWords; ++w) {
            for (int t = 1; t < kThreads; ++t) {
                ASSERT_EQ(seen[t][w], seen[0][w]) << "round " << round << " word " << w;
            }
            ASSERT_EQ(*seen[0][w], OvrinDOMString(manyWord(w).c_str()));
        }
        pool.clear();
        ASSERT_EQ(pool.size(), 0u);
    }
}

}  // namespace
