/*
 * Runs one bexlanctl command line: the arguments are split at the first positional, which names
 * the command, and common options given after the command are folded back over those given before
 * it. RunBexlanctl then settles the outcome in a fixed order: version, overview help, a missing
 * command, the command's own usage errors and help, and finally the command's runner. Any
 * exception from the runner becomes a device-failure exit. Names, summaries, help texts and option
 * tables all come from the static table returned by Commands().
 */
#include "cli/bexlanctl.h"

#include <exception>
#include <utility>

#include "cli/cli_commands.h"
#include "cli/cli_session.h"
#include "core/version.h"
#include "launch/command_line.h"
#include "launch/common_options.h"
#include "text/text_codec.h"

namespace bexlan {
namespace {

constexpr std::string_view kOverviewHead = R"(Usage: bexlanctl [OPTIONS] COMMAND [ARGS]

Reads, writes and inspects the configuration of the mouse from the command line.

Commands:
)";

constexpr std::string_view kOverviewTail = R"(
Options (before or after the command):
  --virtual-mouse[=STATE]  use the built-in virtual mouse instead of the real one; it keeps
                           its memory in STATE (default: virtual-mouse.state in the state
                           folder)
  --lang tr|zh|en|auto     language of the profiles written and of messages. A profile
                           is read in the language whose labels match the most of its
                           keys, this one on a tie. auto (the default) writes profiles in
                           Turkish and shows messages in English
  --data-dir DIR           read-only program data from DIR
  --user-dir DIR           user files and state (download.bin, backups, pointer settings,
                           the virtual mouse) in DIR
  -h, --help               this help; "bexlanctl COMMAND --help" describes a command
  --version                the program's version

Exit status: 0 success, 1 device or transfer failure (or an output file not written),
2 usage error, 3 unreadable or invalid input file.
)";

void printOverview(std::ostream& out)
{
    out << kOverviewHead;
    for (const CommandInfo& command : Commands()) {
        // Each name is padded to 12 columns, so with the two-space indent every summary starts in
        // the same column; "udev-rule" (9 characters) gets 3 spaces.
        out << "  " << command.name << std::string(12 - command.name.size(), ' ') << command.summary
            << '\n';
    }
    // The tail opens with a line break, which leaves a blank line between the command list and the
    // options.
    out << kOverviewTail;
}

// Linear, exact and case-sensitive search of the command table. The pointer refers into a static
// array, so it stays valid; nullptr means no command has that name.
const CommandInfo* findCommand(std::string_view name)
{
    for (const CommandInfo& command : Commands()) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

// Before the command: the common options, --help (the overview) and --version.
std::vector<OptionSpec> overviewOptions()
{
    std::vector<OptionSpec> specs(CommonOptionSpecs().begin(), CommonOptionSpecs().end());
    // --version is added only to the specs used before the command, so it is not among the options
    // accepted after one.
    specs.push_back({"--version", OptionValue::None, "", OptionRepeat::LastWins});
    return specs;
}

// After the command: the common options (still, so they may follow it) and the command's.
std::vector<OptionSpec> commandOptions(const CommandInfo& command)
{
    std::vector<OptionSpec> specs(CommonOptionSpecs().begin(), CommonOptionSpecs().end());
    specs.insert(specs.end(), command.options.begin(), command.options.end());
    return specs;
}

// A command line split at its command. The common options may come before or after the
// command; a later one overrides an earlier one.
struct Invocation {
    CommandArgs overview; // before the command, with the common options from after it
    // Stays nullptr when nothing follows the options or when the first leftover argument is "--".
    const CommandInfo* command = nullptr;
    // After the command: a usage error here is the command's.
    Result<CommandArgs> commandArgs = CommandArgs{};
};

// Example: for "--lang tr read --lang en -o p.ini", "--lang tr" goes into overview and parsing
// stops at "read". The rest is parsed against read's options, and its "--lang en" then replaces
// "tr" in overview, so the later value wins.
Result<Invocation> readInvocation(std::span<const std::string> args)
{
    Result<CommandArgs> overview =
        ParseArguments(args, overviewOptions(), ReadUntil::FirstPositional);
    if (!overview) {
        return overview.error();
    }
    Invocation invocation{std::move(*overview)};
    const std::vector<std::string>& rest = invocation.overview.rest;
    // A leading "--" ends the options without naming a command; RunBexlanctl later reports this as
    // no command given, unless help or version was asked for.
    if (rest.empty() || rest.front() == "--") {
        return invocation;
    }
    invocation.command = findCommand(rest.front());
    if (!invocation.command) {
        return MakeError(std::errc::invalid_argument,
                         "unknown command '" + EscapeForMessage(rest.front()) + "'");
    }
    // subspan(1) drops the command's name. A failure here is stored rather than returned, so
    // --help or --version given before the command still takes effect.
    invocation.commandArgs =
        ParseArguments(std::span(rest).subspan(1), commandOptions(*invocation.command));
    // Common options are merged only when the command's arguments parsed; otherwise the stored
    // error is reported instead.
    if (invocation.commandArgs) {
        for (const OptionSpec& spec : CommonOptionSpecs()) {
            if (const std::optional<std::string> value = invocation.commandArgs->value(spec.name)) {
                invocation.overview.options.insert_or_assign(std::string(spec.name), *value);
            }
        }
    }
    return invocation;
}

} // namespace

int RunBexlanctl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const CliEnvironment& environment)
{
    const Result<Invocation> invocation = readInvocation(args);
    // A failure to split the command line is carried into options, so one check covers both.
    Result<CommonOptions> options =
        invocation ? TakeCommonOptions(invocation->overview) : invocation.error();
    // Usage errors are printed once the session (and its stream) exist.
    CliSession session(options ? std::move(*options) : CommonOptions{}, environment, out, err);
    if (!options) {
        return session.usage({}, options.message());
    }
    // Reaching here means options succeeded, which can only happen when invocation succeeded, so
    // dereferencing it is valid.
    const CommandInfo* command = invocation->command;
    // Checked before help, so "--version --help" prints only the version.
    if (invocation->overview.has("--version")) {
        out << "bexlanctl " << kVersion << '\n';
        return ExitSuccess;
    }
    if (invocation->overview.help) {
        printOverview(out);
        return ExitSuccess;
    }
    // The overview help was handled above, so "bexlanctl --help" works without a command.
    if (!command) {
        return session.usage({}, "no command given");
    }
    const Result<CommandArgs>& commandArgs = invocation->commandArgs;
    // Command usage errors surface only now, after version and overview help, so "bexlanctl --help
    // read --bogus" still prints the overview.
    if (!commandArgs) {
        return session.usage(command->name, commandArgs.message());
    }
    if (commandArgs->help) {
        // The help text is written as stored, with no line break added.
        out << command->help;
        return ExitSuccess;
    }
    try {
        return command->run(session, *commandArgs);
    } catch (const std::exception& error) {
        // Out of memory or a file system error that a check above did not foresee.
        return session.fail(ExitDeviceFailure, std::string(command->name) + ": " + error.what());
    }
}

} // namespace bexlan
