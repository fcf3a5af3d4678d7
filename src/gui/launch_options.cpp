/*
 * Turns the arguments after the program name into a LaunchOptions, or into an invalid_argument
 * error that says why, and builds the help text. Each argument is split at its first '=' into a
 * name and an optional inline value. Help and --virtual-mouse are handled first; any other name
 * must be one of six valued options, whose value comes inline or from the next argument. Page and
 * scale values go through the local parsers and the language through ParseLanguage. After the
 * loop, --page and --scale are refused unless a screenshot or help was asked for, and the first
 * error ends parsing.
 */
#include "gui/launch_options.h"

#include <array>
#include <cstdlib>

namespace bexlan {

namespace {

struct Split {
    std::string_view name;
    std::optional<std::string_view> inlineValue;
};

// Splits at the first '=' only, so "--data-dir=a=b" gives the value "a=b". "--lang=" gives an
// empty but present inline value, which callers tell apart from having no inline value at all.
Split splitOption(std::string_view arg)
{
    const size_t equals = arg.find('=');
    if (equals == std::string_view::npos) {
        return {arg, std::nullopt};
    }
    return {arg.substr(0, equals), arg.substr(equals + 1)};
}

// Only these two exact lower-case words are accepted; no other Page value can be chosen here.
std::optional<Page> parsePage(std::string_view text)
{
    if (text == "basic") {
        return Page::Basic;
    }
    if (text == "advanced") {
        return Page::Advanced;
    }
    return std::nullopt;
}

// A device pixel ratio: a plain decimal number from 1 to 4.
std::optional<double> parseScale(const std::string& text)
{
    // Allowing only digits and dots keeps out what strtod would also read: signs, exponents, hex,
    // "inf" and leading spaces. So "1e0" fails here although strtod reads it as 1.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double scale = std::strtod(text.c_str(), &end);
    // The end check rejects text strtod stops short of: "1.5." stops before the last dot, and "."
    // reads nothing. The range check then turns away "0.5" and "4.5", while "2.5" passes.
    if (end != text.c_str() + text.size() || !(scale >= 1 && scale <= 4)) {
        return std::nullopt;
    }
    return scale;
}

} // namespace

Result<LaunchOptions> ParseLaunchOptions(std::span<const std::string> args)
{
    LaunchOptions options;
    // These flags record that the option appeared, which the default values of page and scale
    // cannot show.
    bool pageGiven = false;
    bool scaleGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const Split split = splitOption(args[i]);
        const auto fail = [](std::string message) {
            return MakeError(std::errc::invalid_argument, std::move(message));
        };

        // Help only sets the flag and parsing goes on, so a later bad option still fails instead
        // of printing help.
        if (split.name == "-h" || split.name == "--help") {
            options.help = true;
            continue;
        }
        if (split.name == "--virtual-mouse") {
            options.mouse = MouseSource::Virtual;
            // Only the inline form takes a state file. The next argument is never consumed, so
            // "--virtual-mouse s.bin" fails with s.bin as an unknown option.
            if (split.inlineValue) {
                if (split.inlineValue->empty()) {
                    return fail("--virtual-mouse= needs a state file name");
                }
                options.virtualMouseState = std::filesystem::path(std::string(*split.inlineValue));
            }
            continue;
        }

        static constexpr std::array<std::string_view, 6> valued{
            "--data-dir", "--user-dir", "--screenshot", "--page", "--lang", "--scale"};
        bool known = false;
        for (std::string_view name : valued) {
            known = known || split.name == name;
        }
        if (!known) {
            // The message quotes the whole argument, inline value included.
            return fail("unknown option '" + args[i] + "'");
        }
        std::string value;
        if (split.inlineValue) {
            value = std::string(*split.inlineValue);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return fail(std::string(split.name) + " needs a value");
        }
        // "--lang=" and an empty following argument both end here with the same message.
        if (value.empty()) {
            return fail(std::string(split.name) + " needs a value");
        }

        // A repeated option overwrites the earlier one, so the last value wins.
        if (split.name == "--data-dir") {
            options.dataDir = std::filesystem::path(value);
        } else if (split.name == "--user-dir") {
            options.userDir = std::filesystem::path(value);
        } else if (split.name == "--screenshot") {
            options.screenshot = std::filesystem::path(value);
        } else if (split.name == "--scale") {
            const std::optional<double> scale = parseScale(value);
            if (!scale) {
                return fail("--scale takes a number from 1 to 4, not '" + value + "'");
            }
            options.scale = *scale;
            scaleGiven = true;
        } else if (split.name == "--page") {
            const std::optional<Page> page = parsePage(value);
            if (!page) {
                return fail("--page takes 'basic' or 'advanced', not '" + value + "'");
            }
            options.page = *page;
            pageGiven = true;
        } else {
            const std::optional<Language> language = ParseLanguage(value);
            if (!language) {
                return fail("--lang takes 'tr', 'zh' or 'en', not '" + value + "'");
            }
            options.language = *language;
        }
    }
    // Checked after the loop, so order does not matter: "--page advanced --screenshot a.png" is
    // accepted.
    if (pageGiven && !options.screenshot && !options.help) {
        return MakeError(std::errc::invalid_argument,
                         "--page chooses what a --screenshot shows; a window always opens on "
                         "the basic page");
    }
    if (scaleGiven && !options.screenshot && !options.help) {
        return MakeError(std::errc::invalid_argument,
                         "--scale sets the density of a --screenshot; a window takes its "
                         "screen's");
    }
    return options;
}

std::string LaunchUsage(std::string_view program)
{
    std::string usage = "Usage: ";
    usage += program;
    usage += R"( [OPTIONS]

Configures the ZERU gaming mouse: button functions, DPI, report rate, lighting, macros and
profiles. With no mouse attached, try it with --virtual-mouse.

Options:
  --virtual-mouse[=STATE]  work with a built-in virtual mouse instead of the hardware;
                           with STATE, its memory is kept in that file between runs
  --data-dir DIR           read the skins and DefSet.ini from DIR
  --user-dir DIR           keep profiles, macros and other files of the user in DIR
  --screenshot FILE.png    compose the window off screen after start-up, save it as a
                           PNG with transparent outside and exit (needs no display)
  --page basic|advanced    the page a --screenshot shows (default basic)
  --scale N                the device pixel ratio of a --screenshot, 1 to 4 (default 1):
                           2 gives the picture a screen of twice the density shows
  --lang tr|zh|en          the language to open in, this time only (default: the one
                           last chosen in the window, Turkish at first; a --screenshot
                           shows Turkish)
  -h, --help               show this help and exit
)";
    return usage;
}

} // namespace bexlan
