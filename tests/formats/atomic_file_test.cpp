/*
 * Checks the atomic file writer and the bounded file reader against a real file system: replacing
 * files while keeping their permissions, following symbolic links, refusing two names for one
 * file, reporting errors with escaped names, and cleaning up stale temporaries. Each test works in
 * its own scratch folder under the system temporary directory, and `entries()` lists that folder
 * so a test can show that no temporary file was left behind. `FailingOps` wraps the real `FileOps`
 * and fails one chosen call, so the multi-file save can be broken before, and during, its renames.
 */
#include "formats/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bexlan {
namespace {

namespace fs = std::filesystem;

// Fixture that gives each test an empty folder of its own and removes it afterwards.
class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep two runs, or two tests, from sharing a folder.
        m_dir = fs::temp_directory_path() /
                ("bexlan_atomic_" + std::to_string(::getpid()) + "_" + info->name());
        // Clears anything an earlier, interrupted run left under the same name.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        // Gives write and search rights back first, since a test may leave the folder read-only
        // and `remove_all` could then not delete its entries; the `error_code` overloads keep
        // teardown from throwing.
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }

    // Writes bytes with plain streams, so setting up a case does not depend on the code under
    // test.
    static void writePlain(const fs::path& path, std::string_view text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readPlain(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file into a string; a missing file yields an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            names.push_back(entry.path().filename().string());
        }
        // Sorted so that tests can compare the listing against a fixed, ordered list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
};

// Turns text into the byte vector that the write and read functions take.
std::vector<uint8_t> bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

TEST_F(AtomicFileTest, CreatesAndReplacesFilesKeepingTheirPermissions)
{
    const fs::path target = m_dir / "Setting1.ini";
    ASSERT_TRUE(WriteFileAtomically(target, bytesOf("first")));
    EXPECT_EQ(readPlain(target), "first");

    // Narrows the mode to owner read and write, so the next save can show that the replacement
    // keeps exactly these bits.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomically(target, bytesOf("second, longer")));
    EXPECT_EQ(readPlain(target), "second, longer");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Empty data is still a valid save and leaves a zero-length file.
    ASSERT_TRUE(WriteFileAtomically(target, {}));
    EXPECT_EQ(fs::file_size(target), 0u);
    // Only the target is listed, so none of the three saves left a temporary beside it.
    EXPECT_EQ(entries(), std::vector<std::string>{"Setting1.ini"});
}

TEST_F(AtomicFileTest, FollowsSymbolicLinksAndRefusesLoops)
{
    fs::create_directory(m_dir / "real");
    writePlain(m_dir / "real" / "p.ini", "old");
    // `chain.ini` goes through `link.ini` to `real/p.ini`, a chain of two links; `dangling.ini`
    // points at a file that does not exist yet, and `la` and `lb` point at each other.
    fs::create_symlink("real/p.ini", m_dir / "link.ini");
    fs::create_symlink("link.ini", m_dir / "chain.ini");
    fs::create_symlink("real/new.ini", m_dir / "dangling.ini");
    fs::create_symlink("lb", m_dir / "la");
    fs::create_symlink("la", m_dir / "lb");

    // The save lands on the file at the end of the chain, and both links stay links rather than
    // being replaced by a regular file.
    ASSERT_TRUE(WriteFileAtomically(m_dir / "chain.ini", bytesOf("new")));
    EXPECT_TRUE(fs::is_symlink(m_dir / "chain.ini"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.ini"));
    EXPECT_EQ(readPlain(m_dir / "real" / "p.ini"), "new");

    // A dangling link gets its target created.
    ASSERT_TRUE(WriteFileAtomically(m_dir / "dangling.ini", bytesOf("created")));
    EXPECT_TRUE(fs::is_symlink(m_dir / "dangling.ini"));
    EXPECT_EQ(readPlain(m_dir / "real" / "new.ini"), "created");

    // Two names of one file in one save would leave one of them unwritten.
    const std::vector<uint8_t> twice = bytesOf("twice");
    const FileToWrite same[] = {{m_dir / "real" / "p.ini", twice}, {m_dir / "chain.ini", twice}};
    // `real/p.ini` and `chain.ini` resolve to one file, so the whole save is refused and the file
    // keeps its earlier contents.
    const Status sameFile = WriteFilesAtomically(same);
    EXPECT_NE(sameFile.message().find("is the same file as"), std::string::npos);
    EXPECT_EQ(readPlain(m_dir / "real" / "p.ini"), "new");
    // Other spellings of one file: through "." or "..", or a linked folder, and for a file
    // that is not there yet.
    fs::create_directory_symlink("real", m_dir / "alias");
    const std::pair<fs::path, fs::path> spellings[] = {
        {m_dir / "real" / "p.ini", m_dir / "real" / ".." / "real" / "p.ini"},
        {m_dir / "real" / "p.ini", m_dir / "alias" / "p.ini"},
        {m_dir / "real" / "n.ini", m_dir / "." / "real" / "n.ini"},
    };
    // Each pair names one file in two ways; every pair must be refused before anything is written.
    for (const auto& [one, other] : spellings) {
        const FileToWrite both[] = {{one, twice}, {other, bytesOf("other")}};
        const Status refused = WriteFilesAtomically(both);
        EXPECT_NE(refused.message().find("is the same file as"), std::string::npos) << other;
    }
    EXPECT_EQ(readPlain(m_dir / "real" / "p.ini"), "new");
    // The refusal also holds for `n.ini`, which never existed, so names are matched by where they
    // lead and not only by existing files.
    EXPECT_FALSE(fs::exists(m_dir / "real" / "n.ini"));

    // A loop of links is refused with the loop error rather than replacing either link.
    const Status loop = WriteFileAtomically(m_dir / "la", bytesOf("never"));
    EXPECT_EQ(loop.code(), std::errc::too_many_symbolic_link_levels);
    EXPECT_NE(loop.message().find("Too many levels of symbolic links"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(m_dir / "la"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "lb"));
}

TEST_F(AtomicFileTest, FailedWritesReportFailureAndLeaveTheOldFileWhole)
{
    writePlain(m_dir / "keep.ini", "old contents");
    fs::create_directory(m_dir / "folder.ini");
    writePlain(m_dir / "plain", "x");
    writePlain(m_dir / "locked.ini", "locked");
    // Read-only for its owner, so a non-root user cannot replace it.
    fs::permissions(m_dir / "locked.ini", fs::perms::owner_read | fs::perms::group_read);

    // `mkfifo` makes a named pipe, which must be refused as not a regular file rather than opened.
    ASSERT_EQ(::mkfifo((m_dir / "fifo").c_str(), 0600), 0);

    struct Case {
        const char* name;
        fs::path target;
        std::error_code code;
    };
    // Each case pairs a bad target with the error code expected; the message must also contain
    // that code's text.
    const Case cases[] = {
        {"missing folder", m_dir / "missing" / "p.ini",
         std::make_error_code(std::errc::no_such_file_or_directory)},
        {"folder in the way", m_dir / "folder.ini",
         std::make_error_code(std::errc::is_a_directory)},
        {"file as folder", m_dir / "plain" / "p.ini",
         std::make_error_code(std::errc::not_a_directory)},
        {"no file name", m_dir / "folder.ini" / "",
         std::make_error_code(std::errc::is_a_directory)},
        {"empty path", fs::path(), std::make_error_code(std::errc::no_such_file_or_directory)},
        {"FIFO", m_dir / "fifo", make_error_code(Errc::NotRegularFile)},
        {"device", "/dev/null", make_error_code(Errc::NotRegularFile)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Status written = WriteFileAtomically(c.target, bytesOf("new"));
        EXPECT_EQ(written.code(), c.code);
        // The text from `std::error_code::message()` has to appear in the reported message, not
        // only the code.
        EXPECT_NE(written.message().find(c.code.message()), std::string::npos) << written.message();
    }
    // Root ignores file permissions, so this case can only be checked for other users.
    if (::geteuid() != 0) {
        EXPECT_EQ(WriteFileAtomically(m_dir / "locked.ini", bytesOf("new")).code(),
                  std::errc::permission_denied);
    }
    EXPECT_TRUE(fs::is_directory(m_dir / "folder.ini"));
    EXPECT_EQ(readPlain(m_dir / "keep.ini"), "old contents");
    EXPECT_EQ(readPlain(m_dir / "locked.ini"), "locked");
    // None of the failures created or removed an entry in the folder.
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"fifo", "folder.ini", "keep.ini", "locked.ini", "plain"}));
}

TEST_F(AtomicFileTest, ReadOnlyFolderRefusesTheWrite)
{
    if (::geteuid() == 0) {
        // Root writes into read-only folders; procfs refuses new files even to root.
        EXPECT_FALSE(WriteFileAtomically("/proc/self/keep.ini", bytesOf("new")));
        return;
    }
    writePlain(m_dir / "keep.ini", "old");
    // Owner may list and enter the folder but not create files in it, so the temporary file cannot
    // be made.
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(WriteFileAtomically(m_dir / "keep.ini", bytesOf("new")));
    // Restores write rights before reading, so the checks below and teardown can run.
    fs::permissions(m_dir, fs::perms::owner_all);
    EXPECT_EQ(readPlain(m_dir / "keep.ini"), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.ini"});
}

// A write that fails half-way, as on a full disk: the file size limit cuts the temporary
// file short.
TEST_F(AtomicFileTest, WriteCutShortRemovesTheTemporaryFile)
{
    writePlain(m_dir / "keep.ini", "old");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring `SIGXFSZ` turns an over-limit write into a failed call with `EFBIG` instead of
    // ending the test process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 100 bytes is far below the 4096 written next, so the write stops part-way.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    const Status written = WriteFileAtomically(m_dir / "keep.ini", std::vector<uint8_t>(4096, 'x'));

    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the handler are restored before any check, so a failing check cannot leave
    // them in place for later tests.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(written.code(), std::errc::file_too_large);
    EXPECT_EQ(readPlain(m_dir / "keep.ini"), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.ini"});
}

TEST_F(AtomicFileTest, ReadsWholeFilesUpToTheLimit)
{
    writePlain(m_dir / "ten", "0123456789");
    fs::create_directory(m_dir / "folder");

    ASSERT_EQ(::mkfifo((m_dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("loop", m_dir / "loop");
    writePlain(m_dir / "empty", "");

    // With the limit equal to the size, 10 bytes of 10, the read succeeds; with 9 the same file is
    // refused below as too large.
    EXPECT_EQ(ReadFileBytes(m_dir / "ten", 10).value(), bytesOf("0123456789"));
    // `ReadFileStart` returns only the first 4 bytes instead of refusing the longer file.
    EXPECT_EQ(ReadFileStart(m_dir / "ten", 4).value(), bytesOf("0123"));
    // A zero limit still accepts an empty file.
    EXPECT_EQ(ReadFileBytes(m_dir / "empty", 0).value(), std::vector<uint8_t>{});

    // A FIFO without a writer must be refused, not waited on.
    const std::pair<fs::path, std::error_code> refused[] = {
        {m_dir / "ten", std::make_error_code(std::errc::file_too_large)},
        {m_dir / "missing", std::make_error_code(std::errc::no_such_file_or_directory)},
        {m_dir / "folder", std::make_error_code(std::errc::is_a_directory)},
        {m_dir / "fifo", make_error_code(Errc::NotRegularFile)},
        {m_dir / "loop", std::make_error_code(std::errc::too_many_symbolic_link_levels)},
        {"/dev/zero", make_error_code(Errc::NotRegularFile)},
    };
    // Every refusal must name the file it failed on.
    for (const auto& [path, code] : refused) {
        SCOPED_TRACE(path.string());
        const auto bytes = ReadFileBytes(path, 9);
        EXPECT_EQ(bytes.code(), code);
        EXPECT_NE(bytes.message().find(path.filename().string()), std::string::npos);
    }
}

TEST_F(AtomicFileTest, NamesInMessagesAreEscaped)
{
    const Status written =
        WriteFileAtomically(m_dir / "missing" / "a\nb\x1b[31m\xff-çğ-設定.ini", bytesOf("x"));
    ASSERT_FALSE(written);
    // A raw newline or escape byte in the message could break log lines or drive a terminal, so
    // neither may appear.
    EXPECT_EQ(written.message().find('\n'), std::string::npos);
    EXPECT_EQ(written.message().find('\x1b'), std::string::npos);
    // Control bytes and the invalid byte 0xff are written as backslash escapes, while valid
    // multibyte characters stay as they are.
    EXPECT_NE(written.message().find("/a\\nb\\x1b[31m\\xff-çğ-設定.ini': No such file"),
              std::string::npos)
        << written.message();
    // Quoted, so a name that reads like a reason is not taken for one.
    const Status quoted = WriteFileAtomically(m_dir / "it's: Permission denied" / "P.ini", {});
    // The apostrophe in the name is escaped, so the quoted name ends at the closing quote before
    // the real reason.
    EXPECT_EQ(quoted.message(), "cannot write '" + m_dir.string() +
                                    "/it\\'s: Permission denied/P.ini': No such file or directory");
}

TEST_F(AtomicFileTest, ASaveRemovesOnlyTheStaleTemporariesOfItsOwnFiles)
{
    // A child that exits at once leaves a process id that is free again.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    // Reaping the child makes its id truly free, not a zombie that still counts as alive.
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string dead = std::to_string(child);
    // The parent of the test process is alive, so a temporary carrying its id counts as in use.
    const std::string alive = std::to_string(::getppid());
    const std::vector<std::string> stale = {
        ".P.ini.bexlan-" + dead + "-0.tmp",
        ".P.ini." + dead + ".3.tmp", // named as earlier versions named them
    };
    // Each kept name differs from a stale one in just one part: a live process, another file,
    // another program's pattern, or extra or missing characters around the pattern.
    const std::vector<std::string> kept = {
        ".P.ini.bexlan-" + alive + "-0.tmp", // someone is writing it
        ".budget.xlsx." + dead + ".7.tmp",   // another program's, of another file
        ".Q.ini.bexlan-" + dead + "-0.tmp",  // ours, but of a file not being written
        ".P.ini.bexlan-" + dead + "-0.tmp~", "x.P.ini." + dead + ".0.tmp", ".notes.tmp",
    };
    for (const std::string& name : stale) {
        writePlain(m_dir / name, "stale");
    }
    for (const std::string& name : kept) {
        writePlain(m_dir / name, "not ours to remove");
    }

    // Saving `P.ini` may remove only the temporaries of `P.ini` whose writer is gone.
    ASSERT_TRUE(WriteFileAtomically(m_dir / "P.ini", bytesOf("x")));
    std::vector<std::string> expected = kept;
    expected.push_back("P.ini");
    std::sort(expected.begin(), expected.end());
    // The two stale names are gone, and every other name, plus the saved file, remains.
    EXPECT_EQ(entries(), expected);
}

// Fails the call of one kind that comes `failAt` calls of that kind after the start.
class FailingOps : public FileOps {
public:
    // The kinds of call that can be failed, one chosen kind per instance.
    enum class Step { Open, Write, Fchmod, Fsync, Close, Rename };
    // `failAt` counts from zero among calls of the chosen kind only; `error` is the `errno` left
    // on failure.
    FailingOps(Step step, int failAt, int error) : m_step(step), m_failAt(failAt), m_error(error) {}

    int open(const char* path, int flags, mode_t mode) override
    {
        return fails(Step::Open) ? -1 : FileOps::open(path, flags, mode);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override
    {
        // A full disk takes part of a write before it refuses the rest.
        if (fails(Step::Write)) {
            // Half of the bytes really reach the file, so the caller has to clear up a partly
            // written temporary.
            [[maybe_unused]] const ssize_t some = FileOps::write(fd, data, size / 2);
            // Set again after the real write, which may itself change `errno`.
            errno = m_error;
            return -1;
        }
        return FileOps::write(fd, data, size);
    }
    int fchmod(int fd, mode_t mode) override
    {
        return fails(Step::Fchmod) ? -1 : FileOps::fchmod(fd, mode);
    }
    int fsync(int fd) override { return fails(Step::Fsync) ? -1 : FileOps::fsync(fd); }
    int close(int fd) override
    {
        // The real close runs first, so the descriptor is released even when failure is reported.
        const int closed = FileOps::close(fd);
        return fails(Step::Close) ? -1 : closed;
    }
    int rename(const char* from, const char* to) override
    {
        return fails(Step::Rename) ? -1 : FileOps::rename(from, to);
    }
    // Shows that the chosen call was reached, so a passing test did not just skip the failing
    // step.
    bool fired() const { return m_fired; }

private:
    bool fails(Step step)
    {
        // `m_seen` counts only calls of the chosen kind; the post-increment makes the call with
        // index `failAt` the one that fails.
        if (step != m_step || m_seen++ != m_failAt) {
            return false;
        }
        m_fired = true;
        errno = m_error;
        return true;
    }

    Step m_step;
    int m_failAt;
    int m_error;
    // Number of calls of the chosen kind made so far.
    int m_seen = 0;
    // Set once the failure has been injected.
    bool m_fired = false;
};

TEST_F(AtomicFileTest, StagedSaveFailingAtAnyStepBeforeTheRenamesKeepsEveryOldFile)
{
    using Step = FailingOps::Step;
    const std::vector<std::string> names = {"M.mac", "M.name", "P.ini"};
    const std::vector<std::vector<uint8_t>> contents = {bytesOf("new macros"), bytesOf("new names"),
                                                        bytesOf("new profile")};
    std::vector<FileToWrite> files;
    for (std::size_t i = 0; i < names.size(); ++i) {
        files.push_back({m_dir / names[i], contents[i]});
    }
    // Every step of staging each of the three files is failed in turn; renames are left to the
    // next test because they change the files in place.
    for (const Step step : {Step::Open, Step::Write, Step::Fchmod, Step::Fsync, Step::Close}) {
        for (int failAt = 0; failAt < 3; ++failAt) {
            SCOPED_TRACE(testing::Message()
                         << "step " << static_cast<int>(step) << ", file " << failAt);
            // The old contents are written again each round, so every case starts from the same
            // files.
            for (const std::string& name : names) {
                writePlain(m_dir / name, "old " + name);
            }
            // `ENOSPC` stands in for a full disk at the chosen call.
            FailingOps ops(step, failAt, ENOSPC);
            const Status saved = WriteFilesAtomically(files, ops);
            ASSERT_TRUE(ops.fired());
            EXPECT_EQ(saved.code(), std::errc::no_space_on_device);
            // The message must name the file whose staging failed; `failAt` is also that file's
            // index, since each file makes one call of each kind.
            EXPECT_NE(saved.message().find(names[static_cast<std::size_t>(failAt)]),
                      std::string::npos)
                << saved.message();
            EXPECT_NE(saved.message().find("No space left on device"), std::string::npos);
            for (const std::string& name : names) {
                EXPECT_EQ(readPlain(m_dir / name), "old " + name);
            }
            // The failed save left no temporary file behind.
            EXPECT_EQ(entries(), names); // no temporary left
        }
    }
}

TEST_F(AtomicFileTest, StagedSaveWhoseLaterRenameFailsSaysWhichFilesAreNew)
{
    const std::vector<uint8_t> fresh = bytesOf("new");
    const FileToWrite files[] = {
        {m_dir / "M.mac", fresh}, {m_dir / "M.name", fresh}, {m_dir / "P.ini", fresh}};
    // Quotes a path the way the message does.
    const auto at = [this](const char* name) { return "'" + (m_dir / name).string() + "'"; };
    struct Case {
        int failAt;
        Errc code;
        std::string says;
        int renamed;
    };
    // Rename 0 puts the journal in place.
    const Case cases[] = {
        {2, Errc::PartlyWritten,
         at("M.mac") + " is new, " + at("M.name") + " and " + at("P.ini") + " are old", 1},
        {3, Errc::PartlyWritten,
         at("M.mac") + " and " + at("M.name") + " are new, " + at("P.ini") + " is old", 2},
    };
    // With `failAt` 2, rename 1 has replaced `M.mac` and rename 2 fails on `M.name`, so one file
    // is new; with 3, the `P.ini` rename fails after two files are new.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failAt);
        for (const char* name : {"M.mac", "M.name", "P.ini"}) {
            writePlain(m_dir / name, "old");
        }
        FailingOps ops(FailingOps::Step::Rename, c.failAt, EIO);
        const Status saved = WriteFilesAtomically(files, ops);
        EXPECT_EQ(saved.code(), c.code);
        EXPECT_NE(saved.message().find(c.says), std::string::npos) << saved.message();
        EXPECT_NE(saved.message().find("Input/output error"), std::string::npos);
        int renamed = 0;
        for (const char* name : {"M.mac", "M.name", "P.ini"}) {
            // A bool adds as 0 or 1, so this counts the files that now hold the new contents.
            renamed += readPlain(m_dir / name) == "new";
        }
        EXPECT_EQ(renamed, c.renamed);
        EXPECT_EQ(entries(), (std::vector<std::string>{"M.mac", "M.name", "P.ini"}));
    }
    // Failing rename 1 breaks the save before any data file is replaced, so a plain I/O error is
    // expected rather than a partly-written one.
    FailingOps first(FailingOps::Step::Rename, 1, EIO);
    EXPECT_EQ(WriteFilesAtomically(files, first).code(), std::errc::io_error);
    EXPECT_EQ(readPlain(m_dir / "M.mac"), "new"); // from the last case; nothing changed
}

// A real full disk: a tmpfs of 48 KiB that the profile does not fit on.
TEST_F(AtomicFileTest, StagedSaveOnAFullFileSystemKeepsEveryOldFile)
{
    // `mount` needs root; other users skip this test.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const fs::path mount = m_dir / "tmpfs";
    fs::create_directory(mount);
    // A 48 KiB file system holds the 30000-byte old profile, but not a second 30000-byte copy
    // beside it.
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=48k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    writePlain(mount / "M.mac", "old");
    writePlain(mount / "M.name", "old");
    writePlain(mount / "P.ini", std::string(30000, 'p'));
    const std::vector<uint8_t> macros(4096, 'm');
    const std::vector<uint8_t> profile(30000, 'q');
    const FileToWrite files[] = {
        {mount / "M.mac", macros}, {mount / "M.name", macros}, {mount / "P.ini", profile}};

    // The profile's temporary cannot fit next to the old profile, so the save must fail with every
    // old file intact.
    const Status saved = WriteFilesAtomically(files);
    // The same folder made read-only says so, not "Permission denied".
    const bool remounted =
        ::mount(nullptr, mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=48k") == 0;
    // Writing on a file system mounted read-only must report that reason.
    const Status readOnly = WriteFileAtomically(mount / "M.mac", macros);
    // Everything is read before the unmount, since the tmpfs files disappear once it is detached.
    const std::string macroFile = readPlain(mount / "M.mac");
    const std::string profileFile = readPlain(mount / "P.ini");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(mount)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    ::umount2(mount.c_str(), MNT_DETACH);

    EXPECT_EQ(saved.code(), std::errc::no_space_on_device);
    // The remount may fail, so the read-only check runs only when it succeeded.
    if (remounted) {
        EXPECT_EQ(readOnly.code(), std::errc::read_only_file_system);
        EXPECT_NE(readOnly.message().find("Read-only file system"), std::string::npos);
    }
    EXPECT_EQ(macroFile, "old");
    EXPECT_EQ(profileFile, std::string(30000, 'p'));
    EXPECT_EQ(left, (std::vector<std::string>{"M.mac", "M.name", "P.ini"}));
}

} // namespace
} // namespace bexlan
