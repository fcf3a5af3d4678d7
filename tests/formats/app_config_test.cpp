/*
 * Tests the config file that keeps the language, the notices already shown and the macro file
 * between runs. Reading a missing file, or one whose entry is unknown or not text, gives nothing.
 * Writing creates missing folders, keeps unrelated sections byte for byte, and keeps the other
 * entries intact. Macro paths that would not read back are refused, and a failed write reports the
 * blocked folder on a single line.
 */
#include "formats/app_config.h"

#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bexlan {
namespace {

namespace fs = std::filesystem;

TEST(AppConfig, TheLanguageIsKeptBetweenRunsInAFolderMadeForIt)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "config" / "bexlan" / "bexlan.conf";
    // Neither the file nor its folders exist yet.
    EXPECT_EQ(ReadRememberedLanguage(file), std::nullopt) << "first start";
    for (Language language : {Language::English, Language::TraditionalChinese, Language::Turkish}) {
        ASSERT_TRUE(RememberLanguage(file, language));
        EXPECT_EQ(ReadRememberedLanguage(file), language);
    }
}

TEST(AppConfig, OtherEntriesStayAndBadOnesReadAsNothing)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "bexlan.conf";
    // A CRLF file whose Language is fr, a code not among the languages, reads as no language.
    std::ofstream(file) << "[Window]\r\nLanguage=fr\r\n[Other]\r\nKey=kept\r\n";
    EXPECT_EQ(ReadRememberedLanguage(file), std::nullopt);

    ASSERT_TRUE(RememberLanguage(file, Language::English));
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the Language value changes: the CRLF line ends and the [Other] section stay as written.
    EXPECT_EQ(text, "[Window]\r\nLanguage=en\r\n[Other]\r\nKey=kept\r\n");

    // Non-text bytes in the file read as no language.
    std::ofstream(file, std::ios::trunc) << "\x89PNG\r\n\x1a\n\x00\x01binary";
    EXPECT_EQ(ReadRememberedLanguage(file), std::nullopt);
}

// A notice said once is kept beside the language, and neither write loses the other.
TEST(AppConfig, NoticesSaidOnceStayWithTheLanguage)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "config" / "bexlan.conf";
    // This is false before any config file exists.
    EXPECT_FALSE(NoticeShown(file, "TryVirtualMouse")) << "first start";
    ASSERT_TRUE(RememberLanguage(file, Language::English));
    ASSERT_TRUE(RememberNoticeShown(file, "TryVirtualMouse"));
    ASSERT_TRUE(RememberNoticeShown(file, "PointerSettingsKeptHere"));
    // Writing the language after the notices must keep both notice entries.
    ASSERT_TRUE(RememberLanguage(file, Language::Turkish));

    EXPECT_TRUE(NoticeShown(file, "TryVirtualMouse"));
    EXPECT_TRUE(NoticeShown(file, "PointerSettingsKeptHere"));
    EXPECT_FALSE(NoticeShown(file, "SomethingElse"));
    EXPECT_EQ(ReadRememberedLanguage(file), Language::Turkish);
}

// The macro file kept for the next start sits beside the language; a path that would not
// read back as itself is refused and changes nothing.
TEST(AppConfig, TheMacroFileIsKeptBesideTheLanguage)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "bexlan.conf";
    EXPECT_EQ(ReadRememberedMacroFile(file), std::nullopt);
    ASSERT_TRUE(RememberLanguage(file, Language::English));
    // A non-ASCII folder name and an equals sign in the file name must both read back unchanged.
    const fs::path macros = dir.path() / "Makrolarım" / "set=1.mac";
    ASSERT_TRUE(RememberMacroFile(file, macros));
    EXPECT_EQ(ReadRememberedMacroFile(file), macros);
    EXPECT_EQ(ReadRememberedLanguage(file), Language::English);

    // A newline and a byte that is not valid UTF-8 would not read back, so each path is refused
    // and the stored one stays.
    for (const std::string& bad : {std::string("/tmp/a\nb.mac"), std::string("/tmp/\xff.mac")}) {
        EXPECT_FALSE(RememberMacroFile(file, bad)) << bad;
        EXPECT_EQ(ReadRememberedMacroFile(file), macros);
    }
    // An empty path forgets the stored macro file.
    ASSERT_TRUE(RememberMacroFile(file, {}));
    EXPECT_EQ(ReadRememberedMacroFile(file), std::nullopt) << "forgotten";
}

TEST(AppConfig, AFailedWriteSaysWhere)
{
    ScratchDir dir;
    // A plain file named blocked stands where a folder is needed, so the config folder cannot be
    // created.
    std::ofstream(dir.path() / "blocked");
    const Status refused =
        RememberLanguage(dir.path() / "blocked" / "bexlan.conf", Language::English);
    ASSERT_FALSE(refused);
    // Status is false on failure, and its message must contain the blocked folder's path.
    EXPECT_NE(refused.message().find((dir.path() / "blocked").string()), std::string::npos);

    // A line break in the folder's name stays on the message's one line.
    std::ofstream(dir.path() / "new\nline");
    // A file whose name holds a newline blocks the folder again, and the message must show the
    // newline as a backslash followed by n.
    const Status broken =
        RememberLanguage(dir.path() / "new\nline" / "c" / "bexlan.conf", Language::English);
    EXPECT_EQ(broken.message().find('\n'), std::string::npos) << broken.message();
    EXPECT_NE(broken.message().find("new\\nline"), std::string::npos) << broken.message();
}

} // namespace
} // namespace bexlan
