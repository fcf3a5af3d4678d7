#include "keyboard/key_capture_reach.h"

#include <gtest/gtest.h>

namespace bexlan {
namespace {

TEST(KeyCaptureReach, AWaylandSessionRecordsOnlyTheFocusedWindowsKeys)
{
    using std::nullopt;
    struct Case {
        std::optional<std::string_view> waylandDisplay;
        std::optional<std::string_view> sessionType;
        KeyCaptureReach reach;
    };
    const Case cases[] = {
        {nullopt, nullopt, KeyCaptureReach::WholeDesktop},
        {nullopt, "x11", KeyCaptureReach::WholeDesktop},
        {"", "tty", KeyCaptureReach::WholeDesktop},
        {"wayland-0", nullopt, KeyCaptureReach::FocusedWindow},
        // An X11 program under XWayland: the session is still Wayland.
        {nullopt, "wayland", KeyCaptureReach::FocusedWindow},
        {"", "wayland", KeyCaptureReach::FocusedWindow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCaptureReachOf(c.waylandDisplay, c.sessionType), c.reach)
            << c.waylandDisplay.value_or("(unset)") << " / " << c.sessionType.value_or("(unset)");
    }
}

} // namespace
} // namespace bexlan
