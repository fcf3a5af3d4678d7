#include "formats/profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/atomic_file.h"
#include "support/scratch_dir.h"

namespace bexlan {
namespace {

namespace fs = std::filesystem;

// Every region, key combination and macro byte set apart from the others, so a key that moved
// or changed its name shows in the bytes.
SettingsRecord goldenRecord()
{
    SettingsRecord record;
    for (int region = 0; region < kRegionCount; ++region) {
        record.RegionValues[static_cast<size_t>(region)] = 3 * region + 1;
    }
    for (int button = 0; button < kButtonCount; ++button) {
        for (int i = 0; i < kKeyCombinationLength; ++i) {
            record.KeyCombo[static_cast<size_t>(button)][static_cast<size_t>(i)] =
                static_cast<uint8_t>(button * kKeyCombinationLength + i + 1);
        }
        for (int i = 0; i < kMacroImageSize; ++i) {
            record.MacroImage[static_cast<size_t>(button)][static_cast<size_t>(i)] =
                static_cast<uint8_t>(i * 7 + button);
        }
    }
    record.MacroFilePath = "/home/ayşe/makrolar/oyun.mac";
    return record;
}

std::vector<uint8_t> fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct GoldenCase {
    Language language;
    const char* file;
};

// The golden files were written by the program before what the windows show was set apart
// from what files store; a profile saved now must be the same to the byte, in every language,
// or the files people already keep would stop loading.
TEST(ProfileGoldenTest, SavedProfileIsByteForByteTheOneEarlierVersionsWrote)
{
    const GoldenCase cases[] = {{Language::Turkish, "profile-tr.ini"},
                                {Language::TraditionalChinese, "profile-zh.ini"},
                                {Language::English, "profile-en.ini"}};
    const fs::path golden = fs::path(BEXLAN_SOURCE_DIR) / "tests/formats/golden";
    ScratchDir dir;
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path saved = dir.path() / c.file;
        ASSERT_TRUE(SaveProfile(saved, goldenRecord(), c.language).ok());
        const std::vector<uint8_t> expected = fileBytes(golden / c.file);
        const std::vector<uint8_t> actual = fileBytes(saved);
        if (actual != expected) {
            // Left in the test's folder of the build tree for a look with a diff tool.
            fs::copy_file(saved, fs::path(c.file).concat(".actual"),
                          fs::copy_options::overwrite_existing);
        }
        EXPECT_FALSE(expected.empty()) << "no golden file " << (golden / c.file);
        EXPECT_TRUE(actual == expected) << "saved profile differs from " << (golden / c.file);
    }
}

// The golden files also stand for the profiles already out there: each still reads as a
// profile of its own language.
TEST(ProfileGoldenTest, GoldenProfilesReadInTheirOwnLanguage)
{
    const fs::path golden = fs::path(BEXLAN_SOURCE_DIR) / "tests/formats/golden";
    const std::pair<Language, const char*> cases[] = {
        {Language::Turkish, "profile-tr.ini"},
        {Language::TraditionalChinese, "profile-zh.ini"},
        {Language::English, "profile-en.ini"}};
    for (const auto& [language, file] : cases) {
        SCOPED_TRACE(file);
        // The preferred language is always another one, so only the keys can pick the right one.
        const Language other =
            language == Language::English ? Language::Turkish : Language::English;
        const Result<ProfileDocument> read = ReadProfile(golden / file, other);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.value().language, language);
    }
}

} // namespace
} // namespace bexlan
