/*
 * Tests the decoders that turn device reports back into settings. DecodeSettingsReport fills
 * regions from report 3, and DecodeButtonMapReport rebuilds button functions, key combinations,
 * macro images and library macros from report 4. The reports come from three sources: written by
 * hand with HandReport, built by BuildButtonMapReport and decoded again, or filled with hostile or
 * random bytes. Every decode starts from factory settings, so fields a report does not change keep
 * their factory values. Round-trip tests rebuild the report from the decoded settings and expect
 * the same bytes.
 */
#include "formats/report_decoder.h"

#include "core/button_functions.h"
#include "formats/macro_conversion.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace bexlan {
namespace {

constexpr KeyIndex kA = 46;
constexpr KeyIndex kC = 61;
constexpr KeyIndex kF4 = 5;
constexpr KeyIndex kLCtrl = 70;
constexpr KeyIndex kLShift = 58;
constexpr KeyIndex kLAlt = 72;

int32_t code(ButtonFunction function)
{
    return FunctionCode(function);
}

// A report 4 written by hand: table entries and records at data addresses.
struct HandReport {
    ButtonMapReport bytes{};

    // Only the id is set; every entry stays 0 until Entry or NoRecords writes it, which is the
    // all-zero hostile case below.
    HandReport() { bytes[0] = kButtonMapReportId; }

    // Entry of button `button` (1..10).
    HandReport& Entry(int button, uint16_t address)
    {
        // Entries start right after the id byte: button 1 at bytes 1 and 2, button 10 at bytes 19
        // and 20, low byte first.
        const int at = 2 * (button - 1) + 1;
        bytes[static_cast<std::size_t>(at)] = static_cast<uint8_t>(address & 0xFF);
        bytes[static_cast<std::size_t>(at + 1)] = static_cast<uint8_t>(address >> 8);
        return *this;
    }
    // All entries of buttons 2..10 set to FF FF (no record).
    HandReport& NoRecords()
    {
        for (int button = 2; button <= 10; ++button)
            Entry(button, kNoRecordAddress);
        return *this;
    }
    HandReport& Record(int address, const RecordBytes& record)
    {
        // The record lands at its data address plus one for the id byte; nothing here checks
        // bounds, so callers pass addresses whose ten bytes end by 2048.
        std::copy(record.begin(), record.end(), bytes.begin() + address + 1);
        return *this;
    }
};

struct Decoded {
    SettingsRecord settings;
    std::unique_ptr<MacroLibrary> library = std::make_unique<MacroLibrary>();
    ButtonMapDecode result;
};

Decoded decode(std::span<const uint8_t> report)
{
    Decoded d;
    // Factory values come first, so a button the report leaves alone keeps its factory function,
    // as the unknown media key case expects.
    ResetToDefaults(d.settings);
    d.result = DecodeButtonMapReport(report, d.settings, *d.library);
    return d;
}

MacroRecord macroOf(const std::vector<MacroEvent>& events)
{
    MacroRecord macro;
    for (const MacroEvent& event : events)
        macro.Append(event);
    return macro;
}

TEST(SettingsReportDecodeTest, TakesEveryFieldItKnows)
{
    struct Case {
        const char* name;
        SettingsReport report;
        std::vector<std::pair<Region, int32_t>> expected;
        // Unknown codes have no setting that sends them back.
        bool sentBackAsRead = true;
    };
    // Report bytes are the id 3, DPI level, rate code, light mode bits, HShine code and the three
    // light levels (R, Y and G LED). An HShine code reads back as its place in 2, 4, 6, 8, 11, 15,
    // 20, 26: code 2 gives 0, 4 gives 1 and 26 gives 7.
    const std::vector<Case> cases = {
        {"factory upload",
         {3, 1, 2, 0, 4, 1, 1, 1},
         {{XDpi, 1},
          {Rate125Hz, 0},
          {Rate500Hz, 1},
          {Breathing, 0},
          {SingleColor, 1},
          {Colorful, 0},
          {HShine, 1},
          {RLED, 1},
          {AlwaysOn1, 1},
          {LightOff1, 0},
          {AlwaysOn3, 1}}},
        {"every bit set",
         {3, 5, 3, 3, 26, 16, 9, 2},
         {{XDpi, 5},
          {Rate1000Hz, 1},
          {Rate500Hz, 0},
          {Breathing, 1},
          {Colorful, 1},
          {SingleColor, 0},
          {HShine, 7},
          {RLED, 16},
          {YLED, 9},
          {GLED, 2}}},
        {"unknown codes leave rate and HShine alone",
         {3, 0, 7, 0, 5, 0, 0, 0},
         {{Rate500Hz, 1}, {Rate1000Hz, 0}, {HShine, 1}},
         false},
        // Level 0 stays 0, so applying what was read keeps the lights off.
        {"dark lights read back dark",
         {3, 0, 0, 0, 2, 0, 0, 0},
         {{Rate125Hz, 1},
          {HShine, 0},
          {LightOff1, 1},
          {AlwaysOn1, 0},
          {LightOff2, 1},
          {LightOff3, 1},
          {RLED, 0},
          {YLED, 0},
          {GLED, 0}}},
        {"one dark light",
         {3, 1, 2, 0, 4, 1, 0, 1},
         {{LightOff2, 1}, {AlwaysOn2, 0}, {YLED, 0}, {AlwaysOn1, 1}, {AlwaysOn3, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord settings;
        ResetToDefaults(settings);
        // Decoding starts from factory values, so the unknown-codes case can see rate and HShine
        // left untouched.
        DecodeSettingsReport(c.report, settings);
        for (const auto& [region, value] : c.expected)
            EXPECT_EQ(settings[region], value) << region;
        // Rebuilding from the decoded settings must give back the exact bytes; unknown codes are
        // excluded, because the defaults they leave are what gets built.
        if (c.sentBackAsRead) {
            EXPECT_EQ(BuildSettingsReport(settings), c.report);
        }
    }
}

TEST(ButtonMapDecodeTest, FactoryUploadReadsBackToTheFactoryFunctions)
{
    SettingsRecord factory;
    ResetToDefaults(factory);
    const ButtonMapBuild build = BuildButtonMapReport(factory);
    ASSERT_TRUE(build.status.ok());

    Decoded d;
    // The stale count and name show that a read-back replaces the library instead of adding to it;
    // the factory map has no macros, so both end empty.
    d.library->MacroCount = 3; // what a read-back replaces
    d.library->MacroNames[0] = "old";
    d.result = DecodeButtonMapReport(build.report, d.settings, *d.library);
    for (int b = 0; b < kButtonCount; ++b)
        EXPECT_EQ(d.settings.RegionValues[b], code(FactoryFunctions[b])) << b;
    // Index 9 is button 10, whose factory key combination must come back as LAlt and F4.
    EXPECT_EQ(d.settings.KeyCombo[9], (KeyCombination{kLAlt, kF4}));
    EXPECT_EQ(d.library->MacroCount, 0u);
    EXPECT_EQ(d.library->MacroNames[0], "");
    EXPECT_EQ(d.result.macroButtons, 0);
}

TEST(ButtonMapDecodeTest, ReadBackExamples)
{
    // Each report maps button 2 and closes the others.
    struct Case {
        const char* name;
        std::vector<RecordBytes> records;
        int32_t function;
        KeyCombination keys;
    };
    // The first and third cases differ only in bytes 8 and 9: 00 00 reads as the catalogue
    // shortcut 13, FF FF as the key combination function 7 with the same keys. All eight modifier
    // bits plus six keys offer fourteen keys, and only the first ten are kept.
    const std::vector<Case> cases = {
        {"catalogue shortcut", {{0x62, 0x01, 0x06, 0, 0, 0, 0, 0, 0x00, 0x00}}, 13, {kLCtrl, kC}},
        {"key combination",
         {{0x62, 0x03, 0x04, 0, 0, 0, 0, 0, 0xFF, 0xFF}},
         7,
         {kLCtrl, kLShift, kA}},
        {"combination that looks like a shortcut",
         {{0x62, 0x01, 0x06, 0, 0, 0, 0, 0, 0xFF, 0xFF}},
         7,
         {kLCtrl, kC}},
        {"fourteen keys keep ten",
         {{0x62, 0xFF, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0xFF, 0xFF}},
         7,
         {70, 58, 72, 71, 77, 69, 74, 75, kA, 63}},
        {"single left press", {{0x22, 0x01, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}}, 1, {}},
        {"volume up", {{0x82, 0x40, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}}, 37, {}},
        {"unknown media key leaves the factory function",
         {{0x82, 0x00, 0x20, 0, 0, 0, 0, 0, 0, 0}},
         2,
         {}},
        {"DPI down", {{0x42, 0x02, 0, 0, 0, 0, 0, 0, 0, 0}}, 25, {}},
        {"double click",
         {{0x22, 1, 0, 0, 0, 0, 0, 0, 0x0F, 0},
          {0xA2, 1, 0, 0, 0, 0, 0, 0, 0x0F, 0},
          {0x22, 1, 0, 0, 0, 0, 0, 0, 0x0F, 0},
          {0xA2, 1, 0, 0, 0, 0, 0, 0, 0x0F, 0}},
         6,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandReport report;
        report.NoRecords().Entry(2, 48);
        // Records follow one another every 10 bytes from address 48, so the double click's four
        // records fill 48 to 87.
        for (std::size_t i = 0; i < c.records.size(); ++i)
            report.Record(48 + 10 * static_cast<int>(i), c.records[i]);

        const Decoded d = decode(report.bytes);
        // Buttons 1 and 3 lie outside each case's records and must read 1 and 12 whatever button 2
        // holds.
        EXPECT_EQ(d.settings[Button1], 1);
        EXPECT_EQ(d.settings[Button2], c.function);
        EXPECT_EQ(d.settings.KeyCombo[1], c.keys);
        EXPECT_EQ(d.settings[Button3], 12);
        EXPECT_EQ(d.result.macroButtons, 0);
    }
}

TEST(ButtonMapDecodeTest, MacroRecordsBecomeALibraryMacroAndTheButtonsImage)
{
    // Button 2: press A with 50 ms after it, then a record of no key. Button 3: one wheel
    // step, which no single click has.
    HandReport report;
    // Button 2 spans 48 to 67, two records, and button 3 starts right after at 68.
    report.NoRecords().Entry(2, 48).Entry(3, 68);
    report.Record(48, {0x62, 0x00, 0x04, 0, 0, 0, 0, 0, 0x32, 0x00});
    report.Record(58, {0x62, 0x00, 0x00, 0, 0, 0, 0, 0, 0x00, 0x00});
    report.Record(68, {0x23, 0x00, 0x01, 0, 0, 0, 0, 0, 0x00, 0x00});

    const Decoded d = decode(report.bytes);
    // Code 8 is the macro function: a press carrying a delay and a lone wheel step each become a
    // library macro instead of a single function.
    EXPECT_EQ(d.settings[Button2], 8);
    EXPECT_EQ(d.settings[Button3], 8);
    ASSERT_EQ(d.library->MacroCount, 2u);
    EXPECT_EQ(d.library->MacroSlots[0],
              macroOf({MacroEvent::KeyDown({kA}), MacroEvent::Delay(50), MacroEvent::KeyUp({kA})}));
    EXPECT_EQ(d.library->MacroSlots[0].sizeCounter, 11);
    EXPECT_EQ(d.library->MacroSlots[1], macroOf({MacroEvent::MouseDown(0, kMacroWheelUp)}));
    EXPECT_EQ(d.library->MacroNames[0], "Macro 1");
    EXPECT_EQ(d.library->MacroNames[1], "Macro 2");

    // The images are the records without the button number, ready to be sent again.
    EXPECT_EQ(d.settings.MacroImageLength[1], 20);
    // Images are the records with the button number bits cleared: 0x62 becomes 0x60, 0x23 becomes
    // 0x20, and byte 8 keeps the delay 0x32, which is 50.
    EXPECT_EQ(d.settings.MacroImage[1][0], 0x60);
    EXPECT_EQ(d.settings.MacroImage[1][8], 0x32);
    EXPECT_EQ(d.settings.MacroImageLength[2], 10);
    EXPECT_EQ(d.settings.MacroImage[2][0], 0x20);
    EXPECT_EQ(d.result.macroButtons, 2);
    EXPECT_EQ(d.result.macrosStored, 2);
}

// A configuration that uses every kind of record this system writes.
SettingsRecord everyKindOfButton()
{
    SettingsRecord s;
    ResetToDefaults(s);
    // The lambda takes a zero-based index, so macro(2, ...) sets button 3, while Button2 and
    // KeyCombo[1] are button 2.
    auto macro = [&](int button, const MacroRecord& record) {
        s.RegionValues[static_cast<std::size_t>(button)] = code(ButtonFunction::Macro);
        AssignMacroImage(s, button, record);
    };
    s[Button2] = code(ButtonFunction::Keyboard);
    s.KeyCombo[1] = {kLCtrl, kC};
    // Delay(0xFFFF) is the largest 16-bit delay, placed between a key release and a click.
    macro(2, macroOf({MacroEvent::KeyDown({kLCtrl, kA}), MacroEvent::Delay(50),
                      MacroEvent::KeyUp({kLCtrl, kA}), MacroEvent::Delay(0xFFFF),
                      MacroEvent::MouseDown(kLeftButtonBit), MacroEvent::MouseUp(kLeftButtonBit)}));
    macro(3, macroOf({MacroEvent::MouseDown(0, kMacroWheelDown)}));
    macro(4, macroOf({MacroEvent::DpiStep(1), MacroEvent::Delay(20), MacroEvent::DpiStep(0)}));
    macro(5, MacroRecord{}); // no records: sent as no function
    s[Button7] = code(ButtonFunction::DpiDown);
    macro(7, macroOf({MacroEvent::KeyDown({kA})})); // one press without a delay
    s[Button9] = code(ButtonFunction::ButtonClose);
    std::vector<MacroEvent> long_;
    for (int i = 0; i < 25; ++i)
        long_.push_back(MacroEvent::MouseUp(kRightButtonBit));
    macro(9, macroOf(long_)); // the last button is measured by its button numbers
    return s;
}

TEST(ButtonMapDecodeTest, WhatThisSystemSendsReadsBackAsSent)
{
    std::vector<std::pair<std::string, SettingsRecord>> cases = {
        {"every kind", everyKindOfButton()}};
    // Every function code is tried in turn on buttons 2 to 10. Code 8, the macro function, is
    // skipped because it needs an image this loop does not give, and 9 to 11 are skipped as well.
    for (int32_t c = kFirstFunctionCode; c <= kLastFunctionCode; ++c) {
        if (c == 8 || (c >= 9 && c <= 11))
            continue;
        SettingsRecord s;
        ResetToDefaults(s);
        for (int b = 1; b < kButtonCount; ++b) {
            s.RegionValues[static_cast<std::size_t>(b)] = c;
            // Each button gets its own combination, LShift with key 17 + index, so keys read back
            // onto the wrong button would show.
            s.KeyCombo[static_cast<std::size_t>(b)] = {kLShift, static_cast<KeyIndex>(17 + b)};
        }
        cases.emplace_back("all buttons " + std::to_string(c), s);
    }

    for (const auto& [name, sent] : cases) {
        SCOPED_TRACE(name);
        const ButtonMapBuild build = BuildButtonMapReport(sent);
        ASSERT_TRUE(build.status.ok());
        const Decoded d = decode(build.report);

        for (int b = 1; b < kButtonCount; ++b) {
            const auto i = static_cast<std::size_t>(b);
            // A macro without records is sent as no function and reads back as ButtonClose;
            // everything else must come back as sent.
            const bool noRecords = sent.RegionValues[i] == code(ButtonFunction::Macro) &&
                                   sent.MacroImageLength[i] == 0;
            EXPECT_EQ(d.settings.RegionValues[i],
                      noRecords ? code(ButtonFunction::ButtonClose) : sent.RegionValues[i])
                << "button " << b + 1;
            if (sent.RegionValues[i] == code(ButtonFunction::Keyboard)) {
                EXPECT_EQ(d.settings.KeyCombo[i], sent.KeyCombo[i]) << "button " << b + 1;
            }
            if (sent.RegionValues[i] == code(ButtonFunction::Macro)) {
                EXPECT_EQ(d.settings.MacroImageLength[i], sent.MacroImageLength[i]) << b + 1;
                EXPECT_EQ(d.settings.MacroImage[i], sent.MacroImage[i]) << "button " << b + 1;
            }
        }
        // Building again from what was decoded must reproduce the report byte for byte.
        EXPECT_EQ(BuildButtonMapReport(d.settings).report, build.report);
    }

    // The macros of the library are the events that were sent.
    const Decoded d = decode(BuildButtonMapReport(everyKindOfButton()).report);
    // Library slots follow button order over the macro buttons with records, indices 2, 3, 4, 7
    // and 9. Slot 2 is index 4's DPI steps, slot 3 is index 7's single press and slot 4 is index
    // 9's 25 releases.
    ASSERT_EQ(d.library->MacroCount, 5u); // the empty macro is no library entry
    EXPECT_EQ(d.library->MacroSlots[2],
              macroOf({MacroEvent::DpiStep(1), MacroEvent::Delay(20), MacroEvent::DpiStep(0)}));
    EXPECT_EQ(d.library->MacroSlots[3], macroOf({MacroEvent::KeyDown({kA})}));
    EXPECT_EQ(d.library->MacroSlots[4].eventCount, 25);
}

// Invariants every decode keeps, whatever the report says.
void expectSane(const Decoded& d)
{
    EXPECT_LE(d.library->MacroCount, kMaxMacroCount);
    for (int b = 0; b < kButtonCount; ++b) {
        const int32_t length = d.settings.MacroImageLength[static_cast<std::size_t>(b)];
        // Image lengths stay whole 10-byte records within kMaxMacroImageLength, whatever lengths
        // the table implies.
        EXPECT_TRUE(length >= 0 && length <= kMaxMacroImageLength && length % 10 == 0) << length;
        const int32_t function = d.settings.RegionValues[static_cast<std::size_t>(b)];
        EXPECT_TRUE(function >= kFirstFunctionCode && function <= kLastFunctionCode) << function;
    }
    for (std::size_t slot = 0; slot < d.library->MacroSlots.size(); ++slot) {
        const int32_t count = d.library->MacroSlots[slot].eventCount;
        EXPECT_TRUE(count >= 0 && count <= kMacroEventSlots) << count;
    }
}

TEST(ButtonMapDecodeTest, HostileReportsAreReadWithinTheirBytes)
{
    std::vector<std::pair<const char*, HandReport>> cases;
    {
        // 0xFFF0 lies past the 2048 data bytes for every button.
        HandReport r;
        for (int button = 1; button <= 10; ++button)
            r.Entry(button, 0xFFF0);
        cases.emplace_back("addresses past the end", r);
    }
    {
        HandReport r;
        // Button 2 starts after button 3, button 4 far past the report, and button 5 inside the
        // table itself.
        r.Entry(2, 2000).Entry(3, 48).Entry(4, 60000).Entry(5, 1);
        cases.emplace_back("lengths backwards and far too long", r);
    }
    {
        // Button 10 counted by its number up to the last byte, the last record cut short.
        HandReport r;
        // From 1045 to the end is 1003 bytes: 100 whole records and 3 bytes too few for another.
        r.NoRecords().Entry(10, 1045);
        for (int a = 48; a < 2048; ++a)
            r.bytes[static_cast<std::size_t>(a) + 1] = 0x2A;
        cases.emplace_back("records to the end of the report", r);
    }
    {
        HandReport r;
        std::fill(r.bytes.begin() + 1, r.bytes.end(), 0xFF);
        cases.emplace_back("all bits set", r);
    }
    // Every entry is 0, the value the report check also accepts as empty.
    cases.emplace_back("all zero", HandReport{});
    for (const auto& [name, report] : cases) {
        SCOPED_TRACE(name);
        expectSane(decode(report.bytes));
    }

    // Reports shorter than they should be are read as far as they go.
    const ButtonMapReport factory = BuildButtonMapReport([] {
                                        SettingsRecord s;
                                        ResetToDefaults(s);
                                        return s;
                                    }())
                                        .report;
    // 21 bytes hold the id and the ten table entries but no record; 0 and 1 do not even hold a
    // whole table.
    for (std::size_t size : {0u, 1u, 21u, 60u, 100u, 2048u}) {
        SCOPED_TRACE(size);
        expectSane(decode(std::span<const uint8_t>(factory.data(), size)));
    }

    std::mt19937 random(7);
    // Addresses below 2100 land mostly inside the data area and sometimes just past its end, so
    // the walk meets both.
    for (int i = 0; i < 300; ++i) {
        HandReport r;
        for (std::size_t j = 1; j < r.bytes.size(); ++j)
            r.bytes[j] = static_cast<uint8_t>(random());
        // Small addresses, so the random records are actually walked.
        for (int button = 1; button <= 10; ++button)
            r.Entry(button, static_cast<uint16_t>(random() % 2100));
        expectSane(decode(r.bytes));
    }
}

TEST(ButtonMapDecodeTest, OversizedMacrosAreCutToWhatARecordAndAnImageHold)
{
    // Button 2 claims the whole data area: 200 presses, each with a delay.
    HandReport r;
    r.NoRecords().Entry(2, 48);
    for (int a = 48; a < 2048; a += 10)
        r.Record(a, {0x22, 0x01, 0, 0, 0, 0, 0, 0, 0x05, 0x00});
    // An entry of 2048 for button 3 ends button 2 exactly at the end of the data area: 2000 bytes,
    // 200 records.
    r.Entry(3, 2048); // end of the data area

    const Decoded d = decode(r.bytes);
    EXPECT_EQ(d.settings[Button2], 8);
    // The 200 records give 400 events, a press and a delay each; the library macro keeps 256, and
    // the other 144 are counted as dropped.
    EXPECT_EQ(d.library->MacroSlots[0].eventCount, 256);
    EXPECT_EQ(d.library->MacroSlots[0].sizeCounter, 255);
    EXPECT_EQ(d.result.droppedEvents, 400 - 256);
    // The image keeps 25 of the 200 records, 250 bytes.
    EXPECT_EQ(d.settings.MacroImageLength[1], 250);
    EXPECT_EQ(d.result.cutMacroImages, 1);
}

} // namespace
} // namespace bexlan
