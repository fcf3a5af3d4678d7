#include "system/gnome_pointer_settings.h"

#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace bexlan {
namespace {

// Before anything touches GSettings: keep every write in memory, so the desktop of whoever
// runs the tests is never changed.
const bool kMemoryBackend = [] {
    setenv("GSETTINGS_BACKEND", "memory", 1);
    return true;
}();

class GnomePointerSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kMemoryBackend);
        if (!GnomeMouseSchemaInstalled())
            GTEST_SKIP() << "the GNOME mouse schema is not installed";
    }
    ScratchDir dir;
};

TEST_F(GnomePointerSettingsTest, SpeedAndDoubleClickGoToTheDesktopWheelLinesToTheStore)
{
    const auto store = dir.path() / "pointer.ini";
    auto settings = OpenPointerSettings(store, {true, true, true});
    ASSERT_NE(dynamic_cast<GnomePointerSettings*>(settings.get()), nullptr);
    ASSERT_TRUE(settings->apply({14, kWheelScrollsScreen, 350}));

    // A second view of the same (in-memory) desktop settings sees the values.
    auto again = GnomePointerSettings::Create(dir.path() / "other.ini");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->speed(), 14);
    EXPECT_EQ(again->doubleClickTime(), 350u);
    EXPECT_EQ(again->wheelScrollLines(), 3); // not in the other store

    StoredPointerSettings stored(store);
    EXPECT_EQ(stored.wheelScrollLines(), kWheelScrollsScreen);
    EXPECT_EQ(stored.speed(), 10); // the store does not hold what the desktop holds
}

// accel-profile carries "Enhanced pointer precision": 'flat' is off, the others on.
TEST_F(GnomePointerSettingsTest, AccelerationGoesToTheAccelProfile)
{
    auto settings = GnomePointerSettings::Create(dir.path() / "pointer.ini");
    ASSERT_NE(settings, nullptr);
    for (const bool on : {false, true, false}) {
        ASSERT_TRUE(settings->apply({10, 3, 500, on}));
        auto again = GnomePointerSettings::Create(dir.path() / "other.ini");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->acceleration(), on);
        EXPECT_EQ(again->read().acceleration, on);
    }
    // The desktop keeps it: nothing of it reaches our store.
    ASSERT_TRUE(settings->setAcceleration(true));
    EXPECT_FALSE(StoredPointerSettings(dir.path() / "pointer.ini").acceleration());
    for (const DesktopGap& gap : settings->desktopGaps())
        EXPECT_NE(gap.setting, PointerSettingName::Acceleration);
}

TEST_F(GnomePointerSettingsTest, OutOfRangeValuesAreRefused)
{
    auto settings = GnomePointerSettings::Create(dir.path() / "pointer.ini");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->setSpeed(5));
    EXPECT_EQ(settings->setSpeed(0).code(), std::errc::invalid_argument);
    EXPECT_EQ(settings->setDoubleClickTime(9000).code(), std::errc::invalid_argument);
    EXPECT_EQ(settings->speed(), 5);
}

TEST_F(GnomePointerSettingsTest, AutomaticChoicePicksGnomeWhereTheSchemaIs)
{
    auto settings = OpenPointerSettings(dir.path() / "pointer.ini");
    EXPECT_NE(dynamic_cast<GnomePointerSettings*>(settings.get()), nullptr);
}

// GNOME takes speed and double-click time; the wheel lines have no place there. Another
// desktop reads none of GNOME's settings.
TEST_F(GnomePointerSettingsTest, GapsNameWhatTheRunningDesktopDoesNotTake)
{
    const auto onGnome = OpenPointerSettings(dir.path() / "pointer.ini", {true, true, true});
    ASSERT_NE(dynamic_cast<GnomePointerSettings*>(onGnome.get()), nullptr);
    const auto gaps = onGnome->desktopGaps();
    ASSERT_FALSE(gaps.empty());
    EXPECT_EQ(gaps[0], (DesktopGap{PointerSettingName::WheelScrollLines,
                                   DesktopGapReason::GnomeHasNoSuchSetting}));
    for (const DesktopGap& gap : gaps)
        EXPECT_NE(gap.setting, PointerSettingName::Speed);

    const auto elsewhere = OpenPointerSettings(dir.path() / "pointer.ini", {true, true, false});
    ASSERT_NE(dynamic_cast<GnomePointerSettings*>(elsewhere.get()), nullptr);
    EXPECT_EQ(elsewhere->desktopGaps().size(), 4u);
    for (const DesktopGap& gap : elsewhere->desktopGaps())
        EXPECT_EQ(gap.reason, DesktopGapReason::NotGnomeDesktop);
}

} // namespace
} // namespace bexlan
