#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace bexlan {

enum class OptionValue {
    None,     // --verify
    Required, // --lang tr, --lang=tr, -o FILE
    // --virtual-mouse[=STATE]: a value only after '=', so the next word stays a word of its
    // own ("--virtual-mouse read" keeps its command).
    AttachedOnly,
};

// What giving an option a second time does.
enum class OptionRepeat {
    Refused,
    // The later one wins, so a word put in front of every command line (an alias, a script)
    // can be overridden.
    LastWins,
};

struct OptionSpec {
    std::string_view name; // "--verify", "-o"
    OptionValue value = OptionValue::None;
    // What the value is, in "option '-o' needs a file name".
    std::string_view needs = "a value";
    OptionRepeat repeat = OptionRepeat::Refused;
};

// Where reading stops.
enum class ReadUntil {
    End,
    // The first positional or "--": what follows belongs to a command that has its own
    // options.
    FirstPositional,
};

// A command line read against a table of options.
struct CommandArgs {
    std::map<std::string, std::string, std::less<>> options; // by the name of its spec
    std::vector<std::string> positionals;
    bool help = false;
    // ReadUntil::FirstPositional: the arguments from that positional (or "--") on, unread.
    std::vector<std::string> rest;

    bool has(std::string_view name) const { return options.find(name) != options.end(); }
    std::optional<std::string> value(std::string_view name) const;
};

// Reads "--name VALUE", "--name=VALUE", "-o VALUE", "-h"/"--help" and "--" (everything after
// it is positional); "-" alone is positional. A missing or empty value, an option not in
// `specs`, one given twice that may not be, and a value given to one that takes none are
// usage errors (std::errc::invalid_argument) in the words every program of ours uses; what
// the user typed is quoted escaped.
Result<CommandArgs> ParseArguments(std::span<const std::string> args,
                                   std::span<const OptionSpec> specs,
                                   ReadUntil until = ReadUntil::End);

// The usage error of a value outside `choices`: "unknown language 'de' (use tr, zh or en)".
Error UnknownChoice(std::string_view what, std::string_view value,
                    std::span<const std::string_view> choices);

// The usage error of a positional where none is taken: "unexpected argument 'x'".
Error UnexpectedArgument(std::string_view argument);

} // namespace bexlan
