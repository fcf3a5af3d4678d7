/*
 * Parses a command's arguments against a list of option specs into option values, positionals and
 * a help flag. The first usage error stops parsing and comes back as std::errc::invalid_argument
 * with its reason.
 */
#include "cli/cli_args.h"

#include "text/text_codec.h"

namespace bexlan {

std::optional<std::string> CommandArgs::value(std::string_view name) const
{
    const auto it = options.find(name);
    if (it == options.end()) {
        return std::nullopt;
    }
    // A flag without a value is stored with an empty string, so a present flag yields "" here, not
    // nullopt.
    return it->second;
}

namespace {

Error usageError(std::string message)
{
    return MakeError(std::errc::invalid_argument, std::move(message));
}

} // namespace

Result<CommandArgs> ParseCommandArgs(std::span<const std::string> args,
                                     std::span<const OptionSpec> specs)
{
    CommandArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" counts as a positional, as does every argument after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            parsed.help = true;
            continue;
        }
        // Only long options split at '='; "-o=x" keeps its whole text as the name and so is
        // unknown.
        const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
        const std::string_view name = std::string_view(arg).substr(0, equals);
        const OptionSpec* spec = nullptr;
        // There is no break, so if specs lists a name twice, the last entry is used.
        for (const OptionSpec& candidate : specs) {
            if (candidate.name == name) {
                spec = &candidate;
            }
        }
        if (!spec) {
            return usageError("unknown option '" + EscapeForMessage(name) + "'");
        }
        if (parsed.has(name)) {
            return usageError("option '" + std::string(name) + "' given twice");
        }
        std::string value;
        if (spec->value == OptionValue::None) {
            if (equals != std::string::npos) {
                return usageError("option '" + std::string(name) + "' takes no value");
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is consumed whatever it looks like, so "-o --verify" sets -o to
            // "--verify".
            value = args[++i];
        } else {
            return usageError("option '" + std::string(name) + "' needs a value");
        }
        parsed.options.emplace(std::string(name), std::move(value));
    }
    return parsed;
}

} // namespace bexlan
