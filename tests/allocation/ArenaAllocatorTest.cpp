#include "allocation/ArenaAllocator.hpp"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "tests/allocation/support/ArenaProbe.hpp"
#include "tests/support/TestHeap.hpp"

using test_support::allowAllocationsOfThisThread;
using test_support::failAllocationOfThisThread;

namespace {

using ProbeArena = ArenaAllocator<Probe, ArenaBlock<Probe>>;

TEST(ArenaAllocatorTest, NewArenaHasNoBlocksAndKeepsItsBlockSize) {
    for (unsigned int size : {1u, 3u, 25u, 1000u}) {
        ProbeArena arena(size);
        EXPECT_EQ(arena.getBlockCount(), 0u) << "block size " << size;
        EXPECT_EQ(arena.getBlockSize(), size);
        // The address of a local variable serves as one that the arena did not supply; the cast
        // only gives it the right pointer type.
        int local = 0;
        EXPECT_FALSE(arena.containsObject(reinterpret_cast<const Probe*>(&local)));
    }
}

// One arena to fill: `objects` creations with the given block size must end with `expectedBlocks`
// blocks.
struct GrowthCase {
    unsigned int blockSize;
    int objects;
    unsigned int expectedBlocks;
};

class ArenaGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(ArenaGrowthTest, AddsABlockOnlyWhenTheLastIsFullAndPacksEachBlock) {
    const GrowthCase& c = GetParam();
    ProbeJournal journal;
    std::vector<Probe*> made;
    {
        ProbeArena arena(c.blockSize);
        for (int id = 0; id < c.objects; ++id) {
            // With blocks of 25, ids 0 to 24 expect one block and id 25 expects two, since 25 / 25
            // + 1 is 2.
            made.push_back(arena.create(journal, id));
            // A block is added exactly when the previous one is full.
            EXPECT_EQ(arena.getBlockCount(), id / c.blockSize + 1) << "object " << id;
        }
        EXPECT_EQ(arena.getBlockCount(), c.expectedBlocks);
        // Checked after all creations, so this also shows that adding later blocks did not move or
        // alter earlier objects.
        for (int id = 0; id < c.objects; ++id) {
            EXPECT_TRUE(arena.containsObject(made[id])) << "object " << id;
            EXPECT_EQ(made[id]->id(), id);
            // Within a block, consecutive objects are neighbours.
            if (id % c.blockSize != 0) {
                // The first object of a block is left out, because separate blocks need not be
                // adjacent in memory.
                EXPECT_EQ(made[id], made[id - 1] + 1) << "object " << id;
            }
        }
        // Shows that growth alone destroys nothing, so the ids recorded after the scope come from
        // the arena's destructor.
        EXPECT_TRUE(journal.destroyed.empty());
    }
    // Destruction: every object once, oldest block first, in creation order.
    EXPECT_EQ(journal.destroyed, probeIds(c.objects));
}

// The cases sit around the block boundary: 25 objects just fill one block, 26 open a second and 51
// a third. Seven objects in blocks of three leave the last block with one.
INSTANTIATE_TEST_SUITE_P(BlockSizes, ArenaGrowthTest,
                         ::testing::Values(GrowthCase{25, 1, 1}, GrowthCase{25, 25, 1},
                                           GrowthCase{25, 26, 2}, GrowthCase{25, 51, 3},
                                           GrowthCase{1, 4, 4}, GrowthCase{3, 7, 3}),
                         [](const ::testing::TestParamInfo<GrowthCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, hence names such as BlockSize25Objects26.
                             return "BlockSize" + std::to_string(info.param.blockSize) + "Objects" +
                                    std::to_string(info.param.objects);
                         });

struct FailureCase {
    const char* name;
    unsigned int blockSize;
    int madeBefore;  // successful creations before the failing one
    unsigned int blocksAfterFailure;
};

class ArenaFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ArenaFailureTest, ThrowingConstructorCommitsNothingAndLeavesItsPlace) {
    const FailureCase& c = GetParam();
    ProbeJournal journal;
    {
        ProbeArena arena(c.blockSize);
        std::vector<Probe*> made;
        for (int id = 0; id < c.madeBefore; ++id) {
            made.push_back(arena.create(journal, id));
        }
        // Notes the address the next object would get, without committing it. It must be taken
        // before the failing call, to compare with the place used afterwards.
        Probe* const place = arena.allocateSlot();
        // The last argument makes the probe's constructor throw. The id -1 is outside the expected
        // range, so it would stand out in the journal.
        EXPECT_THROW(arena.create(journal, -1, true), ProbeFailure);
        // A block the failed call added stays in the list, empty.
        EXPECT_EQ(arena.getBlockCount(), c.blocksAfterFailure);
        // The place lies inside the arena's storage but holds no finished object, so it must not
        // count as contained.
        EXPECT_FALSE(arena.containsObject(place));
        for (Probe* object : made) {
            EXPECT_TRUE(arena.containsObject(object));
        }

        // The next success takes the very place the failed object left, so there is no gap and no
        // further block.
        Probe* const next = arena.create(journal, c.madeBefore);
        EXPECT_EQ(next, place);
        EXPECT_EQ(arena.getBlockCount(), c.blocksAfterFailure);
        EXPECT_TRUE(arena.containsObject(next));
    }
    // One more than `madeBefore`, for the creation after the failure. The failed probe may appear
    // in neither list: a destructor call for it would show in the second.
    EXPECT_EQ(journal.constructed, probeIds(c.madeBefore + 1));
    EXPECT_EQ(journal.destroyed, probeIds(c.madeBefore + 1));
}

// `blocksAfterFailure` counts the block that the failing object needed: 25 objects fill one block
// of 25, so the next needs a second, and two objects in blocks of one make the next need a third.
INSTANTIATE_TEST_SUITE_P(Positions, ArenaFailureTest,
                         ::testing::Values(FailureCase{"FirstObjectOfArena", 25, 0, 1},
                                           FailureCase{"InsideABlock", 25, 3, 1},
                                           FailureCase{"FirstObjectOfSecondBlock", 25, 25, 2},
                                           FailureCase{"BlocksOfOne", 1, 2, 3}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.name);
                         });

// Picks which allocation of the first create() fails: a value of 1 lets one succeed and fails the
// second.
struct StorageFailureCase {
    const char* name;
    int allocationsBeforeFailure;  // of the first create()
    unsigned int blocksAfterFailure;
};

class ArenaStorageFailureTest : public ::testing::TestWithParam<StorageFailureCase> {};

// The first create() of an arena makes three allocations: the block object,
// room for it in the block list, and the block's storage. Whichever fails,
// nothing is committed or leaked, and the next create() succeeds.
TEST_P(ArenaStorageFailureTest, FailedAllocationCommitsNothing) {
    const StorageFailureCase& c = GetParam();
    ProbeJournal journal;
    {
        ProbeArena arena(4);
        failAllocationOfThisThread(c.allocationsBeforeFailure);
        EXPECT_THROW(arena.create(journal, 0), std::bad_alloc);
        // Lifted straight after the failing call, so the checks and later creations can allocate
        // normally.
        allowAllocationsOfThisThread();
        EXPECT_TRUE(journal.constructed.empty());
        EXPECT_EQ(arena.getBlockCount(), c.blocksAfterFailure);

        Probe* const made = arena.create(journal, 1);
        EXPECT_EQ(arena.getBlockCount(), 1u);
        EXPECT_TRUE(arena.containsObject(made));
        // The neighbouring address shows that both objects share one block of four, with no place
        // lost to the failure.
        EXPECT_EQ(arena.create(journal, 2), made + 1);
    }
    // Id 0 is missing because its creation failed before any probe was constructed.
    EXPECT_EQ(journal.destroyed, (std::vector<int>{1, 2}));
}

// Only the third failure leaves a block behind: by then the block object is already in the list
// and just its storage is lacking.
INSTANTIATE_TEST_SUITE_P(EachAllocation, ArenaStorageFailureTest,
                         ::testing::Values(StorageFailureCase{"BlockObject", 0, 0},
                                           StorageFailureCase{"BlockList", 1, 0},
                                           // The block stays in the list, empty, for the next call.
                                           StorageFailureCase{"BlockStorage", 2, 1}),
                         [](const ::testing::TestParamInfo<StorageFailureCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ArenaAllocatorTest, AllocateSlotWithoutCommitIsHandedOutAgain) {
    ProbeArena arena(2);
    Probe* const first = arena.allocateSlot();
    // Asking for a place does not use it up. Until an object is committed there, the same address
    // comes back and no second block is added.
    EXPECT_EQ(arena.allocateSlot(), first);
    EXPECT_EQ(arena.getBlockCount(), 1u);
    EXPECT_FALSE(arena.containsObject(first));
}

TEST(ArenaAllocatorTest, ResetDestroysEverythingAndStartsAFreshBlock) {
    ProbeJournal journal;
    ProbeArena arena(4);
    for (int id = 0; id < 9; ++id) {
        arena.create(journal, id);
    }
    // Nine objects in blocks of four fill two blocks and start a third. The test stops here if
    // that fails, since the reset checks build on it.
    ASSERT_EQ(arena.getBlockCount(), 3u);

    arena.reset();
    EXPECT_EQ(arena.getBlockCount(), 0u);
    EXPECT_EQ(arena.getBlockSize(), 4u);
    // The arena is still alive here, so these destructions come from reset() itself.
    EXPECT_EQ(journal.destroyed, probeIds(9));

    Probe* const after = arena.create(journal, 9);
    EXPECT_EQ(arena.getBlockCount(), 1u);
    EXPECT_TRUE(arena.containsObject(after));
    arena.reset();
    arena.reset();  // resetting an empty arena is harmless
    // Ten ids and no repeats: the second reset destroys only the object made after the first, and
    // the third destroys nothing.
    EXPECT_EQ(journal.destroyed, probeIds(10));
}

TEST(ArenaAllocatorTest, ContainsOnlyItsOwnObjects) {
    ProbeJournal journal;
    ProbeArena mine(3);
    ProbeArena other(3);
    std::vector<Probe*> made;
    // Five objects in blocks of three use one full and one partly filled block, so the lookups
    // below cover both.
    for (int id = 0; id < 5; ++id) {
        made.push_back(mine.create(journal, id));
    }
    Probe* const foreign = other.create(journal, 100);
    // Both arenas have the same block size and object type, so only the addresses can tell their
    // objects apart.
    for (Probe* object : made) {
        EXPECT_TRUE(mine.containsObject(object));
        EXPECT_FALSE(other.containsObject(object));
    }
    EXPECT_FALSE(mine.containsObject(foreign));
    EXPECT_FALSE(mine.containsObject(nullptr));
}

// A block size of 0 would give blocks that hold nothing, and a create() that
// committed a place never allocated; the arena uses blocks of one instead.
TEST(ArenaAllocatorTest, BlockSizeZeroIsTreatedAsOne) {
    ProbeJournal journal;
    {
        ProbeArena arena(0);
        EXPECT_EQ(arena.getBlockSize(), 1u);
        EXPECT_EQ(arena.getBlockCount(), 0u);
        Probe* const first = arena.create(journal, 0);
        Probe* const second = arena.create(journal, 1);
        // The pointers are dereferenced below, so a null one must end the test here.
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // Two objects in two blocks show that the arena really works with blocks of one and does
        // not merely report that size.
        EXPECT_EQ(arena.getBlockCount(), 2u);
        EXPECT_TRUE(arena.containsObject(first));
        EXPECT_TRUE(arena.containsObject(second));
        EXPECT_EQ(first->id(), 0);
        EXPECT_EQ(second->id(), 1);
    }
    EXPECT_EQ(journal.destroyed, probeIds(2));
}

}  // namespace
