/*
 * Packs and unpacks the mouse's 10-byte command records and reads a button's 16-bit entry from the
 * button-map report. Both directions use the same bit layout, so decoding an encoded record gives
 * it back whenever the type fits in three bits and the button number in five.
 */
#include "core/device_record.h"

#include <algorithm>

namespace bexlan {

namespace {

constexpr uint8_t kTypeShift = 5;

} // namespace

// Byte 0: type in bits 7-5, button number in bits 4-0. Bytes 1-7: payload. Bytes 8-9: the
// tail, little-endian.
RecordBytes EncodeRecord(const DeviceRecord& record)
{
    RecordBytes bytes{};
    bytes[0] = static_cast<uint8_t>((static_cast<uint8_t>(record.type) & 0x07) << kTypeShift |
                                    (record.buttonNumber & kRecordButtonBits));
    std::copy(record.payload.begin(), record.payload.end(), bytes.begin() + 1);
    bytes[8] = static_cast<uint8_t>(record.tail & 0xFF);
    bytes[9] = static_cast<uint8_t>(record.tail >> 8);
    return bytes;
}

DeviceRecord DecodeRecord(std::span<const uint8_t, kRecordSize> bytes)
{
    DeviceRecord record;
    record.type = static_cast<RecordType>(bytes[0] >> kTypeShift);
    record.buttonNumber = bytes[0] & kRecordButtonBits;
    std::copy(bytes.begin() + 1, bytes.begin() + 8, record.payload.begin());
    record.tail = static_cast<uint16_t>(bytes[8] | bytes[9] << 8);
    return record;
}

uint16_t ButtonTableEntry(const ButtonMapReport& report, int buttonIndex)
{
    if (buttonIndex < 0 || buttonIndex >= kButtonCount) {
        return kNoRecordAddress;
    }
    // Entries are two bytes, little-endian, starting right after the report ID: button index 2
    // reads report[5] and report[6].
    return static_cast<uint16_t>(report[1 + 2 * buttonIndex] | report[2 + 2 * buttonIndex] << 8);
}

} // namespace bexlan
