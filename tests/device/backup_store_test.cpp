#include "device/backup_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "support/scratch_dir.h"

namespace bexlan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Reports the mouse could have sent, told apart by `marker` (0..16): the level of light 1,
// and a byte past the records.
DeviceBackup sampleBackup(uint8_t marker)
{
    DeviceBackup backup;
    backup.report3 = {3, 1, 2, 0, 4, marker, 1, 1};
    backup.report4[0] = 4;
    for (std::size_t button = 1; button < 10; ++button) {
        backup.report4[2 * button + 1] = 0xFF;
        backup.report4[2 * button + 2] = 0xFF;
    }
    backup.report4[2048] = static_cast<uint8_t>(~marker);
    return backup;
}

system_clock::time_point at(int hour, int minute, int second, int ms = 0)
{
    return sys_days{year{2024} / May / 1} + hours{hour} + minutes{minute} + seconds{second} +
           milliseconds{ms};
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST(BackupStore, SavedBackupsListNewestFirstAndLoadBack)
{
    ScratchDir dir;
    BackupStore store(dir.path() / "backups");
    ASSERT_TRUE(store.save(sampleBackup(1), at(9, 30, 0, 123)));
    ASSERT_TRUE(store.save(sampleBackup(2), at(10, 0, 0)));
    ASSERT_TRUE(store.save(sampleBackup(3), at(8, 0, 0)));

    // Newest is the last one saved, whatever the clock said.
    const auto entries = store.list();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "reports-20240501-080000000-00000003.bin");
    EXPECT_EQ(entries[1].name, "reports-20240501-100000000-00000002.bin");
    EXPECT_EQ(entries[2].name, "reports-20240501-093000123-00000001.bin");
    EXPECT_EQ(entries[2].time, at(9, 30, 0, 123));

    const Result<DeviceBackup> loaded = BackupStore::load(entries[2].path);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    EXPECT_EQ(*loaded, sampleBackup(1));
    EXPECT_EQ(fs::file_size(entries[2].path), kBackupFileSize);
}

TEST(BackupStore, KeepsOnlyTheNewestAndLeavesForeignFilesAlone)
{
    ScratchDir dir;
    BackupStore store(dir.path(), 3);
    writeBytes(dir.path() / "notes.txt", {1, 2, 3});
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(store.save(sampleBackup(static_cast<uint8_t>(i)), at(12, i, 0)));
    }
    const auto entries = store.list();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.front().time, at(12, 4, 0));
    EXPECT_EQ(entries.back().time, at(12, 2, 0));
    EXPECT_TRUE(fs::exists(dir.path() / "notes.txt"));
}

TEST(BackupStore, BackupsOfTheSameMillisecondAreAllKept)
{
    ScratchDir dir;
    BackupStore store(dir.path());
    const auto first = store.save(sampleBackup(1), at(7, 0, 0));
    const auto second = store.save(sampleBackup(2), at(7, 0, 0));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->name, second->name);
    const auto entries = store.list();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, second->name); // the later one counts as newer
    EXPECT_EQ(BackupStore::load(entries[1].path).value(), sampleBackup(1));
    EXPECT_EQ(store.find(second->name.substr(0, second->name.size() - 4))->path, second->path);
    EXPECT_FALSE(store.find("reports-19990101-000000000"));
}

// The clock behind the kept backups (a dead RTC battery, a wrong time zone) must not make the
// store delete what it has just written, nor keep old ones in its place.
TEST(BackupStore, ABackupWrittenWhileTheClockIsBehindIsKeptAsTheNewest)
{
    ScratchDir dir;
    BackupStore store(dir.path(), 3);
    // Backups from before numbering, and numbered ones from a later clock.
    writeBytes(dir.path() / "reports-20300101-000000000.bin", SerializeBackup(sampleBackup(1)));
    writeBytes(dir.path() / "reports-20300101-000000000-1.bin", SerializeBackup(sampleBackup(2)));
    for (uint8_t i = 3; i <= 4; ++i) {
        ASSERT_TRUE(store.save(sampleBackup(i), at(12, i, 0)));
    }
    const auto behind = store.save(sampleBackup(5), at(1, 0, 0) - std::chrono::hours(24 * 365));
    ASSERT_TRUE(behind) << behind.message();
    EXPECT_TRUE(fs::exists(behind->path));

    const auto entries = store.list();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, behind->name);
    EXPECT_EQ(BackupStore::load(entries[1].path).value(), sampleBackup(4));
    EXPECT_EQ(BackupStore::load(entries[2].path).value(), sampleBackup(3));
    EXPECT_EQ(store.find(behind->name)->path, behind->path);
    // The unnumbered ones went first, the later of them last.
    EXPECT_FALSE(fs::exists(dir.path() / "reports-20300101-000000000.bin"));
    EXPECT_FALSE(fs::exists(dir.path() / "reports-20300101-000000000-1.bin"));

    // Past eight digits the numbers go on, and the new backup stays the newest and findable.
    writeBytes(dir.path() / "reports-20300101-000000000-99999999.bin",
               SerializeBackup(sampleBackup(6)));
    const auto longer = store.save(sampleBackup(7), at(2, 0, 0));
    ASSERT_TRUE(longer) << longer.message();
    EXPECT_EQ(longer->number, 100000000u);
    EXPECT_EQ(store.list().front().name, longer->name);
    ASSERT_TRUE(store.find(longer->name));
    const auto after = store.save(sampleBackup(8), at(3, 0, 0));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->number, 100000001u);
    EXPECT_EQ(store.list().size(), 3u);
}

TEST(BackupStore, SaveIntoAnUnusableFolderFailsWithAReason)
{
    ScratchDir dir;
    writeBytes(dir.path() / "file", {0});
    BackupStore store(dir.path() / "file" / "backups");
    const auto saved = store.save(sampleBackup(1), at(1, 0, 0));
    EXPECT_EQ(saved.code(), std::errc::not_a_directory);
    EXPECT_NE(saved.message().find("file/backups"), std::string::npos) << saved.message();
    EXPECT_TRUE(store.list().empty());
}

TEST(BackupStore, LoadRejectsFilesThatAreNoBackup)
{
    ScratchDir dir;
    std::vector<uint8_t> whole = SerializeBackup(sampleBackup(9));
    std::vector<uint8_t> shortFile(whole.begin(), whole.end() - 1);
    std::vector<uint8_t> longFile = whole;
    longFile.push_back(0);
    std::vector<uint8_t> wrongId = whole;
    wrongId[kSettingsReportSize] = 3;
    std::vector<uint8_t> badLevel = whole;
    badLevel[5] = 200;
    // Random bytes with both report IDs in place, as a damaged file may hold.
    std::vector<uint8_t> random(kBackupFileSize);
    std::mt19937 generator(2057);
    for (uint8_t& b : random) {
        b = static_cast<uint8_t>(generator());
    }
    random[0] = kSettingsReportId;
    random[kSettingsReportSize] = kButtonMapReportId;

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::error_code expected; // none: loaded
    } cases[] = {
        {"whole", whole, {}},
        {"short", shortFile, Errc::Malformed},
        {"long", longFile, Errc::Malformed},
        {"empty", {}, Errc::Malformed},
        {"wrong-id", wrongId, Errc::Malformed},
        {"bad-level", badLevel, Errc::Malformed},
        {"random", random, Errc::Malformed},
    };
    for (const auto& c : cases) {
        const fs::path path = dir.path() / c.name;
        writeBytes(path, c.bytes);
        EXPECT_EQ(BackupStore::load(path).code(), c.expected) << c.name;
    }
    EXPECT_NE(BackupStore::load(dir.path() / "bad-level")
                  .message()
                  .find("bad-level' is not a backup the mouse could have sent: report 3 byte 5 "
                        "(level of light 1) is 200, not 0 to 16"),
              std::string::npos);
    EXPECT_EQ(BackupStore::load(dir.path() / "missing").code(),
              std::errc::no_such_file_or_directory);
    const Result<DeviceBackup> folder = BackupStore::load(dir.path());
    EXPECT_EQ(folder.code(), std::errc::is_a_directory);
    EXPECT_NE(folder.message().find("Is a directory"), std::string::npos) << folder.message();
}

TEST(BackupStore, EachBackupHasAChecksumThatLoadingChecks)
{
    ScratchDir dir;
    BackupStore store(dir.path(), 1);
    const auto saved = store.save(sampleBackup(5), at(9, 0, 0));
    ASSERT_TRUE(saved) << saved.message();
    fs::path checksum = saved->path;
    checksum += ".sha256";
    // As sha256sum writes it, so `sha256sum -c` checks it too; the backup stays raw.
    std::ifstream in(checksum);
    std::string digest;
    std::string name;
    in >> digest >> name;
    EXPECT_EQ(digest.size(), 64u);
    EXPECT_EQ(name, saved->name);
    EXPECT_EQ(fs::file_size(saved->path), kBackupFileSize);

    // A byte changed that still reads as reports the mouse could send.
    std::vector<uint8_t> changed = SerializeBackup(sampleBackup(6));
    writeBytes(saved->path, changed);
    const Result<DeviceBackup> loaded = BackupStore::load(saved->path);
    EXPECT_EQ(loaded.code(), Errc::Malformed);
    EXPECT_NE(loaded.message().find("has changed since it was kept"), std::string::npos)
        << loaded.message();
    writeBytes(checksum, {'x', '\n'});
    EXPECT_NE(BackupStore::load(saved->path).message().find("is not the checksum of"),
              std::string::npos);
    // Without a checksum (kept by an earlier version, or copied alone) the reports decide.
    fs::remove(checksum);
    EXPECT_EQ(BackupStore::load(saved->path).value(), sampleBackup(6));

    // Pruning takes the checksum with its backup.
    const auto next = store.save(sampleBackup(7), at(10, 0, 0));
    ASSERT_TRUE(next);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{next->name, next->name + ".sha256"}));
}

// A number at the end of what names can hold (only a hand-made file has one) must not lead
// to names that the store itself no longer reads.
TEST(BackupStore, NumbersStayWithinWhatTheNamesHold)
{
    constexpr uint64_t kLargest = 9999999999999999999u;
    const struct {
        std::vector<std::string> present;
        uint64_t next;
    } cases[] = {
        // The largest number is given again; the time orders backups that share it.
        {{"reports-20261212-235959000-9999999999999999999.bin"}, kLargest},
        {{"reports-20261212-235959000-9999999999999999999.bin",
          "reports-20240101-000000000-00000041.bin"},
         kLargest},
        {{"reports-20261212-235959000-9999999999999999998.bin"}, kLargest},
        // Twenty digits are no name of ours, and count for nothing.
        {{"reports-20261212-235959000-18446744073709551615.bin"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.present.front());
        ScratchDir dir;
        for (const std::string& name : c.present) {
            writeBytes(dir.path() / name, SerializeBackup(sampleBackup(1)));
        }
        BackupStore store(dir.path(), 1);
        const auto saved = store.save(sampleBackup(2), at(9, 0, 0));
        ASSERT_TRUE(saved) << saved.message();
        EXPECT_EQ(saved->number, c.next);
        // Listed, found (and so restorable), and pruned once it is not among the newest.
        const auto listed = store.list();
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                                [&](const BackupEntry& e) { return e.name == saved->name; }));
        ASSERT_TRUE(store.find(saved->name));
        EXPECT_EQ(BackupStore::load(store.find(saved->name)->path).value(), sampleBackup(2));
        for (int i = 0; i < 3 && fs::exists(saved->path); ++i) {
            ASSERT_TRUE(store.save(sampleBackup(3), at(10, i, 0)));
        }
        EXPECT_FALSE(fs::exists(saved->path));
    }
}

} // namespace
} // namespace bexlan
