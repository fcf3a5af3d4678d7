/*
 * Defines the static table of bexlanctl commands, pairing each name with its overview line, full
 * help text, option specs and runner. The front end looks commands up here by name, prints the
 * summaries in table order, and writes a help text verbatim without adding a line break, so every
 * raw string below ends with its own. The option tables are what commandOptions appends to the
 * common options when the arguments after a command are parsed.
 */
#include <array>

#include "cli/cli_commands.h"

namespace bexlan {
namespace {

// -o names the profile written and --macros the macro file; each needs a value.
constexpr OptionSpec kReadOptions[] = {{"-o", OptionValue::Required},
                                       {"--macros", OptionValue::Required}};
// Two flags without values: one leaves the desktop's pointer settings alone, the other reads both
// reports back after the upload.
constexpr OptionSpec kApplyOptions[] = {{"--no-pointer", OptionValue::None},
                                        {"--verify", OptionValue::None}};
// The only option of reports; the profile itself is a positional argument.
constexpr OptionSpec kReportsOptions[] = {{"--report4", OptionValue::Required}};
// Covers both forms in the help text, the --report3 and --report4 pair or --backup, each with -o
// and an optional --macros. All five take a value, and the table itself makes none of them
// mandatory.
constexpr OptionSpec kDecodeOptions[] = {{"--report3", OptionValue::Required},
                                         {"--report4", OptionValue::Required},
                                         {"--backup", OptionValue::Required},
                                         {"-o", OptionValue::Required},
                                         {"--macros", OptionValue::Required}};

// Each help text is printed whole for "COMMAND --help". The option names it shows should stay in
// step with that command's option table.
constexpr std::string_view kListHelp = R"(Usage: bexlanctl list

Lists every HID interface with the mouse's vendor and product IDs, one a line: its path,
vendor:product, usage page, feature-report length (report 3 goes through the interface of
8 bytes, report 4 through the one of 2049 bytes) and whether it can be opened. When the
system refuses access, it says how to install the udev rule and exits with status 1.

With several mice attached, each line ends with the number of its mouse. The commands that
read or write the mouse use mouse 1: of the mice that offer both interfaces, the one whose
device path (its USB port in /sys) sorts first; both reports always go to that one mouse.
)";

// The options listed here are exactly those of kReadOptions.
constexpr std::string_view kReadHelp = R"(Usage: bexlanctl read -o PROFILE.ini [--macros OUT.mac]

Reads the configuration back from the mouse and saves it as a profile, its keys in the
--lang language (Turkish when not given). The profile takes the desktop's current pointer
settings, which are left as they are. Buttons that hold macros keep them in the profile;
with --macros they are also saved as a macro file (with its .name file beside it), which
the profile names. A copy of the raw reports is kept as a backup (see 'backups').

Options:
  -o PROFILE.ini     the profile to write (replaced whole)
  --macros OUT.mac   also write the macros found on the buttons
)";

// The flags described match kApplyOptions; those two are all that apply accepts after its name
// besides the common options.
constexpr std::string_view kApplyHelp =
    R"(Usage: bexlanctl apply PROFILE.ini [--no-pointer] [--verify]

Loads the profile and uploads it as the program's Apply button does: the desktop's pointer
settings first, then report 3 (general settings) and report 4 (button map), each set tried
up to 5 times 300 ms apart. The report 4 the mouse took is copied to download.bin in the
state folder.
A profile whose button records do not fit into the mouse is not sent at all. Pointer
settings that the desktop does not take are kept in pointer.ini and named, with why, in a
warning.

Options:
  --no-pointer   leave the desktop's pointer settings alone
  --verify       read both reports back afterwards and report every byte that differs
)";

// The --report4 shown here is the single entry of kReportsOptions; PROFILE.ini is a positional
// argument.
constexpr std::string_view kReportsHelp =
    R"(Usage: bexlanctl reports PROFILE.ini [--report4 OUT.bin]

Without a mouse: prints "report3:" and the 8 bytes of report 3 that the profile gives, in
hexadecimal, and with --report4 writes the 2049 bytes of its report 4 (report ID first).
A profile whose button records do not fit exits with status 3 naming the button, and
writes nothing.
)";

// Two usage lines share one text, the second indented to sit under the first, matching the two
// groups in kDecodeOptions.
constexpr std::string_view kDecodeHelp =
    R"(Usage: bexlanctl decode --report3 HEX --report4 FILE.bin -o PROFILE.ini [--macros OUT.mac]
       bexlanctl decode --backup BACKUP -o PROFILE.ini [--macros OUT.mac]

Without a mouse: decodes the reports as a read-back does and saves the profile (and, with
--macros, the macros as a macro file). HEX is the 8 bytes of report 3 starting with 03, e.g.
"03 01 02 00 04 01 01 01"; FILE.bin is the 2049 bytes of report 4 starting with 04, such as
download.bin. BACKUP is a name from 'bexlanctl backups' or a backup file.
)";

// macros has no option table; its language for name files comes from the common --lang option.
constexpr std::string_view kMacrosHelp = R"(Usage: bexlanctl macros FILE.mac

Lists the macros of a macro file: number, name (from the .name file beside it, else
"Macro N") and number of events, then each event on a line of its own. A name file
without byte-order mark that is not UTF-8 is read in the code page of --lang (Turkish
with auto), as the window reads it in its language.
)";

// texts has no option table of its own; the --lang in its usage line is the common option.
constexpr std::string_view kTextsHelp = R"(Usage: bexlanctl texts --lang tr|zh|en

Prints every entry of the nine language tables in one language, one a line as
TABLE<TAB>ENTRY<TAB>TEXT, empty entries included. In TEXT a backslash, tab and line feed
are written \\, \t and \n; every other character is as stored.
)";

// backups lists the names that restore takes as its positional argument.
constexpr std::string_view kBackupsHelp = R"(Usage: bexlanctl backups

Lists the copies of the mouse's reports kept by each successful read-back (the last 20),
newest first: the name to give 'restore', and the local time of the read.
)";

// restore has no option table; BACKUP arrives as a positional argument.
constexpr std::string_view kRestoreHelp = R"(Usage: bexlanctl restore BACKUP

Writes a kept backup back into the mouse, byte for byte, as an upload does. BACKUP is a
name from 'bexlanctl backups' (".bin" may be left off) or the path of a backup file. The
desktop's pointer settings are not touched. A file that holds no reports the mouse could
have sent (a field out of range, an address outside the report), or that no longer matches
the checksum kept beside it, is refused with status 3, and the mouse is not touched.
)";

// The two install lines are text for the user to run; this command only prints them.
constexpr std::string_view kUdevRuleHelp = R"(Usage: bexlanctl udev-rule

Prints the udev rule that lets the logged-in user open the mouse. Install it with
  bexlanctl udev-rule | sudo tee /etc/udev/rules.d/70-bexlan.rules
  sudo udevadm control --reload-rules && sudo udevadm trigger
)";

// Entries given {} for options (list, macros, texts, backups, restore and udev-rule) accept only
// the common options and help after their name.
constexpr std::array kCommands{
    CommandInfo{"list",
                "list the mouse's HID interfaces and whether they can be opened",
                kListHelp,
                {},
                RunList},
    CommandInfo{"read", "read the mouse's configuration into a profile", kReadHelp, kReadOptions,
                RunRead},
    CommandInfo{"apply", "upload a profile to the mouse", kApplyHelp, kApplyOptions, RunApply},
    CommandInfo{"reports", "print the reports a profile gives, without a mouse", kReportsHelp,
                kReportsOptions, RunReports},
    CommandInfo{"decode", "turn reports into a profile, without a mouse", kDecodeHelp,
                kDecodeOptions, RunDecode},
    CommandInfo{"macros", "list the macros of a macro file", kMacrosHelp, {}, RunMacros},
    CommandInfo{"texts", "print the built-in texts of one language", kTextsHelp, {}, RunTexts},
    CommandInfo{
        "backups", "list the kept copies of the mouse's reports", kBackupsHelp, {}, RunBackups},
    CommandInfo{"restore", "write a kept copy back into the mouse", kRestoreHelp, {}, RunRestore},
    CommandInfo{"udev-rule",
                "print the udev rule that gives access to the mouse",
                kUdevRuleHelp,
                {},
                RunUdevRule},
};

} // namespace

// A span over the static array, so the CommandInfo pointers that findCommand returns remain valid
// for the whole run.
std::span<const CommandInfo> Commands()
{
    return kCommands;
}

} // namespace bexlan
