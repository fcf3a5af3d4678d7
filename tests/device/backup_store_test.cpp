#include "device/backup_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scratch_dir.h"

namespace bexlan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

DeviceBackup sampleBackup(uint8_t marker)
{
    DeviceBackup backup;
    backup.report3 = {3, marker, 2, 0, 4, 1, 1, 1};
    backup.report4[0] = 4;
    backup.report4[1] = marker;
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
    };
    for (const auto& c : cases) {
        const fs::path path = dir.path() / c.name;
        writeBytes(path, c.bytes);
        EXPECT_EQ(BackupStore::load(path).code(), c.expected) << c.name;
    }
    EXPECT_EQ(BackupStore::load(dir.path() / "missing").code(),
              std::errc::no_such_file_or_directory);
    const Result<DeviceBackup> folder = BackupStore::load(dir.path());
    EXPECT_EQ(folder.code(), std::errc::is_a_directory);
    EXPECT_NE(folder.message().find("Is a directory"), std::string::npos) << folder.message();
}

} // namespace
} // namespace bexlan
