#pragma once

#include "core/settings_record.h"

namespace bexlan {

// The factory settings, as ResetToDefaults gives them; keys and macros empty.
inline SettingsRecord defaults()
{
    SettingsRecord record;
    ResetToDefaults(record);
    return record;
}

} // namespace bexlan
