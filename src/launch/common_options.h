#pragma once

#include <filesystem>
#include <optional>
#include <span>

#include "core/result.h"
#include "launch/command_line.h"
#include "system/app_paths.h"
#include "text/language_tables.h"

namespace bexlan {

enum class MouseSource { Hardware, Virtual };

// The options both programs take, with the same words and the same meaning: what they run
// against, the language, and the folders.
struct CommonOptions {
    MouseSource mouse = MouseSource::Hardware;
    // --virtual-mouse=STATE: where the virtual mouse keeps its memory between runs.
    std::optional<std::filesystem::path> virtualMouseState;
    // --lang; nullopt when not given or "auto".
    std::optional<Language> language;
    // --data-dir, --user-dir.
    PathOverrides paths;
};

// --virtual-mouse[=STATE], --lang, --data-dir and --user-dir, for a program's table; each
// may be given again to override an earlier one.
std::span<const OptionSpec> CommonOptionSpecs();

// The common options of `args` (read with CommonOptionSpecs()); a language that is not one
// of tr, zh, en or auto is a usage error.
Result<CommonOptions> TakeCommonOptions(const CommandArgs& args);

} // namespace bexlan
