#pragma once

#include <sys/types.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "formats/atomic_file.h"

namespace bexlan {

// Exclusive advisory locks (flock) on folders, held while a save or the finishing of an
// interrupted save changes files in them, so that a second save of the same files waits for
// the first. Every process takes its locks in one order (device and inode of the folder) and
// all at once, so two saves never wait for each other in a circle. A folder that cannot be
// opened or locked (flock unsupported, no read access) is not held; complete() says so.
class FolderLocks {
public:
    FolderLocks() = default;
    // Locks the distinct folders among `folders` ("" is the current folder), waiting as
    // long as another process holds one of them.
    explicit FolderLocks(const std::vector<std::filesystem::path>& folders);
    ~FolderLocks();
    FolderLocks(FolderLocks&& other) noexcept;
    FolderLocks& operator=(FolderLocks&& other) noexcept;
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;

    // Whether `folder` is one of the locked folders.
    bool holds(const std::filesystem::path& folder) const;
    // Every folder asked for is locked.
    bool complete() const { return m_complete; }
    // The distinct folders asked for, one spelling each, in locking order; also those that
    // could not be locked.
    const std::vector<std::filesystem::path>& folders() const { return m_folders; }

private:
    void release();

    std::vector<std::pair<std::pair<dev_t, ino_t>, int>> m_held; // identity, descriptor
    std::vector<std::filesystem::path> m_folders;
    bool m_complete = true;
};

// The folder `path` lies in, as a path that can be opened: "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& path);

// Whether two paths name the same folder (device and inode); false when either is missing.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// Flushes a folder's entries (renames, new and removed files) to disk; 0 or the errno.
int SyncFolder(FileOps& ops, const std::filesystem::path& folder);

} // namespace bexlan
