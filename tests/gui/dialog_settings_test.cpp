// A file dialog used with a scratch home: what Qt remembers of it lands in the program's own
// configuration folder (the portable folder, or $XDG_CONFIG_HOME/bexlan), and nothing else
// appears in the home folder.
#include "gui/prompts.h"
#include "support/qt_environment.h"
#include "system/app_paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace bexlan {
namespace {

namespace fs = std::filesystem;

// HOME and the XDG folders point into a scratch folder before Qt reads any of them.
class ScratchHome : public testing::Environment {
public:
    ScratchHome()
    {
        setenv("HOME", home().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home() / ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home() / ".local/share").c_str(), 1);
        setenv("XDG_STATE_HOME", (home() / ".local/state").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home() / ".cache").c_str(), 1);
    }
    static fs::path root() { return fs::path(s_dir.path().toStdString()); }
    static fs::path home() { return root() / "home"; }

private:
    static QTemporaryDir s_dir;
};

QTemporaryDir ScratchHome::s_dir;

testing::Environment* const scratch = testing::AddGlobalTestEnvironment(new ScratchHome);
testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

// Every file below `folder`, relative to it.
std::vector<fs::path> filesBelow(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (!entry.is_directory()) {
            files.push_back(fs::relative(entry.path(), folder));
        }
    }
    return files;
}

// .config/bexlan/..., .local/share/bexlan/... and so on.
bool inBexlanFolder(const fs::path& belowHome)
{
    for (const fs::path& part : belowHome.parent_path()) {
        if (part == "bexlan") {
            return true;
        }
    }
    return false;
}

// Opens the profile dialog through the prompts, picks `file` in it and accepts.
std::optional<fs::path> chooseInDialog(const fs::path& file)
{
    QTimer::singleShot(0, [file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(FromFilesystemPath(file));
        // Return in the name field, as the user would.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QtPrompts prompts;
    return prompts.saveFile(ProfileDialogRequest(FileDialogFlag::HideReadOnly));
}

TEST(DialogSettingsTest, FileDialogsLeaveNothingOutsideTheProgramsFolders)
{
    // Portable first: the settings file of Qt must not reach the home folder at all.
    const fs::path portable = ScratchHome::root() / "portable";
    fs::create_directories(portable / "skins");
    std::ofstream(portable / kPortableMarker);
    const fs::path bin = ScratchHome::root() / "usr" / "bin";
    fs::create_directories(bin);
    struct Case {
        const char* name;
        AppPaths paths;
        fs::path expected; // where Qt's settings file goes
    };
    const Case cases[] = {
        {"portable", AppPaths::Resolve(portable, {}, ProcessEnvironment),
         portable / "QtProject.conf"},
        {"installed", AppPaths::Resolve(bin, {}, ProcessEnvironment),
         ScratchHome::home() / ".config" / "bexlan" / "QtProject.conf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeepDialogSettingsIn(c.paths.configDirectory());
        const fs::path chosen = c.paths.profile(1).parent_path() / "mine.ini";
        fs::create_directories(chosen.parent_path());
        EXPECT_EQ(chooseInDialog(chosen), chosen);
        EXPECT_TRUE(fs::exists(c.expected)) << "the dialog kept nothing: the test proves nothing";

        for (const fs::path& file : filesBelow(ScratchHome::home())) {
            const bool ours = c.paths.mode() != PathMode::Portable && inBexlanFolder(file);
            EXPECT_TRUE(ours) << file << " written outside the program's folders";
        }
    }
}

} // namespace
} // namespace bexlan
