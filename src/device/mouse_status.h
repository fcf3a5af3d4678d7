#pragma once

#include "device/hid_backend.h"

#include <string>
#include <string_view>

namespace bexlan {

// Whether the mouse can be reached, as the user is told it.
enum class MouseStatus {
    Connected, // a vendor interface is listed and may be opened
    Virtual,   // the built-in virtual mouse stands in for one
    NoMouse,   // no vendor interface is listed
    NoAccess,  // vendor interfaces are listed, but the system does not let this user open them
};

// What the interfaces `backend` lists now say about the mouse: NoAccess when one of its vendor
// interfaces is a node under /dev that this process may not read and write, Connected when
// they all may be, NoMouse when none is listed. Nothing is opened, so a probe never disturbs
// a transfer.
MouseStatus ProbeMouse(HidBackend& backend);

// Whether `path` is a node under /dev that the system does not let this process read and
// write.
bool PermissionDenied(const std::string& path);

// The commands that install the udev rule and make udev apply it, for messages that tell the
// user how to get access.
inline constexpr std::string_view kUdevRuleInstallCommand =
    "bexlanctl udev-rule | sudo tee /etc/udev/rules.d/70-bexlan.rules";
inline constexpr std::string_view kUdevRuleReloadCommand =
    "sudo udevadm control --reload-rules && sudo udevadm trigger";

} // namespace bexlan
