/*
 * Tests recovery of interrupted multi-file saves and the atomic writer that can leave them. The
 * fixture builds by hand what a killed save leaves on disk: old targets, targets already replaced,
 * new content waiting in temporaries, and the same journal in each folder of the set, naming a
 * writer process that has already exited. Tests then call FinishInterruptedSaves with one opened
 * file. They check the files, the single report and its message, that journals go, and that
 * temporaries of other targets stay. FileOps subclasses refuse renames, fail folder fsyncs or
 * pause before a rename, to drive failure paths and a save racing another in a forked process.
 */
#include "formats/save_recovery.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "formats/save_journal.h"
#include "support/scratch_dir.h"

namespace bexlan {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a missing file yields an empty string.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeText(const fs::path& path, std::string_view text)
{
    // Creates or truncates the file and writes the text without newline translation.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<uint8_t> bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted so comparisons do not depend on the order of directory iteration.
    std::sort(names.begin(), names.end());
    return names;
}

// A pid that is free again: a child that exits at once.
pid_t deadProcess()
{
    // The child leaves through _exit, so it runs no atexit handlers and flushes none of the
    // buffers copied from the test process.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    // The child is reaped before its pid is returned, so no process, not even a zombie, holds that
    // pid when journals name it as writer.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Three files whose save was cut short: the state a kill leaves, made by hand. Each file
// is either renamed already (new), waiting in its temporary, or lost (its temporary gone).
enum class FileState { Renamed, Waiting, Lost };

class SaveRecoveryTest : public testing::Test {
protected:
    // Resolves the scratch path once, so targets and the folder expected in messages share one
    // spelling.
    void SetUp() override { m_folder = fs::weakly_canonical(m_scratch.path()); }

    fs::path at(std::string_view name) const { return m_folder / name; }

    // Lays out an interrupted save of M.mac, M.name and P.ini over old files, with its
    // journal in `journalFolders` (all in m_folder unless a file's folder is given).
    void interruptedSave(const std::array<FileState, 3>& states,
                         const std::array<fs::path, 3>& targets)
    {
        // The journal is serialized only after the loop, so it lists all three entries. Each entry
        // holds the size and checksum of its new content, not of what is on disk.
        SaveJournal journal{m_writer, {}};
        std::vector<fs::path> folders;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const fs::path& target = targets[i];
            // Every target starts old; a Lost file gets nothing more, so it stays old with no
            // temporary beside it.
            writeText(target, "old " + target.filename().string());
            const std::string fresh = "new " + target.filename().string();
            const std::string temporary =
                TemporaryName(target.filename().native(), m_writer, static_cast<unsigned>(i));
            journal.files.push_back({target, temporary, fresh.size(), Sha256(bytesOf(fresh))});
            if (states[i] == FileState::Renamed) {
                writeText(target, fresh);
            } else if (states[i] == FileState::Waiting) {
                // A waiting temporary sits in the target's own folder, named with the writer and
                // the file's index as counter.
                writeText(target.parent_path() / temporary, fresh);
            }
            // Each folder is listed once, so a set split over two folders gets a copy of the same
            // journal in each.
            if (std::find(folders.begin(), folders.end(), target.parent_path()) == folders.end()) {
                folders.push_back(target.parent_path());
            }
        }
        const std::vector<uint8_t> bytes = SerializeJournal(journal);
        for (const fs::path& folder : folders) {
            writeText(folder / kJournalName, std::string(bytes.begin(), bytes.end()));
        }
    }
    std::array<fs::path, 3> setHere() const { return {at("M.mac"), at("M.name"), at("P.ini")}; }

    // "new" or "old" for each file.
    static std::string ages(const std::array<fs::path, 3>& targets)
    {
        std::string text;
        for (const fs::path& target : targets) {
            // Takes the first three characters of each file, 'new' or 'old', plus a space, giving
            // for example 'new new old '.
            text += readText(target).substr(0, 3) + " ";
        }
        return text;
    }

    ScratchDir m_scratch;
    fs::path m_folder;
    // Set when the fixture is constructed, before SetUp, so every journal in a test names the same
    // exited writer.
    pid_t m_writer = deadProcess();
};

TEST_F(SaveRecoveryTest, AnInterruptedSaveIsFinishedFromItsTemporariesOrSaysWhatIsFromWhich)
{
    using enum FileState;
    struct Case {
        std::array<FileState, 3> states;
        std::string ages; // after the files were opened again
        std::optional<RecoveredSave::Outcome> told;
        std::string_view says;
    };
    // A set where each file is renamed or waiting is made whole, with Finished. A lost file leaves
    // the earlier ones new and its own old, and is reported as NotFinished. With every file
    // already renamed there is nothing to report.
    const Case cases[] = {
        {{Waiting, Waiting, Waiting},
         "new new new ",
         RecoveredSave::Outcome::Finished,
         "M.mac', '*/M.name' and '*/P.ini' are from one save again"},
        {{Renamed, Waiting, Waiting}, "new new new ", RecoveredSave::Outcome::Finished, ""},
        {{Renamed, Renamed, Waiting}, "new new new ", RecoveredSave::Outcome::Finished, ""},
        // Killed after the last rename, before the journal went: nothing to tell.
        {{Renamed, Renamed, Renamed}, "new new new ", std::nullopt, ""},
        {{Renamed, Waiting, Lost},
         "new new old ",
         RecoveredSave::Outcome::NotFinished,
         "M.mac' and '*/M.name' are from that save, '*/P.ini' is not"},
        {{Lost, Lost, Lost},
         "old old old ",
         RecoveredSave::Outcome::NotFinished,
         "are from an earlier save; the interrupted one is lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ages);
        const std::array<fs::path, 3> set = setHere();
        interruptedSave(c.states, set);
        // A temporary of another target, written every round, to check that recovery leaves it in
        // place.
        writeText(at(".budget.xlsx.bexlan-1-1.tmp"), "not ours to touch");

        // Opening any one file of the set finishes all of it.
        const fs::path opened[] = {set[1]};
        const std::vector<RecoveredSave> told = FinishInterruptedSaves(opened);
        EXPECT_EQ(ages(set), c.ages);
        ASSERT_EQ(told.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(told[0].outcome, *c.told);
            std::string expected(c.says);
            // Replaces each '*' with the folder, since messages name full paths.
            for (std::size_t star; (star = expected.find('*')) != std::string::npos;) {
                expected.replace(star, 1, m_folder.string());
            }
            const std::string message = RecoveredSaveMessage(told[0]);
            EXPECT_NE(message.find(expected), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos);
        }
        // The journal is gone; a temporary of a lost save stays for the next save of its file.
        EXPECT_FALSE(fs::exists(at(kJournalName)));
        // A second call finds no journal and reports nothing.
        EXPECT_TRUE(FinishInterruptedSaves(opened).empty());
        EXPECT_TRUE(fs::exists(at(".budget.xlsx.bexlan-1-1.tmp")));
        // Empties the folder so the next case starts from nothing; only plain files are in it
        // here.
        for (const std::string& name : namesIn(m_folder)) {
            fs::remove(at(name));
        }
    }
}

TEST_F(SaveRecoveryTest, ASetAcrossTwoFoldersIsFinishedFromEither)
{
    fs::create_directory(at("macros"));
    const std::array<fs::path, 3> set = {at("macros") / "M.mac", at("macros") / "M.name",
                                         at("P.ini")};
    interruptedSave({FileState::Renamed, FileState::Waiting, FileState::Waiting}, set);
    // interruptedSave put a copy of the journal in both folders of the set.
    ASSERT_TRUE(fs::exists(at("macros") / kJournalName));
    ASSERT_TRUE(fs::exists(at(kJournalName)));

    const fs::path opened[] = {at("P.ini")};
    const std::vector<RecoveredSave> told = FinishInterruptedSaves(opened);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].outcome, RecoveredSave::Outcome::Finished);
    EXPECT_EQ(ages(set), "new new new ");
    // Opening P.ini alone renames the two waiting temporaries in macros and removes both journals.
    EXPECT_EQ(namesIn(at("macros")), (std::vector<std::string>{"M.mac", "M.name"}));
    EXPECT_EQ(namesIn(m_folder), (std::vector<std::string>{"P.ini", "macros"}));
}

TEST_F(SaveRecoveryTest, ADamagedJournalIsToldOnceAndRemoved)
{
    writeText(at("P.ini"), "mine");
    // A journal that stops after its writer line, with no entry and no end line.
    writeText(at(kJournalName), "bexlan save journal 1\nwriter 12\n");
    const fs::path opened[] = {at("P.ini")};
    const std::vector<RecoveredSave> told = FinishInterruptedSaves(opened);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].outcome, RecoveredSave::Outcome::NotFinished);
    EXPECT_NE(RecoveredSaveMessage(told[0]).find("is damaged (not a save journal"),
              std::string::npos)
        << RecoveredSaveMessage(told[0]);
    // The damaged journal is removed and P.ini is left as it was, so the next call reports
    // nothing.
    EXPECT_EQ(namesIn(m_folder), std::vector<std::string>{"P.ini"});
    EXPECT_TRUE(FinishInterruptedSaves(opened).empty());

    // A journal that names only files elsewhere is none of ours, and moves nothing there.
    fs::create_directory(at("elsewhere"));
    const std::array<fs::path, 3> far = {at("elsewhere") / "M.mac", at("elsewhere") / "M.name",
                                         at("elsewhere") / "P.ini"};
    interruptedSave({FileState::Waiting, FileState::Waiting, FileState::Waiting}, far);
    // The journal moved into m_folder names only files in elsewhere.
    fs::rename(at("elsewhere") / kJournalName, at(kJournalName));
    const std::vector<RecoveredSave> foreign = FinishInterruptedSaves(opened);
    ASSERT_EQ(foreign.size(), 1u);
    EXPECT_NE(RecoveredSaveMessage(foreign[0]).find("names no file of its folder"),
              std::string::npos);
    // Its temporaries in elsewhere stay unrenamed, while the journal in m_folder is removed.
    EXPECT_EQ(ages(far), "old old old ");
    EXPECT_EQ(namesIn(m_folder), (std::vector<std::string>{"P.ini", "elsewhere"}));
}

// Refuses renames until told otherwise.
class RefusingRenames : public FileOps {
public:
    int rename(const char*, const char*) override
    {
        // EACCES makes the reported reason read 'Permission denied'.
        errno = EACCES;
        return -1;
    }
};

TEST_F(SaveRecoveryTest, ARefusedRenameKeepsTheJournalForTheNextTry)
{
    const std::array<fs::path, 3> set = setHere();
    interruptedSave({FileState::Renamed, FileState::Waiting, FileState::Waiting}, set);
    const fs::path opened[] = {set[0]};
    RefusingRenames refusing;
    const std::vector<RecoveredSave> refused = FinishInterruptedSaves(opened, refusing);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].outcome, RecoveredSave::Outcome::NotFinished);
    // M.mac is already in place, so the first rename tried is the one for M.name.
    EXPECT_NE(RecoveredSaveMessage(refused[0]).find("M.name' in place: Permission denied"),
              std::string::npos)
        << RecoveredSaveMessage(refused[0]);
    EXPECT_TRUE(fs::exists(at(kJournalName)));

    // With the default FileOps, the journal kept from the refused try lets the same call finish
    // the set.
    const std::vector<RecoveredSave> finished = FinishInterruptedSaves(opened);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].outcome, RecoveredSave::Outcome::Finished);
    EXPECT_EQ(ages(set), "new new new ");
}

TEST_F(SaveRecoveryTest, ASaveFinishesAnInterruptedOneFirstAndItsOwnFilesWin)
{
    const std::array<fs::path, 3> set = setHere();
    interruptedSave({FileState::Renamed, FileState::Waiting, FileState::Waiting}, set);
    const std::vector<uint8_t> mine = bytesOf("mine");
    const FileToWrite files[] = {{set[0], mine}, {set[1], mine}};
    // P.ini gets its new content only from finishing the interrupted save. M.mac and M.name end as
    // 'mine', so the interrupted save is finished before the new files are placed. No temporary or
    // journal is left.
    ASSERT_TRUE(WriteFilesAtomically(files));
    EXPECT_EQ(readText(set[0]), "mine");
    EXPECT_EQ(readText(set[1]), "mine");
    EXPECT_EQ(readText(set[2]), "new P.ini");
    EXPECT_EQ(namesIn(m_folder), (std::vector<std::string>{"M.mac", "M.name", "P.ini"}));
}

// Fails the fsync of a folder once the first file was renamed into place.
class FolderSyncFails : public FileOps {
public:
    int open(const char* path, int flags, mode_t mode) override
    {
        // Records each descriptor opened on a folder; only these can be failed later.
        const int fd = FileOps::open(path, flags, mode);
        if (fd >= 0 && (flags & O_DIRECTORY) != 0) {
            m_folders.push_back(fd);
        }
        return fd;
    }
    int rename(const char* from, const char* to) override
    {
        const int renamed = FileOps::rename(from, to);
        // Any rename into a name other than the journal arms the failure; placing the journal
        // itself does not.
        m_renamed = m_renamed || !std::string_view(to).ends_with(kJournalName);
        return renamed;
    }
    int fsync(int fd) override
    {
        // Only folder descriptors fail, and only once armed; every other fsync goes through the
        // base FileOps.
        if (m_renamed && std::find(m_folders.begin(), m_folders.end(), fd) != m_folders.end()) {
            errno = EIO;
            return -1;
        }
        return FileOps::fsync(fd);
    }

private:
    std::vector<int> m_folders;
    bool m_renamed = false;
};

TEST_F(SaveRecoveryTest, AFolderThatCannotBeSyncedAfterTheRenamesIsSaid)
{
    const std::vector<uint8_t> fresh = bytesOf("new");
    // With one file, the message names that file, its folder and the reason, and the code is
    // NotSynced.
    const FileToWrite one[] = {{at("P.ini"), fresh}};
    FolderSyncFails single;
    const Status alone = WriteFilesAtomically(one, single);
    EXPECT_EQ(alone.code(), Errc::NotSynced);
    EXPECT_NE(alone.message().find("P.ini' was written, but the folder '" + m_folder.string() +
                                   "' could not be synced (Input/output error): the files may "
                                   "not be on disk yet"),
              std::string::npos)
        << alone.message();

    const FileToWrite set[] = {{at("M.mac"), fresh}, {at("P.ini"), fresh}};
    FolderSyncFails several;
    const Status both = WriteFilesAtomically(set, several);
    EXPECT_EQ(both.code(), Errc::NotSynced);
    EXPECT_NE(both.message().find("M.mac' and '"), std::string::npos) << both.message();
    // The journal stays until the files are seen whole, which needs no word.
    EXPECT_TRUE(fs::exists(at(kJournalName)));
    const fs::path opened[] = {at("P.ini")};
    // This call finds both files whole, so it removes the kept journal without a report, leaving
    // just the two targets.
    EXPECT_TRUE(FinishInterruptedSaves(opened).empty());
    EXPECT_EQ(namesIn(m_folder), (std::vector<std::string>{"M.mac", "P.ini"}));
}

// Stops before the rename into `name`, says so on `signal` and waits `pause`.
class PausingBeforeRename : public FileOps {
public:
    PausingBeforeRename(std::string name, int signal, std::chrono::milliseconds pause)
        : m_name(std::move(name)), m_signal(signal), m_pause(pause)
    {
    }
    int rename(const char* from, const char* to) override
    {
        if (fs::path(to).filename() == m_name) {
            const char ready = 1;
            // Writes one byte on the pipe to say the rename is next; the result of write is
            // ignored.
            static_cast<void>(::write(m_signal, &ready, 1));
            std::this_thread::sleep_for(m_pause);
        }
        return FileOps::rename(from, to);
    }

private:
    std::string m_name;
    int m_signal;
    std::chrono::milliseconds m_pause;
};

TEST_F(SaveRecoveryTest, ASecondSaveOfTheSameFilesWaitsForTheFirst)
{
    const std::array<fs::path, 3> set = setHere();
    int signal[2];
    ASSERT_EQ(::pipe(signal), 0);
    // Forked before either save, so the pipe is the only link between the two processes.
    const pid_t first = ::fork();
    if (first == 0) {
        // Stops between its renames, where a second save used to slip in.
        PausingBeforeRename pausing("M.name", signal[1], std::chrono::milliseconds(300));
        const std::vector<uint8_t> bytes = bytesOf("first");
        const FileToWrite files[] = {{set[0], bytes}, {set[1], bytes}, {set[2], bytes}};
        ::_exit(WriteFilesAtomically(files, pausing) ? 0 : 1);
    }
    ASSERT_GT(first, 0);
    char ready = 0;
    // Blocks until the child reaches that rename, so the second save starts while the first is
    // midway.
    ASSERT_EQ(::read(signal[0], &ready, 1), 1);
    const std::vector<uint8_t> bytes = bytesOf("second");
    const FileToWrite files[] = {{set[0], bytes}, {set[1], bytes}, {set[2], bytes}};
    // Had the second save not waited for the first, the first's later renames would leave 'first'
    // in M.name or P.ini.
    EXPECT_TRUE(WriteFilesAtomically(files));
    int status = 0;
    ::waitpid(first, &status, 0);
    ::close(signal[0]);
    ::close(signal[1]);
    // The child exits with 0 only if its own save reported success.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const fs::path& file : set) {
        EXPECT_EQ(readText(file), "second") << file;
    }
    EXPECT_EQ(namesIn(m_folder), (std::vector<std::string>{"M.mac", "M.name", "P.ini"}));
}

} // namespace
} // namespace bexlan
