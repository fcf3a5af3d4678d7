/*
 * Keeps device backups as files in one folder. Each file holds report 3 followed by report 4, and
 * a sha256sum-style checksum file is written beside it. A name carries the saving time to the
 * millisecond and a rising number. list() reads every name it recognises, older formats included,
 * and sorts the entries newest first. save(), find() and prune() all build on that order. save()
 * takes the number after the newest, writes both files together through WriteFilesAtomically, and
 * then prunes past the keep count. load() checks the size, the report ids and the report contents,
 * and then the checksum when one is present.
 */
#include "device/backup_store.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "formats/atomic_file.h"
#include "formats/report_check.h"
#include "formats/sha256.h"

namespace bexlan {
namespace {

namespace fs = std::filesystem;
using std::chrono::system_clock;

// The new name (prefix, digits, 8-or-more-digit number, suffix) and the old forms both share this
// prefix and suffix, and parseName checks both.
constexpr std::string_view kPrefix = "reports-";
constexpr std::string_view kSuffix = ".bin";

constexpr std::size_t kNumberDigits = 8;
// Past 99999999 the number takes more digits; 19 of them always fit 64 bits.
constexpr std::size_t kMaxNumberDigits = 19;
// The largest 19-digit number, which is below 2^64, so readDigits never overflows a uint64_t at
// that length.
constexpr uint64_t kMaxNumber = 9'999'999'999'999'999'999ULL;

// "<64 hex digits>  <file name>\n", as sha256sum writes and checks it.
constexpr std::size_t kMaxChecksumFileBytes = 1024;

// Appends the suffix to the whole file name instead of replacing ".bin", so each checksum sits
// next to its backup under a longer name.
fs::path checksumPath(const fs::path& backup)
{
    fs::path path = backup;
    path += kChecksumSuffix;
    return path;
}

std::vector<uint8_t> checksumFile(const std::vector<uint8_t>& bytes, const std::string& name)
{
    // Only the file name is recorded, not the folder, so a backup and its checksum can be moved
    // together.
    const std::string text = Sha256Hex(Sha256(bytes)) + "  " + name + "\n";
    return {text.begin(), text.end()};
}

// The digest a checksum file gives: its first 64 characters, then white space.
std::optional<Sha256Digest> readChecksum(std::span<const uint8_t> file)
{
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    Sha256Digest digest{};
    // Needs 65 characters, the 64 hex digits plus a separator. A file holding only the digits,
    // with no trailing newline, is refused. The name after the separator is not compared.
    if (text.size() < 65 || !ParseSha256Hex(text.substr(0, 64), digest) ||
        (text[64] != ' ' && text[64] != '\t' && text[64] != '\n')) {
        return std::nullopt;
    }
    return digest;
}

struct ParsedName {
    system_clock::time_point time;
    uint64_t number = 0;   // the saving order; 0 in names from before it was kept
    unsigned sequence = 0; // old names: tells apart backups made in the same millisecond
};

// Only the first `count` characters are read, and each must be a digit; callers pass the full
// remaining length where trailing text matters. At the lengths used (8, 9, at most 5, at most 19),
// each value fits its type.
template <typename Number>
bool readDigits(std::string_view text, std::size_t count, Number& value)
{
    if (text.size() < count) {
        return false;
    }
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = static_cast<Number>(value * 10 + static_cast<Number>(text[i] - '0'));
    }
    return true;
}

// "reports-YYYYMMDD-HHMMSSmmm-NNNNNNNN.bin" (8 digits or more), or from before:
// "reports-YYYYMMDD-HHMMSSmmm[-N].bin" with N of 1 to 5 digits.
std::optional<ParsedName> parseName(std::string_view name)
{
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
        return std::nullopt;
    }
    std::string_view rest =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    unsigned date = 0;
    unsigned time = 0;
    // The length check comes before rest[8] and substr(9), so neither can read past the end of the
    // string.
    if (!readDigits(rest, 8, date) || rest.size() < 18 || rest[8] != '-' ||
        !readDigits(rest.substr(9), 9, time)) {
        return std::nullopt;
    }
    // What is left is empty (an old name with no suffix), "-" and 1..5 digits (an old sequence),
    // or "-" and 8..19 digits (a number).
    rest.remove_prefix(18);
    ParsedName parsed;
    // Lengths 9..20 are numbers and lengths 2..6 are old sequences. A bare "-", and lengths 7, 8
    // or above 20, are refused.
    if (rest.size() >= kNumberDigits + 1 && rest.size() <= kMaxNumberDigits + 1) {
        if (rest[0] != '-' || !readDigits(rest.substr(1), rest.size() - 1, parsed.number)) {
            return std::nullopt;
        }
    } else if (!rest.empty()) {
        if (rest.size() < 2 || rest.size() > 6 || rest[0] != '-' ||
            !readDigits(rest.substr(1), rest.size() - 1, parsed.sequence)) {
            return std::nullopt;
        }
    }
    using namespace std::chrono;
    // year_month_day::ok() below refuses impossible days, such as month 13 or a 30th of February.
    const year_month_day day{year{static_cast<int>(date / 10000)}, month{date / 100 % 100},
                             std::chrono::day{date % 100}};
    const unsigned hours = time / 10000000;
    const unsigned minutes = time / 100000 % 100;
    const unsigned seconds = time / 1000 % 100;
    // Seconds may be 60, which lets a leap second through.
    if (!day.ok() || hours > 23 || minutes > 59 || seconds > 60) {
        return std::nullopt;
    }
    // A time field of 235959999 gives 23 h, 59 min, 59 s and 999 ms.
    parsed.time =
        sys_days{day} + hours * 1h + minutes * 1min + seconds * 1s + milliseconds{time % 1000};
    return parsed;
}

std::string formatName(system_clock::time_point when, uint64_t number)
{
    using namespace std::chrono;
    // Flooring to milliseconds first makes the name's time exactly the one parseName reads back.
    const auto ms = floor<milliseconds>(when);
    const auto dayStart = floor<days>(ms);
    const year_month_day day{dayStart};
    const hh_mm_ss clock{ms - dayStart};
    char text[64];
    std::snprintf(
        text, sizeof text, "reports-%04d%02u%02u-%02d%02d%02d%03d", static_cast<int>(day.year()),
        static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()),
        static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
        static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    char numberText[24];
    // Padded to at least eight digits, so 12 becomes -00000012. Larger numbers grow to at most the
    // 19 digits that parseName accepts.
    std::snprintf(numberText, sizeof numberText, "-%08llu",
                  static_cast<unsigned long long>(number));
    return std::string(text) + numberText + std::string(kSuffix);
}

} // namespace

std::vector<uint8_t> SerializeBackup(const DeviceBackup& backup)
{
    std::vector<uint8_t> bytes(backup.report3.begin(), backup.report3.end());
    bytes.insert(bytes.end(), backup.report4.begin(), backup.report4.end());
    return bytes;
}

std::optional<DeviceBackup> ParseBackup(std::span<const uint8_t> bytes)
{
    // bytes[kSettingsReportSize] is the first byte of the second report, which must be report 4's
    // id.
    if (bytes.size() != kBackupFileSize || bytes[0] != kSettingsReportId ||
        bytes[kSettingsReportSize] != kButtonMapReportId) {
        return std::nullopt;
    }
    DeviceBackup backup;
    std::copy_n(bytes.begin(), kSettingsReportSize, backup.report3.begin());
    std::copy_n(bytes.begin() + kSettingsReportSize, kButtonMapReportSize, backup.report4.begin());
    return backup;
}

// A keep count below 1 becomes 1, so pruning always leaves at least the newest backup.
BackupStore::BackupStore(std::filesystem::path folder, int keep)
    : m_folder(std::move(folder)), m_keep(std::max(keep, 1))
{
}

Result<BackupEntry> BackupStore::save(const DeviceBackup& backup, system_clock::time_point when)
{
    std::error_code ec;
    // create_directories returns no error when the folder already exists.
    fs::create_directories(m_folder, ec);
    if (ec) {
        return MakeError(ec, "cannot create the backup folder " + QuotePath(m_folder) + ": " +
                                 ec.message());
    }
    // Numbered after the newest, so the order of saving survives a clock that goes back.
    // The numbers stop at the largest the names hold (only a hand-made file gets near it):
    // backups with that number are ordered by their time, so every name given is one that
    // list(), find() and prune() read.
    uint64_t number = 1;
    // list() is sorted with the highest number first, so front() holds the newest number. For
    // example, 41 gives 42.
    if (const auto entries = list(); !entries.empty()) {
        number = entries.front().number < kMaxNumber ? entries.front().number + 1 : kMaxNumber;
    }
    std::string name = formatName(when, number);
    // A file already holding this name moves the number on. Only at kMaxNumber is there no next
    // number to try.
    while (fs::exists(m_folder / name, ec)) {
        if (number == kMaxNumber) {
            return MakeError(std::errc::file_exists,
                             "cannot name a new backup: " + QuotePath(m_folder / name) +
                                 " is there already");
        }
        name = formatName(when, ++number);
    }
    const std::vector<uint8_t> bytes = SerializeBackup(backup);
    const fs::path path = m_folder / name;
    // The checksum beside it tells a backup changed since from one the mouse sent; the
    // backup itself stays the raw reports that other tools read.
    const std::vector<uint8_t> checksum = checksumFile(bytes, name);
    const FileToWrite files[] = {{path, bytes}, {checksumPath(path), checksum}};
    if (Status written = WriteFilesAtomically(files); !written) {
        return written.error();
    }
    // The new name is spared by name. A hand-made file that sorts ahead of it cannot get the
    // backup just written removed.
    prune(name);
    // The returned time is read back from the name, floored to the millisecond, so it matches what
    // list() later reports.
    const auto parsed = parseName(name);
    return BackupEntry{name, path, parsed ? parsed->time : when, number};
}

std::vector<BackupEntry> BackupStore::list() const
{
    // The sequence is needed only to order old names; it is dropped once the list is sorted.
    struct Found {
        BackupEntry entry;
        unsigned sequence;
    };
    std::vector<Found> found;
    std::error_code ec;
    // An error opening or stepping through the folder ends the scan with what was found so far. A
    // missing folder gives an empty list.
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Entries whose type cannot be read are skipped along with folders and other non-regular
        // files.
        if (!it->is_regular_file(typeError)) {
            continue;
        }
        const std::string name = it->path().filename().string();
        if (const auto parsed = parseName(name)) {
            found.push_back(
                {BackupEntry{name, it->path(), parsed->time, parsed->number}, parsed->sequence});
        }
    }
    // Old names carry number 0, so they sort after every numbered backup. Among themselves they
    // are ordered by time, then by sequence.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.entry.number != b.entry.number) {
            return a.entry.number > b.entry.number;
        }
        if (a.entry.time != b.entry.time) {
            return a.entry.time > b.entry.time;
        }
        return a.sequence > b.sequence;
    });
    std::vector<BackupEntry> entries;
    entries.reserve(found.size());
    for (Found& f : found) {
        entries.push_back(std::move(f.entry));
    }
    return entries;
}

std::optional<BackupEntry> BackupStore::find(std::string_view name) const
{
    for (BackupEntry& entry : list()) {
        // Matches a name given with or without ".bin".
        if (entry.name == name || entry.name == std::string(name) + std::string(kSuffix)) {
            return std::move(entry);
        }
    }
    return std::nullopt;
}

void BackupStore::prune(std::string_view spare) const
{
    const std::vector<BackupEntry> entries = list();
    // Removes everything past the newest m_keep entries: with keep 3 and 5 entries, indices 3 and
    // 4 go. Errors are ignored, including a checksum that does not exist.
    for (std::size_t i = static_cast<std::size_t>(m_keep); i < entries.size(); ++i) {
        if (entries[i].name == spare) {
            continue;
        }
        std::error_code ec;
        fs::remove(entries[i].path, ec);
        fs::remove(checksumPath(entries[i].path), ec);
    }
}

Result<DeviceBackup> BackupStore::load(const std::filesystem::path& path)
{
    const auto notABackup = [&] {
        return MakeError(Errc::Malformed, QuotePath(path) + " is not a backup: it must hold "
                                                            "report 3 and report 4 (2057 bytes)");
    };
    // The size limit makes an oversized file come back as file_too_large, which is reported as
    // "not a backup" instead of a read failure.
    const auto bytes = ReadFileBytes(path, kBackupFileSize);
    if (!bytes) {
        if (bytes.code() == std::errc::file_too_large) {
            return notABackup();
        }
        return bytes.error();
    }
    const auto backup = ParseBackup(*bytes);
    if (!backup) {
        return notABackup();
    }
    if (const Status valid = CheckDeviceReports(backup->report3, backup->report4); !valid) {
        return MakeError(Errc::Malformed,
                         QuotePath(path) +
                             " is not a backup the mouse could have sent: " + valid.message());
    }
    const fs::path checksum = checksumPath(path);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and the read
    // below fails on it.
    if (fs::symlink_status(checksum, ec).type() == fs::file_type::not_found) {
        return *backup; // kept before backups had checksums, or copied without one
    }
    const auto sum = ReadFileBytes(checksum, kMaxChecksumFileBytes);
    if (!sum) {
        return sum.error();
    }
    const std::optional<Sha256Digest> digest = readChecksum(*sum);
    if (!digest) {
        return MakeError(Errc::Malformed,
                         QuotePath(checksum) + " is not the checksum of " + QuotePath(path));
    }
    // The digest is compared with the hash of the bytes actually read, so any change to the backup
    // after it was saved shows up here.
    if (*digest != Sha256(*bytes)) {
        return MakeError(Errc::Malformed, QuotePath(path) +
                                              " has changed since it was kept: it does not "
                                              "match its checksum in " +
                                              QuotePath(checksum));
    }
    return *backup;
}

} // namespace bexlan
