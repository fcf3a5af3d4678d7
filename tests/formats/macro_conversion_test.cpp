/*
 * Tests ConvertMacroToImage, which turns a MacroRecord's events into 10-byte records at the start
 * of a zero-filled image. Byte 0 marks the kind of record, and bytes 8-9 hold the delay that
 * follows it, low byte first. Delay events fold into the record before them. A macro longer than
 * 25 records is cut only where no key or button is held. The file also covers LeftOutEventNumbers,
 * MacroButtonRecords, WithReleasesAtEnd (which closes presses left open) and AssignMacroImage
 * (which stores one converted image in a settings record).
 */
#include "formats/macro_conversion.h"

#include "core/mouse_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace bexlan {
namespace {

constexpr KeyIndex kA = 46;
constexpr KeyIndex kLCtrl = 70;

// Appends the events in order, so eventCount matches the list.
MacroRecord macroOf(const std::vector<MacroEvent>& events)
{
    MacroRecord macro;
    for (const MacroEvent& event : events)
        macro.Append(event);
    return macro;
}

std::vector<uint8_t> imageOf(const MacroImageConversion& conversion)
{
    // Takes only the used length of the fixed image, so comparisons ignore the zero fill after it.
    return {conversion.image.begin(), conversion.image.begin() + conversion.length};
}

TEST(MacroConversionTest, PressDelayReleaseAndAClickGiveFourRecords)
{
    const MacroRecord macro = macroOf({
        MacroEvent::KeyDown({kA}),
        MacroEvent::Delay(50),
        MacroEvent::KeyUp({kA}),
        MacroEvent::MouseDown(kLeftButtonBit),
        MacroEvent::MouseUp(kLeftButtonBit),
    });
    // Delay 50 (0x32) lands in bytes 8-9 of the KeyDown before it, so five events give four
    // records. KeyUp is written as a key record holding no keys.
    const std::vector<uint8_t> expected{
        0x60, 0x00, 0x04, 0, 0, 0, 0, 0, 0x32, 0x00, // KeyDown A, then 50 ms
        0x60, 0x00, 0x00, 0, 0, 0, 0, 0, 0x00, 0x00, // KeyDown of no key: release
        0x20, 0x01, 0x00, 0, 0, 0, 0, 0, 0x00, 0x00, // MouseDown left
        0xA0, 0x01, 0x00, 0, 0, 0, 0, 0, 0x00, 0x00, // MouseUp left
    };
    const MacroImageConversion conversion = ConvertMacroToImage(macro);
    // Four records of 10 bytes each.
    EXPECT_EQ(conversion.length, 40);
    EXPECT_EQ(imageOf(conversion), expected);
    EXPECT_EQ(conversion.keptEvents, 5);
    EXPECT_EQ(conversion.leftOutEvents, 0);
    EXPECT_EQ(LeftOutEventNumbers(conversion), "");
    EXPECT_TRUE(std::all_of(conversion.image.begin() + 40, conversion.image.end(),
                            [](uint8_t b) { return b == 0; }));
}

TEST(MacroConversionTest, EachKindBecomesItsRecord)
{
    struct Case {
        const char* name;
        std::vector<MacroEvent> events;
        std::vector<uint8_t> records;
    };
    // kind is set directly, to cover events not built by the factory functions. Its two data bytes
    // appear after the 0x60 kind byte.
    MacroEvent raw; // kind 1: a raw key record
    raw.kind = 1;
    raw.data = {0x02, 0x1D};
    MacroEvent unknown;
    unknown.kind = 42;
    // A leading delay has no record to join and is dropped. Two delays in a row keep only the
    // later one: 300 is 0x012C, written 2C 01. Delay(0x0102) is written 02 01. An unknown kind
    // adds no record, so only the click follows.
    const std::vector<Case> cases = {
        {"modifiers and keys",
         {MacroEvent::KeyDown({kLCtrl, kA})},
         {0x60, 0x01, 0x04, 0, 0, 0, 0, 0, 0, 0}},
        {"wheel step down",
         {MacroEvent::MouseDown(0, kMacroWheelDown)},
         {0x20, 0x00, 0xFF, 0, 0, 0, 0, 0, 0, 0}},
        {"DPI step with a delay",
         {MacroEvent::DpiStep(2), MacroEvent::Delay(0x0102)},
         {0x40, 0x02, 0, 0, 0, 0, 0, 0, 0x02, 0x01}},
        {"raw key record", {raw}, {0x60, 0x02, 0x1D, 0, 0, 0, 0, 0, 0, 0}},
        {"leading delay is dropped",
         {MacroEvent::Delay(9), MacroEvent::MouseUp(kRightButtonBit)},
         {0xA0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a later delay replaces an earlier one",
         {MacroEvent::MouseDown(kMiddleButtonBit), MacroEvent::Delay(7), MacroEvent::Delay(300)},
         {0x20, 0x04, 0, 0, 0, 0, 0, 0, 0x2C, 0x01}},
        {"unknown kinds write nothing",
         {unknown, MacroEvent::MouseDown(kForwardButtonBit)},
         {0x20, 0x10, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty macro", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imageOf(ConvertMacroToImage(macroOf(c.events))), c.records);
    }
}

// `count` typed letters: a press and a release each, with `delay` ms after each when set.
std::vector<MacroEvent> typed(int count, uint16_t delay = 0)
{
    std::vector<MacroEvent> events;
    for (int i = 0; i < count; ++i) {
        // The letters cycle through 20 key indexes, starting at kA.
        const KeyCombination key{static_cast<KeyIndex>(kA + i % 20)};
        for (const MacroEvent& event : {MacroEvent::KeyDown(key), MacroEvent::KeyUp(key)}) {
            events.push_back(event);
            if (delay != 0)
                events.push_back(MacroEvent::Delay(delay));
        }
    }
    return events;
}

std::vector<MacroEvent> clicks(int count)
{
    std::vector<MacroEvent> events;
    for (int i = 0; i < count; ++i) {
        events.push_back(MacroEvent::MouseDown(kLeftButtonBit));
        events.push_back(MacroEvent::MouseUp(kLeftButtonBit));
    }
    return events;
}

template <typename... Parts>
std::vector<MacroEvent> joined(const Parts&... parts)
{
    std::vector<MacroEvent> events;
    (events.insert(events.end(), parts.begin(), parts.end()), ...);
    return events;
}

TEST(MacroConversionTest, LongMacrosAreCutWhereNoKeyOrButtonIsHeld)
{
    const KeyCombination ctrl{kLCtrl};
    // Traces for the later cases. A Ctrl held from the first event to the last (1 + 30 + 1 = 32
    // events) leaves no cut point, so no record is sent. Two clicks (4 events) are followed by a
    // right button held through 20 letters, 46 events in all, so the cut falls after 4. Wheel
    // steps hold nothing, so 25 of 30 go. Twelve letters fill 24 records and the 25th would be a
    // click's press, so only 24 go. 25 Ctrl presses fit exactly, so nothing is cut.
    const struct Case {
        const char* name;
        std::vector<MacroEvent> events;
        int records;         // sent
        int keptEvents;      // events before the first one left out
        const char* leftOut; // as the warning names them
        uint16_t lastDelay;  // in bytes 8-9 of the last record sent
    } cases[] = {
        // 43 letters take 86 records: record 25 would be the press of the 13th.
        {"typed letters", typed(43), 24, 24, "25-86", 0},
        // The delay after the last release sent stays with it.
        {"typed letters with delays", typed(30, 7), 24, 48, "49-120", 7},
        {"a held combination around clicks",
         joined(std::vector{MacroEvent::KeyDown(ctrl)}, clicks(15),
                std::vector{MacroEvent::KeyUp(ctrl)}),
         0, 0, "1-32", 0},
        {"a button held across key presses",
         joined(clicks(2), std::vector{MacroEvent::MouseDown(kRightButtonBit)}, typed(20),
                std::vector{MacroEvent::MouseUp(kRightButtonBit)}),
         4, 4, "5-46", 0},
        {"wheel steps hold nothing",
         std::vector<MacroEvent>(30, MacroEvent::MouseDown(0, kMacroWheelUp)), 25, 25, "26-30", 0},
        {"one event too many", joined(typed(12), clicks(1)), 24, 24, "25-26", 0},
        {"25 records fit, held or not", std::vector<MacroEvent>(25, MacroEvent::KeyDown(ctrl)), 25,
         25, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MacroRecord macro = macroOf(c.events);
        const MacroImageConversion conversion = ConvertMacroToImage(macro);
        EXPECT_EQ(conversion.length, 10 * c.records);
        EXPECT_EQ(conversion.keptEvents, c.keptEvents);
        // Left-out events are counted against eventCount, not against records.
        EXPECT_EQ(conversion.leftOutEvents, macro.eventCount - c.keptEvents);
        EXPECT_EQ(LeftOutEventNumbers(conversion), c.leftOut);
        // MacroButtonRecords counts every event that is not a delay, whether or not it was sent.
        EXPECT_EQ(MacroButtonRecords(macro),
                  static_cast<int>(
                      std::count_if(c.events.begin(), c.events.end(), [](const MacroEvent& e) {
                          return !e.Is(MacroEventKind::MacroDelay);
                      })));
        // What is sent is the start of the whole macro's records, and nothing after it.
        std::vector<MacroEvent> sentEvents(c.events.begin(), c.events.begin() + c.keptEvents);
        // Converting only the kept events must give the same bytes, so the cut never changes what
        // comes before it.
        EXPECT_EQ(imageOf(conversion), imageOf(ConvertMacroToImage(macroOf(sentEvents))));
        if (c.records > 0) {
            // The low byte of the last record's delay shows whether the delay after the last sent
            // event stayed with it.
            EXPECT_EQ(conversion.image[10 * c.records - 2], c.lastDelay & 0xFF);
        }
        EXPECT_TRUE(std::all_of(conversion.image.begin() + conversion.length,
                                conversion.image.end(), [](uint8_t b) { return b == 0; }));
    }
}

TEST(MacroConversionTest, EventCountsFromFilesAreKeptInRange)
{
    MacroRecord macro = macroOf({MacroEvent::MouseDown(kLeftButtonBit)});
    // A negative count is taken as no events.
    macro.eventCount = -3;
    EXPECT_EQ(ConvertMacroToImage(macro).length, 0);

    // 256 events in use whatever the count says; the image still stops at 25 records.
    for (MacroEvent& event : macro.events)
        event = MacroEvent::MouseUp(kLeftButtonBit);
    // A count far above the slots is held to the 256 slots, and the image still stops at 25
    // records, that is 250 bytes.
    macro.eventCount = 100000;
    const MacroImageConversion conversion = ConvertMacroToImage(macro);
    EXPECT_EQ(conversion.length, 250);
    EXPECT_EQ(conversion.keptEvents, 25);
    EXPECT_EQ(conversion.leftOutEvents, 256 - 25);
}

// Whatever a macro presses and never lets go of is released at its end, latest press first;
// without a slot left for the release the press goes instead.
TEST(MacroConversionTest, ReleasesAreAddedForWhatIsStillHeldAtTheEnd)
{
    const KeyCombination a{kA};
    const KeyCombination ctrlA{kLCtrl, kA};
    const MacroEvent wheel = MacroEvent::MouseDown(0, kMacroWheelUp);
    struct Case {
        const char* name;
        std::vector<MacroEvent> events;
        std::vector<MacroEvent> expected;
    };
    const Case cases[] = {
        {"nothing held",
         {MacroEvent::KeyDown(a), MacroEvent::KeyUp(a), wheel},
         {MacroEvent::KeyDown(a), MacroEvent::KeyUp(a), wheel}},
        {"a key",
         {MacroEvent::KeyDown(a), MacroEvent::Delay(5)},
         {MacroEvent::KeyDown(a), MacroEvent::Delay(5), MacroEvent::KeyUp(a)}},
        {"a key and a button",
         {MacroEvent::KeyDown(ctrlA), MacroEvent::MouseDown(kRightButtonBit)},
         {MacroEvent::KeyDown(ctrlA), MacroEvent::MouseDown(kRightButtonBit),
          MacroEvent::MouseUp(kRightButtonBit), MacroEvent::KeyUp(ctrlA)}},
        {"another combination's release",
         {MacroEvent::KeyDown(ctrlA), MacroEvent::KeyDown(a), MacroEvent::KeyUp(a)},
         {MacroEvent::KeyDown(ctrlA), MacroEvent::KeyDown(a), MacroEvent::KeyUp(a),
          MacroEvent::KeyUp(ctrlA)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Releases come latest press first, as "a key and a button" shows. In "another
        // combination's release", a's own KeyUp does not release ctrlA, so ctrlA still gets one.
        const MacroRecord released = WithReleasesAtEnd(macroOf(c.events));
        EXPECT_EQ(released, macroOf(c.expected));
    }

    // All 256 slots taken: the last press, which no release can follow, is dropped.
    MacroRecord full;
    // 255 delays, then a press in the last slot, leaving no room for its release.
    for (int i = 0; i < kMacroEventSlots - 1; ++i)
        full.Append(MacroEvent::Delay(1));
    full.Append(MacroEvent::KeyDown(a));
    const MacroRecord released = WithReleasesAtEnd(full);
    // The press is dropped, so the count falls to 255 and the last slot is back to an empty event.
    EXPECT_EQ(released.eventCount, kMacroEventSlots - 1);
    EXPECT_TRUE(released.events[kMacroEventSlots - 1] == MacroEvent{});
}

TEST(MacroConversionTest, AssigningStoresTheImageOfOneButton)
{
    SettingsRecord settings;
    // Filling at the full 250 length with 0xEE makes any byte the new image leaves behind show up.
    settings.MacroImage[3].fill(0xEE);
    settings.MacroImageLength[3] = 250;
    const MacroRecord macro = macroOf({MacroEvent::MouseDown(kLeftButtonBit)});

    EXPECT_EQ(AssignMacroImage(settings, 3, macro).length, 10);
    EXPECT_EQ(settings.MacroImageLength[3], 10);
    EXPECT_EQ(settings.MacroImage[3][0], 0x20);
    EXPECT_EQ(settings.MacroImage[3][10], 0); // the old image is gone, not overlaid

    const SettingsRecord before = settings;
    // Indexes 10 and -1 are refused with length 0, and every image and length stays as it was.
    EXPECT_EQ(AssignMacroImage(settings, 10, macro).length, 0);
    EXPECT_EQ(AssignMacroImage(settings, -1, macro).length, 0);
    EXPECT_EQ(settings.MacroImage, before.MacroImage);
    EXPECT_EQ(settings.MacroImageLength, before.MacroImageLength);
}

} // namespace
} // namespace bexlan
