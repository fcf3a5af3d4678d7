/*
 * Tests HeldCombination, which stores pressed keys in arrival order up to its number of places,
 * capped at the full combination length. It counts keys still down, so that the last release
 * reports the combination complete.
 */
#include "dialogs/held_combination.h"

#include <gtest/gtest.h>

using namespace bexlan;

namespace {

// The key window keeps six keys, the editor a whole combination of ten.
TEST(HeldCombination, KeepsTheKeysThatFitInTheOrderTheyWentDown)
{
    struct Case {
        int places;
        int kept;
    };
    // Eleven keys go down. The places asked for are filled, 0 keeps none, and 12 is cut to the
    // full length of 10; every place after the kept keys reads kNoKey.
    for (const Case c : {Case{6, 6}, Case{10, 10}, Case{0, 0}, Case{12, 10}}) {
        SCOPED_TRACE(c.places);
        HeldCombination held(c.places);
        for (KeyIndex key = 46; key < 46 + 11; ++key)
            held.Press(key);
        EXPECT_EQ(held.Count(), c.kept);
        for (int place = 0; place < kKeyCombinationLength; ++place)
            EXPECT_EQ(held.Keys()[place], place < c.kept ? 46 + place : kNoKey) << place;
    }
}

TEST(HeldCombination, TheLastReleaseCompletesIt)
{
    HeldCombination held(6);
    // With nothing held, a release reports Open rather than Complete.
    EXPECT_EQ(held.Release(), Combination::Open) << "nothing held";
    held.Press(70);
    held.Press(kNoKey); // no key: neither stored nor counted
    held.Press(61);
    held.Press(61); // a repeat
    EXPECT_EQ(held.Count(), 2);
    EXPECT_EQ(held.Release(), Combination::Open);
    EXPECT_EQ(held.Release(), Combination::Complete);
    EXPECT_EQ(held.Release(), Combination::Open);
    EXPECT_EQ(held.Keys()[1], 61) << "kept after the release";
    // Clear resets the stored keys to a value-initialised combination.
    held.Clear();
    EXPECT_EQ(held.Keys(), KeyCombination{});
}

} // namespace
