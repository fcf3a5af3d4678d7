#pragma once

#include "core/device_record.h"
#include "core/result.h"
#include "core/settings_record.h"

namespace bexlan {

SettingsReport BuildSettingsReport(const SettingsRecord& settings);

// Bytes the button at `buttonIndex` (1..9) puts into the data area: 0, 10, 40 (double
// click) or its macro's length in whole records, at most 250.
int ButtonRecordLength(const SettingsRecord& settings, int buttonIndex);

struct [[nodiscard]] ButtonMapBuild {
    // Errc::DoesNotFit when the report must not be sent.
    Status status;
    ButtonMapReport report{};
    // With Errc::DoesNotFit: the number (2..10) of the first button whose records overrun the
    // data area, for the user's message. 0 otherwise.
    int overflowButton = 0;
};

// The report 4 of the settings. A button without records (switched off, or a macro whose
// image is empty) gets FF FF in the button table, never the address of the next one. When
// the records of all buttons do not fit the 2000-byte data area the result is
// Errc::DoesNotFit and the report must not be sent; nothing is ever written past the data
// area.
ButtonMapBuild BuildButtonMapReport(const SettingsRecord& settings);

} // namespace bexlan
