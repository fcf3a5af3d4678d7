/*
 * Parses the main program's command line: the common options plus its own --screenshot, --page and
 * --scale, with --page and --scale tied to a screenshot. ParseLaunchOptions parses once against
 * the merged table and rejects positionals. It fills the CommonOptions base through
 * TakeCommonOptions, then checks its own options. LaunchUsage builds the help text. WindowLanguage
 * picks the opening language, fixing a screenshot's to --lang or Turkish so it does not depend on
 * an earlier run.
 */
#include "launch/launch_options.h"

#include "launch/start_language.h"
#include "text/text_codec.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace bexlan {

namespace {

constexpr std::array kOwnOptions{
    OptionSpec{"--screenshot", OptionValue::Required, "a file name", OptionRepeat::LastWins},
    OptionSpec{"--page", OptionValue::Required, "a page", OptionRepeat::LastWins},
    OptionSpec{"--scale", OptionValue::Required, "a number", OptionRepeat::LastWins},
};

constexpr std::array<std::string_view, 2> kPageChoices{"basic", "advanced"};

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
    // Only digits and dots get past this check. Signs, exponents, "inf", "nan", hex and spaces are
    // refused before strtod, even though strtod would accept them.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double scale = std::strtod(text.c_str(), &end);
    // The end check catches leftovers such as "1.5.2", where strtod stops at the second dot. For
    // example, "2.5" gives 2.5, while "0.5" and "5" fall outside 1 to 4 and fail.
    if (end != text.c_str() + text.size() || !(scale >= 1 && scale <= 4)) {
        return std::nullopt;
    }
    return scale;
}

} // namespace

Result<LaunchOptions> ParseLaunchOptions(std::span<const std::string> args)
{
    // The common specs come first. findSpec takes the first match, so a name in both tables would
    // keep its common meaning.
    std::vector<OptionSpec> specs(CommonOptionSpecs().begin(), CommonOptionSpecs().end());
    specs.insert(specs.end(), kOwnOptions.begin(), kOwnOptions.end());
    const Result<CommandArgs> parsed = ParseArguments(args, specs);
    if (!parsed) {
        return parsed.error();
    }
    if (!parsed->positionals.empty()) {
        return UnexpectedArgument(parsed->positionals.front());
    }
    Result<CommonOptions> common = TakeCommonOptions(*parsed);
    if (!common) {
        return common.error();
    }

    LaunchOptions options;
    // Assigning through the base reference copies in the common fields and leaves the launch-only
    // fields untouched.
    static_cast<CommonOptions&>(options) = std::move(*common);
    options.help = parsed->help;
    if (const std::optional<std::string> file = parsed->value("--screenshot")) {
        options.screenshot = std::filesystem::path(*file);
    }
    // The value is checked before the screenshot rule, so "--page wrong" is reported as an unknown
    // page even without --screenshot.
    if (const std::optional<std::string> page = parsed->value("--page")) {
        const std::optional<Page> shown = parsePage(*page);
        if (!shown) {
            return UnknownChoice("page", *page, kPageChoices);
        }
        options.page = *shown;
        // With --help the combination is allowed, so help is shown instead of this error.
        if (!options.screenshot && !options.help) {
            return MakeError(std::errc::invalid_argument,
                             "--page chooses what a --screenshot shows; a window always opens "
                             "on the basic page");
        }
    }
    // --scale follows the same order as --page: first the number, then the need for --screenshot
    // unless help was asked.
    if (const std::optional<std::string> scale = parsed->value("--scale")) {
        const std::optional<double> ratio = parseScale(*scale);
        if (!ratio) {
            return MakeError(std::errc::invalid_argument,
                             "--scale takes a number from 1 to 4, not '" +
                                 EscapeForMessage(*scale) + "'");
        }
        options.scale = *ratio;
        if (!options.screenshot && !options.help) {
            return MakeError(std::errc::invalid_argument,
                             "--scale sets the density of a --screenshot; a window takes its "
                             "screen's");
        }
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
  --lang tr|zh|en|auto     the language to open in, this time only. auto (the default):
                           the one last chosen in the window, at the first start the
                           desktop's (LC_ALL, LC_MESSAGES or LANG: Turkish for tr,
                           Traditional Chinese for zh, English otherwise); a
                           --screenshot shows Turkish
  -h, --help               show this help and exit
)";
    return usage;
}

Language WindowLanguage(const LaunchOptions& options, const std::filesystem::path& configFile,
                        Language desktop)
{
    // A screenshot ignores the config file and the desktop locale, so its language comes only from
    // --lang or the Turkish default.
    if (options.screenshot) {
        return options.language.value_or(Language::Turkish);
    }
    return StartLanguage(configFile, options.language, desktop);
}

} // namespace bexlan
