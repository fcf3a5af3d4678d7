#pragma once

#include <optional>
#include <string_view>

namespace bexlan {

// Which keys the macro editor and the key window can record. On X11 they take the whole
// desktop's keyboard while open. A Wayland session gives no program the keys typed into
// another (and an X11 grab under XWayland does not see Wayland programs), so there only keys
// typed while one of our windows has the focus arrive, and the windows say so.
enum class KeyCaptureReach { WholeDesktop, FocusedWindow };

// The reach in a session with these environment values (nullopt: unset): Wayland when
// WAYLAND_DISPLAY names a display or XDG_SESSION_TYPE is "wayland", whatever toolkit platform
// the program itself runs on.
KeyCaptureReach KeyCaptureReachOf(std::optional<std::string_view> waylandDisplay,
                                  std::optional<std::string_view> sessionType);

} // namespace bexlan
