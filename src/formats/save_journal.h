#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "formats/sha256.h"

namespace bexlan {

// The journal of a save of several files that belong together. It lies in every folder of
// the set, under kJournalName, from just before the first rename until the last rename and
// the folder syncs are done, so that a save cut short can be finished later from its
// temporaries. Text, one record a line, fields separated by a tab:
//   bexlan save journal 1
//   writer <pid>
//   file <size> <sha256 of the new contents> <temporary's name> <target's absolute path>
//   ...                                       (one "file" line per file, in rename order)
//   end
// Names and paths write every byte below 0x21, 0x7F and "\" as "\xNN"; other bytes as they
// are.
inline constexpr std::string_view kJournalName = ".bexlan-save.journal";
inline constexpr std::size_t kMaxJournalBytes = 64 * 1024;
inline constexpr std::size_t kMaxJournalFiles = 16;

struct JournalFile {
    std::filesystem::path target; // absolute
    std::string temporaryName;    // in the target's folder
    uint64_t size = 0;            // of the new contents
    Sha256Digest digest{};        // of the new contents

    friend bool operator==(const JournalFile&, const JournalFile&) = default;
};

struct SaveJournal {
    pid_t writer = 0;
    std::vector<JournalFile> files;

    friend bool operator==(const SaveJournal&, const SaveJournal&) = default;
};

std::vector<uint8_t> SerializeJournal(const SaveJournal& journal);

// Errc::Malformed, saying what is wrong, unless `bytes` is a whole journal: the header, the
// writer, 1 to kMaxJournalFiles files whose targets are absolute and whose temporaries are
// named as our saves name the temporaries of those targets (IsTemporaryOf), then "end".
Result<SaveJournal> ParseJournal(std::span<const uint8_t> bytes);

// Whether `name` is the name our saves give a temporary of a file named `targetName`:
// ".<targetName>.bexlan-<pid>-<n>.tmp".
bool IsTemporaryOf(std::string_view name, std::string_view targetName);

// The name of the `counter`th temporary that process `pid` makes for `targetName`.
std::string TemporaryName(std::string_view targetName, pid_t pid, unsigned counter);

// The writing process of a temporary named by TemporaryName, or by the pattern of earlier
// versions ".<targetName>.<pid>.<n>.tmp"; 0 for any other name.
pid_t WriterOfTemporary(std::string_view name, std::string_view targetName);

} // namespace bexlan
