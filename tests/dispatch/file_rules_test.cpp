/*
 * Checks how opening, saving under a new name and loading a profile move three paths: the
 * library's macro file, the library's name file and the settings record's macro file. The fixture
 * starts each test with one macro, read from old.mac with old.name beside it, and a settings
 * record that names old.mac. A test can then see which paths moved and whether the macros were
 * replaced. The name file is expected to sit beside the macro file, with the same stem and a .name
 * extension.
 */
#include "dispatch/file_rules.h"

#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace bexlan {
namespace {

class MacroFilePathsTest : public testing::Test {
protected:
    // This known state is what the failure test checks has survived: one Delay(10) macro and the
    // old.mac and old.name paths.
    MacroFilePathsTest()
    {
        // The library the window holds: one macro from a file of its own.
        m_library->MacroSlots[0].Append(MacroEvent::Delay(10));
        m_library->MacroCount = 1;
        m_library->MacroFilePath = path("old.mac");
        m_library->MacroNameFilePath = path("old.name");
        m_settings.MacroFilePath = path("old.mac");
    }

    // Joins `name` onto the scratch directory, so every file the tests read or write lies there.
    std::string path(const char* name) const { return (m_dir.path() / name).string(); }

    // A macro file of two macros at `name`.
    std::string writeMacroFile(const char* name)
    {
        // Two macros pausing 1 and 2 ms: after a successful open, a MacroCount of 2 tells them
        // from the fixture's single macro.
        auto library = std::make_unique<MacroLibrary>();
        library->MacroSlots[0].Append(MacroEvent::Delay(1));
        library->MacroSlots[1].Append(MacroEvent::Delay(2));
        library->MacroCount = 2;
        library->MacroFilePath = path(name);
        // Uses the same derivation the open is expected to apply, so the file written and the
        // paths checked agree.
        library->MacroNameFilePath = MacroNameFilePathFor(library->MacroFilePath);
        // A failed write shows up here rather than as a puzzling failure of the open that follows.
        EXPECT_TRUE(SaveMacroLibrary(*library).ok());
        return library->MacroFilePath;
    }

    ScratchDir m_dir;
    std::unique_ptr<MacroLibrary> m_library = std::make_unique<MacroLibrary>();
    SettingsRecord m_settings;
};

TEST_F(MacroFilePathsTest, OpenedFileBecomesTheLibrarysAndTheProfilesFile)
{
    const std::string file = writeMacroFile("set.mac");
    EXPECT_TRUE(OpenMacroFile(*m_library, m_settings, file, CodePage::Windows1252).ok());
    EXPECT_EQ(m_library->MacroCount, 2u);
    EXPECT_EQ(m_library->MacroFilePath, file);
    // The name file follows the opened file: set.mac gives set.name.
    EXPECT_EQ(m_library->MacroNameFilePath, path("set.name"));
    EXPECT_EQ(m_settings.MacroFilePath, file);
}

TEST_F(MacroFilePathsTest, FileThatCannotBeReadChangesNoPath)
{
    // A file that exists but is not a macro file. Its error comes from the format, unlike the
    // missing file's, which comes from the file system.
    std::ofstream(path("notes.mac")) << "not a macro file";
    struct Case {
        const char* name;
        std::error_code code;
    };
    const Case cases[] = {
        {"notes.mac", Errc::NotAMacroFile},
        {"missing.mac", std::make_error_code(std::errc::no_such_file_or_directory)},
    };
    // Both cases run against the same fixture, so the second also shows that the first failure
    // left nothing half changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpenMacroFile(*m_library, m_settings, path(c.name), CodePage::Windows1252).code(),
                  c.code);
        EXPECT_EQ(m_library->MacroFilePath, path("old.mac"));
        EXPECT_EQ(m_library->MacroNameFilePath, path("old.name"));
        EXPECT_EQ(m_settings.MacroFilePath, path("old.mac"));
        EXPECT_EQ(m_library->MacroCount, 1u);
        EXPECT_EQ(m_library->MacroSlots[0].events[0], MacroEvent::Delay(10));
    }
}

TEST_F(MacroFilePathsTest, SaveAsAdoptsTheFileWithItsNameFileBeside)
{
    // Save As changes paths only; the macros are kept in memory.
    AdoptMacroFile(*m_library, m_settings, path("new.mac"));
    EXPECT_EQ(m_library->MacroFilePath, path("new.mac"));
    EXPECT_EQ(m_library->MacroNameFilePath, path("new.name"));
    EXPECT_EQ(m_settings.MacroFilePath, path("new.mac"));
    EXPECT_EQ(m_library->MacroCount, 1u) << "the macros stay, to be written there";
}

TEST(FollowProfileMacroFile, TheProfilesFileIsTheOneSaveWritesTo)
{
    struct Case {
        const char* what;
        std::string profileFile;
        std::string macroFile;
        std::string nameFile;
    };
    // A new name file is derived only when the profile names a different file; an empty profile
    // path empties both library paths.
    const Case cases[] = {
        // The library read the file the profile names: its name file stays as read.
        {"the same file", "/m/set.mac", "/m/set.mac", "/m/custom.name"},
        // A file that does not exist yet is named all the same.
        {"another file", "/m/other.mac", "/m/other.mac", "/m/other.name"},
        {"no file", "", "", ""},
    };
    for (const Case& c : cases) {
        // A fresh library and settings record for each case keep the cases apart.
        auto library = std::make_unique<MacroLibrary>();
        library->MacroFilePath = "/m/set.mac";
        library->MacroNameFilePath = "/m/custom.name";
        SettingsRecord settings;
        settings.MacroFilePath = c.profileFile;
        FollowProfileMacroFile(*library, settings);
        EXPECT_EQ(library->MacroFilePath, c.macroFile) << c.what;
        EXPECT_EQ(library->MacroNameFilePath, c.nameFile) << c.what;
    }
}

} // namespace
} // namespace bexlan
