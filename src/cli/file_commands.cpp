/*
 * Implements the commands that work on files without touching the mouse: reports, decode, macros,
 * texts and udev-rule. reports builds report 3 and report 4 from a profile. decode goes the other
 * way: it rebuilds a profile, and optionally a macro library, from report 3 and report 4, taken
 * either from a backup or from a hex string and a .bin file. macros lists the contents of a macro
 * file, texts dumps every text table in one language, and udev-rule prints the rule. Before
 * reading or writing a file, the interrupted saves for it are finished, and the errors for bad
 * input exit differently from write failures.
 */
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_format.h"
#include "cli/cli_profiles.h"
#include "device/backup_store.h"
#include "device/udev_rule.h"
#include "formats/atomic_file.h"
#include "formats/device_reports.h"
#include "formats/macro_file.h"
#include "formats/report_decoder.h"
#include "text/text_codec.h"

namespace bexlan {
namespace {

constexpr TextTable kAllTables[] = {
    TextTable::RegionLabelTable, TextTable::FunctionNameTable,    TextTable::MessageTable,
    TextTable::ChooserTextTable, TextTable::MouseButtonNameTable, TextTable::ChooserEventKindTable,
    TextTable::EditorTextTable,  TextTable::EditorEventKindTable, TextTable::KeyWindowTextTable,
};
// Fails the build if a table is added without being listed here, so texts always prints every
// table.
static_assert(std::size(kAllTables) == kTextTableCount);

// Report 4 from a file: exactly the 2049 bytes, report ID first.
Result<ButtonMapReport> readButtonMapFile(const std::filesystem::path& path)
{
    // ReadFileBytes is given a size limit. Going over it (file_too_large) falls through to the
    // wrong-size message, not a raw read error.
    const auto bytes = ReadFileBytes(path, kButtonMapReportSize);
    if (!bytes && bytes.code() != std::errc::file_too_large) {
        return bytes.error();
    }
    // Too long, too short, or a wrong first byte all give the same malformed-report error.
    if (!bytes || bytes->size() != kButtonMapReportSize || (*bytes)[0] != kButtonMapReportId) {
        return MakeError(Errc::Malformed, QuotePath(path) +
                                              " is not a report 4: it must be 2049 bytes long "
                                              "and start with 04");
    }
    ButtonMapReport report;
    std::copy(bytes->begin(), bytes->end(), report.begin());
    return report;
}

} // namespace

int RunReports(CliSession& session, const CommandArgs& args)
{
    if (args.positionals.size() != 1) {
        return session.usage("reports", "needs exactly one PROFILE.ini");
    }
    const auto profile = LoadProfileFile(session, args.positionals[0]);
    if (!profile) {
        return session.fail(ExitBadInput, profile.message());
    }
    // Report 4 is built first, so a button that does not fit fails the command before report 3 is
    // printed.
    const ButtonMapBuild buttonMap = BuildButtonMapReport((*profile)->record);
    if (!buttonMap.status) {
        return session.fail(ExitBadInput,
                            FormatAppText(AppTextId::ButtonDoesNotFit, session.messageLanguage(),
                                          std::to_string(buttonMap.overflowButton)));
    }
    session.out() << "report3: " << FormatHexBytes(BuildSettingsReport((*profile)->record)) << '\n';
    // The report 4 file is written only when asked for; report 3 is always printed as hex.
    if (const auto output = args.value("--report4")) {
        const std::filesystem::path paths[] = {*output};
        FinishInterruptedSavesOf(session, paths);
        if (const Status written = WriteFileAtomically(*output, buttonMap.report); !written) {
            return session.fail(ExitDeviceFailure, written.message());
        }
    }
    return ExitSuccess;
}

int RunDecode(CliSession& session, const CommandArgs& args)
{
    const auto output = args.value("-o");
    const bool fromReports = args.has("--report3") || args.has("--report4");
    const bool fromBackup = args.has("--backup");
    // Exactly one source must be given. --report3 and --report4 only work as a pair, and -o is
    // always needed.
    if (!output || output->empty() || !args.positionals.empty() || fromReports == fromBackup ||
        (fromReports && !(args.has("--report3") && args.has("--report4")))) {
        return session.usage("decode",
                             "needs --report3 HEX --report4 FILE.bin, or --backup BACKUP, and "
                             "-o PROFILE.ini");
    }
    DeviceBackup reports;
    if (fromBackup) {
        const std::string wanted = *args.value("--backup");
        const BackupStore store(session.paths().stateDirectory() / "backups");
        const auto entry = store.find(wanted);
        // A name known to the store is used by its path; otherwise the argument is tried as a file
        // path.
        const std::filesystem::path paths[] = {entry ? entry->path : std::filesystem::path(wanted)};
        FinishInterruptedSavesOf(session, paths);
        const Result<DeviceBackup> loaded = BackupStore::load(paths[0]);
        if (!loaded) {
            // "no backup named" is used only for a name the store did not know whose path is also
            // missing. Other load errors keep their own message.
            const bool missing = loaded.code() == std::errc::no_such_file_or_directory;
            return session.fail(ExitBadInput, missing && !entry
                                                  ? "no backup named " + QuoteForMessage(wanted) +
                                                        " (see 'bexlanctl backups')"
                                                  : loaded.message());
        }
        reports = *loaded;
    } else {
        const auto bytes = ParseHexBytes(*args.value("--report3"));
        // The hex must parse, be exactly the size of report 3, and start with its report ID;
        // anything else is a usage error.
        if (!bytes || bytes->size() != kSettingsReportSize || (*bytes)[0] != kSettingsReportId) {
            return session.usage("decode",
                                 "--report3 takes the 8 bytes of report 3 in hexadecimal, "
                                 "starting with 03");
        }
        std::copy(bytes->begin(), bytes->end(), reports.report3.begin());
        const std::filesystem::path paths[] = {*args.value("--report4")};
        FinishInterruptedSavesOf(session, paths);
        const Result<ButtonMapReport> report4 = readButtonMapFile(paths[0]);
        if (!report4) {
            return session.fail(ExitBadInput, report4.message());
        }
        reports.report4 = *report4;
    }
    SettingsRecord record;
    // The record starts at defaults, so anything DecodeReports does not set keeps the default
    // value.
    ResetToDefaults(record);
    const auto library = std::make_unique<MacroLibrary>();
    DecodeReports(reports.report3, reports.report4, record, *library);
    std::optional<std::filesystem::path> macros;
    if (const auto value = args.value("--macros")) {
        macros = *value;
    }
    if (const Status saved = SaveProfileFiles(session, record, *library, *output, macros); !saved) {
        return session.fail(ExitDeviceFailure, saved.message());
    }
    return ExitSuccess;
}

int RunMacros(CliSession& session, const CommandArgs& args)
{
    if (args.positionals.size() != 1) {
        return session.usage("macros", "needs exactly one FILE.mac");
    }
    const std::string& path = args.positionals[0];
    const std::filesystem::path paths[] = {path};
    FinishInterruptedSavesOf(session, paths);
    const auto owned = std::make_unique<MacroLibrary>();
    MacroLibrary& library = *owned;
    // A name file in a code page is read in the language's, as the window reads it.
    const CodePage ansi = CodePageForLanguage(session.profileWriteLanguage());
    if (const Status loaded = LoadMacroLibrary(library, path, ansi); !loaded) {
        // NotAMacroFile keeps its own message. Any other failure is shown as a read error with the
        // system's text for the code.
        return session.fail(ExitBadInput, loaded.code() == Errc::NotAMacroFile
                                              ? loaded.message()
                                              : "cannot read macro file " + QuotePath(path) + ": " +
                                                    loaded.code().message());
    }
    // Slots are numbered from 1 in the output. Each one is followed by one indented line for each
    // used event.
    for (uint32_t slot = 0; slot < library.MacroCount; ++slot) {
        const MacroRecord& macro = library.MacroSlots[slot];
        session.out() << slot + 1 << '\t'
                      << EscapeForMessage(library.DisplayName(static_cast<int>(slot))) << '\t'
                      << macro.UsedEvents() << " events\n";
        for (int event = 0; event < macro.UsedEvents(); ++event) {
            session.out() << '\t' << DescribeMacroEvent(macro.events[event]) << '\n';
        }
    }
    return ExitSuccess;
}

int RunTexts(CliSession& session, const CommandArgs& args)
{
    if (!args.positionals.empty()) {
        return session.usage("texts", "takes no arguments");
    }
    // Here "auto" leaves no language, so an explicit --lang is needed and there is no default.
    if (!session.options().language) {
        return session.usage("texts", "needs --lang tr, zh or en");
    }
    const Language language = *session.options().language;
    for (const TextTable table : kAllTables) {
        for (int entry = 0; entry < TextTableEntries(table); ++entry) {
            session.out() << TextTableName(table) << '\t' << entry << '\t'
                          << EscapeForMessage(LookupText(table, entry, language)) << '\n';
        }
    }
    return ExitSuccess;
}

int RunUdevRule(CliSession& session, const CommandArgs& args)
{
    if (!args.positionals.empty()) {
        return session.usage("udev-rule", "takes no arguments");
    }
    // Prints the rule text only; nothing is installed.
    session.out() << UdevRuleText();
    return ExitSuccess;
}

} // namespace bexlan
