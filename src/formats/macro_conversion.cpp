#include "formats/macro_conversion.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/key_table.h"
#include "formats/device_reports.h"

namespace bexlan {

namespace {

constexpr uint8_t typeByte(RecordType type)
{
    return static_cast<uint8_t>(static_cast<uint8_t>(type) << 5);
}

// The record of one event, or false for kinds that write none (delays included).
// Byte 0 is the record type with button number 0; bytes 8-9 (the delay) stay 0 here.
bool recordOf(const MacroEvent& event, RecordBytes& record)
{
    record.fill(0);
    switch (event.kind) {
    case 1: // a raw key record: byte 1 modifier byte, byte 2 one usage
        record[0] = typeByte(RecordType::KeyDown);
        record[1] = event.data[0];
        record[2] = event.data[1];
        return true;
    case static_cast<uint8_t>(MacroEventKind::MacroMouseDown):
        // byte 1 button mask, byte 2 wheel step
        record[0] = typeByte(RecordType::MouseDown);
        record[1] = event.data[0];
        record[2] = event.data[1];
        return true;
    case static_cast<uint8_t>(MacroEventKind::MacroMouseUp):
        record[0] = typeByte(RecordType::MouseUp);
        record[1] = event.data[0];
        record[2] = event.data[1];
        return true;
    case static_cast<uint8_t>(MacroEventKind::MacroKeyDown): {
        // bytes 1-7: modifier byte, then up to six usages
        record[0] = typeByte(RecordType::KeyDown);
        KeyboardReportBytes keys{};
        EncodeKeyCombination(event.Keys(), keys);
        std::copy(keys.begin(), keys.end(), record.begin() + 1);
        return true;
    }
    case static_cast<uint8_t>(MacroEventKind::MacroKeyUp):
        // A key record that holds no key releases whatever was down.
        record[0] = typeByte(RecordType::KeyDown);
        return true;
    case static_cast<uint8_t>(MacroEventKind::MacroDpiStep):
        // byte 1: 0 cycle, 1 up, 2 down
        record[0] = typeByte(RecordType::DpiStep);
        record[1] = event.data[0];
        return true;
    default:
        return false;
    }
}

// A record with where it came from, and what is held down once the mouse has run it.
struct ConvertedRecord {
    RecordBytes bytes;
    int event;         // index of the event that wrote it
    bool anythingHeld; // a key or mouse button is down after it
};

// The records of the macro, uncut, with the delays in their tails; no more than `limit`.
std::vector<ConvertedRecord> convertAll(const MacroRecord& macro,
                                        std::size_t limit = std::numeric_limits<std::size_t>::max())
{
    std::vector<ConvertedRecord> records;
    // A key record holds the whole keyboard's state; mouse records press and release the
    // buttons of their mask (a wheel step holds none).
    bool keysHeld = false;
    uint8_t buttonsHeld = 0;
    const int used = macro.UsedEvents();
    for (int i = 0; i < used; ++i) {
        const MacroEvent& event = macro.events[static_cast<std::size_t>(i)];
        if (event.Is(MacroEventKind::MacroDelay)) {
            if (!records.empty()) {
                // Little-endian in bytes 8-9 of the record written last.
                records.back().bytes[8] = event.data[1];
                records.back().bytes[9] = event.data[0];
            }
            continue;
        }
        RecordBytes record;
        if (!recordOf(event, record))
            continue;
        switch (static_cast<RecordType>(record[0] >> 5)) {
        case RecordType::KeyDown:
            keysHeld = std::any_of(record.begin() + 1, record.begin() + 8,
                                   [](uint8_t b) { return b != 0; });
            break;
        case RecordType::MouseDown:
            buttonsHeld |= record[1];
            break;
        case RecordType::MouseUp:
            buttonsHeld &= static_cast<uint8_t>(~record[1]);
            break;
        default:
            break;
        }
        records.push_back({record, i, keysHeld || buttonsHeld != 0});
        if (records.size() == limit)
            break;
    }
    return records;
}

} // namespace

int MacroButtonRecords(const MacroRecord& macro)
{
    return static_cast<int>(convertAll(macro).size());
}

MacroImageConversion ConvertMacroToImage(const MacroRecord& macro)
{
    // One record past what a button holds decides the cut; the rest cannot change it, and a
    // long macro converts as fast as a short one.
    const std::vector<ConvertedRecord> records = convertAll(macro, kMaxMacroRecords + 1);
    MacroImageConversion result;
    int kept = static_cast<int>(records.size());
    if (kept > kMaxMacroRecords) {
        // A cut inside a press would leave its key or button held on the mouse for good.
        kept = kMaxMacroRecords;
        while (kept > 0 && records[static_cast<std::size_t>(kept - 1)].anythingHeld)
            --kept;
        result.keptEvents = records[static_cast<std::size_t>(kept)].event;
        result.leftOutEvents = macro.UsedEvents() - result.keptEvents;
    } else {
        result.keptEvents = macro.UsedEvents();
    }
    for (int r = 0; r < kept; ++r) {
        const RecordBytes& bytes = records[static_cast<std::size_t>(r)].bytes;
        std::copy(bytes.begin(), bytes.end(),
                  result.image.begin() + static_cast<std::ptrdiff_t>(r * kRecordSize));
    }
    result.length = kept * kRecordSize;
    return result;
}

MacroRecord WithReleasesAtEnd(const MacroRecord& macro)
{
    MacroRecord released = macro;
    released.eventCount = macro.UsedEvents();
    // Presses still open, by event number; a release closes the latest press it matches.
    std::vector<int> open;
    for (int at = 0; at < released.eventCount; ++at) {
        const MacroEvent& event = released.events[static_cast<std::size_t>(at)];
        const bool buttonDown =
            event.Is(MacroEventKind::MacroMouseDown) && event.data[1] == 0 && event.data[0] != 0;
        if (event.Is(MacroEventKind::MacroKeyDown) || buttonDown) {
            open.push_back(at);
            continue;
        }
        const bool keyUp = event.Is(MacroEventKind::MacroKeyUp);
        if (!keyUp && !event.Is(MacroEventKind::MacroMouseUp))
            continue;
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            const MacroEvent& press = released.events[static_cast<std::size_t>(*it)];
            const bool matches =
                keyUp ? press.Is(MacroEventKind::MacroKeyDown) && press.Keys() == event.Keys()
                      : press.Is(MacroEventKind::MacroMouseDown) && press.data[0] == event.data[0];
            if (matches) {
                open.erase(std::next(it).base());
                break;
            }
        }
    }
    std::vector<int> dropped;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        const MacroEvent& press = released.events[static_cast<std::size_t>(*it)];
        const MacroEvent release = press.Is(MacroEventKind::MacroKeyDown)
                                       ? MacroEvent::KeyUp(press.Keys())
                                       : MacroEvent::MouseUp(press.data[0]);
        if (!released.Append(release))
            dropped.push_back(*it);
    }
    // Without room for a release the press goes: later events move up, from the last one.
    std::sort(dropped.rbegin(), dropped.rend());
    for (int at : dropped) {
        const int cost = MacroEventCost(released.events[static_cast<std::size_t>(at)].kind);
        std::move(released.events.begin() + at + 1, released.events.begin() + released.eventCount,
                  released.events.begin() + at);
        released.events[static_cast<std::size_t>(released.eventCount - 1)] = MacroEvent{};
        --released.eventCount;
        released.sizeCounter = static_cast<uint8_t>(std::max(released.sizeCounter - cost, 0));
    }
    return released;
}

std::string LeftOutEventNumbers(const MacroImageConversion& conversion)
{
    if (conversion.leftOutEvents <= 0)
        return {};
    const int first = conversion.keptEvents + 1;
    const int last = conversion.keptEvents + conversion.leftOutEvents;
    return first == last ? std::to_string(first)
                         : std::to_string(first) + "-" + std::to_string(last);
}

MacroImageConversion AssignMacroImage(SettingsRecord& settings, int buttonIndex,
                                      const MacroRecord& macro)
{
    if (buttonIndex < 0 || buttonIndex >= kButtonCount)
        return {};
    MacroImageConversion conversion = ConvertMacroToImage(macro);
    const auto button = static_cast<std::size_t>(buttonIndex);
    settings.MacroImage[button] = conversion.image;
    settings.MacroImageLength[button] = conversion.length;
    return conversion;
}

} // namespace bexlan
