/*
 * Exercises an arena block through a probe type that journals its destructions. allocateSlot hands
 * out the next place without claiming it, the caller constructs there with placement new, and
 * commitSlot then counts the place in. The journal is declared before the block wherever probes
 * are built, because the block's destructor makes them write to it. Inner scopes end a block early
 * so that the journal can be read afterwards.
 */
#include "allocation/ArenaBlock.hpp"

#include <gtest/gtest.h>

#include <new>

#include "tests/allocation/support/ArenaProbe.hpp"

namespace {

using ProbeBlock = ArenaBlock<Probe>;

// Constructs a probe in the block's next place and commits it.
Probe* makeIn(ProbeBlock& block, ProbeJournal& journal, int id) {
    Probe* const slot = block.allocateSlot();
    EXPECT_NE(slot, nullptr);
    ::new (static_cast<void*>(slot)) Probe(journal, id);
    // Comes after the constructor has returned: had it thrown, the place would stay uncommitted
    // and no destructor would run on it.
    block.commitSlot(slot);
    return slot;
}

TEST(ArenaBlockTest, NewBlockHoldsNothingAndContainsNothing) {
    ProbeBlock block(4);
    Probe* const outside = nullptr;
    EXPECT_EQ(block.getCommittedCount(), 0u);
    EXPECT_EQ(block.getCapacity(), 4u);
    EXPECT_TRUE(block.hasFreeSlot());
    EXPECT_FALSE(block.containsObject(outside));
}

TEST(ArenaBlockTest, UncommittedSlotIsHandedOutAgain) {
    ProbeJournal journal;
    ProbeBlock block(3);
    Probe* const first = block.allocateSlot();
    ASSERT_NE(first, nullptr);
    // The block advances by commits, not by requests, so a second request gives the same address.
    EXPECT_EQ(block.allocateSlot(), first);
    EXPECT_EQ(block.getCommittedCount(), 0u);
    // A place handed out but not committed is not part of the block yet.
    EXPECT_FALSE(block.containsObject(first));

    makeIn(block, journal, 0);
    EXPECT_EQ(block.getCommittedCount(), 1u);
    EXPECT_TRUE(block.containsObject(first));
    EXPECT_EQ(block.allocateSlot(), first + 1);
}

TEST(ArenaBlockTest, FillsInOrderThenRefusesAndDestroysCommittedInOrder) {
    ProbeJournal journal;
    {
        ProbeBlock block(3);
        Probe* places[3];
        for (int id = 0; id < 3; ++id) {
            places[id] = makeIn(block, journal, id);
            EXPECT_EQ(places[id], places[0] + id) << "place " << id;
            EXPECT_EQ(places[id]->id(), id);
        }
        EXPECT_FALSE(block.hasFreeSlot());
        EXPECT_EQ(block.allocateSlot(), nullptr);
        // Committing into a full block counts nothing.
        block.commitSlot(nullptr);
        EXPECT_EQ(block.getCommittedCount(), 3u);
        for (Probe* place : places) {
            EXPECT_TRUE(block.containsObject(place));
            EXPECT_TRUE(block.mustDestroyObject(place));
        }
        // One place before the first and one past the last test both ends of the range.
        EXPECT_FALSE(block.containsObject(places[0] - 1));
        EXPECT_FALSE(block.containsObject(places[2] + 1));
        EXPECT_TRUE(journal.destroyed.empty());
    }
    // The expected order is 0, 1, 2: construction order, not the reverse order of an array.
    EXPECT_EQ(journal.destroyed, probeIds(3));
}

TEST(ArenaBlockTest, DestroysOnlyCommittedObjects) {
    ProbeJournal journal;
    {
        ProbeBlock block(5);
        makeIn(block, journal, 0);
        makeIn(block, journal, 1);
        // A place handed out whose constructor threw is not destroyed.
        Probe* const failed = block.allocateSlot();
        // A probe that throws journals nothing itself, so an id 2 found later could only come from
        // the block destroying this place.
        EXPECT_THROW(::new (static_cast<void*>(failed)) Probe(journal, 2, true), ProbeFailure);
        EXPECT_EQ(block.getCommittedCount(), 2u);
    }
    EXPECT_EQ(journal.destroyed, probeIds(2));
}

TEST(ArenaBlockTest, ZeroCapacityBlockHandsOutAndCommitsNothing) {
    ProbeBlock block(0);
    EXPECT_FALSE(block.hasFreeSlot());
    EXPECT_EQ(block.allocateSlot(), nullptr);
    block.commitSlot(nullptr);
    EXPECT_EQ(block.getCommittedCount(), 0u);
}

}  // namespace
