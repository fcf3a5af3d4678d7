/*
 * Tests saving and loading profiles end to end. A file written in each of the three languages is
 * loaded under each window language. The tests also cover language detection by keys, files
 * without a byte-order mark, shared keys, entries without a key, the current page, refusal of
 * files that are no profile, the macro file a profile names, macro image lengths, the byte-list
 * text and a save that is cut short. ProfileTest gives each test its own emptied temporary folder
 * and a fresh MacroLibrary. distinctRecord and wholeRecord give each entry its own value, so a
 * value loaded into the wrong region shows.
 */
#include "formats/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "formats/atomic_file.h"
#include "formats/device_reports.h"
#include "formats/macro_file.h"

namespace bexlan {
namespace {

namespace fs = std::filesystem;

// Used both as the language a file is written in and as the window language it is loaded in.
constexpr Language kLanguages[] = {Language::Turkish, Language::TraditionalChinese,
                                   Language::English};

std::string_view labelOf(int region, Language language)
{
    // An empty label means the region has no key in that language.
    return LookupText(TextTable::RegionLabelTable, region, language);
}

bool labelled(int region, Language language)
{
    return !labelOf(region, language).empty();
}

// A record in which every entry, key and macro byte is told apart from the others.
SettingsRecord distinctRecord()
{
    SettingsRecord record;
    for (int region = 0; region < kRegionCount; ++region) {
        // For example, region 3 holds 1021. No two regions share a value, so a key read into the
        // wrong region cannot match.
        record.RegionValues[region] = 1000 + region * 7;
    }
    // Negative values check that the sign survives: -1 is written as 0xffffffff.
    record.RegionValues[Button2] = -1;
    record.RegionValues[C3] = INT32_MIN;
    for (int button = 0; button < kButtonCount; ++button) {
        for (int i = 0; i < kKeyCombinationLength; ++i) {
            record.KeyCombo[button][i] = static_cast<uint8_t>(button * 10 + i + 1);
        }
        for (int i = 0; i < kMacroImageSize; ++i) {
            record.MacroImage[button][i] = static_cast<uint8_t>(i * 3 + button);
        }
        record.MacroImage[button][0] = 0x20; // records start with a non-zero type
    }
    // The space and the non-ASCII letters check that the path survives each encoding.
    record.MacroFilePath = "/nowhere/makro dosyası/şablon.mac";
    return record;
}

std::string utf8Of(const std::vector<uint8_t>& utf16le)
{
    std::u16string units;
    // Starts at byte 2, which skips the byte-order mark, and pairs the bytes little-endian. For
    // example, FF FE 41 00 gives "A". An odd last byte is ignored.
    for (std::size_t i = 2; i + 1 < utf16le.size(); i += 2) {
        units += static_cast<char16_t>(utf16le[i] | utf16le[i + 1] << 8);
    }
    return Utf16ToUtf8(units);
}

class ProfileTest : public testing::Test {
protected:
    // The folder is named by process id and test name, so parallel runs do not share it. Removing
    // it first clears anything left by an earlier run that was killed.
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() /
                ("bexlan_profile_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static std::vector<uint8_t> readBytes(const fs::path& path)
    {
        // Gives an empty vector whenever ReadFileBytes returns no value, so comparing the bytes
        // still works after a failed read.
        auto bytes = ReadFileBytes(path, kMaxIniFileBytes);
        return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
    }

    fs::path m_dir;
    std::unique_ptr<MacroLibrary> m_library = std::make_unique<MacroLibrary>();
};

// What the window could save: every setting in range and away from the factory's, and every
// other entry told apart from the rest.
SettingsRecord wholeRecord()
{
    // Builds on distinctRecord, then brings every setting into range so that loading repairs
    // nothing.
    SettingsRecord record = distinctRecord();
    for (int button = 0; button < kButtonCount; ++button) {
        // Button 0 gets 13, button 1 gets 15, and so on.
        record.RegionValues[button] = 13 + 2 * button; // the base and advanced commands
    }
    // The last member of each group is chosen and the others are cleared, so exactly one is set
    // and it is not the first.
    for (const RadioGroup group : {RadioGroup::LightMode, RadioGroup::ReportRate,
                                   RadioGroup::WheelMode, RadioGroup::Profile}) {
        const std::span<const Region> members = RadioGroupMembers(group);
        for (const Region member : members) {
            record[member] = member == members.back() ? 1 : 0;
        }
    }
    // Not the shared "Middle" and "Off", which hold only the breathing speed's value.
    for (const Region region :
         {BrightHigh, BrightMiddle, BrightOff, BreathQuick, BreathMiddle, BreathOff}) {
        record[region] = 0;
    }
    record[BrightLow] = record[BreathSlow] = 1;
    record[RLED] = 0; // light 1 off, 2 and 3 on
    record[LightOff1] = record[AlwaysOn2] = record[AlwaysOn3] = 1;
    record[AlwaysOn1] = record[LightOff2] = record[LightOff3] = 0;
    record[YLED] = 7;
    record[GLED] = 16;
    record[HShine] = 5;
    record[SpareLevel1] = record[SpareLevel2] = record[SpareLevel3] = 3;
    record[Breathing] = record[EnhancedPrecision] = 1;
    record[XDpi] = 3;
    record[XSpeed] = -1;  // a desktop speed of 1
    record[XScroll] = 29; // 30 lines a notch
    record[XDblClk] = 7;
    // Relies on C0 to C8 being consecutive regions; each colour gets its own value.
    for (int colour = C0; colour <= C8; ++colour) {
        record.RegionValues[colour] = 0x123456 + colour;
    }
    return record;
}

TEST_F(ProfileTest, SavedInAnyLanguageLoadsWholeInEveryWindowLanguage)
{
    const SettingsRecord saved = wholeRecord();
    const fs::path path = m_dir / "Setting3.ini";
    // The same path is overwritten for each written language, and then loaded under all three
    // window languages.
    for (const Language written : kLanguages) {
        ASSERT_TRUE(SaveProfile(path, saved, written));
        for (const Language window : kLanguages) {
            SCOPED_TRACE(testing::Message() << "saved in " << static_cast<int>(written)
                                            << ", loaded in " << static_cast<int>(window));
            SettingsRecord loaded = wholeRecord();
            // Regions without a setting entry get -7. The checks below expect that value back
            // wherever the written language gives the region no key.
            for (int region = 0; region < kRegionCount; ++region) {
                if (FindSetting(region) == nullptr) {
                    loaded.RegionValues[region] = -7;
                }
            }
            // -7 is below the range of the spare levels, so the load has to bring them into range.
            loaded[SpareLevel1] = loaded[SpareLevel2] = loaded[SpareLevel3] = -7;
            const Result<ProfileLoad> result =
                LoadProfile(path, window, 0, BuiltInFactoryRecord(), loaded, *m_library);
            ASSERT_TRUE(result) << result.message();
            EXPECT_EQ(result->source, ProfileSource::File);
            // The language detected comes from the file's keys, never from the window.
            EXPECT_EQ(result->language, written);
            EXPECT_EQ(result->repairs, ProfileRepairs{});
            // Unsaved levels keep what they had, brought into range.
            EXPECT_EQ(loaded[SpareLevel1], 0);

            // A key shared by several regions holds the last of them and loads into all.
            for (int region = 0; region < kRegionCount; ++region) {
                SCOPED_TRACE(region);
                // Page entries follow the current page, and spare levels are checked above, so
                // neither is compared here.
                if ((region >= BasicPage && region <= ColorPage) ||
                    (region >= SpareLevel1 && region <= SpareLevel3)) {
                    continue;
                }
                int32_t expected = -7;
                // The loop runs over every region, including this one. So the expected value is
                // the saved value of the highest-numbered region whose label matches, ignoring
                // ASCII case. That region is the last written to the shared key.
                if (labelled(region, written)) {
                    for (int other = 0; other < kRegionCount; ++other) {
                        if (EqualIgnoringAsciiCase(labelOf(other, written),
                                                   labelOf(region, written))) {
                            expected = saved.RegionValues[other];
                        }
                    }
                }
                if (region == WheelLines) {
                    expected = 0; // WheelScreen is chosen
                }
                EXPECT_EQ(loaded.RegionValues[region], expected);
            }
            // The lists and the path must load exactly as saved, in every pair of languages.
            EXPECT_EQ(loaded.KeyCombo, saved.KeyCombo);
            EXPECT_EQ(loaded.MacroImage, saved.MacroImage);
            EXPECT_EQ(loaded.MacroFilePath, saved.MacroFilePath);
        }
    }
}

TEST(ProfileLanguageTest, TheLanguageWithTheMostKeysWinsAndTiesGoToThePreferredOne)
{
    SettingsRecord record;
    ResetToDefaults(record);
    // Holds the keys of all three languages, Turkish first, so each language counts the same
    // number of keys.
    IniFile everyLanguage = BuildProfile(record, Language::Turkish);
    WriteProfileKeys(everyLanguage, record, Language::TraditionalChinese);
    WriteProfileKeys(everyLanguage, record, Language::English);
    // Keys every language shares, and one that is English only.
    IniFile shared;
    ASSERT_TRUE(shared.SetString(kProfileSection, "Button2", "0x1"));
    ASSERT_TRUE(shared.SetString(kProfileSection, "XDpi", "0x3"));
    IniFile sharedAndEnglish = shared;
    // Keys ignore ASCII case.
    ASSERT_TRUE(sharedAndEnglish.SetString(kProfileSection, "BREATHING", "0x1"));

    // Each language counts how many of its keys the file holds. A tie goes to the preferred
    // language, so "every language" and "shared keys only" give whatever language is preferred.
    // BREATHING, matched despite its case, gives English one key more and beats a preference for
    // Turkish.
    const struct {
        const char* name;
        IniFile file;
        Language preferred;
        Language expected;
    } cases[] = {
        {"Turkish file", BuildProfile(record, Language::Turkish), Language::English,
         Language::Turkish},
        {"Chinese file", BuildProfile(record, Language::TraditionalChinese), Language::Turkish,
         Language::TraditionalChinese},
        {"English file", BuildProfile(record, Language::English), Language::TraditionalChinese,
         Language::English},
        {"every language", everyLanguage, Language::English, Language::English},
        {"every language", everyLanguage, Language::TraditionalChinese,
         Language::TraditionalChinese},
        {"shared keys only", shared, Language::TraditionalChinese, Language::TraditionalChinese},
        {"one English key more", sharedAndEnglish, Language::Turkish, Language::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.name << ", preferring " << static_cast<int>(c.preferred));
        EXPECT_EQ(DetectProfileLanguage(c.file, c.preferred), c.expected);
    }
}

TEST_F(ProfileTest, FilesWithoutByteOrderMarkAreReadInTheCodePageOfTheirLanguage)
{
    SettingsRecord saved;
    ResetToDefaults(saved);
    saved[Breathing] = 1; // a key whose label differs between the languages
    saved[XDpi] = 3;
    // Big5 bytes are no UTF-8, and mean nothing in the English code page.
    for (const Language written : {Language::TraditionalChinese}) {
        // Serialize gives UTF-16LE text with a byte-order mark, which utf8Of turns into UTF-8 to
        // be re-encoded.
        const std::vector<uint8_t> utf16 = BuildProfile(saved, written).Serialize();
        // The text is re-encoded in the code page of the written language, with no byte-order
        // mark.
        const std::optional<std::string> ansi =
            EncodeCodePage(utf8Of(utf16), CodePageForLanguage(written));
        ASSERT_TRUE(ansi);
        const fs::path path = m_dir / "ansi.ini";
        ASSERT_TRUE(WriteFileAtomically(
            path, std::span(reinterpret_cast<const uint8_t*>(ansi->data()), ansi->size())));
        SettingsRecord loaded;
        // The window is English, so the code page has to follow from the file's keys and not from
        // the window's language.
        const Result<ProfileLoad> result =
            LoadProfile(path, Language::English, 0, BuiltInFactoryRecord(), loaded, *m_library);
        ASSERT_TRUE(result) << result.message();
        EXPECT_EQ(result->language, written);
        // Breathing reads as 1 only if its key was decoded in the right code page.
        EXPECT_EQ(loaded[Breathing], 1);
        EXPECT_EQ(loaded[XDpi], 3);
    }
}

TEST_F(ProfileTest, SharedKeysHoldTheLastEntryWritten)
{
    // The shared Middle and Off keys hold the breathing speed's values, so BrightMiddle and
    // BrightOff load as 0. BreathQuick keeps its own 1.
    SettingsRecord saved;
    saved[BrightMiddle] = 1;
    saved[BreathQuick] = 1;
    saved[BrightOff] = 5;
    saved.RegionValues[51] = 3;
    saved.RegionValues[80] = 9;
    const fs::path path = m_dir / "p.ini";
    for (const Language language : kLanguages) {
        ASSERT_TRUE(SaveProfile(path, saved, language));
        SettingsRecord loaded;
        ASSERT_TRUE(LoadProfile(path, language, 0, BuiltInFactoryRecord(), loaded, *m_library));
        EXPECT_EQ(loaded[BrightMiddle], 0);
        EXPECT_EQ(loaded[BreathQuick], 1);
        EXPECT_EQ(loaded[BrightOff], 0);
        // Regions 51, 78, 79 and 80 share one key. Region 80 is written last, so its 9 loads into
        // all four and the 3 of region 51 is lost.
        for (const int slider : {51, 78, 79, 80}) {
            EXPECT_EQ(loaded.RegionValues[slider], 9);
        }
    }
}

TEST_F(ProfileTest, FileHoldsTheDocumentedTextInWritingOrder)
{
    SettingsRecord record;
    record[Button1] = 1;
    record[Button2] = -1;
    record[SingleColor] = 1;
    record[C0] = 0x00FF0000;
    record.KeyCombo[0][0] = 7;
    record.KeyCombo[0][9] = 255;
    record.MacroFilePath = "/home/u/m.mac";
    const fs::path path = m_dir / "p.ini";
    ASSERT_TRUE(SaveProfile(path, record, Language::English));

    const auto bytes = readBytes(path);
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the UTF-16 little-endian byte-order mark.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    const std::string text = utf8Of(bytes);
    // rfind at position 0 tests for a prefix. The section header comes first, then the buttons in
    // region order, each line ending in CRLF.
    EXPECT_EQ(text.rfind("[Setting]\r\nButton1=0x1\r\nButton2=0xffffffff\r\nButton3=0x0\r\n", 0),
              0u);
    // A key that contains spaces is written as it stands.
    EXPECT_NE(text.find("\r\n800     1600     2400      3000     4000=0x0\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSingle Color=0x1\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nC0=0xff0000\r\n"), std::string::npos);
    // The macro path is followed by the key-combination lists. Each byte is written as three
    // decimal digits and a comma, so 7 becomes "007," and 255 becomes "255,".
    EXPECT_NE(text.find("\r\nMacros Files=/home/u/m.mac\r\nKeyboard Settings1="
                        "007,000,000,000,000,000,000,000,000,255,\r\nKeyboard Settings2="),
              std::string::npos);
    std::string zeroList;
    for (int i = 0; i < kMacroImageSize; ++i) {
        zeroList += "000,";
    }
    // 40 characters are ten "000," entries, one whole key-combination list. Macros Settings1
    // follows right after Keyboard Settings10.
    EXPECT_NE(text.find("Keyboard Settings10=" + zeroList.substr(0, 40) +
                        "\r\nMacros Settings1=" + zeroList + "\r\n"),
              std::string::npos);
    // The file ends with the last macro image and its CRLF.
    EXPECT_TRUE(text.ends_with("\r\nMacros Settings10=" + zeroList + "\r\n"));
    // Unlabelled entries such as WheelLines have no key; a shared key appears once.
    const IniFile file = IniFile::Parse(bytes, CodePage::Windows1252);
    EXPECT_EQ(file.Value("Setting", ""), std::nullopt);
    // Counts the lines that start with the key S; a key shared by several regions is written once.
    std::size_t count = 0;
    for (std::size_t at = text.find("\r\nS="); at != std::string::npos;
         at = text.find("\r\nS=", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 1u);
}

// WheelLines has no key: it follows the WheelScreen the file gives, one of the two chosen.
TEST_F(ProfileTest, WheelLinesFollowsTheWheelScreenLoaded)
{
    const fs::path path = m_dir / "p.ini";
    // The saved WheelLines is always the opposite of WheelScreen. The loaded record starts with
    // both possible values, so the file alone decides the outcome.
    for (const int32_t screen : {0, 1}) {
        SettingsRecord saved = BuiltInFactoryRecord();
        saved[WheelLines] = 1 - screen;
        saved[WheelScreen] = screen;
        ASSERT_TRUE(SaveProfile(path, saved, Language::English));
        for (const int32_t before : {0, 1}) {
            SettingsRecord loaded = BuiltInFactoryRecord();
            loaded[WheelLines] = before;
            loaded[WheelScreen] = 1 - before;
            ASSERT_TRUE(LoadProfile(path, Language::English, 0, BuiltInFactoryRecord(), loaded,
                                    *m_library));
            EXPECT_EQ(loaded[WheelScreen], screen);
            EXPECT_EQ(loaded[WheelLines], 1 - screen);
        }
    }
}

TEST_F(ProfileTest, PageEntriesFollowTheCurrentPage)
{
    const fs::path path = m_dir / "p.ini";
    SettingsRecord saved;
    saved[BasicPage] = 1;
    saved[AdvancedPage] = 1;
    saved[ColorPage] = 1;
    ASSERT_TRUE(SaveProfile(path, saved, Language::English));
    const struct {
        int page;
        int32_t basic, advanced, colour;
    } cases[] = {{0, 1, 0, 0}, {1, 0, 1, 0}, {2, 0, 0, 1}, {7, 1, 0, 0}, {-1, 1, 0, 0}};
    for (const auto& c : cases) {
        // A missing file sets the page entries the same way a file does.
        for (const fs::path& from : {path, m_dir / "missing.ini"}) {
            SCOPED_TRACE(std::to_string(c.page) + " " + from.string());
            SettingsRecord loaded;
            ASSERT_TRUE(LoadProfile(from, Language::English, c.page, BuiltInFactoryRecord(), loaded,
                                    *m_library));
            EXPECT_EQ(loaded[BasicPage], c.basic);
            EXPECT_EQ(loaded[AdvancedPage], c.advanced);
            EXPECT_EQ(loaded[ColorPage], c.colour);
        }
    }
}

TEST_F(ProfileTest, MissingFileGivesFactoryValuesAndLeavesTheMacroLibrary)
{
    SettingsRecord record = distinctRecord();
    // Lengths of 40 show whether the load resets them.
    record.MacroImageLength.fill(40);
    m_library->MacroCount = 2;
    m_library->MacroNames[0] = "copy";
    m_library->MacroSlots[0].eventCount = 3;
    m_library->MacroSlots[300].eventCount = 1;
    m_library->MacroFilePath = "/m/a.mac";

    const Result<ProfileLoad> result = LoadProfile(m_dir / "Setting5.ini", Language::Turkish, 1,
                                                   BuiltInFactoryRecord(), record, *m_library);
    ASSERT_TRUE(result) << result.message();
    // A missing file is no error. The record takes the defaults and the macro library keeps
    // everything it had.
    EXPECT_EQ(result->source, ProfileSource::Defaults);
    EXPECT_EQ(result->macros, ProfileMacros::Kept);

    SettingsRecord expected;
    ResetToDefaults(expected);
    // The defaults adjusted for page 1, the page passed to LoadProfile.
    expected[BasicPage] = 0;
    expected[AdvancedPage] = 1;
    EXPECT_EQ(record.RegionValues, expected.RegionValues);
    EXPECT_EQ(record.KeyCombo, expected.KeyCombo);
    EXPECT_EQ(record.MacroImage, expected.MacroImage);
    EXPECT_EQ(record.MacroImageLength, expected.MacroImageLength);
    EXPECT_EQ(m_library->MacroSlots[0].eventCount, 3u);
    EXPECT_EQ(m_library->MacroSlots[300].eventCount, 1u);
    EXPECT_EQ(m_library->MacroCount, 2u);
    EXPECT_EQ(m_library->MacroNames[0], "copy");
    EXPECT_EQ(m_library->MacroFilePath, "/m/a.mac");
}

TEST_F(ProfileTest, FilesThatAreNoProfileAreRefusedAndChangeNothing)
{
    // A folder with a profile's name has to fail as a folder, not as unreadable text.
    fs::create_directory(m_dir / "folder.ini");
    // Writes the bytes under the given name and returns the path, so each case can be set up
    // inline.
    const auto write = [&](const char* name, std::string_view bytes) {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return m_dir / name;
    };
    const struct {
        fs::path path;
        std::error_code code;
    } cases[] = {
        {m_dir / "folder.ini", std::make_error_code(std::errc::is_a_directory)},
        {write("passwd.ini",
               "root:x:0:0:root:/root:/bin/bash\nbin:x:1:1:bin:/bin:/usr/sbin/nologin\n"),
         make_error_code(Errc::NotAProfile)},
        {write("image.ini", std::string_view("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
         make_error_code(Errc::NotAProfile)},
        {write("other.ini", "[Settings]\r\nButton2=0x1\r\n"), make_error_code(Errc::NotAProfile)},
        {write("empty.ini", "[Setting]\r\ncolour=blue\r\n"), make_error_code(Errc::NotAProfile)},
    };
    const SettingsRecord before = distinctRecord();
    m_library->MacroSlots[0].eventCount = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        SettingsRecord record = before;
        const Result<ProfileLoad> result =
            LoadProfile(c.path, Language::English, 0, BuiltInFactoryRecord(), record, *m_library);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.code(), c.code);
        // The error message has to name the file it refused.
        EXPECT_NE(result.message().find(c.path.string()), std::string::npos) << result.message();
        // A refused file leaves the record and the macro library exactly as they were.
        EXPECT_EQ(record.RegionValues, before.RegionValues);
        EXPECT_EQ(record.MacroImage, before.MacroImage);
        EXPECT_EQ(m_library->MacroSlots[0].eventCount, 4);
    }
    // A profile that sets nothing but one key is still a profile.
    SettingsRecord record;
    // One known key in the right section is enough for a file to count as a profile.
    EXPECT_TRUE(LoadProfile(write("one.ini", "[Setting]\r\nXDpi=0x2\r\n"), Language::English, 0,
                            BuiltInFactoryRecord(), record, *m_library));
    EXPECT_EQ(record[XDpi], 2);
}

TEST_F(ProfileTest, MacroFileNamedByTheProfileIsLoadedWhenItExists)
{
    auto macros = std::make_unique<MacroLibrary>();
    macros->MacroCount = 1;
    macros->MacroSlots[0].Append(MacroEvent::Delay(50));
    macros->MacroNames[0] = "Kopyala";
    const fs::path macroPath = m_dir / "set.mac";
    // The macro file and its name file are written side by side, as set.mac and set.name.
    ASSERT_TRUE(WriteFileAtomically(macroPath, BuildMacroFile(*macros)));
    ASSERT_TRUE(BuildMacroNameFile(*macros).Save(m_dir / "set.name"));

    SettingsRecord saved;
    saved.MacroFilePath = macroPath.string();
    ASSERT_TRUE(SaveProfile(m_dir / "with.ini", saved, Language::Turkish));
    saved.MacroFilePath = (m_dir / "gone.mac").string();
    ASSERT_TRUE(SaveProfile(m_dir / "without.ini", saved, Language::Turkish));

    SettingsRecord record;
    // A missing macro file is no error. The record still keeps the path the profile names, and the
    // library stays empty, since it is fresh.
    const Result<ProfileLoad> without = LoadProfile(m_dir / "without.ini", Language::Turkish, 0,
                                                    BuiltInFactoryRecord(), record, *m_library);
    ASSERT_TRUE(without);
    EXPECT_EQ(without->macros, ProfileMacros::Kept);
    EXPECT_FALSE(without->macroError);
    EXPECT_EQ(record.MacroFilePath, (m_dir / "gone.mac").string());
    EXPECT_EQ(m_library->MacroCount, 0u);
    EXPECT_EQ(m_library->MacroFilePath, "");

    // An existing macro file replaces the library, along with the names and the path it came from.
    const Result<ProfileLoad> with = LoadProfile(m_dir / "with.ini", Language::Turkish, 0,
                                                 BuiltInFactoryRecord(), record, *m_library);
    ASSERT_TRUE(with);
    EXPECT_EQ(with->macros, ProfileMacros::Loaded);
    EXPECT_EQ(m_library->MacroCount, 1u);
    EXPECT_EQ(m_library->MacroSlots[0], macros->MacroSlots[0]);
    EXPECT_EQ(m_library->MacroNames[0], "Kopyala");
    EXPECT_EQ(m_library->MacroFilePath, macroPath.string());

    // A macro file that is there but no macro file: the settings load, the library stays,
    // and the caller learns why.
    std::ofstream(m_dir / "notes.mac") << "no macros in here";
    saved.MacroFilePath = (m_dir / "notes.mac").string();
    saved[XDpi] = 3;
    ASSERT_TRUE(SaveProfile(m_dir / "notes.ini", saved, Language::Turkish));
    // The file exists but is no macro file. The settings still load, the error comes back with the
    // result, and the library keeps the macros and the path it had.
    const Result<ProfileLoad> notes = LoadProfile(m_dir / "notes.ini", Language::Turkish, 0,
                                                  BuiltInFactoryRecord(), record, *m_library);
    ASSERT_TRUE(notes);
    EXPECT_EQ(record[XDpi], 3);
    EXPECT_EQ(notes->macros, ProfileMacros::Kept);
    ASSERT_TRUE(notes->macroError);
    EXPECT_EQ(notes->macroError->code, Errc::NotAMacroFile);
    EXPECT_EQ(m_library->MacroNames[0], "Kopyala");
    EXPECT_EQ(m_library->MacroFilePath, macroPath.string()) << "saving must not go over notes.mac";

    // A dangling link is a missing file: no error, and the library keeps its own files.
    fs::create_symlink(m_dir / "nowhere.mac", m_dir / "dangling.mac");
    saved.MacroFilePath = (m_dir / "dangling.mac").string();
    ASSERT_TRUE(SaveProfile(m_dir / "dangling.ini", saved, Language::Turkish));
    // A link that points nowhere is handled like a missing file, so both the macro path and the
    // name-file path stay as they were.
    const Result<ProfileLoad> dangling = LoadProfile(m_dir / "dangling.ini", Language::Turkish, 0,
                                                     BuiltInFactoryRecord(), record, *m_library);
    ASSERT_TRUE(dangling);
    EXPECT_FALSE(dangling->macroError);
    EXPECT_EQ(dangling->macros, ProfileMacros::Kept);
    EXPECT_EQ(m_library->MacroNames[0], "Kopyala");
    EXPECT_EQ(m_library->MacroFilePath, macroPath.string()) << "as for a missing file";
    EXPECT_EQ(m_library->MacroNameFilePath, (m_dir / "set.name").string());
}

TEST_F(ProfileTest, MacroImageLengthIsRestoredFromTheRecords)
{
    struct Case {
        const char* name;
        std::vector<int> recordTypes; // byte 0 of the leading records
        int32_t expected;
    };
    // Records are ten bytes long. The length counts the leading records whose first byte is
    // non-zero, up to 25 records. Three records give 30, and an empty second record stops the
    // count at 10.
    const std::vector<Case> cases = {
        {"empty", {}, 0},
        {"three records", {0x60, 0x60, 0x20}, 30},
        {"stops at the first empty record", {0x20, 0, 0xA0}, 10},
        {"at most 25 records", std::vector<int>(25, 0x60), 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord saved;
        for (std::size_t r = 0; r < c.recordTypes.size(); ++r) {
            saved.MacroImage[4][10 * r] = static_cast<uint8_t>(c.recordTypes[r]);
            saved.MacroImage[4][10 * r + 8] = 0x32; // a delay keeps the record non-empty
        }
        saved.MacroImage[4][251] = 0x11; // the spare bytes past record 25 count for nothing
        ASSERT_TRUE(SaveProfile(m_dir / "p.ini", saved, Language::English));
        SettingsRecord loaded;
        // 70 matches no case, so a length the load did not set shows up.
        loaded.MacroImageLength.fill(70);
        ASSERT_TRUE(LoadProfile(m_dir / "p.ini", Language::English, 0, BuiltInFactoryRecord(),
                                loaded, *m_library));
        EXPECT_EQ(loaded.MacroImageLength[4], c.expected);
        // Button 3 has no records, so its length is 0.
        EXPECT_EQ(loaded.MacroImageLength[3], 0);
    }
}

TEST(ProfileByteListTest, DecodesByTheDigitArithmeticAndZeroFillsShortLists)
{
    // Each entry takes four characters: three digits and one separator. An entry is read as
    // 100·(d0−'0') + 10·(d1−'0') + (d2−'0'), modulo 256. So "999" gives 231, ':' stands for ten,
    // and a space stands for −16.
    const struct {
        const char* text;
        std::array<uint8_t, 4> expected;
    } cases[] = {
        {"007,255,000,100,", {7, 255, 0, 100}},
        {"007;255 000x100", {7, 255, 0, 100}}, // the separator is never looked at
        {"256,999,", {0, 231, 0, 0}},          // modulo 256
        {"007,25", {7, 0, 0, 0}},              // a cut-off byte is 0
        {"", {0, 0, 0, 0}},                    // a missing list is zeros
        {"0:0,", {100, 0, 0, 0}},              // ':' counts as ten
        {"   ,", {static_cast<uint8_t>(-16 * 111), 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::array<uint8_t, 4> bytes;
        // 0xEE shows any byte the decoder leaves unwritten.
        bytes.fill(0xEE);
        DecodeByteList(c.text, bytes);
        EXPECT_EQ(bytes, c.expected);
    }
    const std::array<uint8_t, 3> list = {7, 0, 255};
    // Encoding writes three digits and a comma per byte, the form decoding reads.
    EXPECT_EQ(EncodeByteList(list), "007,000,255,");
}

TEST_F(ProfileTest, FailedSaveLeavesTheOldFileWhole)
{
    const fs::path path = m_dir / "Setting2.ini";
    SettingsRecord old;
    old[Button3] = 8;
    ASSERT_TRUE(SaveProfile(path, old, Language::English));
    const auto oldBytes = readBytes(path);

    // The file size limit cuts the new file short, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // A save of distinctRecord is larger than the 4096-byte limit.
    const Status written = SaveProfile(path, distinctRecord(), Language::English);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(written.code(), std::errc::file_too_large);
    // The failed save must leave the old file's bytes untouched.
    EXPECT_EQ(readBytes(path), oldBytes);
    EXPECT_FALSE(SaveProfile(m_dir / "missing" / "p.ini", old, Language::English));
    // Only Setting2.ini is left, so neither failed save left a partial or temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

} // namespace
} // namespace bexlan

namespace bexlan {
namespace {

// DefSet.ini is the Turkish profile of the factory values, as saved at start-up, followed by
// the keys of the other two languages, so that "Factory Configuration" restores the factory
// values in whichever language is current.
TEST(FactoryProfileTest, ShippedFileHoldsTheFactoryValuesInEveryLanguage)
{
    // DefSet.ini has to equal the Turkish factory profile followed by the Chinese and English
    // keys, byte for byte.
    const auto bytes = ReadFileBytes(BEXLAN_SOURCE_DIR "/data/DefSet.ini", kMaxIniFileBytes);
    ASSERT_TRUE(bytes.ok()) << bytes.message();

    SettingsRecord factory;
    ResetToDefaults(factory);
    const auto turkish = BuildProfile(factory, Language::Turkish).Serialize();
    IniFile expected = BuildProfile(factory, Language::Turkish);
    WriteProfileKeys(expected, factory, Language::TraditionalChinese);
    WriteProfileKeys(expected, factory, Language::English);
    EXPECT_EQ(*bytes, expected.Serialize()) << "regenerate data/DefSet.ini from DefaultSettings";
    // The file starts with the Turkish profile on its own, as it is saved at start-up.
    ASSERT_GE(bytes->size(), turkish.size());
    EXPECT_TRUE(std::equal(turkish.begin(), turkish.end(), bytes->begin()));

    const IniFile file = IniFile::Parse(*bytes, CodePage::Windows1252);
    for (const Language language : kLanguages) {
        SCOPED_TRACE(static_cast<int>(language));
        SettingsRecord loaded = distinctRecord();
        auto library = std::make_unique<MacroLibrary>();
        // Each language's keys alone must give the factory values, with nothing repaired and no
        // macro error.
        const ProfileApplied applied =
            ApplyProfile(file, language, 0, BuiltInFactoryRecord(), loaded, *library);
        EXPECT_EQ(applied.repairs, ProfileRepairs{});
        EXPECT_FALSE(applied.macroError);
        for (int region = 0; region < kRegionCount; ++region) {
            // Regions without a key in that language keep distinctRecord's values, so they are
            // skipped.
            if (labelled(region, language)) {
                EXPECT_EQ(loaded.RegionValues[region], DefaultSettings[region]) << region;
            }
        }
        EXPECT_EQ(loaded.KeyCombo, factory.KeyCombo);
        EXPECT_EQ(loaded.MacroImage, factory.MacroImage);
        EXPECT_EQ(loaded.MacroFilePath, "");
    }
}

// "Factory Configuration" in any window gives the factory values: the lights on at level 1,
// and the mouse's general settings those of the factory.
TEST(FactoryProfileTest, LoadsAsTheFactoryValuesInEveryWindowLanguage)
{
    for (const Language window : kLanguages) {
        SCOPED_TRACE(static_cast<int>(window));
        SettingsRecord loaded = distinctRecord();
        auto library = std::make_unique<MacroLibrary>();
        const Result<ProfileLoad> result = LoadProfile(BEXLAN_SOURCE_DIR "/data/DefSet.ini", window,
                                                       0, BuiltInFactoryRecord(), loaded, *library);
        ASSERT_TRUE(result) << result.message();
        for (int region = 0; region < kRegionCount; ++region) {
            // LoadProfile picks the language from the file, so the check uses the language it
            // detected.
            if (labelled(region, result->language)) {
                EXPECT_EQ(loaded.RegionValues[region], DefaultSettings[region]) << region;
            }
        }
        EXPECT_EQ(loaded.KeyCombo, decltype(loaded.KeyCombo){});
        EXPECT_EQ(loaded.MacroImage, decltype(loaded.MacroImage){});
        for (const Light& light : Lights) {
            EXPECT_EQ(loaded[light.on], 1);
            EXPECT_EQ(loaded[light.level], 1);
        }
        // BuildSettingsReport turns the loaded record into the report sent to the mouse. The
        // factory profile has to produce this exact report.
        EXPECT_EQ(BuildSettingsReport(loaded), (SettingsReport{3, 1, 2, 0, 4, 1, 1, 1}));
    }
}

} // namespace
} // namespace bexlan
