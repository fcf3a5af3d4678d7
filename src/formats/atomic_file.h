#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"

namespace bexlan {

// The system calls a save goes through. The product always uses SystemFileOps(); tests
// derive from it to make any one call fail and check that the old files survive.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
};

FileOps& SystemFileOps();

struct FileToWrite {
    std::filesystem::path target;
    std::span<const uint8_t> bytes;
};

// Replaces the file at `target` by `bytes` so that a reader sees either the old file or the
// whole new one: the bytes go to a temporary file in the same folder, are flushed to disk and
// then renamed over the target. A symbolic link is followed and the file it names replaced
// (a dangling link creates its target; a loop is an error); an existing file keeps its
// permission bits, and one without write permission is refused. A FIFO, device or folder is
// never written to. On failure the old file is untouched, no temporary is left, and the
// error names the file and the system's reason.
Status WriteFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                           FileOps& ops = SystemFileOps());

// The same for files that belong together (a macro file, its name file and the profile that
// names them): every file is written and flushed to its temporary first, and only when all
// are there are they renamed into place, in the given order. A failure before the renames
// removes every temporary and leaves every old file; a rename that fails after others
// succeeded gives Errc::PartlyWritten with a message that says which files are new and
// which old.
//
// Around the renames of several files a journal (SaveJournal) lies in each of their folders,
// so that a save cut short by a crash is finished by whoever next opens or saves one of the
// files (FinishInterruptedSaves). A save holds a lock on the folders it writes in from
// start to end, so a second save of the same files waits for the first; it finishes, without
// telling, an interrupted save it finds there (a caller that wants to tell calls
// FinishInterruptedSaves first). It removes the temporaries that earlier saves of the same
// files left, once their process is gone, and nothing else. When the folder cannot be
// synced after the renames the files are in place but may not be on disk: Errc::NotSynced,
// and the journal stays until someone sees the files whole.
Status WriteFilesAtomically(std::span<const FileToWrite> files, FileOps& ops = SystemFileOps());

// The whole content of a regular file of at most `maxBytes`. A FIFO or device is refused
// without being read (Errc::NotRegularFile), a larger file with EFBIG; every other failure
// carries the system's errno. The message names the file.
Result<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes);

// The first `maxBytes` bytes of a regular file, or all of a shorter one, with the same
// refusals and messages as ReadFileBytes.
Result<std::vector<uint8_t>> ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes);

// `path` as messages quote it: in single quotes, with control characters, bytes that are
// not UTF-8 and quotes escaped (QuoteForMessage).
std::string QuotePath(const std::filesystem::path& path);

// "'a', 'b' and 'c'"
std::string ListOfPaths(std::span<const std::filesystem::path> paths);

} // namespace bexlan
