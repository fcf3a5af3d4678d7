#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"
#include "formats/atomic_file.h"
#include "formats/folder_lock.h"

namespace bexlan {

// What became of a save of several files that a crash or a kill cut short between its
// renames (see SaveJournal).
struct RecoveredSave {
    enum class Outcome {
        Finished,    // every file of the set now holds what that save wrote
        NotFinished, // some could not be brought there: notFromThatSave, and why
    };
    Outcome outcome = Outcome::Finished;
    std::vector<std::filesystem::path> files; // the set, in the order of its renames
    std::vector<std::filesystem::path> notFromThatSave;
    std::string reason; // NotFinished: a step that failed, a damaged journal; may be empty
};

// What the user is told, one line: "finished an interrupted save: 'a', 'b' and 'c' are
// from one save again", or "an interrupted save could not be finished: 'a' is from that
// save, 'b' and 'c' are not".
std::string RecoveredSaveMessage(const RecoveredSave& recovered);
// The part of the message after its colon, for a text of one's own in front of it.
std::string RecoveredSaveDetail(const RecoveredSave& recovered);

// Before files are read or written: finishes every interrupted save whose journal lies in
// the folder of one of `paths` (links followed), from the temporaries it left, under the
// same folder locks a save takes, so a save still running is waited for, not finished. A
// file whose temporary is gone keeps what it has, and the result says which files are from
// which save. Each journal is removed once its save is finished or found unfinishable;
// one that could not be acted on (a rename refused) stays for the next try. Returns what
// there is to tell, nothing when no journal was there.
std::vector<RecoveredSave> FinishInterruptedSaves(std::span<const std::filesystem::path> paths,
                                                  FileOps& ops = SystemFileOps());

// For a save into `folders`: locks them (and the folders of any journal found there),
// finishes the interrupted saves found, and fails, naming the folder, when a journal stays
// that the save would overwrite (`writesJournal`) or that names one of `targets`.
Result<FolderLocks> LockFoldersForSave(const std::vector<std::filesystem::path>& folders,
                                       std::span<const std::filesystem::path> targets,
                                       bool writesJournal, FileOps& ops);

} // namespace bexlan
