/*
 * Checks the macro record's fixed-size image and its edge cases, the size cost of each event kind,
 * and the macro library's names, clearing and slot array. An image has a five-byte head, then 256
 * event slots of 11 bytes each, then reserved bytes. Images round-trip byte for byte, even ones no
 * macro could produce.
 */
#include "core/macro_library.h"
#include "core/macro_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace bexlan {
namespace {

constexpr KeyIndex kA = 46;
constexpr KeyIndex kLCtrl = 70;

TEST(MacroRecordTest, ImageHasTheFileLayout)
{
    MacroRecord macro;
    ASSERT_TRUE(macro.Append(MacroEvent::KeyDown({kLCtrl, kA})));
    ASSERT_TRUE(macro.Append(MacroEvent::Delay(0x1234)));
    macro.reserved = {7, 8, 9};

    const MacroRecord::Image image = macro.ToImage();
    const std::array<uint8_t, 5> head{
        2, 0, 0, 0, // event count, little-endian
        8,          // size counter: key press 5 + delay 3
    };
    // Events begin at offset 5 and each slot is 11 bytes. So 256 slots end at 5 + 256 × 11 = 2821,
    // where the reserved bytes begin, and everything after the two events up to there is zero.
    EXPECT_TRUE(std::equal(head.begin(), head.end(), image.begin()));
    const std::array<uint8_t, 22> events{
        6, kLCtrl, kA,   0, 0, 0, 0, 0, 0, 0, 0, // MacroKeyDown LCtrl+A
        3, 0x12,   0x34, 0, 0, 0, 0, 0, 0, 0, 0, // MacroDelay, big-endian
    };
    EXPECT_TRUE(std::equal(events.begin(), events.end(), image.begin() + 5));
    EXPECT_TRUE(
        std::all_of(image.begin() + 27, image.begin() + 2821, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(image[2821], 7);
    EXPECT_EQ(image[2823], 9);

    EXPECT_EQ(MacroRecord::FromImage(image), macro);
    EXPECT_EQ(macro.events[1].DelayMs(), 0x1234);
}

TEST(MacroRecordTest, ForeignImagesKeepEveryByte)
{
    // Whatever a file holds comes back unchanged, including an event count no macro can
    // have; walking the events stays within the 256 slots.
    MacroRecord::Image image;
    // The pattern gives each byte a value of its own, so a byte that fails to round-trip shows up
    // in the comparison.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 7 + 3);
    const MacroRecord macro = MacroRecord::FromImage(image);
    EXPECT_EQ(macro.ToImage(), image);

    // UsedEvents clamps the stored count into 0..256: a negative count gives 0 and 9000 gives 256.
    for (const auto& [count, used] :
         {std::pair{-5, 0}, {0, 0}, {84, 84}, {256, 256}, {9000, 256}}) {
        MacroRecord record;
        record.eventCount = count;
        EXPECT_EQ(record.UsedEvents(), used) << count;
    }
}

TEST(MacroRecordTest, AppendStopsAtTheLastSlotAndKeepsTheCounterFromWrapping)
{
    // Filling every slot with key presses would cost 256 × 5 = 1280, but sizeCounter stops at 255.
    // The append past the last slot fails without raising eventCount.
    auto macro = std::make_unique<MacroRecord>();
    for (int i = 0; i < kMacroEventSlots; ++i)
        ASSERT_TRUE(macro->Append(MacroEvent::KeyDown({kA})));
    EXPECT_FALSE(macro->Append(MacroEvent::Delay(5)));
    EXPECT_EQ(macro->eventCount, kMacroEventSlots);
    EXPECT_EQ(macro->sizeCounter, 255);
}

TEST(MacroRecordTest, EventCostsFollowTheSizeBudget)
{
    const std::vector<std::pair<MacroEvent, int>> cases = {
        {MacroEvent::MouseDown(kLeftButtonBit), 3},
        {MacroEvent::MouseUp(kLeftButtonBit), 3},
        {MacroEvent::Delay(10), 3},
        {MacroEvent::KeyDown({kA}), 5},
        {MacroEvent::KeyUp({kA}), 3},
        {MacroEvent::DpiStep(1), 3},
        {MacroEvent{}, 0},
    };
    // A default-constructed event costs 0. A key press costs 5, and every other listed kind costs
    // 3.
    for (const auto& [event, cost] : cases)
        EXPECT_EQ(MacroEventCost(event.kind), cost) << int(event.kind);
}

TEST(MacroLibraryTest, DisplayNamesFallBackToTheSlotNumber)
{
    auto library = std::make_unique<MacroLibrary>();
    library->MacroNames[0] = "Zıplama";
    EXPECT_EQ(library->DisplayName(0), "Zıplama");
    // An unnamed slot shows "Macro" and its number counted from 1. Valid indexes run 0..300, so
    // 301 and -1 give an empty name.
    EXPECT_EQ(library->DisplayName(4), "Macro 5");
    EXPECT_EQ(library->DisplayName(300), "Macro 301");
    EXPECT_EQ(library->DisplayName(301), "");
    EXPECT_EQ(library->DisplayName(-1), "");

    library->MacroSlots[3].eventCount = 2;
    library->MacroCount = 4;
    library->MacroFilePath = "/m/set.mac";
    // Clear resets slots, names, count and file path together.
    library->Clear();
    EXPECT_EQ(library->MacroSlots[3], MacroRecord{});
    EXPECT_EQ(library->MacroNames[0], "");
    EXPECT_EQ(library->MacroCount, 0u);
    EXPECT_EQ(library->MacroFilePath, "");
}

// Slots are held only once written; reading, copying and comparing behave as for an array.
TEST(MacroLibraryTest, SlotsReadAsEmptyUntilWrittenAndCopyWhole)
{
    MacroSlotArray slots;
    const MacroSlotArray& read = slots;
    EXPECT_EQ(read[300], MacroRecord{});
    EXPECT_EQ(slots, MacroSlotArray{});
    // Slot 300 is the last one, so a const read at 301 throws out_of_range.
    EXPECT_THROW((void)read[301], std::out_of_range);

    slots[7].Append(MacroEvent::Delay(20));
    // The copy holds its own records, so adding to its slot 7 leaves the original's slot 7 at one
    // event.
    MacroSlotArray copy = slots;
    copy[7].Append(MacroEvent::Delay(30));
    EXPECT_EQ(slots[7].eventCount, 1) << "the copy has records of its own";
    EXPECT_NE(copy, slots);
    copy = slots;
    EXPECT_EQ(copy, slots);

    // A slot written back to empty equals one never written, either way round.
    MacroSlotArray touched;
    // Assigning an empty record to slot 5 writes that slot, yet equality still matches the
    // never-written array.
    touched[5] = MacroRecord{};
    EXPECT_EQ(touched, MacroSlotArray{});
    EXPECT_EQ(MacroSlotArray{}, touched);

    // Clearing the original does not reach the copy, whose slot 7 keeps its one event.
    slots.clear();
    EXPECT_EQ(slots, MacroSlotArray{});
    EXPECT_EQ(copy[7].eventCount, 1);
}

} // namespace
} // namespace bexlan
