/*
 * Defines the options both programs share and turns their parsed values into CommonOptions. Every
 * shared option is LastWins, so a later occurrence overrides an earlier one.
 */
#include "launch/common_options.h"

#include <array>

namespace bexlan {

namespace {

constexpr std::array kCommonOptions{
    OptionSpec{"--virtual-mouse", OptionValue::AttachedOnly, "a file name", OptionRepeat::LastWins},
    OptionSpec{"--lang", OptionValue::Required, "a language", OptionRepeat::LastWins},
    OptionSpec{"--data-dir", OptionValue::Required, "a folder", OptionRepeat::LastWins},
    OptionSpec{"--user-dir", OptionValue::Required, "a folder", OptionRepeat::LastWins},
};

constexpr std::array<std::string_view, 4> kLanguageChoices{"tr", "zh", "en", "auto"};

} // namespace

std::span<const OptionSpec> CommonOptionSpecs()
{
    return kCommonOptions;
}

Result<CommonOptions> TakeCommonOptions(const CommandArgs& args)
{
    CommonOptions options;
    // Any --virtual-mouse selects the virtual mouse, including the bare form with its empty value;
    // only a non-empty value names a state file.
    if (const std::optional<std::string> state = args.value("--virtual-mouse")) {
        options.mouse = MouseSource::Virtual;
        if (!state->empty()) {
            options.virtualMouseState = std::filesystem::path(*state);
        }
    }
    // "auto" leaves language as nullopt, the same as not giving --lang. Any other code
    // ParseLanguage rejects is reported along with the four choices.
    if (const std::optional<std::string> code = args.value("--lang"); code && *code != "auto") {
        options.language = ParseLanguage(*code);
        if (!options.language) {
            return UnknownChoice("language", *code, kLanguageChoices);
        }
    }
    if (const std::optional<std::string> folder = args.value("--data-dir")) {
        options.paths.dataDir = std::filesystem::path(*folder);
    }
    if (const std::optional<std::string> folder = args.value("--user-dir")) {
        options.paths.userDir = std::filesystem::path(*folder);
    }
    return options;
}

} // namespace bexlan
