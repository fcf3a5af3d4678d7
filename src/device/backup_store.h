#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/result.h"
#include "formats/device_reports.h"

namespace bexlan {

// The two reports as the mouse returned them, so its configuration can be put back exactly.
struct DeviceBackup {
    SettingsReport report3{};
    ButtonMapReport report4{};

    friend bool operator==(const DeviceBackup&, const DeviceBackup&) = default;
};

// A backup file is report 3 (8 bytes, starting with 3) followed by report 4 (2049 bytes,
// starting with 4): 2057 bytes, nothing else.
inline constexpr std::size_t kBackupFileSize = kSettingsReportSize + kButtonMapReportSize;
// Beside each backup "<name>.sha256" holds its SHA-256 as `sha256sum` writes it.
inline constexpr std::string_view kChecksumSuffix = ".sha256";
inline constexpr int kBackupsKept = 20;

struct BackupEntry {
    std::string name; // file name, e.g. "reports-20240501-093000123-00000042.bin"
    std::filesystem::path path;
    std::chrono::system_clock::time_point time; // when it was read from the mouse
    // Position in the order of saving: 1 + the highest number in the folder at the time.
    // 0 for backups named before numbers were given.
    uint64_t number = 0;
};

// A folder of the last reports read from the mouse, newest kept. File names carry the UTC
// time of the read and a number that counts up with every save, so the folder needs no
// index: "reports-YYYYMMDD-HHMMSSmmm-NNNNNNNN.bin". Newest means highest number, not latest
// time, since the clock can go back; files named before numbers were given (no number, or a
// short "-N" for the same millisecond) count as older than every numbered one, ordered by
// time. Files that do not follow the naming are neither listed nor deleted.
class BackupStore {
public:
    explicit BackupStore(std::filesystem::path folder, int keep = kBackupsKept);

    const std::filesystem::path& folder() const { return m_folder; }

    // Writes a new backup and its checksum file atomically (creating the folder), then
    // deletes the oldest beyond the kept number; the new one is never among them. Its number
    // is one more than the highest in the folder, but never more than 19 digits hold. The
    // error names the file and why.
    Result<BackupEntry> save(const DeviceBackup& backup,
                             std::chrono::system_clock::time_point when);

    // Every backup, newest first.
    std::vector<BackupEntry> list() const;

    // The backup whose file name is `name`, with or without ".bin".
    std::optional<BackupEntry> find(std::string_view name) const;

    // Deletes all but the newest `keep` backups (with their checksum files), and never the
    // one named `spare`.
    void prune(std::string_view spare = {}) const;

    // Reads and checks one backup file: the reading's error (std::errc::no_such_file_or_directory
    // when it is missing), or Errc::Malformed, naming the file and what is wrong, when it holds
    // no two reports, when they are not what the mouse could have sent (CheckDeviceReports),
    // or when a checksum file lies beside it that it does not match or that is no checksum.
    static Result<DeviceBackup> load(const std::filesystem::path& path);

private:
    std::filesystem::path m_folder;
    int m_keep;
};

// The contents of a backup file.
std::vector<uint8_t> SerializeBackup(const DeviceBackup& backup);
// nullopt unless `bytes` is exactly a backup file with both report IDs in place.
std::optional<DeviceBackup> ParseBackup(std::span<const uint8_t> bytes);

} // namespace bexlan
