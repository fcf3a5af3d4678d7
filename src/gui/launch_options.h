#pragma once

#include "core/result.h"
#include "dispatch/region_table.h"
#include "text/language_tables.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bexlan {

enum class MouseSource { Hardware, Virtual };

// What `bexlan` was asked to do on its command line.
struct LaunchOptions {
    MouseSource mouse = MouseSource::Hardware;
    // --virtual-mouse=STATE: where the virtual mouse keeps its memory between runs.
    std::optional<std::filesystem::path> virtualMouseState;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> userDir;
    // --screenshot FILE.png: compose the window off screen, save it and exit.
    std::optional<std::filesystem::path> screenshot;
    // The page a screenshot shows; a normal run always starts on the basic page.
    Page page = Page::Basic;
    // --scale N: the device pixel ratio a screenshot is composed at (a window takes its
    // screen's).
    double scale = 1;
    // --lang: the language of this run, over the one last chosen in the window (a screenshot
    // shows Turkish without it).
    std::optional<Language> language;
    bool help = false;
};

// Parses the arguments after the program name. Accepts "--name VALUE" and "--name=VALUE";
// --virtual-mouse takes its state file only as "--virtual-mouse=STATE". A usage error fails
// with std::errc::invalid_argument and says why, for the terminal.
Result<LaunchOptions> ParseLaunchOptions(std::span<const std::string> args);

std::string LaunchUsage(std::string_view program);

} // namespace bexlan
