/*
 * Reads a command line against a table of option specs into option values, positionals, a help
 * flag and, when asked, an unread tail. ParseArguments walks the arguments once and stops at the
 * first problem with a std::errc::invalid_argument error. UnknownChoice and UnexpectedArgument
 * build the same kind of error for checks made after parsing.
 */
#include "launch/command_line.h"

#include "text/text_codec.h"

namespace bexlan {

std::optional<std::string> CommandArgs::value(std::string_view name) const
{
    // A string_view lookup works because the map uses std::less<>. An option that takes no value
    // is stored with an empty string, so it gives "" here, not nullopt.
    const auto it = options.find(name);
    if (it == options.end()) {
        return std::nullopt;
    }
    return it->second;
}

namespace {

Error usageError(std::string message)
{
    return MakeError(std::errc::invalid_argument, std::move(message));
}

const OptionSpec* findSpec(std::span<const OptionSpec> specs, std::string_view name)
{
    for (const OptionSpec& spec : specs) {
        if (spec.name == name) {
            return &spec;
        }
    }
    return nullptr;
}

std::string needsValue(const OptionSpec& spec)
{
    // An attached-only value is missing after the '=' the user typed.
    const std::string_view equals = spec.value == OptionValue::AttachedOnly ? "=" : "";
    return "option '" + std::string(spec.name) + std::string(equals) + "' needs " +
           std::string(spec.needs);
}

} // namespace

Result<CommandArgs> ParseArguments(std::span<const std::string> args,
                                   std::span<const OptionSpec> specs, ReadUntil until)
{
    CommandArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An argument is positional after "--", when it is shorter than two characters (a lone "-"
        // or empty), or when it does not start with '-'.
        const bool positional = optionsEnded || arg.size() < 2 || arg[0] != '-';
        // In FirstPositional mode, that argument (or "--" itself) and everything after it go to
        // rest unread, for a command that parses its own options.
        if (until == ReadUntil::FirstPositional && (positional || arg == "--")) {
            parsed.rest.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        if (positional) {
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
        // Only long options split at '='. For "-o=x" the whole word is the name, so it is unknown
        // unless a spec has exactly that name.
        const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
        const std::string_view name = std::string_view(arg).substr(0, equals);
        const OptionSpec* spec = findSpec(specs, name);
        if (!spec) {
            return usageError("unknown option '" + EscapeForMessage(name) + "'");
        }
        // The repeat check runs before the value is read; for a LastWins option, insert_or_assign
        // below replaces the earlier value.
        if (spec->repeat == OptionRepeat::Refused && parsed.has(name)) {
            return usageError("option '" + std::string(name) + "' given twice");
        }
        std::string value;
        switch (spec->value) {
        case OptionValue::None:
            if (equals != std::string::npos) {
                return usageError("option '" + std::string(name) + "' takes no value");
            }
            break;
        // Without '=', an AttachedOnly option stores an empty value and leaves the next argument
        // alone. "--virtual-mouse=" with nothing after it is an error.
        case OptionValue::AttachedOnly:
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
                if (value.empty()) {
                    return usageError(needsValue(*spec));
                }
            }
            break;
        case OptionValue::Required:
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            }
            if (value.empty()) {
                return usageError(needsValue(*spec));
            }
            break;
        }
        parsed.options.insert_or_assign(std::string(name), std::move(value));
    }
    return parsed;
}

Error UnknownChoice(std::string_view what, std::string_view value,
                    std::span<const std::string_view> choices)
{
    // Joins the choices with commas and " or " before the last, so tr, zh, en gives "tr, zh or
    // en".
    std::string list;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) {
            list += i + 1 == choices.size() ? " or " : ", ";
        }
        list += choices[i];
    }
    return usageError("unknown " + std::string(what) + " '" + EscapeForMessage(value) + "' (use " +
                      list + ")");
}

Error UnexpectedArgument(std::string_view argument)
{
    return usageError("unexpected argument '" + EscapeForMessage(argument) + "'");
}

} // namespace bexlan
