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
#include <string_view>

#include "formats/folder_lock.h"
#include "formats/save_journal.h"
#include "formats/save_recovery.h"
#include "formats/sha256.h"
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

// Opens a new file beside `real` that nobody else uses, named by TemporaryName
// (".<name>.bexlan-<pid>-<counter>.tmp") so that a later save can tell whose it was. Created
// with 0666 so the umask decides the permissions of a new file, as for any file the user
// creates.
int createTemporary(FileOps& ops, const fs::path& real, fs::path& temporary)
{
    static std::atomic<unsigned> counter{0};
    const fs::path folder = real.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name =
            TemporaryName(real.filename().native(), ::getpid(), counter.fetch_add(1));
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

bool processGone(pid_t pid)
{
    // EPERM means someone else's process: it lives, and so does its temporary.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the temporaries that interrupted saves of `targets` left beside them (ours, and
// those of the pattern earlier versions used), and those of a journal, once the process
// that wrote them is gone. Other files, whatever their names, are not touched.
void removeStaleTemporaries(std::span<const fs::path> targets)
{
    std::vector<std::pair<fs::path, std::vector<std::string>>> folders;
    for (const fs::path& target : targets) {
        const fs::path folder = FolderOf(target);
        auto known = std::find_if(folders.begin(), folders.end(),
                                  [&](const auto& f) { return SameFolder(f.first, folder); });
        if (known == folders.end()) {
            folders.push_back({folder, {std::string(kJournalName)}});
            known = folders.end() - 1;
        }
        known->second.push_back(target.filename().native());
    }
    const pid_t self = ::getpid();
    for (const auto& [folder, names] : folders) {
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) {
            continue;
        }
        while (const dirent* entry = ::readdir(dir)) {
            pid_t writer = 0;
            for (const std::string& name : names) {
                if ((writer = WriterOfTemporary(entry->d_name, name)) != 0) {
                    break;
                }
            }
            if (writer == 0 || writer == self || !processGone(writer)) {
                continue;
            }
            struct stat st {};
            if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode)) {
                ::unlinkat(::dirfd(dir), entry->d_name, 0);
            }
        }
        ::closedir(dir);
    }
}

std::string systemMessage(int value)
{
    return systemCode(value).message();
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
    return QuoteForMessage(path.native());
}

std::string ListOfPaths(std::span<const fs::path> paths)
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

    std::vector<fs::path> folders;
    for (const fs::path& place : places) {
        folders.push_back(FolderOf(place));
    }
    // Several files need a journal to be finished after a crash; one rename needs none.
    const bool journalled = files.size() > 1;
    Result<FolderLocks> locks = LockFoldersForSave(folders, places, journalled, ops);
    if (!locks) {
        return MakeError(locks.code(),
                         "cannot write " + QuotePath(files[0].target) + ": " + locks.message());
    }
    // One spelling per folder, for journals and syncs.
    const std::vector<fs::path>& distinctFolders = locks->folders();
    removeStaleTemporaries(places);

    std::vector<fs::path> temporaries;
    std::vector<fs::path> journals;
    const auto discard = [&](std::size_t firstTemporary) {
        for (std::size_t i = firstTemporary; i < temporaries.size(); ++i) {
            ops.unlink(temporaries[i].c_str());
        }
        for (const fs::path& journal : journals) {
            ops.unlink(journal.c_str());
        }
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        Result<fs::path> temporary =
            writeTemporary(ops, files[i].target, targets[i], files[i].bytes);
        if (!temporary) {
            discard(0);
            return temporary.error();
        }
        temporaries.push_back(std::move(*temporary));
    }

    if (journalled) {
        SaveJournal journal{::getpid(), {}};
        for (std::size_t i = 0; i < files.size(); ++i) {
            journal.files.push_back({places[i], temporaries[i].filename().native(),
                                     files[i].bytes.size(), Sha256(files[i].bytes)});
        }
        const std::vector<uint8_t> bytes = SerializeJournal(journal);
        for (const fs::path& folder : distinctFolders) {
            const fs::path path = folder / kJournalName;
            Result<fs::path> temporary =
                writeTemporary(ops, path, ResolvedTarget{path, std::nullopt}, bytes);
            if (temporary && ops.rename(temporary->c_str(), path.c_str()) != 0) {
                const int failure = errno;
                ops.unlink(temporary->c_str());
                temporary = writeError(path, failure);
            }
            if (!temporary) {
                discard(0);
                return MakeError(temporary.code(), "cannot write " + QuotePath(files[0].target) +
                                                       ": " + temporary.message());
            }
            journals.push_back(path);
        }
        // The journal and the temporaries it names must be on disk before any rename.
        for (const fs::path& folder : distinctFolders) {
            if (const int failure = SyncFolder(ops, folder); failure != 0) {
                discard(0);
                return MakeError(systemCode(failure), "cannot write " + QuotePath(files[0].target) +
                                                          ": cannot sync the folder " +
                                                          QuotePath(folder) + ": " +
                                                          systemMessage(failure));
            }
        }
    }

    for (std::size_t i = 0; i < files.size(); ++i) {
        if (ops.rename(temporaries[i].c_str(), targets[i].real.c_str()) == 0) {
            continue;
        }
        const int failure = errno;
        discard(i);
        if (i == 0) {
            return writeError(files[0].target, failure);
        }
        std::vector<fs::path> written;
        std::vector<fs::path> kept;
        for (std::size_t k = 0; k < files.size(); ++k) {
            (k < i ? written : kept).push_back(files[k].target);
        }
        for (const fs::path& folder : distinctFolders) {
            static_cast<void>(SyncFolder(ops, folder)); // the error says enough already
        }
        return MakeError(Errc::PartlyWritten,
                         "cannot write " + QuotePath(files[i].target) + ": " +
                             systemMessage(failure) + "; " + ListOfPaths(written) +
                             (written.size() == 1 ? " is" : " are") + " new, " + ListOfPaths(kept) +
                             (kept.size() == 1 ? " is" : " are") + " old");
    }
    for (const fs::path& folder : distinctFolders) {
        if (const int failure = SyncFolder(ops, folder); failure != 0) {
            // The journal stays: after a crash it puts back what the disk may have lost.
            std::vector<fs::path> written;
            for (const FileToWrite& file : files) {
                written.push_back(file.target);
            }
            return MakeError(Errc::NotSynced,
                             ListOfPaths(written) + (written.size() == 1 ? " was" : " were") +
                                 " written, but the folder " + QuotePath(folder) +
                                 " could not be synced (" + systemMessage(failure) +
                                 "): the files may not be on disk yet");
        }
    }
    for (const fs::path& journal : journals) {
        ops.unlink(journal.c_str());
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
