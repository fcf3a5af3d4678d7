#pragma once

#include <cstdint>
#include <span>

#include "core/device_record.h"
#include "core/result.h"

namespace bexlan {

// Whether two reports are what the mouse could have sent, so that writing them back (a
// backup put back) cannot put contents into it that it was never given. Report 3: byte 0 is
// 3, the DPI level, report rate, light mode, HShine code and light levels are in the ranges
// the settings have. Report 4 (the 2049 bytes, report ID first) is read as the read-back
// reads it: byte 0 is 4, button 1 has no address, every other button's address is FF FF,
// 0 or the address where the records of the buttons before it end, its records lie inside
// the data area, and each record is of a known type, carries its button's number and holds
// a mask, wheel step or DPI step that exists. Fails with Errc::Malformed and a message that
// names the first report byte that is wrong and why.
Status CheckDeviceReports(const SettingsReport& report3, std::span<const uint8_t> report4);

} // namespace bexlan
