/*
 * Tests KeepPage: the page radio of the settings shown replaces the one just read, while every
 * other value, such as XDpi, stays as read.
 */
#include "dispatch/reload_rules.h"

#include "support/default_settings.h"

#include <gtest/gtest.h>

namespace bexlan {
namespace {

TEST(ReloadRules, ReadSettingsKeepThePageShown)
{
    SettingsRecord shown = defaults();
    SelectRadio(shown, AdvancedPage);
    SettingsRecord read = defaults();
    read[XDpi] = 4;
    KeepPage(read, shown);
    EXPECT_EQ(read[BasicPage], 0);
    EXPECT_EQ(read[AdvancedPage], 1);
    EXPECT_EQ(read[ColorPage], 0);
    EXPECT_EQ(read[XDpi], 4) << "everything else is the read's";
}

} // namespace
} // namespace bexlan
