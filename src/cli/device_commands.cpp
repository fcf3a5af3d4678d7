/*
 * Implements the commands that talk to the mouse or its backups: list, read, apply (with optional
 * --verify), backups and restore. Each command checks its arguments first and then gets the
 * backend through the CliSession. Read, apply and restore wrap that backend in a DeviceSession,
 * which builds the device, the backup store and the TransferContext that the transfer functions
 * run on. The results come back as ApplyResult or ReadBackResult. reportApply and
 * reportReadFailure turn each error code into an exit code and a message. Side problems (backup,
 * pointer settings, desktop gaps) only become warnings, and the command goes on.
 */
#include <algorithm>
#include <chrono>
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_format.h"
#include "cli/cli_profiles.h"
#include "device/backup_store.h"
#include "device/hid_mouse_device.h"
#include "device/mouse_ids.h"
#include "device/mouse_status.h"
#include "device/transfer_sequences.h"
#include "formats/atomic_file.h"
#include "system/pointer_settings.h"
#include "text/text_codec.h"

namespace bexlan {
namespace {

// The mouse is listed but may not be opened: what to do about it.
std::string noAccessText()
{
    return "the mouse is there but cannot be opened (permission denied): install the udev rule "
           "with '" +
           std::string(kUdevRuleInstallCommand) + "' and '" + std::string(kUdevRuleReloadCommand) +
           "', then plug the mouse in again";
}

// Prints a 16-bit value as four hex digits with no separator. It keeps characters 0–1 and 3–4 of
// the formatted pair and drops the one between them. For example, 0x258A becomes bytes 25 and 8A
// and prints as 258A.
std::string hex16(uint16_t value)
{
    const uint8_t bytes[] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    const std::string text = FormatHexBytes(bytes);
    return text.substr(0, 2) + text.substr(3, 2);
}

std::string stepText(TransferStep step)
{
    switch (step) {
    case TransferStep::SetReport3:
        return "report 3 was refused 5 times";
    case TransferStep::GetReport3:
        return "report 3 could not be read";
    case TransferStep::SetReport4:
        return "report 4 was refused 5 times";
    case TransferStep::GetReport4:
        return "report 4 could not be read";
    case TransferStep::None:
        break;
    }
    return "transfer failed";
}

std::string failureText(CliSession& session, const std::optional<UserMessage>& message,
                        TransferStep step, const std::string& detail)
{
    // With a message the result reads "<message> (<step>: <detail>)"; without one it is just
    // "(<step>: <detail>)". An empty detail drops the ": <detail>" part.
    std::string text = message ? session.text(*message) + " (" : "(";
    text += stepText(step);
    if (!detail.empty()) {
        text += ": " + EscapeForMessage(detail);
    }
    return text + ")";
}

// Why no interface could be opened: none is there, or the system does not let us in.
std::string noMouseText(CliSession& session)
{
    // Only a backend that opens and probes as NoAccess gives the permission text. A backend that
    // cannot be opened at all falls through to "no mouse found".
    if (const Result<HidBackend*> backend = session.backend();
        backend && ProbeMouse(**backend) == MouseStatus::NoAccess) {
        return noAccessText();
    }
    return "no mouse found: no interface with 8-byte feature reports (see 'bexlanctl list')";
}

// A mouse, its transfer context and where the files of the transfers go.
class DeviceSession {
public:
    explicit DeviceSession(CliSession& session) : m_session(session) {}

    // Fails as CliSession::backend() does.
    Status open()
    {
        const Result<HidBackend*> backend = m_session.backend();
        if (!backend) {
            return backend.error();
        }
        // Without the folders the upload still runs; download.bin and the backup each say
        // that they could not be written.
        static_cast<void>(m_session.paths().ensureWritableDirectories());
        // The order matters. The context keeps references to the device and the backup store, so
        // both are emplaced first. Because they are optional members of this object, the
        // DeviceSession must outlive every use of context().
        m_device.emplace(**backend);
        m_backups.emplace(m_session.paths().stateDirectory() / "backups");
        // The backup store is passed by address. Here it is always set, since open() emplaces it
        // just before.
        m_context.emplace(TransferContext{*m_device, m_session.pointer(), m_session.clock(),
                                          m_session.paths().downloadFile(), &*m_backups,
                                          &m_session.transferLock()});
        return {};
    }

    TransferContext& context() { return *m_context; }
    BackupStore& backups() { return *m_backups; }

private:
    CliSession& m_session;
    std::optional<HidMouseDevice> m_device;
    std::optional<BackupStore> m_backups;
    std::optional<TransferContext> m_context;
};

constexpr std::string_view kHalfApplied =
    "the mouse now has the new general settings with its old button map";

std::string disconnectedText(TransferStep step)
{
    switch (step) {
    case TransferStep::SetReport3:
        return "the mouse was disconnected while report 3 was sent";
    case TransferStep::GetReport3:
        return "the mouse was disconnected while report 3 was read";
    case TransferStep::SetReport4:
        return "the mouse was disconnected while report 4 was sent";
    case TransferStep::GetReport4:
        return "the mouse was disconnected while report 4 was read";
    case TransferStep::None:
        break;
    }
    return "the mouse was disconnected";
}

// Pointer settings that only reached our own store: which, and why. A refusal is warned of
// by itself.
void warnOfDesktopGaps(CliSession& session, PointerMode mode, const ApplyResult& result)
{
    if (mode != PointerMode::Apply || result.pointerError) {
        return;
    }
    if (const std::vector<DesktopGap> gaps = session.pointer().desktopGaps(); !gaps.empty()) {
        const Language language = session.messageLanguage();
        session.warn(FormatAppText(AppTextId::PointerSettingsKeptHere, language,
                                   DescribeDesktopGaps(gaps, language)));
    }
}

// What went wrong beside the transfer; it went on all the same.
void warnOfSideFailures(CliSession& session, const ApplyResult& result)
{
    if (result.warning) {
        session.warn(result.warning->message);
    }
    if (result.pointerError) {
        session.warn("the desktop's pointer settings were not changed: " +
                     result.pointerError->message);
    }
}

int reportApply(CliSession& session, const ApplyResult& result)
{
    // Side warnings are printed before the outcome, whichever branch is taken below.
    warnOfSideFailures(session, result);
    const std::error_code code = result.status.code();
    if (result.ok()) {
        session.out() << session.text(*result.message) << '\n';
        return ExitSuccess;
    }
    // Each known code gets its own text. DoesNotFit is the only failure blamed on the input, not
    // on the device.
    if (code == Errc::NoMouse) {
        return session.fail(ExitDeviceFailure, noMouseText(session));
    }
    if (code == Errc::MouseBusy) {
        return session.fail(ExitDeviceFailure, result.status.message());
    }
    if (code == Errc::NoButtonMapInterface) {
        return session.fail(ExitDeviceFailure,
                            "the mouse took report 3 (general settings) but offers no interface "
                            "for report 4: " +
                                std::string(kHalfApplied));
    }
    if (code == Errc::DoesNotFit) {
        return session.fail(ExitBadInput, session.text(*result.message));
    }
    // A disconnect names the step where it happened. Anything else is described by the failureText
    // form, with the status message as its detail.
    std::string text =
        code == Errc::Disconnected
            ? disconnectedText(result.failedStep)
            : failureText(session, result.message, result.failedStep, result.status.message());
    // settingsSent means report 3 reached the mouse before the failure, so the user is told it is
    // now half updated.
    if (result.settingsSent) {
        text += "; " + std::string(kHalfApplied);
    }
    return session.fail(ExitDeviceFailure, text);
}

// Matches reportApply's branches for a read-back. Every failure here exits as a device failure,
// because nothing was sent.
int reportReadFailure(CliSession& session, const ReadBackResult& result)
{
    const std::error_code code = result.status.code();
    if (code == Errc::NoMouse) {
        return session.fail(ExitDeviceFailure, noMouseText(session));
    }
    if (code == Errc::MouseBusy) {
        return session.fail(ExitDeviceFailure, result.status.message());
    }
    if (code == Errc::NoButtonMapInterface) {
        return session.fail(ExitDeviceFailure,
                            "the mouse offers no interface for report 4 (button map)");
    }
    if (code == Errc::Disconnected) {
        return session.fail(ExitDeviceFailure, disconnectedText(result.failedStep));
    }
    return session.fail(ExitDeviceFailure, failureText(session, result.message, result.failedStep,
                                                       result.status.message()));
}

// Lists the bytes that came back different; returns how many.
int compareReports(CliSession& session, std::string_view name, std::span<const uint8_t> sent,
                   std::span<const uint8_t> read)
{
    constexpr int kShown = 16;
    int differences = 0;
    // Only the common length is compared, so bytes past the shorter span are never counted.
    for (std::size_t i = 0; i < sent.size() && i < read.size(); ++i) {
        if (sent[i] == read[i]) {
            continue;
        }
        // Every difference is counted, but only the first 16 are printed. With 20 differences, 16
        // lines appear and then "4 more bytes differ".
        if (++differences <= kShown) {
            session.out() << name << " byte " << i << ": sent "
                          << FormatHexBytes(sent.subspan(i, 1)) << ", read "
                          << FormatHexBytes(read.subspan(i, 1)) << '\n';
        }
    }
    if (differences > kShown) {
        session.out() << name << ": " << differences - kShown << " more bytes differ\n";
    }
    return differences;
}

} // namespace

int RunList(CliSession& session, const CommandArgs& args)
{
    if (!args.positionals.empty()) {
        return session.usage("list", "takes no arguments");
    }
    const Result<HidBackend*> opened = session.backend();
    if (!opened) {
        return session.failBackend(opened.error());
    }
    HidBackend* backend = *opened;
    int found = 0;
    bool denied = false;
    const std::vector<HidInterfaceInfo> interfaces = backend->enumerate();
    // With several mice, each line names its mouse; transfers go to mouse 1.
    const std::vector<std::string> mice = MouseOrder(interfaces);
    for (const HidInterfaceInfo& info : interfaces) {
        // Interfaces with other vendor/product IDs are skipped and do not count towards found.
        if (!IsMouseId(info.vendorId, info.productId)) {
            continue;
        }
        ++found;
        std::string role;
        // An interface is tagged as report 3 or report 4 by its usage page and feature report
        // length. Other interfaces of the mouse get no tag.
        if (info.usagePage == kMouseUsagePage &&
            info.featureReportByteLength == kSettingsInterfaceLength) {
            role = " (report 3)";
        } else if (info.usagePage == kMouseUsagePage &&
                   info.featureReportByteLength == kButtonMapInterfaceLength) {
            role = " (report 4)";
        }
        std::string access = "can be opened";
        // Each interface is test-opened. Permission denied turns into a final failure only on an
        // interface that carries report 3 or 4, so a refused side interface stays just a line of
        // the list.
        if (!backend->open(info.path)) {
            const bool refused = PermissionDenied(info.path);
            denied = denied || (refused && !role.empty());
            access = refused ? "permission denied" : "cannot be opened";
        }
        session.out() << info.path << '\t' << hex16(info.vendorId) << ':' << hex16(info.productId)
                      << "\tusage page " << hex16(info.usagePage) << "\tfeature reports "
                      << info.featureReportByteLength << " bytes" << role << '\t' << access;
        if (mice.size() > 1) {
            const auto mouse = std::find(mice.begin(), mice.end(), info.physicalDevice);
            session.out() << "\tmouse " << (mouse - mice.begin()) + 1;
        }
        session.out() << '\n';
    }
    // Only when none of the interfaces matched the mouse IDs is this a failure; the listing is
    // printed first either way.
    if (found == 0) {
        return session.fail(ExitDeviceFailure, "no mouse found: no HID interface with vendor "
                                               "258A or 1B80 and product 1FF0 or B412");
    }
    if (mice.size() > 1) {
        session.out() << mice.size() << " mice attached: read, apply and restore use mouse 1 ("
                      << mice.front() << ")\n";
    }
    // Checked after the whole list is printed, so the user still sees every interface before the
    // udev advice.
    if (denied) {
        return session.fail(ExitDeviceFailure, noAccessText());
    }
    return ExitSuccess;
}

int RunRead(CliSession& session, const CommandArgs& args)
{
    const auto output = args.value("-o");
    // -o is required and may not be empty; any positional argument is a usage error.
    if (!output || output->empty() || !args.positionals.empty()) {
        return session.usage("read", "needs -o PROFILE.ini and nothing else");
    }
    DeviceSession device(session);
    if (const Status opened = device.open(); !opened) {
        return session.failBackend(opened.error());
    }
    SettingsRecord record;
    // The library is kept on the heap, as LoadProfileFile does, because it is large.
    const auto library = std::make_unique<MacroLibrary>();
    const ReadBackResult result =
        ReadBackSettings(device.context(), record, *library, PointerMode::Leave);
    if (!result.ok()) {
        return reportReadFailure(session, result);
    }
    // The profile carries the desktop's current pointer settings, as the program's window
    // shows them, so applying it later leaves them as they are.
    TakePointerValues(record, session.pointer().read());
    std::optional<std::filesystem::path> macros;
    if (const auto value = args.value("--macros")) {
        macros = *value;
    }
    // Saves the profile, and with --macros the macro file too, all or none; a failed save exits as
    // a device failure.
    if (const Status saved = SaveProfileFiles(session, record, *library, *output, macros); !saved) {
        return session.fail(ExitDeviceFailure, saved.message());
    }
    session.out() << "read the mouse into " << QuotePath(*output);
    if (macros) {
        session.out() << " and " << library->MacroCount << " macros into " << QuotePath(*macros);
    }
    session.out() << '\n';
    if (result.backup) {
        session.out() << "backup: " << result.backup->name << '\n';
    }
    if (result.warning) {
        // The mouse was read all the same; only the copy of its reports is missing.
        session.warn("no backup was kept: " + result.warning->message);
    }
    return ExitSuccess;
}

int RunApply(CliSession& session, const CommandArgs& args)
{
    if (args.positionals.size() != 1) {
        return session.usage("apply", "needs exactly one PROFILE.ini");
    }
    // The profile is loaded and checked before the mouse is opened, so a bad file never starts a
    // transfer.
    const auto profile = LoadProfileFile(session, args.positionals[0]);
    if (!profile) {
        return session.fail(ExitBadInput, profile.message());
    }
    DeviceSession device(session);
    if (const Status opened = device.open(); !opened) {
        return session.failBackend(opened.error());
    }
    const PointerMode pointerMode =
        args.has("--no-pointer") ? PointerMode::Leave : PointerMode::Apply;
    const ApplyResult result = ApplySettings(device.context(), (*profile)->record, pointerMode);
    warnOfDesktopGaps(session, pointerMode, result);
    // A failed upload, or one with no --verify, is reported at once and nothing is read back.
    if (!result.ok() || !args.has("--verify")) {
        return reportApply(session, result);
    }
    const ReadBackResult check = ReadReports(device.context());
    const std::error_code checkCode = check.status.code();
    // Only a missing or gone mouse is given this combined message. Other check failures are
    // reported after the upload's own outcome.
    if (checkCode == Errc::NoMouse || checkCode == Errc::Disconnected) {
        // One fault, one message: the upload is done, only its check is not.
        warnOfSideFailures(session, result);
        return session.fail(ExitDeviceFailure,
                            "verify: the upload succeeded (" + session.text(*result.message) +
                                "), but the check could not run: the mouse went away before it "
                                "could be read back");
    }
    // The upload's warnings and success line are printed first, and its failure, if any, wins over
    // the check.
    if (const int exitCode = reportApply(session, result); exitCode != ExitSuccess) {
        return exitCode;
    }
    if (!check.ok()) {
        return reportReadFailure(session, check);
    }
    // The byte differences of both reports are added up. Any nonzero total fails the command after
    // the differing bytes are listed.
    const int differences = compareReports(session, "report 3", result.report3, check.report3) +
                            compareReports(session, "report 4", result.report4, check.report4);
    if (differences > 0) {
        return session.fail(ExitDeviceFailure, "verify: " + std::to_string(differences) +
                                                   " bytes read back differ from what was sent");
    }
    session.out() << "verified: both reports read back as sent\n";
    return ExitSuccess;
}

int RunBackups(CliSession& session, const CommandArgs& args)
{
    if (!args.positionals.empty()) {
        return session.usage("backups", "takes no arguments");
    }
    const BackupStore store(session.paths().stateDirectory() / "backups");
    // An empty store is not an error. The message names the folder that was searched.
    const auto entries = store.list();
    if (entries.empty()) {
        session.out() << "no backups in " << QuotePath(store.folder()) << '\n';
        return ExitSuccess;
    }
    for (const BackupEntry& entry : entries) {
        session.out() << entry.name << '\t' << FormatLocalTime(entry.time) << '\n';
    }
    return ExitSuccess;
}

int RunRestore(CliSession& session, const CommandArgs& args)
{
    if (args.positionals.size() != 1) {
        return session.usage("restore", "needs exactly one BACKUP");
    }
    const std::string& wanted = args.positionals[0];
    const BackupStore store(session.paths().stateDirectory() / "backups");
    std::filesystem::path path = wanted;
    std::error_code error;
    // A name known to the store wins; otherwise the argument is taken as a path. symlink_status is
    // used so that a broken link is not "not found": it goes on to load, which refuses it.
    if (const auto entry = store.find(wanted)) {
        path = entry->path;
    } else if (std::filesystem::symlink_status(path, error).type() ==
               std::filesystem::file_type::not_found) {
        // Anything that is there (a FIFO, a folder, a link loop) is named and refused below.
        return session.fail(ExitBadInput, "no backup named " + QuoteForMessage(wanted) +
                                              " (see 'bexlanctl backups')");
    }
    // Interrupted saves are finished before loading, so load sees the completed file.
    const std::filesystem::path paths[] = {path};
    FinishInterruptedSavesOf(session, paths);
    // Checked before the mouse is touched: what cannot be a backup is never written to it.
    const Result<DeviceBackup> loaded = BackupStore::load(path);
    if (!loaded) {
        return session.fail(ExitBadInput, loaded.message());
    }
    DeviceSession device(session);
    if (const Status opened = device.open(); !opened) {
        return session.failBackend(opened.error());
    }
    // Restore uploads the stored reports as they are, and it is reported like an apply.
    return reportApply(session, UploadReports(device.context(), loaded->report3, loaded->report4));
}

} // namespace bexlan
