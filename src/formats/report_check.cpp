/*
 * Checks a settings report (report 3) and a button-map report (report 4) before they are written
 * back, and returns the first fault found as an Errc::Malformed error. checkSettingsReport
 * compares fixed bytes with the ranges of their settings, partly through outOfRange.
 * checkButtonMapReport reads the address table and walks buttons 2 onward in order. Each button's
 * records must begin where those of the button before it ended, and each record goes to
 * checkRecord. CheckDeviceReports checks report 3 first, so a fault there hides any fault in
 * report 4.
 */
#include "formats/report_check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "core/mouse_buttons.h"
#include "core/settings_record.h"

namespace bexlan {
namespace {

constexpr int kTableEntries = kButtonCount;
// Addresses 0..2047 follow the report ID.
constexpr int kAddressSpace = kButtonMapReportSize - 1;

// Writes "0x" and then the value in upper-case hex, zero-padded to at least `digits` digits;
// hex(3, 2) gives "0x03".
std::string hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

Error wrong(std::string what)
{
    return MakeError(Errc::Malformed, std::move(what));
}

// Report 3 byte `at` holds `value`, outside minimum..maximum of `region`'s setting.
std::optional<Error> outOfRange(const SettingsReport& report, int at, Region region,
                                std::string_view what)
{
    // A region with no setting entry has no range to break, so it passes.
    const SettingEntry* entry = FindSetting(region);
    const int value = report[static_cast<std::size_t>(at)];
    // The report byte is unsigned, so a negative minimum never rejects anything.
    if (entry == nullptr || (value >= entry->minimum && value <= entry->maximum)) {
        return std::nullopt;
    }
    return wrong("report 3 byte " + std::to_string(at) + " (" + std::string(what) + ") is " +
                 std::to_string(value) + ", not " + std::to_string(entry->minimum) + " to " +
                 std::to_string(entry->maximum));
}

std::optional<Error> checkSettingsReport(const SettingsReport& report)
{
    if (report[0] != kSettingsReportId) {
        return wrong("report 3 starts with " + hex(report[0], 2) + ", not 0x03");
    }
    if (auto error = outOfRange(report, 1, XDpi, "DPI level")) {
        return error;
    }
    if (report[2] > 3) {
        return wrong("report 3 byte 2 (report rate) is " + std::to_string(report[2]) +
                     ", not 0 to 3");
    }
    if ((report[3] & ~0x03) != 0) {
        return wrong("report 3 byte 3 (light mode) is " + hex(report[3], 2) +
                     ": only bits 0 and 1 are used");
    }
    if (std::find(HShineCodes.begin(), HShineCodes.end(), report[4]) == HShineCodes.end()) {
        // Joins the codes as "a, b or c": the first has no separator, the last gets " or " and the
        // others ", ".
        std::string codes;
        for (std::size_t i = 0; i < HShineCodes.size(); ++i) {
            codes += (i == 0                        ? ""
                      : i + 1 == HShineCodes.size() ? " or "
                                                    : ", ") +
                     std::to_string(HShineCodes[i]);
        }
        return wrong("report 3 byte 4 (HShine code) is " + std::to_string(report[4]) +
                     ", not one of " + codes);
    }
    for (std::size_t i = 0; i < Lights.size(); ++i) {
        const std::string what = "level of light " + std::to_string(i + 1);
        if (auto error = outOfRange(report, 5 + static_cast<int>(i), Lights[i].level, what)) {
            return error;
        }
    }
    return std::nullopt;
}

// A record of button number `number` at report byte `at` + 1.
std::optional<Error> checkRecord(std::span<const uint8_t> report, int address, int number,
                                 int index)
{
    // The offset is one byte up because report byte 0 is the report ID, not address 0.
    const auto byte = [&](int i) { return report[static_cast<std::size_t>(address + i + 1)]; };
    const std::string which = "record " + std::to_string(index + 1) + " of button " +
                              std::to_string(number) + " (address " + std::to_string(address) + ")";
    // The top three bits of the first byte give the type, and the bits under kRecordButtonBits
    // give the button number.
    const int type = byte(0) >> 5;
    if (type < static_cast<int>(RecordType::MouseDown) ||
        type > static_cast<int>(RecordType::MouseUp)) {
        return wrong(which + " has type " + std::to_string(type) + ", which no record has");
    }
    if ((byte(0) & kRecordButtonBits) != number) {
        return wrong(which + " carries button number " +
                     std::to_string(byte(0) & kRecordButtonBits));
    }
    switch (static_cast<RecordType>(type)) {
    case RecordType::MouseDown:
    case RecordType::MouseUp: {
        // The mask must be 0 or exactly one button bit, so combined buttons are rejected.
        constexpr std::array<uint8_t, 6> masks{0,
                                               kLeftButtonBit,
                                               kRightButtonBit,
                                               kMiddleButtonBit,
                                               kBackButtonBit,
                                               kForwardButtonBit};
        if (std::find(masks.begin(), masks.end(), byte(1)) == masks.end()) {
            return wrong(which + " has the button mask " + hex(byte(1), 2));
        }
        // Only these three wheel step bytes are accepted.
        if (byte(2) != 0 && byte(2) != 0x01 && byte(2) != 0xFF) {
            return wrong(which + " has the wheel step " + hex(byte(2), 2));
        }
        break;
    }
    case RecordType::DpiStep:
        if (byte(1) > kDpiDown) {
            return wrong(which + " has the DPI step " + std::to_string(byte(1)));
        }
        break;
    default:
        break; // keys and media keys: any bits, the read-back ignores those it has no key for
    }
    return std::nullopt;
}

std::optional<Error> checkButtonMapReport(std::span<const uint8_t> report)
{
    if (report.size() != static_cast<std::size_t>(kButtonMapReportSize)) {
        return wrong("report 4 is " + std::to_string(report.size()) + " bytes long, not 2049");
    }
    if (report[0] != kButtonMapReportId) {
        return wrong("report 4 starts with " + hex(report[0], 2) + ", not 0x04");
    }
    // The extra last entry stays 0, so the search for a following address always stops inside the
    // array.
    std::array<uint16_t, kTableEntries + 1> entry{};
    for (int b = 0; b < kTableEntries; ++b) {
        entry[static_cast<std::size_t>(b)] =
            static_cast<uint16_t>(report[static_cast<std::size_t>(2 * b + 1)] |
                                  report[static_cast<std::size_t>(2 * b + 2)] << 8);
    }
    if (entry[0] != 0) {
        return wrong("report 4 gives button 1 the address " + hex(entry[0], 4) +
                     ", but button 1 is never mapped");
    }
    for (int b = 1; b < kTableEntries; ++b) {
        const uint16_t start = entry[static_cast<std::size_t>(b)];
        // FF FF and 0 both mean the button has no records; any other address must fall inside the
        // data area.
        if (start != kNoRecordAddress && start != 0 &&
            (start < kDataAreaAddress || start >= kAddressSpace)) {
            return wrong("report 4 gives button " + std::to_string(b + 1) + " the address " +
                         hex(start, 4) + ", where no record can be (48 to 2047)");
        }
    }
    // As the read-back measures: to the next address that is not FF FF, or, with none, by
    // the records that carry the button's number.
    int position = kDataAreaAddress;
    // After one button is measured by counting records, every later button is counted too, as the
    // read-back does.
    bool endMark = false;
    for (int b = 1; b < kTableEntries; ++b) {
        const int number = b + 1;
        const uint16_t start = entry[static_cast<std::size_t>(b)];
        if (start == kNoRecordAddress || start == 0) {
            continue; // no records
        }
        if (start != position) {
            return wrong("report 4 gives button " + std::to_string(number) + " the address " +
                         hex(start, 4) + ", where its records do not begin (" +
                         std::to_string(position) + ")");
        }
        int length = 0;
        std::size_t next = static_cast<std::size_t>(b) + 1;
        // Buttons with FF FF have no records, so they are skipped to find the next real start
        // address.
        while (entry[next] == kNoRecordAddress) {
            ++next;
        }
        // The length is the gap to the next address; starts of 48 and 88 give 40 bytes.
        if (entry[next] != 0 && !endMark) {
            length = entry[next] - start;
        } else {
            endMark = true;
            // Counts whole records while their first byte carries this button's number and another
            // record still fits below address 2048.
            while (start + length + kRecordSize <= kAddressSpace &&
                   (report[static_cast<std::size_t>(start + length + 1)] & kRecordButtonBits) ==
                       number) {
                length += kRecordSize;
            }
        }
        // A next address below the start gives a negative length, and a gap that is not a multiple
        // of kRecordSize means part of a record.
        if (length < 0 || length % kRecordSize != 0 || start + length > kAddressSpace) {
            return wrong("report 4 gives button " + std::to_string(number) + " " +
                         std::to_string(length) + " bytes of records from address " +
                         std::to_string(start) + ": not whole records inside the report");
        }
        for (int i = 0; i < length / kRecordSize; ++i) {
            if (auto error = checkRecord(report, start + i * kRecordSize, number, i)) {
                return error;
            }
        }
        // Moves to the end of this button's records, where the next button with an address must
        // begin.
        position = start + length;
    }
    return std::nullopt;
}

} // namespace

// Returns an empty Status only when both reports pass.
Status CheckDeviceReports(const SettingsReport& report3, std::span<const uint8_t> report4)
{
    if (auto error = checkSettingsReport(report3)) {
        return *error;
    }
    if (auto error = checkButtonMapReport(report4)) {
        return *error;
    }
    return {};
}

} // namespace bexlan
