#include "allocation/BrenicLiaisonOvrinDOMStringPool.hpp"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "tests/allocation/support/DeadlockGuard.hpp"
#include "tests/support/TestHeap.hpp"

using test_support::allowAllocationsOfThisThread;
using test_support::failAllocationOfThisThread;

namespace {

// One step of a pool session, applied alike to the locking pool and to a
// plain pool of the same sizing.
struct Step {
    enum Kind { GetString, GetUnits, GetTerminated, Size, Clear } kind;
    std::u16string text;
};

TEST(BrenicLiaisonOvrinDOMStringPoolTest, BehavesAsAPlainPoolOfTheSameSizing) {
    const std::u16string zeroed(u"a\0b", 3);
    const std::vector<Step> steps = {
        {Step::Size, u""},          {Step::GetString, u"alpha"},
        {Step::GetUnits, u"alpha"}, {Step::GetString, u""},
        {Step::GetUnits, zeroed},   {Step::GetTerminated, zeroed},
        {Step::GetString, zeroed},  {Step::Size, u""},
        {Step::GetString, u"beta"}, {Step::Clear, u""},
        {Step::Size, u""},          {Step::GetUnits, u"alpha"},
        {Step::GetString, u"beta"}, {Step::GetTerminated, u"beta"},
        {Step::Size, u""},
    };
    BrenicLiaisonOvrinDOMStringPool locking;
    OvrinDOMStringPool plain(1024, 101, 15);
    // Through the base interface, as the document bridge uses either pool.
    OvrinDOMStringPool* const pools[] = {&locking, &plain};
    std::vector<std::string> results[2];
    for (int p = 0; p < 2; ++p) {
        OvrinDOMStringPool& pool = *pools[p];
        const OvrinDOMString* previousAlpha = nullptr;
        for (const Step& step : steps) {
            const auto count = static_cast<OvrinDOMString::size_type>(step.text.size());
            const OvrinDOMString* got = nullptr;
            switch (step.kind) {
                case Step::GetString:
                    got = &pool.get(OvrinDOMString(step.text.data(), count));
                    break;
                case Step::GetUnits:
                    got = &pool.get(step.text.data(), count);
                    break;
                case Step::GetTerminated:
                    got = &pool.get(step.text.c_str());
                    break;
                case Step::Size:
                    results[p].push_back("size " + std::to_string(pool.size()));
                    break;
                case Step::Clear:
                    pool.clear();
                    previousAlpha = nullptr;
                    results[p].push_back("clear");
                    break;
            }
            if (got != nullptr) {
                results[p].push_back(std::to_string(got->length()) + ":" + got->toUTF8());
                // One pooled copy per content, until clear().
                if (step.text == u"alpha") {
                    if (previousAlpha != nullptr) {
                        EXPECT_EQ(got, previousAlpha);
                    }
                    previousAlpha = got;
                }
            }
        }
    }
    EXPECT_EQ(results[0], results[1]);
    // The session pooled (in order) alpha, "", a\0b, a (terminated), beta;
    // after clear: alpha, beta.
    EXPECT_EQ(locking.size(), 2u);
}

// "s" and the decimal digits of n.
std::u16string numbered(int n) {
    std::u16string text = u"s";
    for (const char digit : std::to_string(n)) {
        text += char16_t(digit);
    }
    return text;
}

// Through many growths of the index the locking pool still answers as a
// plain pool does: each string pooled once, at an address that never moves,
// with the same count of strings at every point.
TEST(BrenicLiaisonOvrinDOMStringPoolTest, KeepsEveryStringThroughTheGrowthOfItsIndex) {
    constexpr int kWords = 5000;
    BrenicLiaisonOvrinDOMStringPool locking;
    OvrinDOMStringPool plain(1024, 101, 15);
    std::vector<const OvrinDOMString*> first(kWords, nullptr);
    for (int w = 0; w < kWords; ++w) {
        const std::u16string text = numbered(w * 7919 % 100003);
        const auto count = static_cast<OvrinDOMString::size_type>(text.size());
        first[w] = &locking.get(text.data(), count);
        plain.get(text.data(), count);
        // An earlier string, asked for again after the inserts since.
        const int back = w / 2;
        ASSERT_EQ(&locking.get(*first[back]), first[back]) << "word " << back << " at " << w;
        ASSERT_EQ(locking.size(), plain.size()) << "after word " << w;
    }
    for (int w = 0; w < kWords; ++w) {
        EXPECT_EQ(&locking.get(OvrinDOMString(*first[w])), first[w]);
    }
}

TEST(BrenicLiaisonOvrinDOMStringPoolTest, ExceptionFromTheBaseLeavesTheMutexFree) {
    BrenicLiaisonOvrinDOMStringPool pool;
    const OvrinDOMString first("first");
    const OvrinDOMString second("second");
    pool.get(first);

    // A new string needs storage: the pool's allocation fails inside the
    // locked call, and the exception reaches the caller.
    failAllocationOfThisThread();
    EXPECT_THROW(pool.get(second), std::bad_alloc);
    allowAllocationsOfThisThread();

    // Every later call runs under a guard, on a thread of its own: a mutex
    // left held would block it. The other get operation fails the same way.
    runOrReportDeadlock("a failing call after a failed one", [&] {
        failAllocationOfThisThread();
        EXPECT_THROW(pool.get(u"third", 5), std::bad_alloc);
        allowAllocationsOfThisThread();
    });
    // Then calls that need storage proceed ...
    runOrReportDeadlock("a call after the failed ones", [&] {
        EXPECT_EQ(pool.get(second), second);
        EXPECT_EQ(pool.size(), 2u);
    });
    // ... and those of yet another thread.
    OvrinDOMString fromOther;
    runOrReportDeadlock("a call from another thread", [&] { fromOther = pool.get(u"third", 5); });
    EXPECT_EQ(fromOther, OvrinDOMString("third"));
    pool.clear();
    EXPECT_EQ(pool.size(), 0u);
}

}  // namespace
