// A save of three files (M.mac, M.name, P.ini) killed at each of its file-system calls in
// turn, the renames among them, each in a child process: whoever opens the files next finds
// all three from one save, old or new, and is told when a save had to be finished. Then the
// same for the finishing itself. Contents come from a fixed seed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "formats/atomic_file.h"
#include "formats/save_journal.h"
#include "formats/save_recovery.h"
#include "support/scratch_dir.h"

namespace bexlan {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kSeed = 20240501;
const char* const kNames[] = {"M.mac", "M.name", "P.ini"};

// Counts the calls that change files and kills the process at call `killAt`; with -1 it only
// keeps what each call was.
class KillingOps : public FileOps {
public:
    explicit KillingOps(int killAt = -1) : m_killAt(killAt) {}

    int open(const char* path, int flags, mode_t mode) override
    {
        step("open " + fs::path(path).filename().string());
        return FileOps::open(path, flags, mode);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override
    {
        step("write");
        return FileOps::write(fd, data, size);
    }
    int fsync(int fd) override
    {
        step("fsync");
        return FileOps::fsync(fd);
    }
    int rename(const char* from, const char* to) override
    {
        step("rename to " + fs::path(to).filename().string());
        return FileOps::rename(from, to);
    }
    int unlink(const char* path) override
    {
        step("unlink " + fs::path(path).filename().string());
        return FileOps::unlink(path);
    }

    const std::vector<std::string>& steps() const { return m_steps; }

private:
    void step(std::string what)
    {
        if (static_cast<int>(m_steps.size()) == m_killAt) {
            ::raise(SIGKILL);
        }
        m_steps.push_back(std::move(what));
    }

    int m_killAt;
    std::vector<std::string> m_steps;
};

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string randomText(std::mt19937& random)
{
    std::uniform_int_distribution<int> length(1, 6000);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text(static_cast<std::size_t>(length(random)), '\0');
    for (char& c : text) {
        c = static_cast<char>(byte(random));
    }
    return text;
}

class RenameKillTest : public testing::Test {
protected:
    RenameKillTest()
    {
        std::mt19937 random(kSeed);
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            m_old.push_back(randomText(random));
            m_new.push_back(randomText(random));
            m_bytes.emplace_back(m_new.back().begin(), m_new.back().end());
        }
    }

    fs::path at(std::string_view name) const { return m_scratch.path() / name; }

    void putOldFiles()
    {
        for (const auto& entry : fs::directory_iterator(m_scratch.path())) {
            fs::remove(entry.path());
        }
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            writeText(at(kNames[i]), m_old[i]);
        }
    }

    std::vector<FileToWrite> files() const
    {
        std::vector<FileToWrite> files;
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            files.push_back({at(kNames[i]), m_bytes[i]});
        }
        return files;
    }

    // Runs `work` in a child that KillingOps(killAt) kills; false if it ended by itself.
    template <typename Work>
    static bool killedAt(int killAt, Work work)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            KillingOps ops(killAt);
            work(ops);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // "old", "new" or "mixed"; a file that is neither is a failure.
    std::string setState() const
    {
        int fresh = 0;
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            const std::string now = readText(at(kNames[i]));
            EXPECT_TRUE(now == m_old[i] || now == m_new[i]) << kNames[i] << " is torn";
            fresh += now == m_new[i];
        }
        return fresh == 0 ? "old" : fresh == 3 ? "new" : "mixed";
    }

    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_scratch.path())) {
            const std::string name = entry.path().filename().string();
            if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames)) {
                names.push_back(name);
            }
        }
        return names;
    }

    ScratchDir m_scratch;
    std::vector<std::string> m_old;
    std::vector<std::string> m_new;
    std::vector<std::vector<uint8_t>> m_bytes;
};

TEST_F(RenameKillTest, AKillAtAnyStepOfASaveLeavesOneSaveAfterTheNextOpen)
{
    putOldFiles();
    KillingOps counting;
    ASSERT_TRUE(WriteFilesAtomically(files(), counting));
    const std::vector<std::string> steps = counting.steps();

    int renamesCovered = 0;
    for (int step = 0; step < static_cast<int>(steps.size()); ++step) {
        SCOPED_TRACE(testing::Message() << "killed before step " << step << ": " << steps[step]);
        putOldFiles();
        ASSERT_TRUE(killedAt(
            step, [this](FileOps& ops) { static_cast<void>(WriteFilesAtomically(files(), ops)); }));
        const bool journalThere = fs::exists(at(kJournalName));

        // The window or a command opens one file of the set.
        const fs::path opened[] = {at("P.ini")};
        const std::vector<RecoveredSave> told = FinishInterruptedSaves(opened);
        const std::string state = setState();
        EXPECT_NE(state, "mixed");
        if (journalThere) {
            // The journal was in place: the save is finished, and said so unless every rename
            // had been done already.
            EXPECT_EQ(state, "new");
            const bool renamesLeft =
                std::any_of(steps.begin() + step, steps.end(), [](const std::string& s) {
                    return s.starts_with("rename to ") && !s.ends_with(kJournalName);
                });
            ASSERT_EQ(told.size(), renamesLeft ? 1u : 0u);
            if (renamesLeft) {
                EXPECT_EQ(told[0].outcome, RecoveredSave::Outcome::Finished);
            }
        } else {
            EXPECT_TRUE(told.empty());
        }
        if (steps[step].starts_with("rename to M.") || steps[step] == "rename to P.ini") {
            ++renamesCovered;
        }

        // The next save leaves the three files and nothing else.
        ASSERT_TRUE(WriteFilesAtomically(files()));
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
    EXPECT_EQ(renamesCovered, 3);
    RecordProperty("steps", static_cast<int>(steps.size()));
}

TEST_F(RenameKillTest, AKillWhileASaveIsFinishedLeavesItToTheNextOpen)
{
    // A save killed just before its second rename, then the finishing killed at each step.
    const auto interrupted = [this] {
        putOldFiles();
        KillingOps counting;
        EXPECT_TRUE(WriteFilesAtomically(files(), counting));
        const auto second =
            std::find(counting.steps().begin(), counting.steps().end(), "rename to M.name");
        putOldFiles();
        const int step = static_cast<int>(second - counting.steps().begin());
        EXPECT_TRUE(killedAt(
            step, [this](FileOps& ops) { static_cast<void>(WriteFilesAtomically(files(), ops)); }));
    };
    const fs::path opened[] = {at("M.name")};
    interrupted();
    KillingOps counting;
    ASSERT_EQ(FinishInterruptedSaves(opened, counting).size(), 1u);
    const std::vector<std::string> steps = counting.steps();
    ASSERT_FALSE(steps.empty());

    for (int step = 0; step < static_cast<int>(steps.size()); ++step) {
        SCOPED_TRACE(testing::Message() << "killed before step " << step << ": " << steps[step]);
        interrupted();
        ASSERT_TRUE(killedAt(step, [&opened](FileOps& ops) {
            static_cast<void>(FinishInterruptedSaves(opened, ops));
        }));
        static_cast<void>(FinishInterruptedSaves(opened));
        EXPECT_EQ(setState(), "new");
        EXPECT_FALSE(fs::exists(at(kJournalName)));
    }
}

} // namespace
} // namespace bexlan
