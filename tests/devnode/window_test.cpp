// The window on hidraw nodes: the program started without --virtual-mouse reads the mouse
// back at start-up, a running window reads it when udev reports it plugged in, its title bar
// follows removal and arrival, and a mouse the user may not open is named with the udev rule.

#include "support/fake_system.h"

#include "core/button_functions.h"
#include "device/backup_store.h"
#include "device/hidapi_backend.h"
#include "formats/device_reports.h"
#include "gui/fonts.h"
#include "gui/main_frame_painter.h"
#include "gui/main_window.h"
#include "gui/skin_images.h"
#include "support/qt_environment.h"
#include "support/scripted_prompts.h"
#include "support/test_fonts.h"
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
        // Made here, inside the namespace, where the platform is offscreen; the programs the
        // tests start draw with the same fonts.
        if (const Status fonts = UseTestFonts(FontSet::Standard); !fonts)
            GTEST_SKIP() << fonts.message();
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
    // Only the hint at the virtual mouse that a start without a mouse gives.
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].icon, MessageIcon::Information);

    system.replug();
    system.sendUevent("add", 0);
    system.sendUevent("add", 1);
    EXPECT_TRUE(WaitUntil([&] { return window.state().settings[XDpi] == 4; }));
    EXPECT_EQ(window.state().settings[XDpi], 4);
    EXPECT_EQ(window.state().settings[Button4], FunctionCode(ButtonFunction::Mute));
    EXPECT_EQ(window.state().settings[Rate1000Hz], 1);
    EXPECT_EQ(nodesRead(system), (std::vector<std::string>{"GET hidraw0", "GET hidraw1"}))
        << "one read for both events";
    EXPECT_EQ(prompts.messages().size(), 1u) << "the arrival said nothing";
}

// A window on the real backend with prompts that only remember, its files under /run.
class RunningWindow {
public:
    RunningWindow()
        : m_paths(dataAndUserFolders()), m_skins(m_paths.skinsDirectory()), m_fonts(CreateFonts()),
          m_pointer(m_paths.pointerSettingsFile()),
          m_window(MainWindowServices{
              m_skins, m_fonts,
              MainServices{m_prompts, m_backend, m_pointer, m_clock, m_paths, nullptr}})
    {
        m_window.initialise();
        m_window.show();
    }

    CBexlanDlg& window() { return m_window; }
    MainController& controller() { return m_window.controller(); }
    ScriptedPrompts& prompts() { return m_prompts; }
    // The title bar's status as it is drawn.
    std::string statusText() const
    {
        return MouseStatusText(m_window.state(), m_fonts).text.toStdString();
    }

private:
    static AppPaths dataAndUserFolders()
    {
        const fs::path data = "/run/bexlan-data";
        if (!fs::exists(data / "skins")) {
            fs::create_directories(data);
            fs::create_directory_symlink(kBuiltSkins, data / "skins");
        }
        return AppPaths::Resolve(data, PathOverrides{data, fs::path("/run/bexlan-user")},
                                 [](std::string_view) { return std::optional<std::string>(); });
    }

    AppPaths m_paths;
    SkinImages m_skins;
    Fonts m_fonts;
    ScriptedPrompts m_prompts;
    HidapiBackend m_backend;
    StoredPointerSettings m_pointer;
    SystemClock m_clock;
    CBexlanDlg m_window;
};

TEST_F(WindowTest, RemoveEventShowsNoMouseAndTheNextAddReadsTheMouseAgain)
{
    FakeSystem system;
    preloadMouse(system, mouseSettings());
    RunningWindow running;
    ASSERT_EQ(running.window().state().settings[XDpi], 4);
    EXPECT_EQ(running.controller().mouseStatus(), MouseStatus::Connected);
    EXPECT_EQ(running.statusText(), "Fare bağlı");

    system.unplug();
    system.sendUevent("remove", 0);
    system.sendUevent("remove", 1);
    EXPECT_TRUE(
        WaitUntil([&] { return running.controller().mouseStatus() == MouseStatus::NoMouse; }));
    EXPECT_EQ(running.statusText(), "Fare yok");

    // Another mouse (other settings) on the same port: nothing was changed, so it is read.
    SettingsRecord other = mouseSettings();
    other[XDpi] = 2;
    preloadMouse(system, other);
    system.clearLog();
    system.replug();
    system.sendUevent("add", 0);
    system.sendUevent("add", 1);
    EXPECT_TRUE(WaitUntil([&] { return running.window().state().settings[XDpi] == 2; }));
    EXPECT_EQ(running.controller().mouseStatus(), MouseStatus::Connected);
    EXPECT_EQ(running.statusText(), "Fare bağlı");
    EXPECT_EQ(nodesRead(system), (std::vector<std::string>{"GET hidraw0", "GET hidraw1"}));
    EXPECT_TRUE(running.prompts().messages().empty());
}

// The nodes belong to root alone and the program runs as nobody: the window names the mouse
// it cannot open and the commands that install the udev rule, and touches no node.
TEST_F(WindowTest, MouseTheUserMayNotOpenIsNamedWithTheUdevRule)
{
    if (!fs::exists("/usr/bin/setpriv") && !fs::exists("/bin/setpriv"))
        GTEST_SKIP() << "needs setpriv (util-linux) to run the window as another user";
    FakeSystem::Options options;
    options.nodeMode = 0600;
    FakeSystem system(options);

    // The build's skins may lie under a home nobody cannot enter: a copy it can read.
    const fs::path data = "/run/nobody-data";
    fs::create_directories(data);
    fs::copy(kBuiltSkins, data / "skins", fs::copy_options::recursive);
    const fs::path shot = "/run/user-65534/home/window.png";
    const ProgramRun run = RunProgramAs(
        65534, {BEXLAN_BEXLAN, "--data-dir", data.string(), "--screenshot", shot.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(shot));
    // A screenshot run has nobody to answer a box: its messages go to the error stream.
    EXPECT_NE(run.err.find("Fare bağlı, ancak sistem bu kullanıcının onu açmasına izin vermiyor"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("'bexlanctl udev-rule | sudo tee /etc/udev/rules.d/70-bexlan.rules', "
                           "'sudo udevadm control --reload-rules && sudo udevadm trigger'"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(system.log().empty());
}

} // namespace
} // namespace bexlan::devnode
