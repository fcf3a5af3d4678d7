#include "formats/profile.h"

#include <algorithm>
#include <cstdio>

#include "formats/atomic_file.h"
#include "formats/macro_file.h"

namespace bexlan {
namespace {

std::string_view label(int entry, Language language)
{
    return LookupText(TextTable::RegionLabelTable, entry, language);
}

std::string numberedKey(int entry, int button, Language language)
{
    return std::string(label(entry, language)) + std::to_string(button + 1);
}

std::string hexValue(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<uint32_t>(value));
    return text;
}

void setPageEntries(SettingsRecord& record, int currentPage)
{
    record[BasicPage] = currentPage != 1 && currentPage != 2 ? 1 : 0;
    record[AdvancedPage] = currentPage == 1 ? 1 : 0;
    record[ColorPage] = currentPage == 2 ? 1 : 0;
}

void restoreMacroLengths(SettingsRecord& record)
{
    for (int button = 0; button < kButtonCount; ++button) {
        record.MacroImageLength[button] = MacroImageLengthOf(record.MacroImage[button]);
    }
}

} // namespace

std::string EncodeByteList(std::span<const uint8_t> bytes)
{
    std::string text;
    text.reserve(4 * bytes.size());
    for (const uint8_t byte : bytes) {
        text += static_cast<char>('0' + byte / 100);
        text += static_cast<char>('0' + byte / 10 % 10);
        text += static_cast<char>('0' + byte % 10);
        text += ',';
    }
    return text;
}

void DecodeByteList(std::string_view text, std::span<uint8_t> bytes)
{
    // Only the bytes whose three digits are all there are decoded; the rest are 0.
    const std::size_t present = std::min(bytes.size(), (text.size() + 1) / 4);
    for (std::size_t i = 0; i < present; ++i) {
        const std::size_t at = 4 * i;
        const int value = (text[at] - '0') * 100 + (text[at + 1] - '0') * 10 + (text[at + 2] - '0');
        bytes[i] = static_cast<uint8_t>(value);
    }
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(present), bytes.end(), uint8_t{0});
}

int32_t MacroImageLengthOf(std::span<const uint8_t, kMacroImageSize> image)
{
    int32_t records = 0;
    while (records < kMaxMacroRecords && image[10 * records] != 0) {
        ++records;
    }
    return 10 * records;
}

void WriteProfileKeys(IniFile& file, const SettingsRecord& record, Language language)
{
    for (int region = 0; region < kRegionCount; ++region) {
        const std::string_view key = label(region, language);
        if (!key.empty()) {
            file.SetString(kProfileSection, key, hexValue(record.RegionValues[region]));
        }
    }
    file.SetString(kProfileSection, label(kMacroFileLabel, language), record.MacroFilePath);
    for (int button = 0; button < kButtonCount; ++button) {
        file.SetString(kProfileSection, numberedKey(kKeyComboLabel, button, language),
                       EncodeByteList(record.KeyCombo[button]));
    }
    for (int button = 0; button < kButtonCount; ++button) {
        file.SetString(kProfileSection, numberedKey(kMacroImageLabel, button, language),
                       EncodeByteList(record.MacroImage[button]));
    }
}

IniFile BuildProfile(const SettingsRecord& record, Language language)
{
    IniFile file(TextEncoding::Utf16Le);
    WriteProfileKeys(file, record, language);
    return file;
}

Status SaveProfile(const std::filesystem::path& path, const SettingsRecord& record,
                   Language language)
{
    return BuildProfile(record, language).Save(path);
}

Status ApplyProfile(const IniFile& profile, Language language, int currentPage,
                    SettingsRecord& record, MacroLibrary& library)
{
    for (int region = 0; region < kRegionCount; ++region) {
        const std::string_view key = label(region, language);
        if (!key.empty()) {
            record.RegionValues[region] = profile.GetInt(kProfileSection, key, 0);
        }
    }

    record.MacroFilePath = profile.GetString(kProfileSection, label(kMacroFileLabel, language), "");
    Status macros;
    std::error_code ec;
    const auto type = std::filesystem::symlink_status(record.MacroFilePath, ec).type();
    if (!record.MacroFilePath.empty() && type != std::filesystem::file_type::not_found) {
        macros = LoadMacroLibrary(library, record.MacroFilePath, CodePageForLanguage(language));
        if (macros.ok() || macros.code() == std::errc::no_such_file_or_directory) {
            macros = {}; // a dangling link is a missing file
        }
    }

    for (int button = 0; button < kButtonCount; ++button) {
        DecodeByteList(
            profile.GetString(kProfileSection, numberedKey(kKeyComboLabel, button, language), ""),
            record.KeyCombo[button]);
    }
    for (int button = 0; button < kButtonCount; ++button) {
        DecodeByteList(
            profile.GetString(kProfileSection, numberedKey(kMacroImageLabel, button, language), ""),
            record.MacroImage[button]);
    }
    restoreMacroLengths(record);
    setPageEntries(record, currentPage);
    if (!macros.ok()) {
        return MakeError(macros.code(),
                         "the macros of the profile were not loaded: " + macros.message());
    }
    return {};
}

ProfileLoadResult LoadProfile(const std::filesystem::path& path, Language language, int currentPage,
                              SettingsRecord& record, MacroLibrary& library)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        ResetToDefaults(record);
        ClearKeysAndMacros(record);
        for (auto& slot : library.MacroSlots) {
            slot = MacroRecord{};
        }
        setPageEntries(record, currentPage);
        return ProfileLoadResult::Defaults;
    }
    const auto profile = IniFile::Load(path, CodePageForLanguage(language));
    if (!profile) {
        return ProfileLoadResult::Unreadable;
    }
    // The window shows the library as it is; a macro file it could not take stays unloaded.
    [[maybe_unused]] const Status macros =
        ApplyProfile(*profile, language, currentPage, record, library);
    return ProfileLoadResult::Loaded;
}

} // namespace bexlan
