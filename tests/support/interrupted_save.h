#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/save_journal.h"

namespace bexlan {

// Leaves `targets` as a save of them that was killed before its rename number `renamed`:
// the files before it keep their (new) contents, the others move into their temporaries and
// read "older", and the journal lies in their folders. Written plainly, since a save of ours
// would finish the journal it finds.
inline void InterruptSave(const std::vector<std::filesystem::path>& targets, std::size_t renamed)
{
    const auto write = [](const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    SaveJournal journal{99999999, {}};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        std::ifstream in(targets[i], std::ios::binary);
        const std::vector<uint8_t> fresh{std::istreambuf_iterator<char>(in), {}};
        const std::filesystem::path target = std::filesystem::weakly_canonical(targets[i]);
        const std::string temporary =
            TemporaryName(target.filename().native(), journal.writer, static_cast<unsigned>(i));
        journal.files.push_back({target, temporary, fresh.size(), Sha256(fresh)});
        if (i >= renamed) {
            write(target.parent_path() / temporary, fresh);
            write(target, {'o', 'l', 'd', 'e', 'r'});
        }
    }
    for (const std::filesystem::path& target : targets) {
        write(target.parent_path() / kJournalName, SerializeJournal(journal));
    }
}

} // namespace bexlan
