/*
 * Reads and writes the virtual mouse's text state file: a header line, the two reports as hex
 * lines, then optional fault lines. FormatVirtualMouseState writes the same keywords that
 * ParseVirtualMouseState accepts. Parsing goes line by line and stops at the first problem with an
 * Errc::Malformed error that names the line number.
 */
#include "device/virtual_mouse_state.h"

#include <optional>
#include <string_view>
#include <vector>

#include "text/text_codec.h"

namespace bexlan {

namespace {

constexpr std::string_view kHeader = "bexlan-virtual-mouse 1";

// Two lowercase digits per byte, high nibble first: 0x3A gives "3a".
std::string hex(std::span<const uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

// Takes both cases, so hand-edited uppercase digits parse too.
std::optional<uint8_t> hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

// A count of a fault line: a whole number up to a million, or "always".
std::optional<int> parseCount(std::string_view text, bool allowAlways)
{
    // Only count fields may say "always"; report IDs pass false.
    if (allowAlways && text == "always")
        return kAlwaysFaults;
    // At most seven digits keeps the value below 10,000,000, well within int; signs and spaces are
    // rejected by the digit loop.
    if (text.empty() || text.size() > 7)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The inverse of parseCount for the values it can return.
std::string countText(int count)
{
    return count == kAlwaysFaults ? "always" : std::to_string(count);
}

// The words of a line after its keyword, split at single spaces.
std::vector<std::string_view> words(std::string_view text)
{
    // Stops after four words; callers need exactly one or two, so any extra word fails the size
    // check. A doubled space yields an empty word, which parseCount rejects.
    std::vector<std::string_view> out;
    while (!text.empty() && out.size() < 4) {
        const std::size_t space = text.find(' ');
        out.push_back(text.substr(0, space));
        if (space == std::string_view::npos)
            break;
        text.remove_prefix(space + 1);
    }
    return out;
}

// Each parse error carries the 1-based line number.
Error malformed(std::size_t line, const std::string& what)
{
    return MakeError(Errc::Malformed, "line " + std::to_string(line) + ": " + what);
}

// Decodes one report line's hexadecimal digits into `out`, which has the report's size.
Status decodeReport(std::string_view digits, uint8_t reportId, std::span<uint8_t> out,
                    std::size_t line)
{
    // The length is checked first: an 8-byte report needs exactly 16 digits.
    const std::string name = "report " + std::to_string(reportId);
    if (digits.size() != out.size() * 2)
        return malformed(line, name + " needs " + std::to_string(out.size() * 2) +
                                   " hexadecimal digits, found " + std::to_string(digits.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto high = hexDigit(digits[2 * i]);
        const auto low = hexDigit(digits[2 * i + 1]);
        if (!high || !low)
            return malformed(line, name + " holds a character that is not hexadecimal");
        // Bytes are written before the ID check; on any error the whole parse fails, so partial
        // bytes never reach the caller.
        out[i] = static_cast<uint8_t>(*high << 4 | *low);
    }
    if (out[0] != reportId)
        return malformed(line, name + " does not begin with its report ID");
    return {};
}

} // namespace

// The order is header, comment lines, report3, report4, then any fault lines.
std::string FormatVirtualMouseState(const VirtualMouseMemory& memory,
                                    const VirtualMouseFaults& faults)
{
    std::string text(kHeader);
    text += "\n# Memory of the virtual mouse: the last report 3 and report 4 it accepted,\n"
            "# in hexadecimal, report ID first.\n";
    text += "report3 " + hex(memory.settings) + "\n";
    text += "report4 " + hex(memory.buttonMap) + "\n";
    for (const auto& [report, count] : faults.refusedSets)
        text += "refuse-sets " + std::to_string(report) + " " + countText(count) + "\n";
    for (const auto& [report, count] : faults.failedGets)
        text += "fail-gets " + std::to_string(report) + " " + countText(count) + "\n";
    if (faults.disconnectAfter)
        text += "disconnect-after " + std::to_string(*faults.disconnectAfter) + "\n";
    if (faults.noButtonMapInterface)
        text += "no-button-map-interface\n";
    return text;
}

// The parse fills a local state and returns it only at the end, so on failure the caller gets no
// partial result.
Result<VirtualMouseState> ParseVirtualMouseState(std::span<const uint8_t> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    VirtualMouseState state;
    VirtualMouseMemory& parsed = state.memory;
    VirtualMouseFaults& parsedFaults = state.faults;
    bool headerSeen = false;
    bool settingsSeen = false;
    bool buttonMapSeen = false;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A last line without a newline is still read; pos then moves past the end and the loop
        // stops.
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // Lets files with CRLF line ends parse.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // The header must be the very first line, exactly; a comment or blank line before it is an
        // error.
        if (!headerSeen) {
            if (line != kHeader)
                return malformed(lineNumber, "not a virtual mouse state file (expected \"" +
                                                 std::string(kHeader) + "\")");
            headerSeen = true;
            continue;
        }
        if (line.empty() || line.starts_with('#'))
            continue;
        // The keyword runs up to the first space, and the value is everything after it; a line
        // with no space has an empty value.
        const std::size_t space = line.find(' ');
        const std::string_view keyword = line.substr(0, space);
        const std::string_view value =
            space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
        bool* seen = nullptr;
        Status result;
        if (keyword == "report3") {
            seen = &settingsSeen;
            result = decodeReport(value, kSettingsReportId, parsed.settings, lineNumber);
        } else if (keyword == "report4") {
            seen = &buttonMapSeen;
            result = decodeReport(value, kButtonMapReportId, parsed.buttonMap, lineNumber);
        } else if (keyword == "refuse-sets" || keyword == "fail-gets") {
            const auto args = words(value);
            auto& table =
                keyword == "refuse-sets" ? parsedFaults.refusedSets : parsedFaults.failedGets;
            // Needs exactly two words, and the report must be the settings or button-map report.
            const auto report = args.size() == 2 ? parseCount(args[0], false) : std::nullopt;
            const auto count = args.size() == 2 ? parseCount(args[1], true) : std::nullopt;
            if (!report || (*report != kSettingsReportId && *report != kButtonMapReportId) ||
                !count)
                return malformed(lineNumber, std::string(keyword) +
                                                 " takes a report (3 or 4) and a count or "
                                                 "\"always\"");
            // A second line for the same fault and report is an error rather than an override.
            if (!table.emplace(static_cast<uint8_t>(*report), *count).second)
                return malformed(lineNumber, std::string(keyword) + " " + std::to_string(*report) +
                                                 " appears twice");
            continue;
        } else if (keyword == "disconnect-after") {
            const auto args = words(value);
            const auto count = args.size() == 1 ? parseCount(args[0], false) : std::nullopt;
            if (!count)
                return malformed(lineNumber, "disconnect-after takes a number of transfers");
            if (parsedFaults.disconnectAfter)
                return malformed(lineNumber, "disconnect-after appears twice");
            parsedFaults.disconnectAfter = *count;
            continue;
        } else if (keyword == "no-button-map-interface") {
            if (!value.empty())
                return malformed(lineNumber, "no-button-map-interface takes nothing after it");
            parsedFaults.noButtonMapInterface = true;
            continue;
        } else {
            return malformed(lineNumber, "unknown entry " + QuoteForMessage(keyword.substr(0, 32)));
        }
        // A second report line is rejected even when its own digits are valid; the duplicate check
        // comes before the decode result is looked at.
        if (*seen)
            return malformed(lineNumber, std::string(keyword) + " appears twice");
        if (!result.ok())
            return result.error();
        *seen = true;
    }
    // Empty input never reaches the header check inside the loop.
    if (!headerSeen)
        return MakeError(Errc::Malformed, "the file is empty");
    // With both reports missing, the message names report3.
    if (!settingsSeen || !buttonMapSeen)
        return MakeError(Errc::Malformed,
                         std::string("the file lacks ") + (settingsSeen ? "report4" : "report3"));
    return state;
}

} // namespace bexlan
