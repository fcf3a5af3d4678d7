#include "formats/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <set>
#include <string_view>

#include "text/text_codec.h"

namespace bexlan {
namespace {

namespace fs = std::filesystem;

std::error_code systemCode(int value)
{
    return {value, std::generic_category()};
}

Error fileError(std::string_view verb, const fs::path& path, std::error_code code)
{
    return MakeError(code, std::string(verb) + " " + QuotePath(path) + ": " + code.message());
}

Error writeError(const fs::path& path, int value)
{
    return fileError("cannot write", path, systemCode(value));
}

// A target after following its links: the file to replace and what is there now.
struct ResolvedTarget {
    fs::path real;
    std::optional<mode_t> oldMode; // set when a file exists there
};

// Follows a chain of symbolic links, so that a link keeps pointing at the profile instead
// of being replaced by a plain file. A link to nothing names the file to create.
Result<fs::path> followLinks(const fs::path& target)
{
    fs::path current = target;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                return current;
            }
            return writeError(target, errno);
        }
        if (!S_ISLNK(st.st_mode)) {
            return current;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(current, ec);
        if (ec) {
            return fileError("cannot write", target, ec);
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return writeError(target, ELOOP);
}

Result<ResolvedTarget> resolveTarget(const fs::path& target)
{
    if (target.empty()) {
        return writeError(target, ENOENT);
    }
    if (!target.has_filename()) {
        // "d/" names a folder, whether or not one is there.
        return writeError(target, EISDIR);
    }
    Result<fs::path> real = followLinks(target);
    if (!real) {
        return real.error();
    }
    ResolvedTarget resolved{std::move(*real), std::nullopt};
    struct stat old {};
    if (::stat(resolved.real.c_str(), &old) != 0) {
        if (errno != ENOENT) {
            return writeError(target, errno);
        }
        return resolved;
    }
    // Renaming over a folder, FIFO or device would destroy it or fail; refuse up front.
    if (S_ISDIR(old.st_mode)) {
        return writeError(target, EISDIR);
    }
    if (!S_ISREG(old.st_mode)) {
        return fileError("cannot write", target, make_error_code(Errc::NotRegularFile));
    }
    // A file marked read-only is kept, as a direct write would have to keep it. access()
    // gives the real reason, e.g. a read-only file system.
    if (::access(resolved.real.c_str(), W_OK) != 0) {
        return writeError(target, errno);
    }
    if ((old.st_mode & 0222) == 0) {
        return writeError(target, EACCES);
    }
    resolved.oldMode = old.st_mode & 07777;
    return resolved;
}

std::string temporaryPrefix(const fs::path& real)
{
    std::string name = ".";
    name += real.filename().string();
    name += '.';
    return name;
}

// Opens a new file beside `real` that nobody else uses, named
// ".<name>.<pid>.<counter>.tmp" so that a later save can tell whose it was. Created with
// 0666 so the umask decides the permissions of a new file, as for any file the user creates.
int createTemporary(FileOps& ops, const fs::path& real, fs::path& temporary)
{
    static std::atomic<unsigned> counter{0};
    const fs::path folder = real.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Built by appending: GCC 12 warns falsely about chained std::string additions.
        std::string name = temporaryPrefix(real);
        name += std::to_string(::getpid());
        name += '.';
        name += std::to_string(counter.fetch_add(1));
        name += ".tmp";
        temporary = folder.empty() ? fs::path(name) : folder / name;
        const int fd = ops.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

int writeAll(FileOps& ops, int fd, std::span<const uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ops.write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return EIO;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// Writes `bytes` to a new temporary beside `target.real` and flushes it. On failure nothing
// is left behind.
Result<fs::path> writeTemporary(FileOps& ops, const fs::path& target, const ResolvedTarget& where,
                                std::span<const uint8_t> bytes)
{
    fs::path temporary;
    const int fd = createTemporary(ops, where.real, temporary);
    if (fd < 0) {
        return writeError(target, errno);
    }
    int failure = writeAll(ops, fd, bytes);
    if (failure == 0 && where.oldMode && ops.fchmod(fd, *where.oldMode) != 0) {
        failure = errno;
    }
    if (failure == 0 && ops.fsync(fd) != 0) {
        failure = errno;
    }
    if (ops.close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure != 0) {
        ops.unlink(temporary.c_str());
        return writeError(target, failure);
    }
    return temporary;
}

void syncFolder(const fs::path& folder)
{
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// "a, b and c"
std::string listOfPaths(const std::vector<fs::path>& paths)
{
    std::string text;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) {
            text += i + 1 == paths.size() ? " and " : ", ";
        }
        text += QuotePath(paths[i]);
    }
    return text;
}

// The process id in a temporary's name ".<name>.<pid>.<counter>.tmp", if it is one of ours.
std::optional<pid_t> writerOfTemporary(std::string_view name)
{
    constexpr std::string_view suffix = ".tmp";
    if (name.size() < 2 || name[0] != '.' || !name.ends_with(suffix)) {
        return std::nullopt;
    }
    name.remove_suffix(suffix.size());
    const auto takeNumber = [&name]() -> std::optional<long long> {
        const std::size_t dot = name.rfind('.');
        if (dot == std::string_view::npos || dot + 1 == name.size() || name.size() - dot > 11) {
            return std::nullopt;
        }
        long long value = 0;
        for (const char c : name.substr(dot + 1)) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        name = name.substr(0, dot);
        return value;
    };
    const auto counter = takeNumber();
    const auto pid = takeNumber();
    // What is left is "." and the target's name, which is never empty.
    if (!counter || !pid || *pid <= 0 || name.size() < 2) {
        return std::nullopt;
    }
    return static_cast<pid_t>(*pid);
}

bool processGone(pid_t pid)
{
    // EPERM means someone else's process: it lives, and so does its temporary.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

int FileOps::open(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

ssize_t FileOps::write(int fd, const void* data, std::size_t size)
{
    return ::write(fd, data, size);
}

int FileOps::fchmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int FileOps::fsync(int fd)
{
    return ::fsync(fd);
}

int FileOps::close(int fd)
{
    return ::close(fd);
}

int FileOps::rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

int FileOps::unlink(const char* path)
{
    return ::unlink(path);
}

FileOps& SystemFileOps()
{
    static FileOps ops;
    return ops;
}

std::string QuotePath(const fs::path& path)
{
    return EscapeForMessage(path.native());
}

int RemoveStaleTemporaries(const fs::path& folder)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return 0;
    }
    int removed = 0;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<pid_t> writer = writerOfTemporary(entry->d_name);
        if (!writer || *writer == self || !processGone(*writer)) {
            continue;
        }
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && ::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

Status WriteFileAtomically(const fs::path& target, std::span<const uint8_t> bytes, FileOps& ops)
{
    const FileToWrite file{target, bytes};
    return WriteFilesAtomically(std::span(&file, 1), ops);
}

Status WriteFilesAtomically(std::span<const FileToWrite> files, FileOps& ops)
{
    std::vector<ResolvedTarget> targets;
    targets.reserve(files.size());
    // Where each target really is, with "." and ".." and linked folders resolved, so two
    // spellings of one file are told apart from two files.
    std::vector<fs::path> places;
    places.reserve(files.size());
    for (const FileToWrite& file : files) {
        Result<ResolvedTarget> resolved = resolveTarget(file.target);
        if (!resolved) {
            return resolved.error();
        }
        std::error_code error;
        fs::path place = fs::weakly_canonical(resolved->real, error);
        if (error) {
            place = fs::absolute(resolved->real, error).lexically_normal();
        }
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (places[i] == place) {
                return MakeError(std::errc::invalid_argument,
                                 "cannot write " + QuotePath(file.target) +
                                     ": it is the same file as " + QuotePath(files[i].target));
            }
        }
        targets.push_back(std::move(*resolved));
        places.push_back(std::move(place));
    }

    std::set<fs::path> folders;
    for (const ResolvedTarget& target : targets) {
        folders.insert(target.real.parent_path());
    }
    for (const fs::path& folder : folders) {
        RemoveStaleTemporaries(folder);
    }

    std::vector<fs::path> temporaries;
    const auto discardFrom = [&](std::size_t first) {
        for (std::size_t i = first; i < temporaries.size(); ++i) {
            ops.unlink(temporaries[i].c_str());
        }
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        Result<fs::path> temporary =
            writeTemporary(ops, files[i].target, targets[i], files[i].bytes);
        if (!temporary) {
            discardFrom(0);
            return temporary.error();
        }
        temporaries.push_back(std::move(*temporary));
    }

    for (std::size_t i = 0; i < files.size(); ++i) {
        if (ops.rename(temporaries[i].c_str(), targets[i].real.c_str()) == 0) {
            continue;
        }
        const int failure = errno;
        discardFrom(i);
        if (i == 0) {
            return writeError(files[0].target, failure);
        }
        std::vector<fs::path> written;
        std::vector<fs::path> kept;
        for (std::size_t k = 0; k < files.size(); ++k) {
            (k < i ? written : kept).push_back(files[k].target);
        }
        for (const fs::path& folder : folders) {
            syncFolder(folder);
        }
        return MakeError(Errc::PartlyWritten,
                         "cannot write " + QuotePath(files[i].target) + ": " +
                             systemCode(failure).message() + "; " + listOfPaths(written) +
                             (written.size() == 1 ? " is" : " are") + " new, " + listOfPaths(kept) +
                             (kept.size() == 1 ? " is" : " are") + " old");
    }
    for (const fs::path& folder : folders) {
        syncFolder(folder);
    }
    return {};
}

namespace {

enum class Beyond { Refuse, Cut };

Result<std::vector<uint8_t>> readRegularFile(const fs::path& path, std::size_t maxBytes,
                                             Beyond beyond)
{
    // Non-blocking, so that a FIFO without a writer cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return fileError("cannot read", path, systemCode(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return fileError("cannot read", path, systemCode(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        return fileError("cannot read", path, systemCode(EISDIR));
    }
    if (!S_ISREG(st.st_mode)) {
        return fileError("cannot read", path, make_error_code(Errc::NotRegularFile));
    }
    const auto tooLarge = [&] {
        return MakeError(std::errc::file_too_large, "cannot read " + QuotePath(path) +
                                                        ": larger than " +
                                                        std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes && beyond == Beyond::Refuse) {
        return tooLarge();
    }
    std::vector<uint8_t> bytes(
        static_cast<std::size_t>(std::min<std::uintmax_t>(st.st_size, maxBytes)));
    std::size_t done = 0;
    // Reads to the end and stops past the limit, so a file that grows meanwhile cannot push
    // the memory use beyond it.
    for (;;) {
        if (done == bytes.size()) {
            if (bytes.size() > maxBytes) {
                return tooLarge();
            }
            if (bytes.size() == maxBytes && beyond == Beyond::Cut) {
                break;
            }
            bytes.resize(std::min(bytes.size() + 65536, maxBytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fileError("cannot read", path, systemCode(errno));
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    if (done > maxBytes) {
        return tooLarge();
    }
    bytes.resize(done);
    return bytes;
}

} // namespace

Result<std::vector<uint8_t>> ReadFileBytes(const fs::path& path, std::size_t maxBytes)
{
    return readRegularFile(path, maxBytes, Beyond::Refuse);
}

Result<std::vector<uint8_t>> ReadFileStart(const fs::path& path, std::size_t maxBytes)
{
    return readRegularFile(path, maxBytes, Beyond::Cut);
}

} // namespace bexlan
