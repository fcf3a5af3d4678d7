#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "core/macro_library.h"
#include "core/result.h"
#include "core/settings_record.h"
#include "formats/ini_file.h"
#include "formats/profile_repair.h"
#include "formats/save_recovery.h"
#include "text/language_tables.h"

namespace bexlan {

// A profile is an INI file, UTF-16LE with byte-order mark, with the one section "Setting".
// Its keys are the region labels of the language current at writing; a reader finds that
// language from the keys (DetectProfileLanguage):
//   <label of region k>=0x%x            RegionValues[k], for every region with a label;
//                                        a label shared by several regions ("S", "Middle",
//                                        "Off") holds the last of them and loads into all
//   <label 132>=<path>                   MacroFilePath
//   <label 133><button 1..10>=<list>     KeyCombo of the button, 10 bytes
//   <label 134><button 1..10>=<list>     MacroImage of the button, 255 bytes
// A byte list is every byte as three decimal digits and a comma: 7, 255 -> "007,255,".
inline constexpr std::string_view kProfileSection = "Setting";
inline constexpr int kMacroFileLabel = 132;
inline constexpr int kKeyComboLabel = 133;
inline constexpr int kMacroImageLabel = 134;

// Writes the record's keys into `file`, in the order a fresh file gets them: regions
// 0..130, the macro file, the ten key combinations, the ten macro images.
void WriteProfileKeys(IniFile& file, const SettingsRecord& record, Language language);

// A fresh profile document holding the record.
IniFile BuildProfile(const SettingsRecord& record, Language language);

// Replaces the file at `path` by the profile of `record`, whole or not at all: a failure
// leaves an existing file as it was.
Status SaveProfile(const std::filesystem::path& path, const SettingsRecord& record,
                   Language language);

// The language whose region labels name the most keys of the profile's "Setting" section
// (each key of the file counted once); a tie goes to `preferred`.
Language DetectProfileLanguage(const IniFile& profile, Language preferred);

// A profile file, parsed, with the language its keys are read in.
struct ProfileDocument {
    IniFile document;
    Language language;
};

// Reads the file at `path` as a profile in the language DetectProfileLanguage picks
// (`preferred` on a tie); a file without byte-order mark is decoded in the code page of
// that language. Fails, naming the file, when it is missing or cannot be read (the system's
// error code), and with Errc::NotAProfile when it has no [Setting] section or none of its
// keys is a key of a profile in any language.
Result<ProfileDocument> ReadProfile(const std::filesystem::path& path, Language preferred);

enum class ProfileSource {
    File,     // the record holds the file's values
    Defaults, // no file at `path`: the record holds the factory values
};

// Whether a profile's macros replaced the library.
enum class ProfileMacros {
    Kept,   // the profile names no macro file, or one that does not exist
    Loaded, // the library now holds the macro file the profile names
};

struct ProfileLoad {
    ProfileSource source;
    Language language; // the language of the file's keys; `windowLanguage` for Defaults
    ProfileMacros macros = ProfileMacros::Kept;
    // The macro file the profile names is there but could not be loaded; the settings were.
    std::optional<Error> macroError;
    // What the file lacked or held out of range (none for Defaults).
    ProfileRepairs repairs;
};

// The record of the built-in factory values: DefaultSettings, no key combinations, macros or
// macro file.
SettingsRecord BuiltInFactoryRecord();

// The factory profile's record: the profile at `path` (DefSet.ini) over the built-in values,
// which its own missing entries take; the built-in values when there is no readable profile
// there. Its macro file is not loaded.
SettingsRecord ReadFactoryRecord(const std::filesystem::path& path, Language preferred);

// Replaces the record from the profile at `path`, whatever language it was saved in
// (ReadProfile, `windowLanguage` on a tie), or by the factory values when there is no file
// there:
// - a file: ApplyProfile.
// - no file: DefaultSettings, empty key combinations and macro images; the library stays
//   as it is.
// In both cases MacroImageLength is taken from the macro images (MacroImageLengthOf) and
// the page entries from `currentPage` (1 advanced, 2 colour, anything else basic).
// On failure (ReadProfile's errors) nothing changes. A macro file that could not be loaded
// is no failure: the record is loaded all the same, the library and its file paths stay as
// they were, and macroError says why.
Result<ProfileLoad> LoadProfile(const std::filesystem::path& path, Language windowLanguage,
                                int currentPage, const SettingsRecord& factory,
                                SettingsRecord& record, MacroLibrary& library);

// Whether loading the profile at `path` would open a macro file into the library: the file
// the profile names (the factory's where it names none) is there. False when `path` is no
// readable profile.
bool ProfileOpensMacroFile(const std::filesystem::path& path, Language windowLanguage,
                           const SettingsRecord& factory);

struct ProfileApplied {
    ProfileMacros macros = ProfileMacros::Kept;
    // The macro file the profile names is there but could not be loaded (a FIFO, a device, a
    // link loop, not a macro file), so the caller can warn; the record was applied all the
    // same. A macro file that does not exist is no error: the button's macros travel in the
    // profile itself.
    std::optional<Error> macroError;
    ProfileRepairs repairs;
};

// The file branch of LoadProfile on a parsed document whose keys are in `language`:
// - every labelled entry of RegionValues gets its key's value, and the factory's when the
//   key is missing; unlabelled entries such as WheelLines keep theirs. MacroFilePath,
//   KeyCombo and MacroImage come from the file, or from the factory for missing keys;
// - the values are then repaired (RepairLoadedSettings) and each light's off/on choice
//   follows its level (ChooseLightsByLevel): a profile saying "Light off" at level 1 lights
//   the mouse, and shows so;
// - when the macro file it names exists, the library loads it (LoadMacroLibrary).
// A file the program wrote has every key, so `factory` only fills what others left out.
ProfileApplied ApplyProfile(const IniFile& profile, Language language, int currentPage,
                            const SettingsRecord& factory, SettingsRecord& record,
                            MacroLibrary& library);

// Before a profile is loaded: finishes the interrupted saves (FinishInterruptedSaves) in the
// profile's folder, then in the folder of the macro file the profile names, so the two are
// read as one save left them. What there is to tell, in that order.
std::vector<RecoveredSave> FinishInterruptedProfileSaves(const std::filesystem::path& path,
                                                         Language preferred);

// "000," per byte.
std::string EncodeByteList(std::span<const uint8_t> bytes);

// Byte i from the characters 4i, 4i+1, 4i+2 as (c0-'0')*100 + (c1-'0')*10 + (c2-'0')
// modulo 256; the comma is not looked at. A byte whose three characters are not all there
// is 0, so a missing or short list gives zeros.
void DecodeByteList(std::string_view text, std::span<uint8_t> bytes);

// Bytes in use of a macro image: 10 for each leading record whose first byte is not 0 (a
// record type is never 0), at most 25 records. A profile does not store the length.
int32_t MacroImageLengthOf(std::span<const uint8_t, kMacroImageSize> image);

} // namespace bexlan
