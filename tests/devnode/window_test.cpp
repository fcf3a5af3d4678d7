// The window on hidraw nodes: the program started without --virtual-mouse reads the mouse
// back at start-up, and a running window reads it when udev reports it plugged in.

#include "support/fake_system.h"

#include "core/button_functions.h"
#include "device/backup_store.h"
#include "device/hidapi_backend.h"
#include "formats/device_reports.h"
#include "gui/fonts.h"
#include "gui/main_window.h"
#include "gui/skin_images.h"
#include "support/qt_environment.h"
#include "support/scripted_prompts.h"
#include "system/app_paths.h"
#include "system/clock.h"
#include "system/pointer_settings.h"

#include <QApplication>

#include <filesystem>
#include <memory>

namespace bexlan::devnode {
namespace {

namespace fs = std::filesystem;

const fs::path kBuiltSkins = fs::path(BEXLAN_BINARY_DIR) / "bin" / "skins";

class WindowTest : public DevnodeTest {
protected:
    void SetUp() override
    {
        DevnodeTest::SetUp();
        if (IsSkipped())
            return;
        // Made here, inside the namespace, where the platform is offscreen.
        static int argc = 1;
        static char name[] = "devnode_window_test";
        static char* argv[] = {name, nullptr};
        static QApplication* const application = new QApplication(argc, argv);
        (void)application;
        InstallFontSubstitutions();
    }
};

SettingsRecord mouseSettings()
{
    SettingsRecord settings;
    ResetToDefaults(settings);
    settings[XDpi] = 4;
    settings[Button4] = FunctionCode(ButtonFunction::Mute);
    settings[Rate1000Hz] = 1;
    settings[Rate500Hz] = 0;
    return settings;
}

void preloadMouse(FakeSystem& system, const SettingsRecord& settings)
{
    system.preload(0, BuildSettingsReport(settings));
    system.preload(1, BuildButtonMapReport(settings).report);
}

std::vector<std::string> nodesRead(const FakeSystem& system)
{
    std::vector<std::string> result;
    for (const LoggedRequest& entry : system.log())
        result.push_back(entry.direction + " " + entry.node);
    return result;
}

TEST_F(WindowTest, ProgramWithoutVirtualMouseStartsFromTheNodes)
{
    FakeSystem system;
    const SettingsRecord settings = mouseSettings();
    preloadMouse(system, settings);
    const fs::path user = "/run/bexlan-user";
    const fs::path shot = "/run/tmp/window.png";

    // The screenshot run composes the window after its start-up and exits.
    const ProgramRun run =
        RunProgram({BEXLAN_BEXLAN, "--user-dir", user.string(), "--screenshot", shot.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_EQ(nodesRead(system), (std::vector<std::string>{"GET hidraw0", "GET hidraw1"}));
    // What it read is what the nodes hold: the read-back keeps it as a backup.
    const std::vector<BackupEntry> backups = BackupStore(user / "backups").list();
    ASSERT_EQ(backups.size(), 1u);
    const Result<DeviceBackup> kept = BackupStore::load(backups[0].path);
    ASSERT_TRUE(kept.ok()) << kept.message();
    EXPECT_EQ(kept->report3, BuildSettingsReport(settings));
    EXPECT_EQ(kept->report4, BuildButtonMapReport(settings).report);
}

TEST_F(WindowTest, AddEventAfterAReplugReadsTheMouseIntoARunningWindow)
{
    FakeSystem::Options options;
    options.plugged = false;
    FakeSystem system(options);
    const SettingsRecord settings = mouseSettings();
    preloadMouse(system, settings);

    const fs::path data = "/run/bexlan-data";
    fs::create_directories(data);
    fs::create_directory_symlink(kBuiltSkins, data / "skins");
    const AppPaths paths =
        AppPaths::Resolve(data, PathOverrides{data, fs::path("/run/bexlan-user")},
                          [](std::string_view) { return std::optional<std::string>(); });
    SkinImages skins(paths.skinsDirectory());
    const Fonts fonts = CreateFonts();
    ScriptedPrompts prompts;
    HidapiBackend backend;
    StoredPointerSettings pointer(paths.pointerSettingsFile());
    SystemClock clock;
    CBexlanDlg window(MainWindowServices{
        skins, fonts, MainServices{prompts, backend, pointer, clock, paths, nullptr}});
    window.initialise();
    window.show();
    ASSERT_EQ(window.state().settings[XDpi], DefaultSettings[XDpi]) << "no mouse at the start";
    EXPECT_TRUE(prompts.messages().empty());

    system.replug();
    system.sendUevent("add", 0);
    system.sendUevent("add", 1);
    EXPECT_TRUE(WaitUntil([&] { return window.state().settings[XDpi] == 4; }));
    EXPECT_EQ(window.state().settings[XDpi], 4);
    EXPECT_EQ(window.state().settings[Button4], FunctionCode(ButtonFunction::Mute));
    EXPECT_EQ(window.state().settings[Rate1000Hz], 1);
    EXPECT_EQ(nodesRead(system), (std::vector<std::string>{"GET hidraw0", "GET hidraw1"}))
        << "one read for both events";
    EXPECT_TRUE(prompts.messages().empty());
}

} // namespace
} // namespace bexlan::devnode
