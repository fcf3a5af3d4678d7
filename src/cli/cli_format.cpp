/*
 * Converts between bytes and the text forms the command-line tool shows: hex byte strings in both
 * directions, one-line descriptions of macro events, and local timestamps. The parser accepts
 * loosely separated input, while the formatter produces only the single-spaced upper-case form, so
 * formatted text parses back to the same bytes.
 */
#include "cli/cli_format.h"

#include <cstdio>
#include <ctime>

#include "core/key_table.h"
#include "formats/sha256.h"
#include "text/text_codec.h"

namespace bexlan {
namespace {

bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ':' || c == ',' || c == '-';
}

// Names the five known button bits. Any other byte is shown as "buttons 0x" followed by its two
// hex digits.
std::string buttonWord(uint8_t bit)
{
    switch (bit) {
    case kLeftButtonBit:
        return "left";
    case kRightButtonBit:
        return "right";
    case kMiddleButtonBit:
        return "middle";
    case kBackButtonBit:
        return "button 5";
    case kForwardButtonBit:
        return "button 4";
    default:
        return "buttons 0x" + FormatHexBytes(std::span(&bit, 1));
    }
}

} // namespace

// Example: {0x03, 0xA1} gives "03 A1", and no bytes gives an empty string. The reservation is one
// character more than the result, since no space follows the last byte.
std::string FormatHexBytes(std::span<const uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const uint8_t byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// Example: "0x03,0x01" splits into the groups "03" and "01", giving two bytes, and "030102" gives
// three. A group of odd length such as "3", a bare "0x" or a non-hex digit fails the whole text.
// Empty or separator-only text gives an empty vector.
std::optional<std::vector<uint8_t>> ParseHexBytes(std::string_view text)
{
    std::vector<uint8_t> bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isSeparator(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !isSeparator(text[end])) {
            ++end;
        }
        std::string_view group = text.substr(i, end - i);
        if (group.starts_with("0x") || group.starts_with("0X")) {
            group.remove_prefix(2);
        }
        if (group.empty() || group.size() % 2 != 0) {
            return std::nullopt;
        }
        for (std::size_t k = 0; k < group.size(); k += 2) {
            const int high = HexDigitValue(group[k]);
            const int low = HexDigitValue(group[k + 1]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            bytes.push_back(static_cast<uint8_t>(high << 4 | low));
        }
        i = end;
    }
    return bytes;
}

std::string DescribeMacroEvent(const MacroEvent& event)
{
    switch (static_cast<MacroEventKind>(event.kind)) {
    case MacroEventKind::MacroKeyDown:
        return "key down " + FormatKeyCombination(event.Keys());
    case MacroEventKind::MacroKeyUp:
        return "key up " + FormatKeyCombination(event.Keys());
    case MacroEventKind::MacroDelay:
        return "delay " + std::to_string(event.DelayMs()) + " ms";
    case MacroEventKind::MacroMouseDown:
        // A mouse-down whose button byte is 0 and whose second byte is a wheel code is a wheel
        // step, not a button press.
        if (event.data[0] == 0 && event.data[1] == kMacroWheelUp) {
            return "wheel up";
        }
        if (event.data[0] == 0 && event.data[1] == kMacroWheelDown) {
            return "wheel down";
        }
        return "mouse down " + buttonWord(event.data[0]);
    case MacroEventKind::MacroMouseUp:
        return "mouse up " + buttonWord(event.data[0]);
    case MacroEventKind::MacroDpiStep:
        switch (event.data[0]) {
        case 0:
            return "DPI cycle";
        case 1:
            return "DPI up";
        case 2:
            return "DPI down";
        default:
            return "DPI step " + std::to_string(event.data[0]);
        }
    }
    // Reached by any kind value that the switch above does not handle.
    return "unknown event kind " + std::to_string(event.kind);
}

std::string FormatLocalTime(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // localtime_r is the POSIX re-entrant form. The formatted text is 19 characters, well within
    // the 32-byte buffer.
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace bexlan
