// `bexlanctl decode ... -o P.ini --macros M.mac` killed with SIGKILL at random moments over
// existing files: every file must be whole afterwards, old or new, and once a later command
// has opened the set (here `bexlanctl macros M.mac`) all three are from one save: a kill
// between the final renames is finished from the save's journal. The next save that runs to
// the end leaves no temporary.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/button_functions.h"
#include "formats/atomic_file.h"
#include "formats/device_reports.h"
#include "formats/macro_conversion.h"
#include "formats/save_journal.h"
#include "support/scratch_dir.h"

extern char** environ;

namespace bexlan {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTrials = 100;
constexpr unsigned kSeed = 20240501;
const char* const kNames[] = {"M.mac", "M.name", "P.ini"};

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Report 4 of a mouse whose first `buttons` buttons from button 3 on hold a macro of `keys`
// key strokes, so that old and new macro files and name files differ.
void writeReport4(const fs::path& path, int buttons, int keys)
{
    SettingsRecord settings;
    ResetToDefaults(settings);
    MacroRecord macro;
    for (int i = 0; i < keys; ++i) {
        macro.Append(MacroEvent::KeyDown(KeyCombination{static_cast<KeyIndex>(46 + i)}));
        macro.Append(MacroEvent::KeyUp(KeyCombination{static_cast<KeyIndex>(46 + i)}));
    }
    for (int button = 2; button < 2 + buttons; ++button) {
        settings.RegionValues[button] = FunctionCode(ButtonFunction::Macro);
        AssignMacroImage(settings, button, macro);
    }
    const ButtonMapReport report = BuildButtonMapReport(settings).report;
    ASSERT_TRUE(WriteFileAtomically(path, report));
}

// bexlanctl with `args`, its output thrown away.
pid_t startBexlanctl(std::vector<std::string> args)
{
    args.insert(args.begin(), BEXLANCTL_PATH);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, BEXLANCTL_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

pid_t startDecode(const fs::path& folder, const std::string& report3, const fs::path& report4)
{
    return startBexlanctl({"decode", "--report3", report3, "--report4", report4.string(), "-o",
                           (folder / "P.ini").string(), "--macros", (folder / "M.mac").string()});
}

int waitFor(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

std::vector<std::string> temporariesIn(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with('.') && name.ends_with(".tmp")) {
            found.push_back(name);
        }
    }
    return found;
}

TEST(SaveKill, KilledSavesLeaveWholeFilesAndTheNextSaveCleansUp)
{
#ifdef BEXLAN_SANITIZED
    GTEST_SKIP() << "runs once in the plain build, not under the sanitizers";
#endif
    ScratchDir scratch;
    const fs::path oldReport4 = scratch.path() / "old.bin";
    const fs::path newReport4 = scratch.path() / "new.bin";
    writeReport4(oldReport4, 1, 1);
    writeReport4(newReport4, 2, 3);
    const std::string oldReport3 = "0301030004010102";
    const std::string newReport3 = "0301010004010101";

    // The two sets of files a kill may leave.
    const fs::path folder = scratch.path() / "save";
    fs::create_directory(folder);
    std::vector<std::string> oldFiles;
    std::vector<std::string> newFiles;
    for (const auto& [report3, report4, files] :
         {std::tuple{newReport3, newReport4, &newFiles}, {oldReport3, oldReport4, &oldFiles}}) {
        ASSERT_EQ(waitFor(startDecode(folder, report3, report4)), 0);
        for (const char* name : kNames) {
            files->push_back(readText(folder / name));
        }
    }
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        ASSERT_NE(oldFiles[i], newFiles[i]) << kNames[i];
    }

    // Kills are spread over a little more than a whole save.
    std::vector<Clock::duration> runs;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        ASSERT_EQ(waitFor(startDecode(folder, newReport3, newReport4)), 0);
        runs.push_back(Clock::now() - start);
        for (std::size_t k = 0; k < std::size(kNames); ++k) {
            writeText(folder / kNames[k], oldFiles[k]);
        }
    }
    std::sort(runs.begin(), runs.end());
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(runs[2]) * 12 / 10;

    std::mt19937 random(kSeed);
    std::uniform_int_distribution<long> moment(0, span.count());
    int allOld = 0;
    int allNew = 0;
    int mixed = 0;
    int finished = 0;
    int leftTemporaries = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        for (std::size_t k = 0; k < std::size(kNames); ++k) {
            writeText(folder / kNames[k], oldFiles[k]);
        }
        const auto delay = std::chrono::microseconds(moment(random));
        const pid_t pid = startDecode(folder, newReport3, newReport4);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        const int status = waitFor(pid);
        finished += WIFEXITED(status);

        leftTemporaries += !temporariesIn(folder).empty();
        // The next command that opens a file of the set finds all of it from one save.
        ASSERT_EQ(waitFor(startBexlanctl({"macros", (folder / "M.mac").string()})), 0);
        int newCount = 0;
        for (std::size_t k = 0; k < std::size(kNames); ++k) {
            const std::string now = readText(folder / kNames[k]);
            const bool isNew = now == newFiles[k];
            ASSERT_TRUE(isNew || now == oldFiles[k]) << kNames[k] << " is torn";
            newCount += isNew;
        }
        (newCount == 0 ? allOld : newCount == 3 ? allNew : mixed) += 1;
    }
    EXPECT_EQ(mixed, 0);

    // The next save that runs to the end removes what the killed ones left.
    ASSERT_EQ(waitFor(startDecode(folder, newReport3, newReport4)), 0);
    EXPECT_EQ(temporariesIn(folder), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(folder / kJournalName));
    for (std::size_t k = 0; k < std::size(kNames); ++k) {
        EXPECT_EQ(readText(folder / kNames[k]), newFiles[k]);
    }

    std::cout << kTrials << " kills within " << span.count() << " us: " << allOld
              << " left the old files, " << allNew << " the new ones, " << mixed
              << " a mix after the next open; " << finished << " saves ended before the kill; "
              << leftTemporaries << " kills left temporaries behind\n";
    RecordProperty("mixed", mixed);
}

} // namespace
} // namespace bexlan
