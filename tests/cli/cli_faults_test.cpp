// bexlanctl when things go wrong: the virtual mouse's fault lines, files that cannot be
// written or read, and names that must not reach the terminal raw.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "formats/atomic_file.h"
#include "formats/device_reports.h"
#include "formats/profile.h"
#include "support/cli_fixture.h"

namespace bexlan {
namespace {

namespace fs = std::filesystem;

// The fault-table test expects this text in the error exactly when a case's halfApplied flag is
// set, and expects it to be absent otherwise.
constexpr std::string_view kHalfApplied =
    "the mouse now has the new general settings with its old button map";

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, because
// the stream buffer reports end of input at once.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before the next command reads the file. An existing file is truncated first.
void writeText(const fs::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Substring test that keeps the assertions below on one line each.
bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// Adds three helpers on top of CliTest: writing a virtual mouse state file with fault lines,
// running the CLI against that state, and saving a small profile to apply.
class CliFaultsTest : public CliTest {
protected:
    // A state file of the factory memory with `faults` appended.
    fs::path stateWith(std::string_view faults)
    {
        // The name is fixed, so each call replaces the previous state file. A loop that calls it
        // per case starts every case from factory memory with only that case's faults.
        const fs::path state = dir.path() / "mouse.state";
        writeText(state, FormatVirtualMouseState(FactoryMemory()) + std::string(faults));
        return state;
    }
    // The virtual mouse option is put in front of the command, so it is parsed as a global option
    // and not as an argument of the command.
    CliRun runVirtual(const fs::path& state, std::vector<std::string> args)
    {
        args.insert(args.begin(), "--virtual-mouse=" + state.string());
        return run(std::move(args), nullptr);
    }
    // Saves defaults with XDpi set to 4 as an English profile. It uses EXPECT_TRUE because a gtest
    // ASSERT cannot be used in a function that returns a value.
    std::string profile()
    {
        SettingsRecord settings;
        ResetToDefaults(settings);
        settings[XDpi] = 4;
        const std::string path = file("p.ini");
        EXPECT_TRUE(SaveProfile(path, settings, Language::English));
        return path;
    }
};

// Every row of the transfers' failure tables, switched on by a line of the state file.
TEST_F(CliFaultsTest, StateFileFaultsReachEveryFailureOfApplyAndRead)
{
    // Each row pairs a command and its fault lines with the exit status and a fragment of the one
    // error line, plus whether the half-applied text must appear.
    const struct {
        const char* command;
        const char* faults;
        int status;
        const char* says;
        bool halfApplied;
    } cases[] = {
        {"apply", "refuse-sets 3 always\n", ExitDeviceFailure, "report 3 was refused 5 times",
         false},
        {"apply", "refuse-sets 3 4\n", ExitSuccess, "", false},
        {"apply", "fail-gets 3 1\n", ExitDeviceFailure, "report 3 could not be read", true},
        {"apply", "refuse-sets 4 always\n", ExitDeviceFailure, "report 4 was refused 5 times",
         true},
        {"apply", "no-button-map-interface\n", ExitDeviceFailure, "no interface for report 4",
         true},
        {"apply", "disconnect-after 0\n", ExitDeviceFailure, "no mouse found", false},
        {"apply", "disconnect-after 1\n", ExitDeviceFailure,
         "the mouse was disconnected while report 3 was read", true},
        {"apply", "disconnect-after 2\n", ExitDeviceFailure,
         "the mouse was disconnected while report 4 was sent", true},
        {"read", "fail-gets 3 always\n", ExitDeviceFailure, "report 3 could not be read", false},
        {"read", "fail-gets 4 1\n", ExitDeviceFailure, "report 4 could not be read", false},
        {"read", "no-button-map-interface\n", ExitDeviceFailure,
         "the mouse offers no interface for report 4", false},
        {"read", "disconnect-after 1\n", ExitDeviceFailure,
         "the mouse was disconnected while report 4 was read", false},
    };
    // One profile serves every apply row; only the state file changes between rows.
    const std::string profilePath = profile();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " with " + c.faults);
        // A fresh state per row, so a fault from an earlier row cannot leak into this one.
        const fs::path state = stateWith(c.faults);
        // apply runs with --no-pointer; read writes its profile to read.ini, which later rows
        // overwrite.
        const CliRun ran = std::string(c.command) == "apply"
                               ? runVirtual(state, {"apply", profilePath, "--no-pointer"})
                               : runVirtual(state, {"read", "-o", file("read.ini")});
        EXPECT_EQ(ran.status, c.status) << ran.err;
        // The row "refuse-sets 3 always" fails with "refused 5 times", while "refuse-sets 3 4"
        // succeeds. So four refusals stay within the retries and the fifth attempt is taken, with
        // nothing on stderr.
        if (c.status == ExitSuccess) {
            EXPECT_EQ(ran.err, "");
        } else {
            EXPECT_TRUE(ran.oneErrorLine()) << ran.err;
            EXPECT_TRUE(contains(ran.err, c.says)) << ran.err;
            // Compared both ways: the text must appear for half-applied rows and must not appear
            // for the others.
            EXPECT_EQ(contains(ran.err, kHalfApplied), c.halfApplied) << ran.err;
            // A disconnect must never be reported as a missing interface, even though both stop
            // the same transfer.
            EXPECT_FALSE(contains(ran.err, "offers no interface") &&
                         contains(std::string(c.faults), "disconnect"))
                << ran.err;
        }
        // The fault lines stay for the next run, also after a save of the memory.
        EXPECT_TRUE(contains(readText(state), c.faults));
    }
}

// The mouse went away after it took both reports, before --verify could read them back:
// one fault, one message, with or without the first report read.
TEST_F(CliFaultsTest, AVerifyWithoutAMouseLeftSaysTheUploadWorkedButWasNotChecked)
{
    const std::string profilePath = profile();
    // Both counts fall after the two reports were sent, so the upload is reported as done and only
    // the check is missing.
    for (const char* faults : {"disconnect-after 3\n", "disconnect-after 4\n"}) {
        SCOPED_TRACE(faults);
        const CliRun ran =
            runVirtual(stateWith(faults), {"apply", profilePath, "--no-pointer", "--verify"});
        EXPECT_EQ(ran.status, ExitDeviceFailure);
        EXPECT_EQ(ran.out, "");
        // The whole of stderr is compared, so the prefix, the wording and the single trailing
        // newline are all fixed.
        EXPECT_EQ(ran.err, "bexlanctl: verify: the upload succeeded (The settings are now in the "
                           "mouse), but the check could not run: the mouse went away before "
                           "it could be read back\n");
    }
}

// The report's file: 2057 random bytes with 03 at byte 0 and 04 at byte 8.
TEST_F(CliFaultsTest, ABackupThatIsNoneIsNeitherRestoredNorDecoded)
{
    // The seed is fixed, so every run sees the same bytes; the rejection cannot depend on chance.
    std::mt19937 random(2057);
    std::string bytes(2057, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(random());
    }
    // These two bytes let the file pass its report ID checks. The test's expected message then
    // shows the refusal comes from a byte inside report 3.
    bytes[0] = 3;
    bytes[8] = 4;
    writeText(file("random.bin"), bytes);
    // Plain factory state, no faults. Its text is kept to prove that neither command wrote to the
    // mouse memory.
    const fs::path state = stateWith("");
    const std::string before = readText(state);
    // restore and decode --backup share the backup check, so both must refuse the same file with
    // the same message.
    const std::vector<std::string> commands[] = {
        {"restore", file("random.bin")},
        {"decode", "--backup", file("random.bin"), "-o", file("out.ini")},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        const CliRun ran = runVirtual(state, args);
        EXPECT_EQ(ran.status, ExitBadInput);
        EXPECT_TRUE(ran.oneErrorLine()) << ran.err;
        EXPECT_TRUE(contains(ran.err, "random.bin' is not a backup the mouse could have sent: "
                                      "report 3 byte "))
            << ran.err;
    }
    // Nothing landed: the mouse state is byte for byte as before, and decode created no profile.
    EXPECT_EQ(readText(state), before);
    EXPECT_FALSE(fs::exists(file("out.ini")));
}

TEST_F(CliFaultsTest, MalformedFaultLinesAreRejectedWithTheirLine)
{
    // The factory state takes five lines; the faults follow.
    const std::pair<const char*, const char*> cases[] = {
        {"refuse-sets 5 1\n", "line 6: refuse-sets takes a report (3 or 4)"},
        {"fail-gets 3\n", "line 6: fail-gets takes"},
        {"disconnect-after x\n", "line 6: disconnect-after takes a number"},
        {"no-button-map-interface now\n", "line 6: no-button-map-interface takes nothing"},
        {"refuse-sets 3 1\nrefuse-sets 3 2\n", "line 7: refuse-sets 3 appears twice"},
        {"fail\x1b[2J 1\n", "line 6: unknown entry 'fail\\x1b[2J'"},
    };
    // The command is list, yet the state file is still parsed, so each bad line stops the run
    // before any command work.
    for (const auto& [lines, says] : cases) {
        SCOPED_TRACE(lines);
        const CliRun ran = runVirtual(stateWith(lines), {"list"});
        EXPECT_EQ(ran.status, ExitBadInput);
        EXPECT_TRUE(ran.oneErrorLine()) << ran.err;
        EXPECT_TRUE(contains(ran.err, says)) << ran.err;
        // The last row puts an escape sequence into the entry name. The message shows it escaped,
        // and the raw byte never reaches stderr.
        EXPECT_FALSE(contains(ran.err, "\x1b")) << ran.err;
    }
}

TEST_F(CliFaultsTest, ReadWhoseBackupCannotBeWrittenWarnsAndSucceeds)
{
    // A regular file where the backups folder would be created makes keeping a backup fail.
    writeText(dir.path() / "backups", "a file where the backups folder belongs");
    const CliRun read = run({"read", "-o", file("read.ini")});
    EXPECT_EQ(read.status, ExitSuccess);
    EXPECT_TRUE(fs::exists(file("read.ini")));
    // The read itself still succeeds and writes its profile; the failed backup only costs a
    // warning.
    EXPECT_TRUE(read.err.starts_with("bexlanctl: warning: no backup was kept: ")) << read.err;
    EXPECT_TRUE(contains(read.err, "backups")) << read.err;
    // Exactly one line on stderr: the warning and nothing else.
    EXPECT_EQ(std::count(read.err.begin(), read.err.end(), '\n'), 1);
}

TEST_F(CliFaultsTest, ApplyWhoseDownloadCopyCannotBeWrittenWarnsAndSucceeds)
{
    // A directory in place of the download copy makes writing that copy fail with the system's "Is
    // a directory" text.
    fs::create_directory(dir.path() / "download.bin");
    const CliRun applied = run({"apply", profile(), "--no-pointer"});
    EXPECT_EQ(applied.status, ExitSuccess) << applied.err;
    EXPECT_TRUE(contains(applied.err, "warning: cannot write")) << applied.err;
    // The reason comes from the system error text, after the quoted path.
    EXPECT_TRUE(contains(applied.err, "download.bin': Is a directory")) << applied.err;
}

TEST_F(CliFaultsTest, AProfileWhoseMacroFileCannotBeReadIsAppliedWithAWarning)
{
    // A fifo, a symlink that points at itself, and a character device are the three kinds of macro
    // file that cannot be read as a plain file.
    ASSERT_EQ(::mkfifo(file("fifo.mac").c_str(), 0600), 0);
    // The link names itself, so resolving it fails with the loop error quoted in the table.
    fs::create_symlink("loop.mac", file("loop.mac"));
    const struct {
        std::string macroFile;
        const char* reason;
    } cases[] = {
        {file("fifo.mac"), "not a regular file"},
        {file("loop.mac"), "Too many levels of symbolic links"},
        {"/dev/zero", "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.macroFile);
        SettingsRecord settings;
        ResetToDefaults(settings);
        // The macro path is the only setting that differs from the defaults, so the warning can
        // only come from that file.
        settings.MacroFilePath = c.macroFile;
        ASSERT_TRUE(SaveProfile(file("m.ini"), settings, Language::English));
        const CliRun applied = run({"apply", file("m.ini"), "--no-pointer"});
        // An unreadable macro file does not stop the apply; it gives a warning that names the path
        // and the reason.
        EXPECT_EQ(applied.status, ExitSuccess) << applied.err;
        EXPECT_TRUE(applied.err.starts_with("bexlanctl: warning: ")) << applied.err;
        EXPECT_TRUE(contains(applied.err, c.macroFile)) << applied.err;
        EXPECT_TRUE(contains(applied.err, c.reason)) << applied.err;
    }
}

// Output paths: a link to a file is followed, a dangling link creates its target, a loop
// is an error that writes nothing.
TEST_F(CliFaultsTest, DecodeFollowsLinksAndRefusesLoops)
{
    // Builds a valid report 4 file from a profile, so decode has real input and only the output
    // path varies.
    const CliRun reports = run({"reports", profile(), "--report4", file("r4.bin")});
    ASSERT_EQ(reports.status, ExitSuccess) << reports.err;
    // The argument list ends in -o, so each call only appends its output name.
    const std::vector<std::string> decode = {"decode",    "--report3",    "0301030004010102",
                                             "--report4", file("r4.bin"), "-o"};
    fs::create_directory(file("real"));
    writeText(file("real/old.ini"), "old");
    // A link to an existing file, a dangling link whose target does not exist yet, and two links
    // that point at each other.
    fs::create_symlink("real/old.ini", file("link.ini"));
    fs::create_symlink("real/new.ini", file("dangling.ini"));
    fs::create_symlink("lb", file("la"));
    fs::create_symlink("la", file("lb"));

    const auto decodeTo = [&](const std::string& name) {
        std::vector<std::string> args = decode;
        args.push_back(file(name));
        return run(args);
    };
    // Writing through the link replaces the target's contents and leaves the link itself a link.
    EXPECT_EQ(decodeTo("link.ini").status, ExitSuccess);
    EXPECT_TRUE(fs::is_symlink(file("link.ini")));
    EXPECT_NE(readText(file("real/old.ini")), "old");

    // A dangling link gets its target created as a regular file, and the link stays.
    EXPECT_EQ(decodeTo("dangling.ini").status, ExitSuccess);
    EXPECT_TRUE(fs::is_symlink(file("dangling.ini")));
    EXPECT_TRUE(fs::is_regular_file(file("real/new.ini")));

    // The loop is an error: one line with the system's loop text, and both links are left in
    // place.
    const CliRun loop = decodeTo("la");
    EXPECT_EQ(loop.status, ExitDeviceFailure);
    EXPECT_TRUE(loop.oneErrorLine()) << loop.err;
    EXPECT_TRUE(contains(loop.err, "Too many levels of symbolic links")) << loop.err;
    EXPECT_TRUE(fs::is_symlink(file("la")));
    EXPECT_TRUE(fs::is_symlink(file("lb")));
}

// What each message names and why, for inputs and outputs that are not plain files.
TEST_F(CliFaultsTest, MessagesGiveTheRealReason)
{
    const CliRun reports = run({"reports", profile(), "--report4", file("r4.bin")});
    ASSERT_EQ(reports.status, ExitSuccess) << reports.err;
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
    fs::create_directory(file("d"));
    fs::create_symlink("loop.ini", file("loop.ini"));
    const std::vector<std::string> decode = {"decode",    "--report3",    "0301030004010102",
                                             "--report4", file("r4.bin"), "-o"};
    // Takes the list by value, so each case gets its own copy of the shared decode arguments.
    const auto with = [](std::vector<std::string> args, const std::string& last) {
        args.push_back(last);
        return args;
    };
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {with(decode, file("fifo")), "fifo': not a regular file"},
        {with(decode, "/dev/null"), "'/dev/null': not a regular file"},
        {with(decode, file("d") + "/"), "d/': Is a directory"},
        {{"apply", file("loop.ini")}, "loop.ini': Too many levels of symbolic links"},
        {{"restore", file("fifo")}, "fifo': not a regular file"},
        {{"macros", file("fifo")}, "fifo': not a regular file"},
        {{"reports", file("fifo")}, "fifo': not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const CliRun ran = run(c.args);
        EXPECT_NE(ran.status, ExitSuccess);
        EXPECT_TRUE(ran.oneErrorLine()) << ran.err;
        EXPECT_TRUE(contains(ran.err, c.says)) << ran.err;
        // The message must not carry the "Invalid argument" text, nor fall back to the "no backup
        // named" wording when restore is given a fifo.
        EXPECT_FALSE(contains(ran.err, "Invalid argument")) << ran.err;
        EXPECT_FALSE(contains(ran.err, "no backup named")) << ran.err;
    }
    // Nothing replaced the fifo with a regular file along the way.
    EXPECT_EQ(fs::status(file("fifo")).type(), fs::file_type::fifo);
}

TEST_F(CliFaultsTest, NamesWithControlBytesStayOnOneEscapedLine)
{
    const struct {
        // Each file name and how it must appear in the message. Newline, escape and a byte that is
        // not UTF-8 are escaped; valid UTF-8 passes through unchanged.
        std::string name;
        std::string shown;
    } cases[] = {
        {"a\nb.ini", "a\\nb.ini"},
        {"\x1b[31mred.ini", "\\x1b[31mred.ini"},
        {"bad\xff.ini", "bad\\xff.ini"},
        {"Ayarlar-çğış-設定.ini", "Ayarlar-çğış-設定.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The folder does not exist, so apply fails at once and the message contains the name.
        const CliRun applied = run({"apply", file("missing") + "/" + c.name});
        EXPECT_EQ(applied.status, ExitBadInput);
        EXPECT_TRUE(applied.oneErrorLine()) << applied.err;
        EXPECT_TRUE(contains(applied.err, "missing/" + c.shown)) << applied.err;
        // The raw escape byte never reaches stderr.
        EXPECT_FALSE(contains(applied.err, "\x1b"));
    }

    // The same for the user folder, in an error and in a listing.
    writeText(file("u\nx"), "a file where the folder should be");
    // The user folder option names a file with a newline in its name, so reading with the virtual
    // mouse fails on that folder.
    const CliRun read =
        run({"--user-dir", file("u\nx"), "--virtual-mouse", "read", "-o", file("p.ini")}, nullptr);
    EXPECT_EQ(read.status, ExitDeviceFailure);
    EXPECT_TRUE(read.oneErrorLine()) << read.err;
    // The newline is shown escaped in the error.
    EXPECT_TRUE(contains(read.err, "u\\nx")) << read.err;
    const CliRun listed = run({"--user-dir", file("u\nx"), "backups"});
    // The backups listing on stdout escapes the same folder name inside its quoted path.
    EXPECT_EQ(listed.out, "no backups in '" + file("u\\nx") + "/backups'\n");
}

// The report's reproduction: the profile does not fit on a 48 KiB file system, so nothing
// of the save may land.
TEST_F(CliFaultsTest, DecodeOntoAFullFileSystemKeepsTheOldMacroFiles)
{
    // Mounting needs root, so the test is skipped without it rather than failing.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const fs::path mount = dir.path() / "m";
    fs::create_directory(mount);
    // A tmpfs of 48 KiB gives a small disk that fills up at a known size.
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=48k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    // The 30000 bytes of filler take most of the space, so the new profile and macro files of the
    // decode cannot all fit.
    writeText(mount / "P.ini", std::string(30000, 'x'));
    writeText(mount / "M.mac", "old\n");
    writeText(mount / "M.name", "old\n");
    // The report is built outside the tmpfs, so only the decode's own writes meet the full disk.
    const CliRun reports =
        run({"reports", BEXLAN_SOURCE_DIR "/data/DefSet.ini", "--report4", file("R4.bin")});
    const CliRun decoded =
        run({"decode", "--report3", "0301030004010102", "--report4", file("R4.bin"), "-o",
             (mount / "P.ini").string(), "--macros", (mount / "M.mac").string()});
    // Read before unmounting, because after the detach the folder no longer shows the tmpfs
    // contents.
    const std::string macros = readText(mount / "M.mac");
    const std::string names = readText(mount / "M.name");
    // Three entries means P.ini, M.mac and M.name only: no temporary file or journal was left
    // behind.
    const auto left = std::distance(fs::directory_iterator(mount), fs::directory_iterator());
    ::umount2(mount.c_str(), MNT_DETACH);

    // The assertions come after umount2, so a failing ASSERT that returns early cannot leave the
    // tmpfs mounted.
    ASSERT_EQ(reports.status, ExitSuccess) << reports.err;
    EXPECT_EQ(decoded.status, ExitDeviceFailure);
    EXPECT_TRUE(decoded.oneErrorLine()) << decoded.err;
    EXPECT_TRUE(contains(decoded.err, "No space left on device")) << decoded.err;
    EXPECT_EQ(macros, "old\n");
    EXPECT_EQ(names, "old\n");
    EXPECT_EQ(left, 3);
}

} // namespace
} // namespace bexlan
