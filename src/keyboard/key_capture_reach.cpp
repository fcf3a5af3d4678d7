/*
 * A non-empty WAYLAND_DISPLAY or an XDG_SESSION_TYPE of exactly "wayland" gives FocusedWindow;
 * anything else, including both unset, gives WholeDesktop.
 */
#include "keyboard/key_capture_reach.h"

namespace bexlan {

KeyCaptureReach KeyCaptureReachOf(std::optional<std::string_view> waylandDisplay,
                                  std::optional<std::string_view> sessionType)
{
    const bool wayland =
        (waylandDisplay && !waylandDisplay->empty()) || (sessionType && *sessionType == "wayland");
    return wayland ? KeyCaptureReach::FocusedWindow : KeyCaptureReach::WholeDesktop;
}

} // namespace bexlan
