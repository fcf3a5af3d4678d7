/*
 * Tests CheckDeviceReports, which accepts or rejects a settings report (report 3) and a button map
 * report (report 4) and, on rejection, says which byte is wrong. The reports built from factory
 * settings with a macro on button 4 must pass. Each failing case spoils one byte or one table
 * entry of those reports and compares the exact Malformed message. Report 4 is addressed by data
 * address, one byte past its id. Its table holds one little-endian entry per button, and the
 * difference between consecutive entries gives a button's record length.
 */
#include "formats/report_check.h"

#include <gtest/gtest.h>

#include <random>

#include "core/button_functions.h"
#include "formats/device_reports.h"
#include "formats/macro_conversion.h"

namespace bexlan {
namespace {

// The reports an upload of the factory settings sends; button 4 holds a macro of two key
// strokes. Button table: 48 (button 2), 58, 68 (the macro: 4 records), 108, 118, 128 (the
// double click, 4 records), 168, 178, 188.
struct Reports {
    SettingsReport report3{};
    ButtonMapReport report4{};
};

// Builds both reports from factory settings with button 4 set to the macro function; the macro is
// four events, a down and an up for each of two keys. The build status is checked here, so a
// failing build shows up in every test that uses these reports.
Reports factoryWithAMacro()
{
    SettingsRecord settings;
    ResetToDefaults(settings);
    MacroRecord macro;
    for (const KeyIndex key : {KeyIndex{46}, KeyIndex{47}}) {
        macro.Append(MacroEvent::KeyDown(KeyCombination{key}));
        macro.Append(MacroEvent::KeyUp(KeyCombination{key}));
    }
    // RegionValues and AssignMacroImage take a zero-based index, so index 3 is the same button 4
    // that Button4 selects.
    settings.RegionValues[Button4] = FunctionCode(ButtonFunction::Macro);
    AssignMacroImage(settings, 3, macro);
    const ButtonMapBuild built = BuildButtonMapReport(settings);
    EXPECT_TRUE(built.status);
    return {BuildSettingsReport(settings), built.report};
}

// Report 4 byte of address `address`.
std::size_t at(int address)
{
    // Byte 0 of report 4 is its id, so data address 48 is byte 49.
    return static_cast<std::size_t>(address + 1);
}

// Writes the entry of a 1-based button, low byte first: button 3 set to 0x0102 puts 0x02 at data
// address 4 and 0x01 at 5.
void setEntry(ButtonMapReport& report, int button, uint16_t address)
{
    report[at(2 * (button - 1))] = static_cast<uint8_t>(address);
    report[at(2 * (button - 1) + 1)] = static_cast<uint8_t>(address >> 8);
}

TEST(ReportCheckTest, ReportsOfAnUploadPass)
{
    const Reports reports = factoryWithAMacro();
    // Index 3 is button 4, whose records start at 68 as the table above lists; the spoiled cases
    // below rely on that layout.
    ASSERT_EQ(ButtonTableEntry(reports.report4, 3), 68);
    EXPECT_TRUE(CheckDeviceReports(reports.report3, reports.report4));

    // Buttons without records, and the 0 entries the read-back also reads.
    Reports empty = reports;
    // Even buttons get kNoRecordAddress and odd ones 0, so both empty forms are accepted in one
    // report.
    for (int button = 2; button <= 10; ++button) {
        setEntry(empty.report4, button, button % 2 == 0 ? kNoRecordAddress : 0);
    }
    EXPECT_TRUE(CheckDeviceReports(empty.report3, empty.report4));
}

TEST(ReportCheckTest, SaysWhichByteIsWrongAndWhy)
{
    struct Case {
        void (*spoil)(Reports&);
        std::string_view says;
    };
    // Entries move the boundaries between buttons. Setting button 3 to 0x0100 makes button 2 span
    // 256 - 48 = 208 bytes, which is not a multiple of 10. Setting it to 0x0102 gives 210 bytes of
    // whole records, so the complaint moves to record 2 at 58, which carries button 3. Clearing
    // button 2's entry leaves button 3's entry, 58, as the one out of place.
    const Case cases[] = {
        {[](Reports& r) { r.report3[0] = 4; }, "report 3 starts with 0x04, not 0x03"},
        {[](Reports& r) { r.report3[1] = 6; }, "report 3 byte 1 (DPI level) is 6, not 0 to 5"},
        {[](Reports& r) { r.report3[2] = 4; }, "report 3 byte 2 (report rate) is 4, not 0 to 3"},
        {[](Reports& r) { r.report3[3] = 0x84; },
         "report 3 byte 3 (light mode) is 0x84: only bits 0 and 1 are used"},
        {[](Reports& r) { r.report3[4] = 7; },
         "report 3 byte 4 (HShine code) is 7, not one of 2, 4, 6, 8, 11, 15, 20 or 26"},
        {[](Reports& r) { r.report3[6] = 17; },
         "report 3 byte 6 (level of light 2) is 17, not 0 to 16"},
        {[](Reports& r) { r.report4[0] = 3; }, "report 4 starts with 0x03, not 0x04"},
        {[](Reports& r) { setEntry(r.report4, 1, 48); },
         "report 4 gives button 1 the address 0x0030, but button 1 is never mapped"},
        {[](Reports& r) { setEntry(r.report4, 2, kNoRecordAddress); },
         "report 4 gives button 3 the address 0x003A, where its records do not begin (48)"},
        {[](Reports& r) { setEntry(r.report4, 3, 0x0100); },
         "report 4 gives button 2 208 bytes of records from address 48: not whole records "
         "inside the report"},
        {[](Reports& r) { setEntry(r.report4, 3, 0x0102); },
         "record 2 of button 2 (address 58) carries button number 3"},
        {[](Reports& r) { setEntry(r.report4, 3, 0x0900); },
         "report 4 gives button 3 the address 0x0900, where no record can be (48 to 2047)"},
        {[](Reports& r) { setEntry(r.report4, 10, 185); },
         "report 4 gives button 9 7 bytes of records from address 178: not whole records inside "
         "the report"},
        {[](Reports& r) { r.report4[at(48)] = 0x23; },
         "record 1 of button 2 (address 48) carries button number 3"},
        {[](Reports& r) { r.report4[at(78)] = 0xE4; },
         "record 2 of button 4 (address 78) has type 7, which no record has"},
        {[](Reports& r) { r.report4[at(49)] = 0x03; },
         "record 1 of button 2 (address 48) has the button mask 0x03"},
        {[](Reports& r) { r.report4[at(50)] = 0x02; },
         "record 1 of button 2 (address 48) has the wheel step 0x02"},
        {[](Reports& r) { r.report4[at(119)] = 3; },
         "record 1 of button 6 (address 118) has the DPI step 3"},
    };
    // Each case gets fresh reports, so only its one change is judged; the ASSERT stops at the
    // first case that passes and names it by its message.
    for (const Case& c : cases) {
        Reports reports = factoryWithAMacro();
        c.spoil(reports);
        const Status checked = CheckDeviceReports(reports.report3, reports.report4);
        ASSERT_FALSE(checked) << c.says;
        EXPECT_EQ(checked.code(), Errc::Malformed);
        EXPECT_EQ(checked.message(), c.says);
    }
    const Reports reports = factoryWithAMacro();
    // Report 4 is 2049 bytes, the id plus 2048 data bytes, so dropping the last byte must be
    // reported by length.
    EXPECT_NE(CheckDeviceReports(reports.report3, std::span(reports.report4).first(2048))
                  .message()
                  .find("2048 bytes long, not 2049"),
              std::string::npos);
}

TEST(ReportCheckTest, RandomBytesWithTheRightReportIdsDoNotPass)
{
    // Fixed seed, so a failing trial number can be replayed.
    std::mt19937 random(2057);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int trial = 0; trial < 200; ++trial) {
        Reports reports;
        for (uint8_t& b : reports.report3) {
            b = static_cast<uint8_t>(byte(random));
        }
        for (uint8_t& b : reports.report4) {
            b = static_cast<uint8_t>(byte(random));
        }
        // Only the ids are set right, so each rejection has to come from the contents, not from
        // the first byte.
        reports.report3[0] = kSettingsReportId;
        reports.report4[0] = kButtonMapReportId;
        EXPECT_FALSE(CheckDeviceReports(reports.report3, reports.report4)) << trial;
    }
}

} // namespace
} // namespace bexlan
