#pragma once

#include "core/button_functions.h"
#include "core/regions.h"
#include "core/settings_record.h"
#include "device/virtual_mouse.h"
#include "formats/device_reports.h"

namespace bexlan {

// A configuration the user made in the mouse: a macro-free button map that is not the
// factory's.
inline VirtualMouseMemory UsersMouseMemory()
{
    SettingsRecord held;
    ResetToDefaults(held);
    held[Button4] = FunctionCode(ButtonFunction::VolumeUp);
    held[Button5] = FunctionCode(ButtonFunction::Mute);
    held[XDpi] = 4;
    return VirtualMouseMemory{BuildSettingsReport(held), BuildButtonMapReport(held).report};
}

} // namespace bexlan
