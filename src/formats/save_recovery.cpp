/*
 * Finishes saves that were cut short, using the journal each save leaves in the folders of its
 * files. FinishInterruptedSaves and LockFoldersForSave both start with lockCovering, which locks
 * the given folders, reads any journal in them and widens the lock to the folders those journals
 * name. Then finish checks each distinct journal's files against the recorded size and SHA-256,
 * renames matching temporaries into place and syncs the folders. It removes the journal copies
 * unless a step failed. The result travels as a RecoveredSave to RecoveredSaveDetail and
 * RecoveredSaveMessage; LockFoldersForSave turns a journal left in the way of the new save into a
 * try-again error, and otherwise hands its locks to the caller.
 */
#include "formats/save_recovery.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "formats/save_journal.h"
#include "formats/sha256.h"

namespace bexlan {
namespace {

namespace fs = std::filesystem;

// Rounds of widening the locked folders to those a journal names; journals that name each
// other's folders beyond this are left for a later run.
constexpr int kLockRounds = 4;

// Text of an errno value through the generic category.
std::string systemMessage(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

// A journal found in a folder, parsed or not.
struct FoundJournal {
    fs::path folder;
    std::vector<uint8_t> bytes;
    std::optional<SaveJournal> journal;
    std::optional<Error> problem; // the file could not be read, or is no journal
};

fs::path journalPath(const fs::path& folder)
{
    return folder / kJournalName;
}

// Uses lstat, so a symbolic link bearing the journal's name does not count; only a regular file
// there does.
bool journalThere(const fs::path& folder)
{
    struct stat st {};
    return ::lstat(journalPath(folder).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Returns nullopt when no journal is there. Otherwise exactly one of journal and problem is set. A
// failed read leaves bytes empty, while a failed parse keeps the bytes.
std::optional<FoundJournal> readJournal(const fs::path& folder)
{
    if (!journalThere(folder)) {
        return std::nullopt;
    }
    FoundJournal found{folder, {}, std::nullopt, std::nullopt};
    Result<std::vector<uint8_t>> bytes = ReadFileBytes(journalPath(folder), kMaxJournalBytes);
    if (!bytes) {
        found.problem = bytes.error();
        return found;
    }
    found.bytes = std::move(*bytes);
    Result<SaveJournal> parsed = ParseJournal(found.bytes);
    if (parsed) {
        found.journal = std::move(*parsed);
    } else {
        found.problem = parsed.error();
    }
    return found;
}

// One folder per file, in journal order, with repeats kept. Callers compare folders with
// SameFolder or locks.holds rather than by equality.
std::vector<fs::path> foldersOf(const SaveJournal& journal)
{
    std::vector<fs::path> folders;
    for (const JournalFile& file : journal.files) {
        folders.push_back(FolderOf(file.target));
    }
    return folders;
}

bool folderExists(const fs::path& folder)
{
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Signal 0 sends nothing and only tests whether the pid exists, which after pid reuse may be
// another process than the writer.
bool processAlive(pid_t pid)
{
    // EPERM: someone else's process, alive.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Whether the file at `path` holds exactly what the journal says was written. `ownName`:
// the file itself must be a plain file, not a link to one.
enum class Follow { Links, NoLinks };

// The size from stat rules out a mismatch without reading. Only then is the file read, with the
// recorded size as the limit, and hashed. The target is checked through links; its temporary is
// checked with lstat, so a link there is refused.
bool holdsContents(const fs::path& path, const JournalFile& file, Follow follow)
{
    struct stat st {};
    const int found =
        follow == Follow::Links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (found != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) != file.size) {
        return false;
    }
    const Result<std::vector<uint8_t>> bytes =
        ReadFileBytes(path, static_cast<std::size_t>(file.size));
    return bytes && bytes->size() == file.size && Sha256(*bytes) == file.digest;
}

// Locks the folders, and then also those of the journals found in them.
struct LockedFolders {
    FolderLocks locks;
    std::vector<FoundJournal> journals; // one per distinct journal
};

// Each round builds new locks over the grown list, rereads every journal and gathers the existing
// folders those journals name that are not yet held. For example, a journal in /a naming /a/x and
// /b/y adds /b for round 2. It stops when nothing new turns up or after kLockRounds rounds.
LockedFolders lockCovering(std::vector<fs::path> folders)
{
    for (int round = 1;; ++round) {
        LockedFolders locked{FolderLocks(folders), {}};
        std::vector<fs::path> missing;
        for (const fs::path& folder : locked.locks.folders()) {
            std::optional<FoundJournal> found = readJournal(folder);
            if (!found) {
                continue;
            }
            if (found->journal) {
                for (const fs::path& other : foldersOf(*found->journal)) {
                    if (folderExists(other) && !locked.locks.holds(other)) {
                        missing.push_back(other);
                    }
                }
            }
            // A copy of a journal already found in another folder of its set.
            const bool seen = std::any_of(
                locked.journals.begin(), locked.journals.end(), [&](const FoundJournal& j) {
                    // Copies are matched on identical bytes. Empty bytes, from a journal that
                    // could not be read, never match, so each such journal is kept separately.
                    return !found->bytes.empty() && j.bytes == found->bytes;
                });
            if (!seen) {
                locked.journals.push_back(std::move(*found));
            }
        }
        if (missing.empty() || round == kLockRounds) {
            return locked;
        }
        folders.insert(folders.end(), missing.begin(), missing.end());
    }
}

void removeJournalCopies(const FoundJournal& found, FileOps& ops)
{
    // Covers the folder where it was found and every folder its files name.
    std::vector<fs::path> folders = {found.folder};
    if (found.journal) {
        const std::vector<fs::path> more = foldersOf(*found.journal);
        folders.insert(folders.end(), more.begin(), more.end());
    }
    for (const fs::path& folder : folders) {
        // Only a copy of this journal: a folder may hold a later save's by now.
        const std::optional<FoundJournal> there = readJournal(folder);
        if (there && there->bytes == found.bytes) {
            ops.unlink(journalPath(folder).c_str());
        }
    }
}

struct Finishing {
    // told left empty means there is nothing to report. journalStays means a journal is still on
    // disk, which LockFoldersForSave may treat as blocking.
    std::optional<RecoveredSave> told; // nothing to tell: the save had ended already
    bool journalStays = false;
};

Finishing finish(const FoundJournal& found, const FolderLocks& locks, FileOps& ops)
{
    Finishing result;
    if (!found.journal) {
        RecoveredSave recovered;
        recovered.outcome = RecoveredSave::Outcome::NotFinished;
        // Only a Malformed problem leads to removal. A read error leaves the journal in place and
        // reports its message, since a later read may work.
        if (found.problem && found.problem->code == Errc::Malformed) {
            // Ours by its name, but useless: told once, then removed.
            recovered.reason = "the journal " + QuotePath(journalPath(found.folder)) +
                               " is damaged (" + found.problem->message + ") and was removed";
            ops.unlink(journalPath(found.folder).c_str());
        } else {
            recovered.reason = found.problem ? found.problem->message : "unreadable journal";
            result.journalStays = true;
        }
        result.told = std::move(recovered);
        return result;
    }
    const SaveJournal& journal = *found.journal;
    const std::vector<fs::path> folders = foldersOf(journal);
    // Our saves put a journal only beside the files it names.
    if (std::none_of(folders.begin(), folders.end(),
                     [&](const fs::path& f) { return SameFolder(f, found.folder); })) {
        RecoveredSave recovered;
        recovered.outcome = RecoveredSave::Outcome::NotFinished;
        recovered.reason = "the journal " + QuotePath(journalPath(found.folder)) +
                           " names no file of its folder and was removed";
        ops.unlink(journalPath(found.folder).c_str());
        result.told = std::move(recovered);
        return result;
    }
    // A folder that no longer exists needs no lock; every existing folder of the set must be held.
    const bool guarded = std::all_of(folders.begin(), folders.end(), [&](const fs::path& f) {
        return !folderExists(f) || locks.holds(f);
    });
    if (!guarded && processAlive(journal.writer)) {
        // Without locks (a file system without flock) a live writer may still be at it.
        result.journalStays = true;
        return result;
    }

    RecoveredSave recovered;
    bool renamed = false;
    bool failed = false;
    // A target that already holds the new contents is skipped. Otherwise its temporary must hold
    // them to be renamed in. If neither holds them, the target is counted as not from that save,
    // and the journal still goes.
    for (const JournalFile& file : journal.files) {
        recovered.files.push_back(file.target);
        if (holdsContents(file.target, file, Follow::Links)) {
            continue;
        }
        const fs::path temporary = FolderOf(file.target) / file.temporaryName;
        if (!holdsContents(temporary, file, Follow::NoLinks)) {
            recovered.notFromThatSave.push_back(file.target);
            continue;
        }
        // errno is copied at once, before QuotePath or other calls can change it. Only the first
        // failed rename sets the reason.
        if (ops.rename(temporary.c_str(), file.target.c_str()) != 0) {
            const int error = errno;
            recovered.notFromThatSave.push_back(file.target);
            if (!failed) {
                recovered.reason =
                    "cannot put " + QuotePath(file.target) + " in place: " + systemMessage(error);
            }
            failed = true;
            continue;
        }
        renamed = true;
    }
    // Folders are synced only after at least one rename. A folder named by several files is synced
    // once per file.
    if (renamed) {
        for (const fs::path& folder : folders) {
            if (const int error = SyncFolder(ops, folder); error != 0 && !failed) {
                recovered.reason = "cannot sync the folder " + QuotePath(folder) + ": " +
                                   systemMessage(error) + " (the files may not be on disk yet)";
                failed = true;
            }
        }
    }
    // A refused step may work for the next one who tries; a temporary that is gone will not
    // come back.
    if (failed) {
        result.journalStays = true;
    } else {
        removeJournalCopies(found, ops);
    }
    if (!renamed && recovered.notFromThatSave.empty()) {
        return result; // its renames were all done; only the journal was left
    }
    // Finished only if every file holds that save's contents and no rename or sync failed.
    recovered.outcome = recovered.notFromThatSave.empty() && !failed
                            ? RecoveredSave::Outcome::Finished
                            : RecoveredSave::Outcome::NotFinished;
    result.told = std::move(recovered);
    return result;
}

} // namespace

std::string RecoveredSaveDetail(const RecoveredSave& recovered)
{
    // For example, files {a, b} with notFromThatSave {b} read "a is from that save, b is not". A
    // reason is appended in parentheses, or stands alone when there are no files, as with a
    // damaged journal.
    const auto verb = [](const std::vector<fs::path>& paths) {
        return paths.size() == 1 ? " is" : " are";
    };
    if (recovered.outcome == RecoveredSave::Outcome::Finished) {
        return ListOfPaths(recovered.files) + verb(recovered.files) + " from one save again";
    }
    std::vector<fs::path> fromThatSave;
    for (const fs::path& file : recovered.files) {
        if (std::find(recovered.notFromThatSave.begin(), recovered.notFromThatSave.end(), file) ==
            recovered.notFromThatSave.end()) {
            fromThatSave.push_back(file);
        }
    }
    std::string text;
    if (!recovered.files.empty()) {
        if (fromThatSave.empty()) {
            text = ListOfPaths(recovered.files) + verb(recovered.files) +
                   " from an earlier save; the interrupted one is lost";
        } else if (recovered.notFromThatSave.empty()) {
            text = ListOfPaths(fromThatSave) + verb(fromThatSave) + " from that save";
        } else {
            text = ListOfPaths(fromThatSave) + verb(fromThatSave) + " from that save, " +
                   ListOfPaths(recovered.notFromThatSave) +
                   (recovered.notFromThatSave.size() == 1 ? " is not" : " are not");
        }
    }
    if (!recovered.reason.empty()) {
        text += text.empty() ? recovered.reason : " (" + recovered.reason + ")";
    }
    return text;
}

std::string RecoveredSaveMessage(const RecoveredSave& recovered)
{
    return (recovered.outcome == RecoveredSave::Outcome::Finished
                ? "finished an interrupted save: "
                : "an interrupted save could not be finished: ") +
           RecoveredSaveDetail(recovered);
}

// weakly_canonical resolves links, so the journal is looked for where the file really lies. If
// that fails, the path is used as given. Only folders holding a journal are locked, so a run
// without journals takes no locks.
std::vector<RecoveredSave> FinishInterruptedSaves(std::span<const fs::path> paths, FileOps& ops)
{
    std::vector<fs::path> folders;
    for (const fs::path& path : paths) {
        if (path.empty()) {
            continue;
        }
        std::error_code error;
        const fs::path real = fs::weakly_canonical(path, error);
        const fs::path folder = FolderOf(error ? path : real);
        if (journalThere(folder)) {
            folders.push_back(folder);
        }
    }
    std::vector<RecoveredSave> told;
    if (folders.empty()) {
        return told;
    }
    const LockedFolders locked = lockCovering(std::move(folders));
    // All journals are finished while locked.locks is held, so no save through LockFoldersForSave
    // can start in those folders meanwhile.
    for (const FoundJournal& found : locked.journals) {
        Finishing finished = finish(found, locked.locks, ops);
        if (finished.told) {
            told.push_back(std::move(*finished.told));
        }
    }
    return told;
}

Result<FolderLocks> LockFoldersForSave(const std::vector<fs::path>& folders,
                                       std::span<const fs::path> targets, bool writesJournal,
                                       FileOps& ops)
{
    // Every journal found is finished, whatever its folder.
    LockedFolders locked = lockCovering(folders);
    for (const FoundJournal& found : locked.journals) {
        // What a finished save tells goes to whoever opens the files; the caller of a save
        // that wants to tell it calls FinishInterruptedSaves first.
        const Finishing finished = finish(found, locked.locks, ops);
        if (!finished.journalStays) {
            continue;
        }
        // A remaining journal blocks this save only if the save writes a journal into the same
        // folder, or one of its targets has the same folder and file name as a file the journal
        // names.
        const bool inTheWay =
            (writesJournal &&
             std::any_of(folders.begin(), folders.end(),
                         [&](const fs::path& f) { return SameFolder(f, found.folder); })) ||
            (found.journal &&
             std::any_of(found.journal->files.begin(), found.journal->files.end(),
                         [&](const JournalFile& file) {
                             return std::any_of(
                                 targets.begin(), targets.end(), [&](const fs::path& target) {
                                     return SameFolder(FolderOf(target), FolderOf(file.target)) &&
                                            target.filename() == file.target.filename();
                                 });
                         }));
        if (inTheWay) {
            std::string why =
                finished.told ? RecoveredSaveDetail(*finished.told) : "its save is still running";
            // Try-again because the writer may end, or a refused rename or sync may work, before
            // the next attempt.
            return MakeError(std::errc::resource_unavailable_try_again,
                             "an earlier save in " + QuotePath(found.folder) +
                                 " could not be finished (" + why + ")");
        }
    }
    // The caller takes the locks, which cover the given folders and those of the journals found in
    // them.
    return std::move(locked.locks);
}

} // namespace bexlan
