/*
 * Checks that the pool keeps one copy of each distinct string and that references to pooled
 * strings stay good while it grows. Most tests compare addresses as well as text, since equal text
 * alone would not show that a string is shared. The last test runs the pool under a subclass that
 * counts nested calls, to show that its operations can be locked one by one.
 */
#include "platform/ovrin/OvrinDOMStringPool.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Built from the length, so zero units inside the string take part in the comparison.
std::u16string units(const OvrinDOMString& s) {
    return std::u16string(s.c_str(), s.length());
}

OvrinDOMString numbered(unsigned int i) {
    return OvrinDOMString::fromUTF8("string-" + std::to_string(i));
}

TEST(OvrinDOMStringPoolGet, SameContentGivesTheSamePooledString) {
    OvrinDOMStringPool pool(1024, 101, 15);
    const OvrinDOMString& first = pool.get(u"alpha", 5);
    EXPECT_EQ(units(first), u"alpha");

    // Every way of asking for "alpha" lands on the one pooled copy.
    const OvrinDOMString* const ways[] = {
        &pool.get(u"alpha"),
        &pool.get(u"alphabet", 5),
        &pool.get(OvrinDOMString(u"alpha")),
        &pool.get(first),
    };
    // Five units of alphabet spell alpha, and handing a pooled string back in must not add a
    // second one.
    for (const OvrinDOMString* s : ways) {
        EXPECT_EQ(s, &first);
    }
    EXPECT_EQ(pool.size(), 1u);

    // The count decides the content: four units of the same literal make a different string.
    const OvrinDOMString& other = pool.get(u"alpha", 4);
    EXPECT_NE(&other, &first);
    EXPECT_EQ(units(other), u"alph");
    EXPECT_EQ(pool.size(), 2u);
}

TEST(OvrinDOMStringPoolGet, CountRules) {
    OvrinDOMStringPool pool(1024, 101, 15);
    const OvrinDOMChar withZero[] = {u'x', 0, u'y', 0};
    const struct {
        const OvrinDOMChar* units;
        OvrinDOMStringPool::size_type count;
        std::u16string expected;
    } cases[] = {
        {withZero, OvrinDOMStringPool::npos, u"x"},
        {withZero, 3, std::u16string(u"x\0y", 3)},
        {withZero, 0, u""},
        {nullptr, OvrinDOMStringPool::npos, u""},
        {nullptr, 7, u""},
    };
    // Without a count the text ends at its first zero, giving x, while a count of 3 takes that
    // zero as content. A null pointer gives the empty string whatever the count.
    for (const auto& c : cases) {
        const OvrinDOMString& s = pool.get(c.units, c.count);
        EXPECT_EQ(units(s), c.expected);
        // The buffer must end in a zero even when the requested range did not.
        EXPECT_EQ(s.c_str()[s.length()], 0);
    }
    // "x", "x\0y" and the empty string: the empty string is pooled once.
    EXPECT_EQ(pool.size(), 3u);
    EXPECT_EQ(&pool.get(nullptr, 0), &pool.get(OvrinDOMString()));
}

struct PoolSizes {
    unsigned int blockSize;
    unsigned int bucketCount;
    unsigned int probeLimit;
};

// Must stay in the namespace of PoolSizes, where GoogleTest finds it by argument-dependent lookup;
// otherwise failures would print the raw bytes.
void PrintTo(const PoolSizes& p, std::ostream* os) {
    *os << p.blockSize << ", " << p.bucketCount << ", " << p.probeLimit;
}

class OvrinDOMStringPoolGrowth : public ::testing::TestWithParam<PoolSizes> {};

// Pooled strings keep their address and buffer while the pool grows from a
// handful to many thousands of strings, and are still found.
TEST_P(OvrinDOMStringPoolGrowth, PooledStringsNeverMove) {
    const PoolSizes sizes = GetParam();
    OvrinDOMStringPool pool(sizes.blockSize, sizes.bucketCount, sizes.probeLimit);
    const unsigned int count = 50000;
    std::vector<const OvrinDOMString*> pooled;
    std::vector<const OvrinDOMChar*> buffers;
    // The pool is filled completely before anything is checked, so the earliest strings have been
    // through all the growth by the time their addresses are compared.
    for (unsigned int i = 0; i < count; ++i) {
        pooled.push_back(&pool.get(numbered(i)));
        buffers.push_back(pooled.back()->c_str());
    }
    ASSERT_EQ(pool.size(), count);
    for (unsigned int i = 0; i < count; ++i) {
        const OvrinDOMString expected = numbered(i);
        ASSERT_EQ(*pooled[i], expected) << i;
        ASSERT_EQ(pooled[i]->c_str(), buffers[i]) << i;
        // Asking again must find the old string; a lost one would be added anew, changing the
        // address here and the size checked below.
        ASSERT_EQ(&pool.get(expected), pooled[i]) << i;
    }
    EXPECT_EQ(pool.size(), count);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OvrinDOMStringPoolGrowth,
                         ::testing::Values(PoolSizes{1024, 101, 15}, PoolSizes{1, 1, 1},
                                           PoolSizes{0, 0, 0}, PoolSizes{7, 3, 2}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so words
                             // separate the numbers, as in Block1024Buckets101Probes15.
                             const PoolSizes& p = info.param;
                             return "Block" + std::to_string(p.blockSize) + "Buckets" +
                                    std::to_string(p.bucketCount) + "Probes" +
                                    std::to_string(p.probeLimit);
                         });

TEST(OvrinDOMStringPoolClear, EmptiesThePoolWhichStaysUsable) {
    OvrinDOMStringPool pool(4, 101, 15);
    for (unsigned int i = 0; i < 100; ++i) {
        pool.get(numbered(i));
    }
    pool.clear();
    EXPECT_EQ(pool.size(), 0u);
    // References from before the clear are not used again; the same content is pooled afresh and
    // counted as the first string.
    const OvrinDOMString& again = pool.get(numbered(3));
    EXPECT_EQ(again, numbered(3));
    EXPECT_EQ(pool.size(), 1u);
    EXPECT_EQ(&pool.get(numbered(3)), &again);
}

// A subclass that locks around every operation, with a lock that must not be
// taken twice: the base may not reach one public operation from another.
class NonReentrantPool : public OvrinDOMStringPool {
public:
    NonReentrantPool() : OvrinDOMStringPool(1024, 101, 15) {}

    // The guard is held for the whole base call. If the base version called another virtual
    // operation such as size, the call would land in an override here and be counted.
    void clear() override {
        Guard g(*this);
        OvrinDOMStringPool::clear();
    }
    size_type size() const override {
        Guard g(*this);
        return OvrinDOMStringPool::size();
    }
    const OvrinDOMString& get(const OvrinDOMChar* units, size_type count) override {
        Guard g(*this);
        return OvrinDOMStringPool::get(units, count);
    }
    const OvrinDOMString& get(const OvrinDOMString& string) override {
        Guard g(*this);
        return OvrinDOMStringPool::get(string);
    }

    mutable int m_reentries = 0;

private:
    struct Guard {
        // A flag stands in for a real lock, so a nested call is counted instead of hanging the
        // test. The first nested call inside an operation is sure to be counted, which is enough
        // for a test that expects zero.
        explicit Guard(const NonReentrantPool& pool) : m_pool(pool) {
            if (m_pool.m_held) {
                ++m_pool.m_reentries;
            }
            m_pool.m_held = true;
        }
        ~Guard() { m_pool.m_held = false; }
        const NonReentrantPool& m_pool;
    };
    // Mutable, like the counter, because size is const and still has to take the guard.
    mutable bool m_held = false;
};

TEST(OvrinDOMStringPoolOverride, NoOperationReentersAnother) {
    NonReentrantPool pool;
    // Calls through the base reach the overrides by virtual dispatch, so each of them takes the
    // guard.
    OvrinDOMStringPool& base = pool;
    const OvrinDOMString& a = base.get(OvrinDOMString(u"a"));
    EXPECT_EQ(&base.get(u"a", 1), &a);
    EXPECT_EQ(base.size(), 1u);
    base.clear();
    EXPECT_EQ(base.size(), 0u);
    EXPECT_EQ(pool.m_reentries, 0);
}

}  // namespace
