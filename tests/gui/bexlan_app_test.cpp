// The program's start as a whole: the skin check before any window, and the screenshot run.
#include "gui/bexlan_app.h"
#include "gui/prompts.h"
#include "gui/skin_images.h"
#include "support/qt_environment.h"
#include "support/scripted_prompts.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <fstream>

namespace bexlan {
namespace {

// Registers the Qt environment with googletest, which takes ownership of it, so every test in this
// file runs with it set up.
testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

// Each test gets its own empty data and user folders, so a skins folder exists only if the test
// makes one, and prompts are recorded instead of shown.
class BexlanAppTest : public testing::Test {
protected:
    std::filesystem::path data() const { return ToFilesystemPath(m_data.path()); }
    std::filesystem::path skins() const { return data() / "skins"; }

    // Copies every name in SkinFileNames from the built skins folder into the fixture's skins
    // folder, except the one equal to `missing`.
    void copySkinsExcept(std::string_view missing)
    {
        std::filesystem::create_directories(skins());
        for (std::string_view name : SkinFileNames) {
            if (name != missing) {
                std::filesystem::copy_file(BuiltSkinsDirectory() / name, skins() / name);
            }
        }
    }

    // Whatever the caller put in these three fields is overwritten: the run always uses the
    // virtual mouse and the fixture's two folders. The return value is InitInstance's status,
    // which the tests read as 0 for success and anything else for failure.
    int run(LaunchOptions options = {})
    {
        options.mouse = MouseSource::Virtual;
        options.paths.dataDir = data();
        options.paths.userDir = ToFilesystemPath(m_user.path());
        CBexlanApp app(options, m_prompts);
        return app.InitInstance();
    }

    // Builds the exact text of a missing-file message: a fixed first line, then the full path of
    // the file under the fixture's skins folder.
    std::string missingText(std::string_view name) const
    {
        return "Dosya eksik:\n" + (skins() / name).string();
    }

    QTemporaryDir m_data;
    QTemporaryDir m_user;
    ScriptedPrompts m_prompts;
};

TEST_F(BexlanAppTest, MissingSkinsFolderNamesTheMaskAndOpensNoWindow)
{
    // With no skins folder at all, exactly one message comes, and it names the mask, so the mask
    // is the first file checked. No top-level widget exists afterwards, so the check runs before
    // any window is made.
    EXPECT_NE(run(), 0);
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].text, missingText("main_mask.bmp"));
    EXPECT_EQ(m_prompts.messages()[0].caption, "Error");
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST_F(BexlanAppTest, OnlyTheFirstMissingFileIsReported)
{
    copySkinsExcept("check.jpg");
    // Two files are now absent, but only check.jpg is reported: the check stops at the first
    // missing file, and check.jpg comes before macro_select_EN.jpg in its order.
    std::filesystem::remove(skins() / "macro_select_EN.jpg");
    EXPECT_NE(run(), 0);
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].text, missingText("check.jpg"));
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST_F(BexlanAppTest, AFileThatCannotBeReadIsReportedAsMissing)
{
    copySkinsExcept("macro_normal.jpg");
    // A directory with the file's name exists but cannot be read as a file, and it must be
    // reported in the same words as an absent file.
    std::filesystem::create_directory(skins() / "macro_normal.jpg");
    EXPECT_NE(run(), 0);
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].text, missingText("macro_normal.jpg"));
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

// Start-up only checks the files; a picture is decoded when a window first draws it, so one
// the first frame does not show is never read.
TEST_F(BexlanAppTest, PicturesTheFirstFrameDoesNotShowAreNotDecoded)
{
    copySkinsExcept("macro_normal.jpg");
    // The file exists but holds text instead of a JPEG. The run must still succeed with no decode
    // warning on stderr, because this picture is not on the first frame.
    std::ofstream(skins() / "macro_normal.jpg") << "not a picture";
    LaunchOptions options;
    options.screenshot = data() / "shot.png";
    // Capturing has to start before the run so that any decode warning printed during start-up is
    // caught.
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(options), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("cannot decode"), std::string::npos);
    EXPECT_TRUE(m_prompts.messages().empty());
}

TEST_F(BexlanAppTest, UndecodableMaskIsTreatedAsMissing)
{
    copySkinsExcept("main_mask.bmp");
    // The mask gets the same garbage content, yet unlike the JPEG above it is reported as missing,
    // so the mask is decoded during the start-up check.
    std::ofstream(skins() / "main_mask.bmp") << "not a picture";
    EXPECT_NE(run(), 0);
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].text, missingText("main_mask.bmp"));
}

TEST_F(BexlanAppTest, ScreenshotIsTheShapedWindow)
{
    copySkinsExcept("");
    LaunchOptions options;
    options.screenshot = data() / "shot.png";
    options.page = Page::Advanced;
    options.language = Language::English;
    ASSERT_EQ(run(options), 0);
    EXPECT_TRUE(m_prompts.messages().empty());

    const QImage shot(FromFilesystemPath(*options.screenshot));
    const QImage mask(FromFilesystemPath(skins() / "main_mask.bmp"));
    // The screenshot has the mask's size. Its corner is fully transparent and its centre fully
    // opaque, so the mask shaped the saved picture.
    ASSERT_EQ(shot.size(), mask.size());
    EXPECT_TRUE(shot.hasAlphaChannel());
    EXPECT_EQ(qAlpha(shot.pixel(0, 0)), 0) << "outside the shape";
    EXPECT_EQ(qAlpha(shot.pixel(mask.width() / 2, mask.height() / 2)), 255);

    const QImage advanced(FromFilesystemPath(skins() / "advanced_normal.jpg"));
    const QPoint bare(380, 300); // on the advanced page's face, outside every region
    // OR-ing with 0xFF000000 sets the alpha byte of the ARGB value to 255, so only the colour is
    // compared against the opaque pixel of the screenshot.
    EXPECT_EQ(shot.pixel(bare), advanced.pixel(bare) | 0xFF000000u);
}

TEST_F(BexlanAppTest, UnwritableScreenshotFails)
{
    copySkinsExcept("");
    LaunchOptions options;
    options.screenshot = data() / "no-such-folder" / "shot.png";
    // The screenshot's folder does not exist, so the picture cannot be written and start-up must
    // return a failure status.
    EXPECT_NE(run(options), 0);
}

// What Qt remembers of the file dialogs goes where the program keeps its configuration.
TEST_F(BexlanAppTest, TheToolkitsSettingsStayInTheProgramsFolder)
{
    copySkinsExcept("");
    LaunchOptions options;
    options.screenshot = data() / "shot.png";
    ASSERT_EQ(run(options), 0);
    // Opens Qt's own settings for the "QtProject" organisation. Its file must sit directly in the
    // user folder passed as userDir, not in the default place.
    const QSettings toolkit(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_EQ(ToFilesystemPath(toolkit.fileName()).parent_path(), ToFilesystemPath(m_user.path()));
}

} // namespace
} // namespace bexlan
