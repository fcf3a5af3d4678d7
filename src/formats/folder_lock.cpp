/*
 * Takes exclusive flock locks on a set of folders and offers helpers to find, compare and sync
 * folders. FolderLocks resolves each folder to its device and inode, drops repeats, sorts what is
 * left by that pair and locks in that order. Open descriptors hold the locks until release,
 * destruction or a move replaces them. m_complete turns false when any folder cannot be examined,
 * opened, locked or confirmed, and m_folders lists every folder tried.
 */
#include "formats/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace bexlan {
namespace {

namespace fs = std::filesystem;

using Identity = std::pair<dev_t, ino_t>;

// Equal pairs mean the same folder, whatever path names it; a failed stat or a non-folder gives
// none.
std::optional<Identity> identityOf(const fs::path& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return std::nullopt;
    }
    return Identity{st.st_dev, st.st_ino};
}

} // namespace

FolderLocks::FolderLocks(const std::vector<fs::path>& folders)
{
    struct Wanted {
        Identity identity;
        fs::path folder;
    };
    std::vector<Wanted> wanted;
    for (const fs::path& folder : folders) {
        // An empty path stands for the current folder, as FolderOf returns for a bare file name.
        const fs::path usable = folder.empty() ? fs::path(".") : folder;
        const std::optional<Identity> identity = identityOf(usable);
        if (!identity) {
            m_complete = false;
            m_folders.push_back(usable);
            continue;
        }
        // "a" and "./a" share an identity. Locking the second through a new descriptor would wait
        // forever on our own first lock.
        const bool known = std::any_of(wanted.begin(), wanted.end(),
                                       [&](const Wanted& w) { return w.identity == *identity; });
        if (!known) {
            wanted.push_back({*identity, usable});
        }
    }
    // Every save locks overlapping folders in the same order, so two saves cannot each hold one
    // folder while waiting for the other.
    std::sort(wanted.begin(), wanted.end(),
              [](const Wanted& a, const Wanted& b) { return a.identity < b.identity; });
    for (const Wanted& w : wanted) {
        m_folders.push_back(w.folder);
        const int fd = ::open(w.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            m_complete = false;
            continue;
        }
        int locked = 0;
        // A signal may interrupt the wait, so the lock is asked for again.
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        // The folder may have been replaced between stat and open; its lock would guard
        // nothing.
        struct stat st {};
        if (locked != 0 || ::fstat(fd, &st) != 0 || Identity{st.st_dev, st.st_ino} != w.identity) {
            ::close(fd);
            m_complete = false;
            continue;
        }
        m_held.emplace_back(w.identity, fd);
    }
}

FolderLocks::~FolderLocks()
{
    release();
}

FolderLocks::FolderLocks(FolderLocks&& other) noexcept
    : m_held(std::move(other.m_held)), m_folders(std::move(other.m_folders)),
      m_complete(other.m_complete)
{
    // The moved-from object must close nothing when it is destroyed.
    other.m_held.clear();
}

FolderLocks& FolderLocks::operator=(FolderLocks&& other) noexcept
{
    if (this != &other) {
        release();
        m_held = std::move(other.m_held);
        m_folders = std::move(other.m_folders);
        m_complete = other.m_complete;
        other.m_held.clear();
    }
    return *this;
}

void FolderLocks::release()
{
    // Closing the last descriptor of the open folder releases its lock.
    for (const auto& held : m_held) {
        ::close(held.second);
    }
    m_held.clear();
}

bool FolderLocks::holds(const fs::path& folder) const
{
    // Compares by identity, so any path to a held folder is true; a folder that failed to lock is
    // false.
    const std::optional<Identity> identity = identityOf(folder.empty() ? fs::path(".") : folder);
    return identity && std::any_of(m_held.begin(), m_held.end(),
                                   [&](const auto& held) { return held.first == *identity; });
}

fs::path FolderOf(const fs::path& path)
{
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

bool SameFolder(const fs::path& a, const fs::path& b)
{
    const std::optional<Identity> first = identityOf(a);
    const std::optional<Identity> second = identityOf(b);
    return first && second && *first == *second;
}

int SyncFolder(FileOps& ops, const fs::path& folder)
{
    const int fd =
        ops.open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    // Returns 0 or an errno; a close failure is reported only when fsync succeeded.
    if (fd < 0) {
        // A folder we may write but not read cannot be synced by anyone but root.
        return errno == EACCES ? 0 : errno;
    }
    int failure = ops.fsync(fd) == 0 ? 0 : errno;
    if (failure == EINVAL || failure == ENOTSUP) {
        failure = 0; // a file system that has nothing to sync for folders
    }
    if (ops.close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    return failure;
}

} // namespace bexlan
