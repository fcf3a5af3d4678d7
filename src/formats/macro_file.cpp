/*
 * Loads and saves a macro library stored as two files: a binary macro file (a 64-byte header with
 * signature and count, then fixed-size records) and an INI name file beside it. Loading sets both
 * paths, reads the records through takeRecords with the count capped at kMaxMacroCount, and reads
 * names only when the macro file was taken. ReadMacroNames empties every name before filling the
 * first "Number" slots. Saving builds both files from the library and hands them to
 * WriteFilesAtomically in one call.
 */
#include "formats/macro_file.h"

#include <algorithm>
#include <filesystem>

#include "formats/atomic_file.h"

namespace bexlan {

namespace {

uint32_t readUint32(std::span<const uint8_t> bytes, std::size_t at)
{
    // Little-endian; the caller guarantees four bytes from `at`. For example, bytes 01 02 00 00
    // give 0x0201 = 513.
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

bool hasSignature(std::span<const uint8_t> head)
{
    // Compares all 26 signature bytes, including the final zero.
    return head.size() >= MacroSignature.size() &&
           std::equal(MacroSignature.begin(), MacroSignature.end(), head.begin());
}

// Clears the library's macros and fills them from `records`, the bytes after the header
// (possibly fewer than `count` whole records).
void takeRecords(uint32_t count, std::span<const uint8_t> records, MacroLibrary& library)
{
    // MacroCount takes the capped count even when the bytes hold fewer records; those slots stay
    // as clear() left them.
    library.MacroCount = std::min(count, kMaxMacroCount);
    library.MacroSlots.clear();
    for (uint32_t i = 0; i < library.MacroCount; ++i) {
        const std::size_t start = static_cast<std::size_t>(i) * kMacroRecordSize;
        if (start >= records.size())
            break;
        // A record cut short by the end of the file keeps zero bytes where data is missing.
        MacroRecord::Image image{};
        // With 3000 record bytes and 2824-byte records, record 1 starts at 2824, gets 176 bytes
        // and keeps the rest zero.
        const std::size_t available = std::min(kMacroRecordSize, records.size() - start);
        std::copy_n(records.begin() + static_cast<std::ptrdiff_t>(start), available, image.begin());
        library.MacroSlots[i] = MacroRecord::FromImage(image);
    }
}

// Leading decimal digits of `text`, saturating far above any count that matters.
uint32_t leadingNumber(std::string_view text)
{
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // Capping at 1,000,000 keeps value * 10 + 9 within uint32. For example, "12a" gives 12,
        // and an empty or non-digit start gives 0.
        value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(c - '0'), 1'000'000);
    }
    return value;
}

// At most kMaxMacroNameLength UTF-16 units, never splitting a surrogate pair.
std::string limitNameLength(const std::string& name)
{
    // Byte count alone settles most names without converting to UTF-16.
    if (name.size() <= kMaxMacroNameLength)
        return name; // UTF-8 never needs fewer bytes than UTF-16 units
    std::u16string wide = Utf8ToUtf16(name);
    if (wide.size() <= kMaxMacroNameLength)
        return name;
    std::size_t cut = kMaxMacroNameLength;
    // A high surrogate as the last kept unit would lose its partner. With one at index 254, cut
    // becomes 254.
    if (wide[cut - 1] >= 0xD800 && wide[cut - 1] <= 0xDBFF)
        --cut;
    wide.resize(cut);
    return Utf16ToUtf8(wide);
}

} // namespace

std::string MacroNameFilePathFor(std::string_view macroFilePath)
{
    // Only '/' counts as a separator. A dot before it (as in "a.b/set") is not an extension,
    // giving "a.b/set.name".
    const std::size_t slash = macroFilePath.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = macroFilePath.rfind('.');
    if (dot == std::string_view::npos || dot < nameStart)
        return std::string(macroFilePath) + ".name";
    // "/m/set.mac" becomes "/m/set.name", and "x." becomes "x.name".
    return std::string(macroFilePath.substr(0, dot + 1)) + "name";
}

Status ReadMacroFileBytes(std::span<const uint8_t> bytes, MacroLibrary& library)
{
    if (bytes.size() < kMacroHeadSize || !hasSignature(bytes))
        return MakeError(Errc::NotAMacroFile, "not a macro file");
    // The header is checked before takeRecords, so an error leaves the library untouched.
    takeRecords(readUint32(bytes, kMacroCountOffset), bytes.subspan(kMacroHeadSize), library);
    return {};
}

Status ReadMacroFile(MacroLibrary& library)
{
    const std::filesystem::path path(library.MacroFilePath);
    // Only the records that are used are read, however large the file or its count.
    const auto bytes = ReadFileStart(path, kMacroHeadSize + kMaxMacroCount * kMacroRecordSize);
    if (!bytes)
        return bytes.error();
    if (bytes->size() < kMacroHeadSize || !hasSignature(*bytes))
        return MakeError(Errc::NotAMacroFile, QuotePath(path) + " is not a macro file");
    const std::span<const uint8_t> all(*bytes);
    const uint32_t count = std::min(readUint32(all, kMacroCountOffset), kMaxMacroCount);
    // For a count of 2 and 3000 bytes after the header, used is min(3000, 5648) = 3000, and the
    // short second record is zero-filled.
    const std::size_t used =
        std::min(all.size() - kMacroHeadSize, static_cast<std::size_t>(count) * kMacroRecordSize);
    takeRecords(count, all.subspan(kMacroHeadSize, used), library);
    return {};
}

void ReadMacroNames(const IniFile& names, MacroLibrary& library)
{
    for (std::string& name : library.MacroNames)
        name.clear();
    // Key "Macro_1" names slot 0. Slots at or past the count stay empty from the clearing loop.
    const uint32_t count = std::min<uint32_t>(
        leadingNumber(names.GetString(kMacroNumSection, kMacroNumberKey, "")), kMacroSlotCount);
    for (uint32_t i = 0; i < count; ++i) {
        const std::string key = "Macro_" + std::to_string(i + 1);
        library.MacroNames[i] = limitNameLength(names.GetString(kMacroNameSection, key, ""));
    }
}

void ReadMacroNames(MacroLibrary& library, CodePage ansi)
{
    if (library.MacroNameFilePath.empty()) {
        ReadMacroNames(IniFile(), library);
        return;
    }
    const auto names = IniFile::Load(std::filesystem::path(library.MacroNameFilePath), ansi);
    // A name file that fails to load counts as an empty one, so every name ends up cleared.
    ReadMacroNames(names ? *names : IniFile(), library);
}

Status LoadMacroLibrary(MacroLibrary& library, std::string_view path, CodePage ansi)
{
    library.MacroFilePath = std::string(path);
    library.MacroNameFilePath = MacroNameFilePathFor(path);
    Status status = ReadMacroFile(library);
    // Names of another file would no longer match the macros kept.
    if (status) {
        ReadMacroNames(library, ansi);
    }
    return status;
}

std::vector<uint8_t> BuildMacroFile(const MacroLibrary& library)
{
    // Uses the same cap as the reader, so a saved file always reloads with the same count.
    const uint32_t count = std::min(library.MacroCount, kMaxMacroCount);
    std::vector<uint8_t> bytes(kMacroHeadSize + static_cast<std::size_t>(count) * kMacroRecordSize);
    std::copy(MacroSignature.begin(), MacroSignature.end(), bytes.begin());
    // Writes the count little-endian. The reserved bytes 26..59 stay zero from the vector's
    // initialisation.
    for (int i = 0; i < 4; ++i)
        bytes[kMacroCountOffset + static_cast<std::size_t>(i)] =
            static_cast<uint8_t>(count >> (8 * i));
    for (uint32_t i = 0; i < count; ++i) {
        const std::size_t start = kMacroHeadSize + static_cast<std::size_t>(i) * kMacroRecordSize;
        library.MacroSlots[i].ToImage(
            std::span<uint8_t, kMacroRecordSize>(bytes.data() + start, kMacroRecordSize));
    }
    return bytes;
}

IniFile BuildMacroNameFile(const MacroLibrary& library)
{
    const uint32_t count = std::min(library.MacroCount, kMaxMacroCount);
    IniFile names(TextEncoding::Utf16Le);
    // Fixed names, always stored; only the values are the user's.
    names.SetString(kMacroNumSection, kMacroNumberKey, std::to_string(count)).value();
    for (uint32_t i = 0; i < count; ++i)
        names.SetString(kMacroNameSection, "Macro_" + std::to_string(i + 1), library.MacroNames[i])
            .value();
    return names;
}

Result<MacroLibraryFiles> BuildMacroLibraryFiles(const MacroLibrary& library)
{
    // Both paths are checked before anything is built, so a failed call produces no bytes.
    if (library.MacroFilePath.empty())
        return MakeError(std::errc::invalid_argument, "no macro file is open");
    if (library.MacroNameFilePath.empty())
        return MakeError(std::errc::invalid_argument,
                         "no name file for " + QuotePath(library.MacroFilePath));
    // The name file is written from scratch, so names of deleted macros disappear.
    return MacroLibraryFiles{BuildMacroFile(library), BuildMacroNameFile(library).Serialize()};
}

Status SaveMacroLibrary(const MacroLibrary& library)
{
    const auto files = BuildMacroLibraryFiles(library);
    if (!files)
        return files.error();
    // The macro file is listed before its name file.
    const FileToWrite staged[] = {
        {std::filesystem::path(library.MacroFilePath), files->macroFile},
        {std::filesystem::path(library.MacroNameFilePath), files->nameFile},
    };
    return WriteFilesAtomically(staged);
}

} // namespace bexlan
