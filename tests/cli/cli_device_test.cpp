/*
 * Runs the command-line tool against the fixture's virtual `mouse` and desktop pointer store
 * `pointer`, checking exit statuses, output text and what ends up in device memory. The commands
 * tested are list, read, macros, apply, backups and restore, along with the virtual-mouse state
 * file and the transfer lock. Helpers build a SettingsRecord and turn it into the expected memory:
 * the settings report and the button-map report. Tests then compare the mouse's memory after a run
 * with that memory, or with FactoryMemory.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/button_functions.h"
#include "formats/atomic_file.h"
#include "formats/device_reports.h"
#include "formats/macro_conversion.h"
#include "formats/profile.h"
#include "launch/mouse_connection.h"
#include "support/cli_fixture.h"
#include "support/other_process_holds.h"

namespace bexlan {
namespace {

namespace fs = std::filesystem;

// Key index 46, which the macro listing below shows as "A".
constexpr KeyIndex kKeyA = 46;

// Defaults with four fields changed, so a read-back or upload shows whether each one came through.
// Apply turns XSpeed 7 into pointer speed 2 * 7 + 2 = 16.
SettingsRecord customSettings()
{
    SettingsRecord settings;
    ResetToDefaults(settings);
    settings[XDpi] = 4;
    settings[Breathing] = 1;
    settings[Button4] = FunctionCode(ButtonFunction::Mute);
    settings[XSpeed] = 7;
    return settings;
}

// Adds a macro on Button3 that presses A, waits 50 ms and releases A; its image is stored in slot
// 2.
SettingsRecord settingsWithMacro()
{
    SettingsRecord settings = customSettings();
    MacroRecord macro;
    macro.Append(MacroEvent::KeyDown(KeyCombination{kKeyA}));
    macro.Append(MacroEvent::Delay(50));
    macro.Append(MacroEvent::KeyUp(KeyCombination{kKeyA}));
    settings[Button3] = FunctionCode(ButtonFunction::Macro);
    AssignMacroImage(settings, 2, macro);
    return settings;
}

// The memory the mouse should hold after these settings are uploaded.
VirtualMouseMemory memoryOf(const SettingsRecord& settings)
{
    return {BuildSettingsReport(settings), BuildButtonMapReport(settings).report};
}

TEST_F(CliTest, ListShowsEveryInterfaceOfTheMouse)
{
    const CliRun listed = run({"list"});
    EXPECT_EQ(listed.status, ExitSuccess) << listed.err;
    // The listing must give the report-3 interface as a tab-separated line and the report-4
    // interface with its 2049-byte reports.
    EXPECT_NE(listed.out.find("virtual-mouse:1\t258A:1FF0\tusage page FF00\tfeature reports 8 "
                              "bytes (report 3)\tcan be opened\n"),
              std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("2049 bytes (report 4)"), std::string::npos);

    // With no mouse, list fails with the device status and one error line.
    mouse.unplug();
    const CliRun none = run({"list"});
    EXPECT_EQ(none.status, ExitDeviceFailure);
    EXPECT_TRUE(none.oneErrorLine()) << none.err;
}

TEST_F(CliTest, ReadSavesTheMouseAsAProfileAndKeepsABackup)
{
    mouse.setMemory(memoryOf(customSettings()));
    const CliRun read = run({"read", "-o", file("mouse.ini")});
    ASSERT_EQ(read.status, ExitSuccess) << read.err;

    SettingsRecord loaded;
    MacroLibrary library;
    ASSERT_TRUE(LoadProfile(file("mouse.ini"), Language::Turkish, 0, BuiltInFactoryRecord(), loaded,
                            library));
    EXPECT_EQ(loaded[XDpi], 4);
    EXPECT_EQ(loaded[Breathing], 1);
    EXPECT_EQ(loaded[Button4], FunctionCode(ButtonFunction::Mute));
    // The desktop is read, never written: its speed 10 is XSpeed 4.
    EXPECT_EQ(pointer.sets, 0);
    EXPECT_EQ(loaded[XSpeed], 4);

    // One read leaves exactly one backup line, named from "reports-".
    const CliRun backups = run({"backups"});
    EXPECT_EQ(backups.status, ExitSuccess);
    EXPECT_TRUE(backups.out.starts_with("reports-")) << backups.out;
    EXPECT_EQ(std::count(backups.out.begin(), backups.out.end(), '\n'), 1);
}

TEST_F(CliTest, MacrosReadFromTheMouseSurviveAnotherUpload)
{
    const SettingsRecord original = settingsWithMacro();
    mouse.setMemory(memoryOf(original));
    // --macros writes the macros read from the mouse to their own file; --lang en makes the
    // listing English.
    const CliRun read =
        run({"read", "-o", file("mouse.ini"), "--macros", file("mouse.mac"), "--lang", "en"});
    ASSERT_EQ(read.status, ExitSuccess) << read.err;

    const CliRun macros = run({"macros", file("mouse.mac")});
    EXPECT_EQ(macros.status, ExitSuccess) << macros.err;
    EXPECT_EQ(macros.out, "1\tMacro 1\t3 events\n\tkey down A\n\tdelay 50 ms\n\tkey up A\n");

    // A fresh mouse, given only the profile, must end with the same two reports, so the macro
    // comes through read and apply intact.
    VirtualMouse other;
    const CliRun applied = run({"apply", file("mouse.ini"), "--no-pointer"}, &other);
    ASSERT_EQ(applied.status, ExitSuccess) << applied.err;
    EXPECT_EQ(other.memory().buttonMap, memoryOf(original).buttonMap);
    EXPECT_EQ(other.memory().settings, memoryOf(original).settings);
}

TEST_F(CliTest, ApplyUploadsAProfileInAnyLanguage)
{
    const SettingsRecord settings = customSettings();
    ASSERT_TRUE(SaveProfile(file("en.ini"), settings, Language::English));

    // --verify reads both reports back and adds the second output line.
    const CliRun applied = run({"apply", file("en.ini"), "--verify"});
    EXPECT_EQ(applied.status, ExitSuccess) << applied.err;
    EXPECT_EQ(applied.out,
              "The settings are now in the mouse\nverified: both reports read back as sent\n");
    EXPECT_EQ(mouse.memory().settings, BuildSettingsReport(settings));
    EXPECT_EQ(mouse.memory().buttonMap, BuildButtonMapReport(settings).report);
    // Pointer speed 16 comes from XSpeed 7.
    EXPECT_EQ(pointer.read().speed, 2 * 7 + 2);
    // Apply leaves download.bin in the test directory with the button-map report's size.
    const auto downloadBin = ReadFileBytes(file("download.bin"), 4096);
    ASSERT_TRUE(downloadBin) << downloadBin.message();
    EXPECT_EQ(downloadBin->size(), static_cast<std::size_t>(kButtonMapReportSize));

    // --lang placed before the command switches the message language.
    const CliRun turkish = run({"--lang", "tr", "apply", file("en.ini"), "--no-pointer"});
    EXPECT_EQ(turkish.status, ExitSuccess);
    EXPECT_EQ(turkish.out, "Ayarlar fareye yazıldı\n");
}

TEST_F(CliTest, ApplyWarnsWhenTheDesktopRefusesThePointerSettings)
{
    ASSERT_TRUE(SaveProfile(file("p.ini"), customSettings(), Language::English));
    // When the pointer store refuses, the mouse upload still counts as success; the refusal is
    // only a warning on stderr.
    pointer.refusal = MakeError(std::errc::permission_denied, "pointer.ini: Permission denied");
    const CliRun applied = run({"apply", file("p.ini")});
    EXPECT_EQ(applied.status, ExitSuccess) << "the mouse got the profile";
    EXPECT_EQ(applied.err, "bexlanctl: warning: the desktop's pointer settings were not "
                           "changed: pointer.ini: Permission denied\n");
    EXPECT_EQ(mouse.memory().settings, BuildSettingsReport(customSettings()));
}

TEST_F(CliTest, ApplyWarnsOfPointerSettingsTheDesktopDoesNotTake)
{
    ASSERT_TRUE(SaveProfile(file("p.ini"), customSettings(), Language::English));
    // All three gaps appear in one warning, in this order, followed by their shared reason.
    pointer.gaps = {{PointerSettingName::Speed, DesktopGapReason::NoSessionBus},
                    {PointerSettingName::WheelScrollLines, DesktopGapReason::NoSessionBus},
                    {PointerSettingName::DoubleClickTime, DesktopGapReason::NoSessionBus}};
    const CliRun applied = run({"apply", file("p.ini")});
    EXPECT_EQ(applied.status, ExitSuccess);
    EXPECT_EQ(applied.err, "bexlanctl: warning: The desktop did not take these pointer settings; "
                           "they are kept only in this program's pointer.ini: pointer speed, "
                           "wheel scroll lines, double-click time (no D-Bus session is running)\n");
    // Four pointer writes are expected even though the desktop took none of them.
    EXPECT_EQ(pointer.sets, 4) << "the store still keeps them";

    // Nothing to say when the pointer is left alone, or when the refusal says it already.
    EXPECT_EQ(run({"apply", file("p.ini"), "--no-pointer"}).err, "");
    // The refusal warning replaces the gaps warning rather than adding to it.
    pointer.refusal = MakeError(std::errc::permission_denied, "pointer.ini: Permission denied");
    EXPECT_EQ(run({"apply", file("p.ini")}).err, "bexlanctl: warning: the desktop's pointer "
                                                 "settings were not changed: pointer.ini: "
                                                 "Permission denied\n");
}

// Buttons, keys, a macro, a macro button without records, and light 2 switched off.
SettingsRecord everythingSettings()
{
    SettingsRecord settings = settingsWithMacro();
    settings[Button5] = FunctionCode(ButtonFunction::Keyboard);
    // Keyboard function on Button5 uses KeyCombo[4].
    settings.KeyCombo[4] = {70, kKeyA}; // LCtrl+A
    settings[Button6] = FunctionCode(ButtonFunction::Macro);
    settings[YLED] = 0;
    settings[LightOff2] = 1;
    settings[AlwaysOn2] = 0;
    return settings;
}

TEST_F(CliTest, ApplySendsAProfileAsSavedInWhicheverLanguages)
{
    const SettingsRecord settings = everythingSettings();
    const VirtualMouseMemory expected = memoryOf(settings);
    EXPECT_EQ(ButtonTableEntry(expected.buttonMap, 5), 0xFFFF) << "button 6 does nothing";
    EXPECT_EQ(expected.settings[6], 0) << "light 2 is off";
    // Every save language is crossed with every --lang, nine runs in all; each must upload
    // identical reports.
    for (const Language written :
         {Language::Turkish, Language::TraditionalChinese, Language::English}) {
        ASSERT_TRUE(SaveProfile(file("p.ini"), settings, written));
        for (const char* language : {"tr", "zh", "en"}) {
            SCOPED_TRACE(testing::Message() << "saved in " << static_cast<int>(written)
                                            << ", applied with --lang " << language);
            VirtualMouse other;
            const CliRun applied =
                run({"--lang", language, "apply", file("p.ini"), "--no-pointer"}, &other);
            ASSERT_EQ(applied.status, ExitSuccess) << applied.err;
            EXPECT_EQ(other.memory().settings, expected.settings);
            EXPECT_EQ(other.memory().buttonMap, expected.buttonMap);
        }
    }

    // The shipped factory profile, in every language, is what the mouse came with.
    EXPECT_EQ(FactoryMemory().settings, (SettingsReport{3, 1, 2, 0, 4, 1, 1, 1}));
    for (const char* language : {"tr", "zh", "en"}) {
        SCOPED_TRACE(language);
        mouse.setMemory(expected);
        const CliRun applied = run(
            {"--lang", language, "apply", BEXLAN_SOURCE_DIR "/data/DefSet.ini", "--no-pointer"});
        ASSERT_EQ(applied.status, ExitSuccess) << applied.err;
        EXPECT_EQ(mouse.memory().settings, FactoryMemory().settings);
        EXPECT_EQ(mouse.memory().buttonMap, FactoryMemory().buttonMap);
    }
}

TEST_F(CliTest, ALightReadBackOffStaysOffWhenApplied)
{
    VirtualMouseMemory dark = FactoryMemory();
    // Byte 6 of the settings report holds light 2.
    dark.settings = {3, 1, 2, 0, 4, 1, 0, 1}; // light 2 off
    mouse.setMemory(dark);
    ASSERT_EQ(run({"--lang", "en", "read", "-o", file("p.ini")}).status, ExitSuccess);
    SettingsRecord loaded;
    MacroLibrary library;
    ASSERT_TRUE(
        LoadProfile(file("p.ini"), Language::Turkish, 0, BuiltInFactoryRecord(), loaded, library));
    // Read turns the dark light into LightOff2 1 and YLED 0 in the profile; applying it must write
    // byte 6 back as 0.
    EXPECT_EQ(loaded[LightOff2], 1);
    EXPECT_EQ(loaded[YLED], 0);
    EXPECT_EQ(loaded[AlwaysOn1], 1);

    mouse.setMemory(FactoryMemory());
    const CliRun applied = run({"--lang", "tr", "apply", file("p.ini"), "--no-pointer"});
    ASSERT_EQ(applied.status, ExitSuccess) << applied.err;
    EXPECT_EQ(mouse.memory().settings, dark.settings);
}

TEST_F(CliTest, ApplyFailuresExitOneWithOneLine)
{
    ASSERT_TRUE(SaveProfile(file("p.ini"), customSettings(), Language::English));
    const struct {
        const char* name;
        void (*fault)(VirtualMouse&);
        const char* says;
    } cases[] = {
        {"no mouse", [](VirtualMouse& m) { m.unplug(); }, "no mouse found"},
        {"report 3 refused", [](VirtualMouse& m) { m.refuseSets(3, VirtualMouse::kForever); },
         "Could not send the settings to the mouse! (report 3 was refused 5 times"},
        {"report 3 unreadable", [](VirtualMouse& m) { m.failGets(3, 1); },
         "Could not read the settings from the mouse! (report 3 could not be read"},
        {"no report 4 interface",
         [](VirtualMouse& m) { m.setButtonMapInterface(VirtualMouse::ButtonMapInterface::Absent); },
         "no interface for report 4"},
        {"report 4 refused", [](VirtualMouse& m) { m.refuseSets(4, VirtualMouse::kForever); },
         "Could not send the button functions to the mouse! (report 4 was refused 5 times"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualMouse faulty;
        // Each case damages its own mouse, so no fault carries into the next case.
        c.fault(faulty);
        const CliRun applied = run({"apply", file("p.ini")}, &faulty);
        EXPECT_EQ(applied.status, ExitDeviceFailure);
        EXPECT_TRUE(applied.oneErrorLine()) << applied.err;
        EXPECT_NE(applied.err.find(c.says), std::string::npos) << applied.err;
        // Whatever failed, the button map must still be the factory one.
        EXPECT_EQ(faulty.memory().buttonMap, FactoryMemory().buttonMap);
    }
}

TEST_F(CliTest, ApplyRefusesFilesThatAreNoUsableProfile)
{
    std::ofstream(file("notes.txt")) << "just some text\n";
    SettingsRecord tooBig = settingsWithMacro();
    for (int button = 1; button < kButtonCount; ++button) {
        tooBig.RegionValues[button] = tooBig[Button3];
        // Every button becomes a macro with a full image, so the macros cannot fit and apply must
        // name a button.
        tooBig.MacroImage[button].fill(0x60); // 25 KeyDown records each: 2250 bytes
    }
    ASSERT_TRUE(SaveProfile(file("big.ini"), tooBig, Language::English));

    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {file("missing.ini"), "No such file or directory"},
        {dir.path().string(), "Is a directory"},
        {file("notes.txt"), "is not a profile"},
        {file("big.ini"), "Button 10 does not fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const CliRun applied = run({"apply", c.path});
        EXPECT_EQ(applied.status, ExitBadInput);
        EXPECT_TRUE(applied.oneErrorLine()) << applied.err;
        EXPECT_NE(applied.err.find(c.says), std::string::npos) << applied.err;
        // Bad input is rejected before any transfer to the mouse.
        EXPECT_TRUE(mouse.transfers().empty());
    }
}

TEST_F(CliTest, ReadWithoutAWholeMouseWritesNothing)
{
    // Without the report-4 interface, read fails: no profile is written and no backup is kept.
    mouse.setButtonMapInterface(VirtualMouse::ButtonMapInterface::Absent);
    const CliRun read = run({"read", "-o", file("p.ini")});
    EXPECT_EQ(read.status, ExitDeviceFailure);
    EXPECT_TRUE(read.oneErrorLine()) << read.err;
    EXPECT_FALSE(fs::exists(file("p.ini")));
    EXPECT_NE(run({"backups"}).out.find("no backups"), std::string::npos);
}

TEST_F(CliTest, RestorePutsAReadBackBack)
{
    const VirtualMouseMemory before = memoryOf(settingsWithMacro());
    mouse.setMemory(before);
    ASSERT_EQ(run({"read", "-o", file("p.ini")}).status, ExitSuccess);
    // The backup's name is the text before the first tab of the backups listing.
    const std::string backup = run({"backups"}).out.substr(0, run({"backups"}).out.find('\t'));

    mouse.setMemory(FactoryMemory());
    const CliRun restored = run({"restore", backup});
    EXPECT_EQ(restored.status, ExitSuccess) << restored.err;
    EXPECT_EQ(mouse.memory().settings, before.settings);
    EXPECT_EQ(mouse.memory().buttonMap, before.buttonMap);
    // Restore writes both reports and leaves the pointer settings alone.
    EXPECT_EQ(pointer.sets, 0);

    std::ofstream(file("broken.bin")) << "short";
    // An unknown backup name and a file too short to hold reports are both bad input.
    for (const std::string& bad : {std::string("reports-20000101-000000000"), file("broken.bin")}) {
        const CliRun refused = run({"restore", bad});
        EXPECT_EQ(refused.status, ExitBadInput) << bad;
        EXPECT_TRUE(refused.oneErrorLine()) << refused.err;
    }
}

TEST_F(CliTest, TheVirtualMouseKeepsItsMemoryInItsStateFile)
{
    ASSERT_TRUE(SaveProfile(file("p.ini"), customSettings(), Language::Turkish));
    const std::string state = "--virtual-mouse=" + file("mouse.state");
    // With a null backend the run has no fixture mouse, so the state file alone carries the memory
    // into the next run.
    ASSERT_EQ(run({state, "apply", file("p.ini"), "--no-pointer"}, nullptr).status, ExitSuccess);

    // A new run, a new virtual mouse: it remembers the upload.
    const CliRun read = run({state, "read", "-o", file("back.ini")}, nullptr);
    ASSERT_EQ(read.status, ExitSuccess) << read.err;
    SettingsRecord loaded;
    MacroLibrary library;
    ASSERT_TRUE(LoadProfile(file("back.ini"), Language::Turkish, 0, BuiltInFactoryRecord(), loaded,
                            library));
    EXPECT_EQ(loaded[XDpi], 4);
    EXPECT_EQ(loaded[Button4], FunctionCode(ButtonFunction::Mute));

    std::ofstream(file("bad.state")) << "not a state file\n";
    std::filesystem::create_directory(file("folder.state"));
    // What cannot be read is bad input; what cannot be created fails the run.
    const std::pair<std::string, int> unusable[] = {{"bad.state", ExitBadInput},
                                                    {"folder.state", ExitBadInput},
                                                    {"missing/new.state", ExitDeviceFailure}};
    for (const auto& [name, status] : unusable) {
        const CliRun bad = run({"--virtual-mouse=" + file(name), "list"}, nullptr);
        EXPECT_EQ(bad.status, status) << name;
        EXPECT_TRUE(bad.oneErrorLine()) << bad.err;
        // The error line names the state file.
        EXPECT_NE(bad.err.find(name), std::string::npos) << bad.err;
    }
}

// The window (another process) is transferring: bexlanctl waits a while, then leaves the
// mouse alone and says why; the virtual mouse named alike is guarded by its own lock.
TEST_F(CliTest, ATransferWhileAnotherProcessHoldsTheMouseSaysItIsBusy)
{
    ASSERT_TRUE(SaveProfile(file("p.ini"), customSettings(), Language::English));
    // Paths are detected under the test directory, so the lock files are made there.
    const AppPaths paths = AppPaths::Detect(PathOverrides{std::nullopt, dir.path()});
    CommonOptions virtualMouse;
    virtualMouse.mouse = MouseSource::Virtual;
    virtualMouse.virtualMouseState = file("mouse.state");
    const struct {
        const char* name;
        std::filesystem::path lock;
        std::vector<std::string> args;
        HidBackend* backend;
    } cases[] = {
        {"the mouse", TransferLockFile(CommonOptions{}, paths), {"apply", file("p.ini")}, &mouse},
        {"the mouse, read",
         TransferLockFile(CommonOptions{}, paths),
         {"read", "-o", file("r.ini")},
         &mouse},
        {"a virtual mouse",
         TransferLockFile(virtualMouse, paths),
         {"--virtual-mouse=" + file("mouse.state"), "apply", file("p.ini")},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The lock is held by another process only inside this block.
            OtherProcessHolds window(c.lock);
            ASSERT_TRUE(window.holding());
            const std::size_t transfers = mouse.transfers().size();
            const CliRun busy = run(c.args, c.backend);
            EXPECT_EQ(busy.status, ExitDeviceFailure);
            EXPECT_TRUE(busy.oneErrorLine()) << busy.err;
            EXPECT_TRUE(busy.err.starts_with("bexlanctl: the mouse is busy")) << busy.err;
            // Busy means no transfer at all reached the fixture mouse.
            EXPECT_EQ(mouse.transfers().size(), transfers);
        }
        // Once the lock is released, the same command succeeds.
        EXPECT_EQ(run(c.args, c.backend).status, ExitSuccess);
    }
    // The applies that ran after the lock was released reached the fixture mouse.
    EXPECT_EQ(mouse.memory().settings, BuildSettingsReport(customSettings()));
}

} // namespace
} // namespace bexlan
