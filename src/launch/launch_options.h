#pragma once

#include "core/result.h"
#include "dispatch/region_table.h"
#include "launch/common_options.h"
#include "text/language_tables.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bexlan {

// What `bexlan` was asked to do on its command line: the options it shares with bexlanctl,
// and its own.
struct LaunchOptions : CommonOptions {
    // --screenshot FILE.png: compose the window off screen, save it and exit.
    std::optional<std::filesystem::path> screenshot;
    // The page a screenshot shows; a normal run always starts on the basic page.
    Page page = Page::Basic;
    // --scale N: the device pixel ratio a screenshot is composed at (a window takes its
    // screen's).
    double scale = 1;
    bool help = false;
};

// Parses the arguments after the program name, with the option words and messages that
// bexlanctl uses too. A usage error fails with std::errc::invalid_argument and says why, for
// the terminal.
Result<LaunchOptions> ParseLaunchOptions(std::span<const std::string> args);

std::string LaunchUsage(std::string_view program);

// The language the window opens in: --lang, else the one last chosen in the window (kept in
// `configFile`), else `desktop`. A screenshot shows the same whatever was chosen before:
// --lang, else Turkish.
Language WindowLanguage(const LaunchOptions& options, const std::filesystem::path& configFile,
                        Language desktop);

} // namespace bexlan
