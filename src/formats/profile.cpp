#include "formats/profile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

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

constexpr std::array<Language, kLanguageCount> kLanguages{
    Language::Turkish, Language::TraditionalChinese, Language::English};

// Every key a profile in `language` holds, once each (labels shared by several regions, and
// the same label in other case, give one key).
std::vector<std::string> profileKeys(Language language)
{
    std::vector<std::string> keys;
    const auto add = [&](std::string key) {
        if (key.empty()) {
            return;
        }
        for (const std::string& known : keys) {
            if (EqualIgnoringAsciiCase(known, key)) {
                return;
            }
        }
        keys.push_back(std::move(key));
    };
    for (int region = 0; region < kRegionCount; ++region) {
        add(std::string(label(region, language)));
    }
    add(std::string(label(kMacroFileLabel, language)));
    for (const int entry : {kKeyComboLabel, kMacroImageLabel}) {
        for (int button = 0; button < kButtonCount; ++button) {
            add(numberedKey(entry, button, language));
        }
    }
    return keys;
}

const std::vector<std::string>& profileKeysOf(Language language)
{
    static const std::array<std::vector<std::string>, kLanguageCount> keys{
        profileKeys(Language::Turkish), profileKeys(Language::TraditionalChinese),
        profileKeys(Language::English)};
    return keys[static_cast<std::size_t>(language)];
}

// How many keys of the profile's section are keys of a profile in `language`.
int countProfileKeys(const IniFile& profile, Language language)
{
    int count = 0;
    for (const std::string& key : profileKeysOf(language)) {
        count += profile.Value(kProfileSection, key).has_value() ? 1 : 0;
    }
    return count;
}

// The language with the highest count; `preferred` unless another has more.
Language mostKeys(const std::array<int, kLanguageCount>& counts, Language preferred)
{
    Language best = preferred;
    for (const Language language : kLanguages) {
        if (counts[static_cast<std::size_t>(language)] > counts[static_cast<std::size_t>(best)]) {
            best = language;
        }
    }
    return best;
}

void restoreMacroLengths(SettingsRecord& record)
{
    for (int button = 0; button < kButtonCount; ++button) {
        record.MacroImageLength[button] = MacroImageLengthOf(record.MacroImage[button]);
    }
}

// Per region of `language`: whether its label is a key that other regions share.
const std::array<bool, kRegionCount>& sharedLabels(Language language)
{
    static const std::array<std::array<bool, kRegionCount>, kLanguageCount> shared = [] {
        std::array<std::array<bool, kRegionCount>, kLanguageCount> all{};
        for (const Language language : kLanguages) {
            auto& flags = all[static_cast<std::size_t>(language)];
            for (int a = 0; a < kRegionCount; ++a) {
                for (int b = a + 1; b < kRegionCount; ++b) {
                    if (!label(a, language).empty() &&
                        EqualIgnoringAsciiCase(label(a, language), label(b, language))) {
                        flags[a] = flags[b] = true;
                    }
                }
            }
        }
        return all;
    }();
    return shared[static_cast<std::size_t>(language)];
}

// A value the key gives, or nullopt when the key is missing (or empty, as GetInt takes it).
std::optional<int32_t> regionValue(const IniFile& profile, std::string_view key)
{
    const std::optional<std::string> text = profile.Value(kProfileSection, key);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return profile.GetInt(kProfileSection, key, 0);
}

// Reads the record's part of a profile: regions, macro file, key combinations and macro
// images, missing keys from `factory`, then repaired. The library is not touched.
ProfileRepairs readRecord(const IniFile& profile, Language language, const SettingsRecord& factory,
                          SettingsRecord& record)
{
    ProfileRepairs repairs;
    EntryOrigins origins;
    origins.fill(EntryOrigin::Kept);
    const std::array<bool, kRegionCount>& shared = sharedLabels(language);
    std::vector<std::string_view> missingKeys;
    for (int region = 0; region < kRegionCount; ++region) {
        const std::string_view key = label(region, language);
        if (key.empty()) {
            continue;
        }
        if (const std::optional<int32_t> value = regionValue(profile, key)) {
            record.RegionValues[region] = *value;
            origins[region] = shared[region] ? EntryOrigin::SharedKey : EntryOrigin::File;
            continue;
        }
        record.RegionValues[region] = factory.RegionValues[region];
        origins[region] = EntryOrigin::Factory;
        // Captions and push buttons hold nothing: only missing settings are worth a word,
        // each key once.
        const bool counted =
            std::any_of(missingKeys.begin(), missingKeys.end(),
                        [&](std::string_view seen) { return EqualIgnoringAsciiCase(seen, key); });
        if (FindSetting(region) != nullptr && !counted) {
            missingKeys.push_back(key);
        }
    }
    repairs.missing = static_cast<int>(missingKeys.size());
    repairs.outOfRange = RepairLoadedSettings(record, factory, origins);
    ChooseLightsByLevel(record);

    const std::string_view macroKey = label(kMacroFileLabel, language);
    if (profile.Value(kProfileSection, macroKey)) {
        record.MacroFilePath = profile.GetString(kProfileSection, macroKey, "");
    } else {
        record.MacroFilePath = factory.MacroFilePath;
        ++repairs.missing;
    }
    const auto readList = [&](int entry, int button, std::span<uint8_t> bytes,
                              std::span<const uint8_t> fallback) {
        const std::string key = numberedKey(entry, button, language);
        if (profile.Value(kProfileSection, key)) {
            DecodeByteList(profile.GetString(kProfileSection, key, ""), bytes);
        } else {
            std::copy(fallback.begin(), fallback.end(), bytes.begin());
            ++repairs.missing;
        }
    };
    for (int button = 0; button < kButtonCount; ++button) {
        readList(kKeyComboLabel, button, record.KeyCombo[button], factory.KeyCombo[button]);
    }
    for (int button = 0; button < kButtonCount; ++button) {
        readList(kMacroImageLabel, button, record.MacroImage[button], factory.MacroImage[button]);
    }
    restoreMacroLengths(record);
    return repairs;
}

// A macro file a profile names is opened when anything is there, so that a dangling link or
// an unreadable file is said rather than taken for no file.
bool macroFileThere(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::symlink_status(path, ec).type() !=
                                std::filesystem::file_type::not_found;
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

// The keys are the labels of our own tables, which an INI file always holds: a key that
// could not be stored is a fault of this program, not of the record.
void WriteProfileKeys(IniFile& file, const SettingsRecord& record, Language language)
{
    for (int region = 0; region < kRegionCount; ++region) {
        const std::string_view key = label(region, language);
        if (!key.empty()) {
            file.SetString(kProfileSection, key, hexValue(record.RegionValues[region])).value();
        }
    }
    file.SetString(kProfileSection, label(kMacroFileLabel, language), record.MacroFilePath).value();
    for (int button = 0; button < kButtonCount; ++button) {
        file.SetString(kProfileSection, numberedKey(kKeyComboLabel, button, language),
                       EncodeByteList(record.KeyCombo[button]))
            .value();
    }
    for (int button = 0; button < kButtonCount; ++button) {
        file.SetString(kProfileSection, numberedKey(kMacroImageLabel, button, language),
                       EncodeByteList(record.MacroImage[button]))
            .value();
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

SettingsRecord BuiltInFactoryRecord()
{
    SettingsRecord record;
    ResetToDefaults(record);
    ClearKeysAndMacros(record);
    return record;
}

SettingsRecord ReadFactoryRecord(const std::filesystem::path& path, Language preferred)
{
    SettingsRecord record = BuiltInFactoryRecord();
    if (const Result<ProfileDocument> profile = ReadProfile(path, preferred); profile) {
        static_cast<void>(
            readRecord(profile->document, profile->language, BuiltInFactoryRecord(), record));
    }
    return record;
}

ProfileApplied ApplyProfile(const IniFile& profile, Language language, int currentPage,
                            const SettingsRecord& factory, SettingsRecord& record,
                            MacroLibrary& library)
{
    ProfileApplied applied;
    applied.repairs = readRecord(profile, language, factory, record);

    if (macroFileThere(record.MacroFilePath)) {
        const std::string oldMacroPath = library.MacroFilePath;
        const std::string oldNamePath = library.MacroNameFilePath;
        const Status macros =
            LoadMacroLibrary(library, record.MacroFilePath, CodePageForLanguage(language));
        if (macros.ok()) {
            applied.macros = ProfileMacros::Loaded;
        } else {
            // The macros kept are not that file's, and keep their own paths, as they do when
            // the file is missing (a dangling link is one).
            library.MacroFilePath = oldMacroPath;
            library.MacroNameFilePath = oldNamePath;
            if (macros.code() != std::errc::no_such_file_or_directory) {
                applied.macroError = macros.error();
            }
        }
    }
    setPageEntries(record, currentPage);
    return applied;
}

bool ProfileOpensMacroFile(const std::filesystem::path& path, Language windowLanguage,
                           const SettingsRecord& factory)
{
    const Result<ProfileDocument> profile = ReadProfile(path, windowLanguage);
    if (!profile) {
        return false;
    }
    const std::string_view key = label(kMacroFileLabel, profile->language);
    return macroFileThere(profile->document.Value(kProfileSection, key)
                              ? profile->document.GetString(kProfileSection, key, "")
                              : factory.MacroFilePath);
}

Language DetectProfileLanguage(const IniFile& profile, Language preferred)
{
    std::array<int, kLanguageCount> counts{};
    for (const Language language : kLanguages) {
        counts[static_cast<std::size_t>(language)] = countProfileKeys(profile, language);
    }
    return mostKeys(counts, preferred);
}

Result<ProfileDocument> ReadProfile(const std::filesystem::path& path, Language preferred)
{
    const Result<std::vector<uint8_t>> bytes = ReadFileBytes(path, kMaxIniFileBytes);
    if (!bytes) {
        return MakeError(bytes.code(),
                         "cannot read profile " + QuotePath(path) + ": " + bytes.code().message());
    }
    ProfileDocument profile{IniFile::Parse(*bytes, CodePageForLanguage(preferred)), preferred};
    if (!profile.document.HasSection(kProfileSection)) {
        return MakeError(Errc::NotAProfile, QuotePath(path) + " is not a profile: it has no [" +
                                                std::string(kProfileSection) + "] section");
    }

    std::array<int, kLanguageCount> counts{};
    if (profile.document.Encoding() == TextEncoding::Ansi) {
        // Text without byte-order mark is in some code page: each language is read in its
        // own, so a Turkish or Chinese file is not judged by mis-decoded keys.
        std::array<std::optional<IniFile>, kLanguageCount> decoded;
        for (const Language language : kLanguages) {
            const auto at = static_cast<std::size_t>(language);
            decoded[at] = IniFile::Parse(*bytes, CodePageForLanguage(language));
            counts[at] = countProfileKeys(*decoded[at], language);
        }
        profile.language = mostKeys(counts, preferred);
        profile.document = std::move(*decoded[static_cast<std::size_t>(profile.language)]);
    } else {
        for (const Language language : kLanguages) {
            counts[static_cast<std::size_t>(language)] =
                countProfileKeys(profile.document, language);
        }
        profile.language = mostKeys(counts, preferred);
    }
    if (counts[static_cast<std::size_t>(profile.language)] == 0) {
        return MakeError(Errc::NotAProfile, QuotePath(path) + " is not a profile: its [" +
                                                std::string(kProfileSection) +
                                                "] section names no setting");
    }
    return profile;
}

std::vector<RecoveredSave> FinishInterruptedProfileSaves(const std::filesystem::path& path,
                                                         Language preferred)
{
    const std::filesystem::path paths[] = {path};
    std::vector<RecoveredSave> told = FinishInterruptedSaves(paths);
    const Result<ProfileDocument> profile = ReadProfile(path, preferred);
    if (!profile) {
        return told; // the load says why
    }
    const std::filesystem::path macros[] = {profile->document.GetString(
        kProfileSection, label(kMacroFileLabel, profile->language), "")};
    if (!macros[0].empty() && !SameFolder(FolderOf(macros[0]), FolderOf(path))) {
        std::vector<RecoveredSave> more = FinishInterruptedSaves(macros);
        told.insert(told.end(), std::make_move_iterator(more.begin()),
                    std::make_move_iterator(more.end()));
    }
    return told;
}

Result<ProfileLoad> LoadProfile(const std::filesystem::path& path, Language windowLanguage,
                                int currentPage, const SettingsRecord& factory,
                                SettingsRecord& record, MacroLibrary& library)
{
    std::error_code ec;
    if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found) {
        ResetToDefaults(record);
        ClearKeysAndMacros(record);
        // The library is the user's, not the profile's: emptying its records under their
        // names and file would make the next macro save write empty macros over that file.
        setPageEntries(record, currentPage);
        return ProfileLoad{ProfileSource::Defaults, windowLanguage, ProfileMacros::Kept, {}, {}};
    }
    Result<ProfileDocument> profile = ReadProfile(path, windowLanguage);
    if (!profile) {
        return profile.error();
    }
    // The library stays as it is when the macro file cannot be taken; the caller may say so.
    ProfileApplied applied =
        ApplyProfile(profile->document, profile->language, currentPage, factory, record, library);
    return ProfileLoad{ProfileSource::File, profile->language, applied.macros,
                       std::move(applied.macroError), applied.repairs};
}

} // namespace bexlan
