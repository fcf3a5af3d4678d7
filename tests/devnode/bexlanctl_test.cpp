// bexlanctl, the real program, on hidraw nodes: what it lists, reads, applies and restores,
// byte for byte as the stand-in saw it; a mouse unplugged mid-transfer; a mouse the user may
// not open; two mice.

#include "support/fake_system.h"

#include "core/button_functions.h"
#include "device/backup_store.h"
#include "formats/device_reports.h"
#include "formats/profile.h"

#include <filesystem>

namespace bexlan::devnode {
namespace {

namespace fs = std::filesystem;
const fs::path kUserDir = "/run/bexlan-user";

// Each test starts with an empty user folder: no backups, no profiles.
class BexlanctlTest : public DevnodeTest {
protected:
    // Each test runs its base setup first, then removes and recreates kUserDir, so the backup
    // counts checked below (exactly one after a read, none after a failed run) see only what that
    // test produced.
    void SetUp() override
    {
        DevnodeTest::SetUp();
        fs::remove_all(kUserDir);
        fs::create_directories(kUserDir);
    }
};
// The uid the permission test runs bexlanctl as; the read target /run/user-65534/home/p.ini in
// that test carries the same number.
constexpr uid_t kNobody = 65534;

// Prepends the program path and "--user-dir" with kUserDir, so callers pass only the subcommand
// and its options; {"list"} runs as {BexlanctlPath(), "--user-dir", "/run/bexlan-user", "list"}.
ProgramRun bexlanctl(std::vector<std::string> args)
{
    args.insert(args.begin(), {BexlanctlPath(), "--user-dir", kUserDir.string()});
    return RunProgram(args);
}

// Copies a built report into a vector so it compares directly with LoggedRequest::bytes.
std::vector<uint8_t> bytesOf(std::span<const uint8_t> report)
{
    return {report.begin(), report.end()};
}

// Starts from defaults and changes only XDpi and Button4, so two records made with different
// arguments differ in both the settings report and the button-map report.
SettingsRecord settingsWith(int dpi, ButtonFunction button4)
{
    SettingsRecord settings;
    ResetToDefaults(settings);
    settings[XDpi] = dpi;
    settings[Button4] = FunctionCode(button4);
    return settings;
}

// What the stand-in was asked, as "SET hidraw0 8", one entry per request.
std::vector<std::string> requests(const FakeSystem& system)
{
    std::vector<std::string> result;
    // The result is appended only when it is not the byte count: a full transfer reads "SET
    // hidraw0 8", a failed one "SET hidraw0 8 ENODEV", and a get cut short would show its smaller
    // count.
    for (const LoggedRequest& entry : system.log())
        result.push_back(entry.direction + " " + entry.node + " " + std::to_string(entry.length) +
                         (entry.result == std::to_string(entry.length) ? "" : " " + entry.result));
    return result;
}

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(BexlanctlTest, ListShowsBothInterfacesOfTheMouse)
{
    FakeSystem system;
    // The expected output names hidraw0 with 8-byte report 3 and hidraw1 with 2049-byte report 4,
    // both with vendor 258A, product 1FF0 and usage page FF00.
    const ProgramRun listed = bexlanctl({"list"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "/dev/hidraw0\t258A:1FF0\tusage page FF00\tfeature reports 8 bytes "
                          "(report 3)\tcan be opened\n"
                          "/dev/hidraw1\t258A:1FF0\tusage page FF00\tfeature reports 2049 bytes "
                          "(report 4)\tcan be opened\n");
    EXPECT_TRUE(system.log().empty()) << "listing sends nothing";
}

TEST_F(BexlanctlTest, ReadApplyVerifyAndRestoreMoveExactlyTheBuiltReports)
{
    FakeSystem system;
    const SettingsRecord before = settingsWith(2, ButtonFunction::Mute);
    // Stores the reports built from `before` on the nodes as if they had been set earlier, so the
    // read below has known bytes to return.
    system.preload(0, BuildSettingsReport(before));
    system.preload(1, BuildButtonMapReport(before).report);

    // read: both reports, one from each node, kept as a backup.
    const ProgramRun read = bexlanctl({"read", "-o", (kUserDir / "read.ini").string()});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(requests(system), (std::vector<std::string>{"GET hidraw0 8", "GET hidraw1 2049"}));
    // Exactly one backup is expected because SetUp emptied kUserDir and only the read above has
    // run.
    const std::vector<BackupEntry> backups = BackupStore(kUserDir / "backups").list();
    ASSERT_EQ(backups.size(), 1u);
    const Result<DeviceBackup> backup = BackupStore::load(backups[0].path);
    ASSERT_TRUE(backup.ok()) << backup.message();
    EXPECT_EQ(backup->report3, BuildSettingsReport(before));
    EXPECT_EQ(backup->report4, BuildButtonMapReport(before).report);

    // apply --verify: the builders' bytes go out and come back.
    const SettingsRecord after = settingsWith(4, ButtonFunction::VolumeUp);
    ASSERT_TRUE(SaveProfile(kUserDir / "after.ini", after, Language::English));
    // Clears the requests of the read so the apply sequence is checked on its own.
    system.clearLog();
    const ProgramRun applied =
        bexlanctl({"--lang", "en", "apply", "--verify", (kUserDir / "after.ini").string()});
    ASSERT_EQ(applied.status, 0) << applied.err;
    EXPECT_TRUE(contains(applied.out, "verified")) << applied.out;
    const std::vector<LoggedRequest> log = system.log();
    // Report 3 is set and read back before report 4 is set; the last two gets are the
    // verification, so the two sets sit at indices 0 and 2.
    EXPECT_EQ(requests(system),
              (std::vector<std::string>{"SET hidraw0 8", "GET hidraw0 8", "SET hidraw1 2049",
                                        "GET hidraw0 8", "GET hidraw1 2049"}));
    // Asserted before indexing log[0] and log[2], which would be out of range on a shorter log.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].bytes, bytesOf(BuildSettingsReport(after)));
    EXPECT_EQ(log[2].bytes, bytesOf(BuildButtonMapReport(after).report));
    // Guards the check above: if `after` built the same button map as `before`, log[2] matching it
    // would prove nothing.
    EXPECT_NE(log[2].bytes, bytesOf(BuildButtonMapReport(before).report));

    // restore: the backup of the read goes back as it was.
    system.clearLog();
    // Restore names the backup as the store lists it; its three requests follow the apply pattern,
    // with the sets at indices 0 and 2, and index 1 is not checked.
    const ProgramRun restored = bexlanctl({"restore", backups[0].name});
    ASSERT_EQ(restored.status, 0) << restored.err;
    const std::vector<LoggedRequest> restore = system.log();
    ASSERT_EQ(restore.size(), 3u);
    EXPECT_EQ(restore[0].bytes, bytesOf(BuildSettingsReport(before)));
    EXPECT_EQ(restore[2].node, "hidraw1");
    EXPECT_EQ(restore[2].bytes, bytesOf(BuildButtonMapReport(before).report));
}

// At maps to FakeSystem::unplugAt, After to unplugAfter, in the loop below.
enum class Unplug { At, After };

struct UnplugCase {
    const char* name;
    std::vector<std::string> args;
    Unplug when; // the feature request finds the mouse gone, or it goes after the answer
    // The 1-based count of the feature request, from the start of the run, at which the unplug
    // happens.
    int request;
    // The whole expected log in the form requests() builds.
    std::vector<std::string> requests;
};

TEST_F(BexlanctlTest, MouseUnpluggedMidTransferFailsSayingSo)
{
    const SettingsRecord settings = settingsWith(3, ButtonFunction::Copy);
    ASSERT_TRUE(SaveProfile(kUserDir / "p.ini", settings, Language::English));
    const std::string profile = (kUserDir / "p.ini").string();
    const std::string output = (kUserDir / "out.ini").string();
    // In "apply, between the reports", unplugAfter(2) lets the set and the read-back of report 3
    // be answered before the mouse goes; a try at report 4 would still be logged as a third entry,
    // so a two-entry log shows the program stopped.
    const UnplugCase cases[] = {
        {"apply, at report 3", {"apply", profile}, Unplug::At, 1, {"SET hidraw0 8 ENODEV"}},
        {"apply, between the reports",
         {"apply", profile},
         Unplug::After,
         2,
         {"SET hidraw0 8", "GET hidraw0 8"}},
        {"apply, at report 4",
         {"apply", profile},
         Unplug::At,
         3,
         {"SET hidraw0 8", "GET hidraw0 8", "SET hidraw1 2049 ENODEV"}},
        {"read, at report 3", {"read", "-o", output}, Unplug::At, 1, {"GET hidraw0 8 ENODEV"}},
        {"read, between the reports", {"read", "-o", output}, Unplug::After, 1, {"GET hidraw0 8"}},
        {"read, at report 4",
         {"read", "-o", output},
         Unplug::At,
         2,
         {"GET hidraw0 8", "GET hidraw1 2049 ENODEV"}},
    };
    for (const UnplugCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own FakeSystem, so an unplug in one case is not inherited by the
        // next.
        FakeSystem system;
        if (c.when == Unplug::At)
            system.unplugAt(c.request);
        else
            system.unplugAfter(c.request);
        const ProgramRun run = bexlanctl(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(contains(run.err, "the mouse was disconnected")) << run.err;
        EXPECT_EQ(requests(system), c.requests) << "nothing is tried after the unplug";
        // Nothing claims success: no message of it, no profile, no backup.
        EXPECT_EQ(run.out, "");
        // The output path is shared by every case and never removed, so a profile written by any
        // read case would also fail each case after it.
        EXPECT_FALSE(fs::exists(output));
        EXPECT_TRUE(BackupStore(kUserDir / "backups").list().empty());
    }
}

TEST_F(BexlanctlTest, MouseTheUserMayNotOpenIsNamedWithTheUdevRule)
{
    // RunProgramAs needs setpriv, looked for at both usual paths; without it the test is skipped
    // rather than failed.
    if (!fs::exists("/usr/bin/setpriv") && !fs::exists("/bin/setpriv"))
        GTEST_SKIP() << "needs setpriv (util-linux) to run bexlanctl as another user";
    FakeSystem::Options options;
    // Node permissions 0600 leave the nodes, which belong to root, closed to every other user, so
    // the run as kNobody is refused on open.
    options.nodeMode = 0600;
    FakeSystem system(options);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"read", "-o", "/run/user-65534/home/p.ini"}}) {
        SCOPED_TRACE(args[0]);
        // Built without the bexlanctl() helper, so these runs get no --user-dir.
        std::vector<std::string> command = {BexlanctlPath()};
        command.insert(command.end(), args.begin(), args.end());
        const ProgramRun run = RunProgramAs(kNobody, command);
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_TRUE(contains(run.err, "the mouse is there")) << run.err;
        EXPECT_TRUE(contains(run.err, "permission denied")) << run.err;
        EXPECT_TRUE(contains(run.err, "bexlanctl udev-rule | sudo tee "
                                      "/etc/udev/rules.d/70-bexlan.rules"))
            << run.err;
    }
    // An empty log shows that neither subcommand reached a feature request on either node.
    EXPECT_TRUE(system.log().empty());
}

struct TwoMiceCase {
    const char* name;
    std::vector<FakeMouse> mice;
    std::string settingsNode;  // where report 3 must go
    std::string buttonMapNode; // and report 4
    std::string mouseOne;      // the port of the mouse list calls mouse 1
};

TEST_F(BexlanctlTest, BothReportsGoToTheSameOfTwoMice)
{
    // Builds a FakeMouse on the given USB port with one descriptor per interface; nodes are
    // numbered in the order the mice and their interfaces are listed.
    const auto mouseAt = [](std::string port, std::vector<std::vector<uint8_t>> interfaces) {
        FakeMouse mouse;
        mouse.port = std::move(port);
        mouse.interfaces = std::move(interfaces);
        return mouse;
    };
    const auto both = std::vector{SettingsInterfaceDescriptor(), ButtonMapInterfaceDescriptor()};
    const TwoMiceCase cases[] = {
        // The mouse on the lower port comes second in node numbers.
        {"two complete mice",
         {mouseAt("1-2", both), mouseAt("1-1", both)},
         "hidraw2",
         "hidraw3",
         "1-1"},
        // A first match per report length would send report 4 to the other mouse.
        {"the first mouse lacks the button-map interface",
         {mouseAt("1-1", {SettingsInterfaceDescriptor()}), mouseAt("1-2", both)},
         "hidraw1",
         "hidraw2",
         "1-2"},
    };
    const SettingsRecord settings = settingsWith(2, ButtonFunction::Paste);
    ASSERT_TRUE(SaveProfile(kUserDir / "p.ini", settings, Language::English));
    for (const TwoMiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystem::Options options;
        options.mice = c.mice;
        FakeSystem system(options);

        const ProgramRun listed = bexlanctl({"list"});
        EXPECT_EQ(listed.status, 0) << listed.err;
        // The second mouse's lines end with the "mouse 2" tag after the open check.
        EXPECT_TRUE(contains(listed.out, "\tcan be opened\tmouse 2\n")) << listed.out;
        EXPECT_TRUE(contains(listed.out,
                             "2 mice attached: read, apply and restore use mouse 1 (" +
                                 system.usbDevicePath(c.mice[0].port == c.mouseOne ? 0 : 1) + ")"))
            << listed.out;

        // Applies twice and expects the same nodes both times, so the choice of mouse holds from
        // one run to the next.
        for (int run = 0; run < 2; ++run) {
            system.clearLog();
            const ProgramRun applied =
                bexlanctl({"apply", "--no-pointer", (kUserDir / "p.ini").string()});
            ASSERT_EQ(applied.status, 0) << applied.err;
            const std::vector<LoggedRequest> log = system.log();
            // Set report 3, read it back, set report 4: indices 0 and 2 are the two sets whose
            // nodes are checked.
            ASSERT_EQ(log.size(), 3u);
            EXPECT_EQ(log[0].node, c.settingsNode);
            EXPECT_EQ(log[2].node, c.buttonMapNode);
        }
    }
}

} // namespace
} // namespace bexlan::devnode
