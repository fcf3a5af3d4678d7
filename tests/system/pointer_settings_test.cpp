/*
 * Tests StoredPointerSettings, the file-backed pointer settings, together with the GNOME speed and
 * acceleration-profile conversions and the desktop gap reports. Each store is opened on a file in
 * a ScratchDir and reopened to show what reached disk. Invalid values, whether set or found in the
 * file, are refused or replaced one setting at a time, and a failed write leaves the values as
 * they were. OpenPointerSettings is driven with a PointerEnvironment to show which reason the
 * store gives for each setting the desktop does not take.
 */
#include "system/pointer_settings.h"

#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace bexlan {
namespace {

namespace fs = std::filesystem;

// Both helpers use binary mode, so the file's bytes are compared exactly as written.
void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(StoredPointerSettings, MissingFileReadsAsWindowsDefaults)
{
    ScratchDir dir;
    StoredPointerSettings settings(dir.path() / "pointer.ini");
    const WindowsPointerValues values = settings.read();
    EXPECT_EQ(values.speed, 10);
    EXPECT_EQ(values.wheelLines, 3);
    EXPECT_EQ(values.doubleClickMs, 500u);
    EXPECT_FALSE(values.acceleration);
    // Reading the defaults does not create the file; only a set or an apply writes it.
    EXPECT_FALSE(fs::exists(dir.path() / "pointer.ini"));
}

TEST(StoredPointerSettings, ValuesSurviveAReopenAndMissingFoldersAreCreated)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "user" / "pointer.ini";
    {
        StoredPointerSettings settings(file);
        EXPECT_TRUE(settings.apply({20, kWheelScrollsScreen, 200, true}));
    }
    StoredPointerSettings reopened(file);
    EXPECT_EQ(reopened.speed(), 20);
    // kWheelScrollsScreen is stored and read back as -1.
    EXPECT_EQ(reopened.wheelScrollLines(), -1);
    EXPECT_EQ(reopened.doubleClickTime(), 200u);
    EXPECT_TRUE(reopened.acceleration());
    ASSERT_TRUE(reopened.setAcceleration(false));
    EXPECT_FALSE(StoredPointerSettings(file).acceleration());
}

TEST(StoredPointerSettings, OutOfRangeSetsAreRefusedAndChangeNothing)
{
    ScratchDir dir;
    StoredPointerSettings settings(dir.path() / "pointer.ini");
    ASSERT_TRUE(settings.apply({4, 7, 650}));
    const std::string before = readText(dir.path() / "pointer.ini");
    // Each value lies just past an end: speed outside 1..20, wheel lines below -1, and
    // double-click time at 0 or 5001.
    for (const Status& refused :
         {settings.setSpeed(0), settings.setSpeed(21), settings.setWheelScrollLines(-2),
          settings.setDoubleClickTime(0), settings.setDoubleClickTime(5001)}) {
        EXPECT_EQ(refused.code(), std::errc::invalid_argument) << refused.message();
    }
    EXPECT_EQ(settings.setSpeed(21).message(), "pointer speed 21 is outside 1..20");
    // The refused sets left the file byte for byte as apply wrote it.
    EXPECT_EQ(readText(dir.path() / "pointer.ini"), before);
    EXPECT_EQ(settings.read().speed, 4);

    // Two of three taken still reports failure.
    EXPECT_FALSE(settings.apply({-1, 3, 500}));
    // The refused speed keeps 4 while the valid wheel lines went from 7 to 3: apply sets what it
    // can and still reports failure.
    EXPECT_EQ(settings.speed(), 4);
    EXPECT_EQ(settings.wheelScrollLines(), 3);
}

TEST(StoredPointerSettings, InvalidStoredValuesFallBackOneByOne)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "pointer.ini";
    // Each key is judged on its own: Speed 99 and DoubleClickTime -5 are out of range and
    // Acceleration=7 is not taken, so they fall back to 10, 500 and false, while WheelScrollLines
    // 12 is kept.
    writeText(file, "[Pointer]\nSpeed=99\nWheelScrollLines=12\nDoubleClickTime=-5\n"
                    "Acceleration=7\n");
    StoredPointerSettings settings(file);
    EXPECT_EQ(settings.speed(), 10);
    EXPECT_EQ(settings.wheelScrollLines(), 12);
    EXPECT_EQ(settings.doubleClickTime(), 500u);
    EXPECT_FALSE(settings.acceleration());
}

TEST(StoredPointerSettings, FailedWriteIsReportedAndKeepsTheValue)
{
    ScratchDir dir;
    // A file where the folder should be makes every write fail, even for root.
    writeText(dir.path() / "user", "");
    StoredPointerSettings settings(dir.path() / "user" / "pointer.ini");
    // Creating the folder fails because user is a file, so the status carries not_a_directory and
    // a message naming the path.
    const Status refused = settings.setSpeed(8);
    EXPECT_EQ(refused.code(), std::errc::not_a_directory);
    EXPECT_NE(refused.message().find("user"), std::string::npos) << refused.message();
    // The failed write leaves the value unchanged at its default.
    EXPECT_EQ(settings.speed(), 10);
    // One reason for all three is given once; different reasons each.
    EXPECT_EQ(settings.apply({4, 7, 650}).message(), refused.message());
    const Status two = settings.apply({0, 7, 0});
    EXPECT_EQ(two.code(), std::errc::invalid_argument);
    EXPECT_EQ(std::count(two.message().begin(), two.message().end(), ';'), 2) << two.message();
}

TEST(PointerSpeedMapping, EndsAndDefaultsMeetAndEveryStepRoundTrips)
{
    // The ends 1 and 20 meet GNOME's -1.0 and 1.0, and the default 10 meets 0.0; the loop checks
    // that every speed comes back unchanged through both conversions.
    EXPECT_DOUBLE_EQ(GnomeSpeedFromPointerSpeed(1), -1.0);
    EXPECT_DOUBLE_EQ(GnomeSpeedFromPointerSpeed(10), 0.0);
    EXPECT_DOUBLE_EQ(GnomeSpeedFromPointerSpeed(20), 1.0);
    for (int32_t speed = kMinPointerSpeed; speed <= kMaxPointerSpeed; ++speed)
        EXPECT_EQ(PointerSpeedFromGnomeSpeed(GnomeSpeedFromPointerSpeed(speed)), speed);
    // GNOME values beyond -1..1 clamp to the nearest end, and NaN gives the default speed 10.
    EXPECT_EQ(PointerSpeedFromGnomeSpeed(5.0), 20);
    EXPECT_EQ(PointerSpeedFromGnomeSpeed(-7.0), 1);
    EXPECT_EQ(PointerSpeedFromGnomeSpeed(std::nan("")), 10);
}

TEST(PointerAccelerationMapping, OnlyTheFlatProfileIsWithoutAcceleration)
{
    // flat is the only profile that reads as no acceleration; every other name counts as
    // accelerating.
    const std::pair<std::string_view, bool> cases[] = {
        {"default", true}, {"adaptive", true}, {"flat", false}, {"custom", true}};
    for (const auto& [profile, accelerates] : cases)
        EXPECT_EQ(GnomeProfileAccelerates(profile), accelerates) << profile;
}

// Where the desktop cannot take the settings, the store keeps them and says why; a store
// asked for by itself has nothing to say.
TEST(DesktopGaps, TheStoreNamesEverySettingWithWhyItStandsIn)
{
    ScratchDir dir;
    const auto all = [](DesktopGapReason reason) {
        return std::vector<DesktopGap>{{PointerSettingName::Speed, reason},
                                       {PointerSettingName::WheelScrollLines, reason},
                                       {PointerSettingName::DoubleClickTime, reason},
                                       {PointerSettingName::Acceleration, reason}};
    };
    // A false second flag gives NoSessionBus whatever the others say; a false first flag with the
    // second true gives NoGnomeSettings.
    const struct {
        PointerEnvironment environment;
        DesktopGapReason reason;
    } cases[] = {
        {{false, true, true}, DesktopGapReason::NoGnomeSettings},
        // Without a bus that is the reason, whatever else is missing.
        {{false, false, false}, DesktopGapReason::NoSessionBus},
        {{true, false, true}, DesktopGapReason::NoSessionBus},
    };
    for (const auto& c : cases) {
        // Every row reopens the same file, and each row's store must be the plain file store.
        const auto settings = OpenPointerSettings(dir.path() / "pointer.ini", c.environment);
        ASSERT_NE(dynamic_cast<StoredPointerSettings*>(settings.get()), nullptr);
        EXPECT_EQ(settings->desktopGaps(), all(c.reason)) << static_cast<int>(c.reason);
        ASSERT_TRUE(settings->apply({4, 7, 650}));
        // A fresh store reading speed 4 shows that apply wrote to the file even while gaps were
        // reported.
        EXPECT_EQ(StoredPointerSettings(dir.path() / "pointer.ini").read().speed, 4);
    }
    // A store constructed directly, not through OpenPointerSettings, reports no gaps.
    EXPECT_TRUE(StoredPointerSettings(dir.path() / "pointer.ini").desktopGaps().empty());
}

TEST(DesktopGaps, DescriptionGroupsTheSettingsByReasonInTheLanguage)
{
    const std::vector<DesktopGap> gaps = {
        {PointerSettingName::Speed, DesktopGapReason::NotGnomeDesktop},
        {PointerSettingName::WheelScrollLines, DesktopGapReason::GnomeHasNoSuchSetting},
        {PointerSettingName::DoubleClickTime, DesktopGapReason::NotGnomeDesktop},
        {PointerSettingName::Acceleration, DesktopGapReason::GnomeHasNoSuchSetting},
    };
    // Settings are gathered into one group per reason, with names joined by commas and the reason
    // in parentheses, and groups joined by semicolons; the Turkish text follows the same pattern.
    EXPECT_EQ(DescribeDesktopGaps(gaps, Language::English),
              "pointer speed, double-click time (the desktop is not GNOME); wheel scroll lines, "
              "enhanced pointer precision (GNOME has no such setting)");
    EXPECT_EQ(DescribeDesktopGaps(gaps, Language::Turkish),
              "işaretçi hızı, çift tıklama süresi (masaüstü GNOME değil); tekerlek kaydırma "
              "satırları, gelişmiş işaretçi hassasiyeti (GNOME'da böyle bir ayar yok)");
    // No gaps gives an empty string.
    EXPECT_EQ(DescribeDesktopGaps({}, Language::English), "");
}

} // namespace
} // namespace bexlan
