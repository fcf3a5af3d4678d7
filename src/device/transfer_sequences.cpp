#include "device/transfer_sequences.h"

#include <functional>
#include <string>

#include "device/mouse_ids.h"
#include "formats/atomic_file.h"
#include "formats/report_decoder.h"
#include "system/pointer_settings.h"

namespace bexlan {
namespace {

// Every path out of a sequence leaves the device closed.
class CloseOnExit {
public:
    explicit CloseOnExit(HidMouseDevice& device) : m_device(device) {}
    ~CloseOnExit() { m_device.CloseDevice(); }
    CloseOnExit(const CloseOnExit&) = delete;
    CloseOnExit& operator=(const CloseOnExit&) = delete;

private:
    HidMouseDevice& m_device;
};

Status sendWithRetries(TransferContext& context, std::span<const uint8_t> report)
{
    Status sent;
    for (int attempt = 0; attempt < kTransferAttempts; ++attempt) {
        sent = context.device.SetFeatureReport(report);
        if (sent || sent.code() == Errc::Disconnected) {
            return sent; // taken, or no mouse left to try again
        }
        context.clock.sleepFor(kTransferWait);
    }
    return sent;
}

// A failed transfer, told apart from a mouse that went away meanwhile. The window shows the
// same box either way; the command line says which.
template <typename Outcome>
void fail(Outcome& result, HidMouseDevice& device, TransferStep step, int messageEntry,
          const Error& error)
{
    result.failedStep = step;
    result.message = TableMessage(messageEntry, MessageFail, MessageIcon::Error);
    device.CloseDevice();
    if (error.code == Errc::Disconnected || !device.MousePresent()) {
        result.status = MakeError(Errc::Disconnected, error.message);
    } else {
        result.status = error;
    }
}

// After report 3, when the mouse offers no interface for report 4: whether it is gone as a
// whole (unplugged during the pause) rather than lacking that interface.
bool goneSinceReport3(HidMouseDevice& device)
{
    const bool present = device.OpenDevice(kSettingsInterfaceLength, MouseChoice::Same).ok();
    device.CloseDevice();
    return !present;
}

// No interface for report 4 after report 3 went through: the mouse lacks it, or is gone.
template <typename Outcome>
void noButtonMapInterface(Outcome& result, HidMouseDevice& device, TransferStep step,
                          const Error& error)
{
    if (!goneSinceReport3(device)) {
        result.status = MakeError(Errc::NoButtonMapInterface, error.message);
        return;
    }
    result.status = MakeError(Errc::Disconnected, "the mouse was disconnected");
    result.failedStep = step;
    result.message = TableMessage(step == TransferStep::SetReport4 ? MessageDownloadFailure
                                                                   : MessageGetDataFailed,
                                  MessageFail, MessageIcon::Error);
}

// No interface for report 3: the mouse was not touched.
Error noMouse(const Error& error)
{
    return MakeError(Errc::NoMouse, error.message);
}

// The transfer lock, when the context has one. A lock file that cannot be made or opened
// (a read-only folder) guards nothing, and the transfer goes on without it, as it would
// without a lock at all; only another holder stops it.
Result<std::optional<TransferLock::Held>> lockTransfer(TransferContext& context)
{
    if (context.lock == nullptr) {
        return std::optional<TransferLock::Held>();
    }
    Result<TransferLock::Held> held = context.lock->acquire();
    if (!held) {
        if (held.code() == Errc::MouseBusy) {
            return held.error();
        }
        return std::optional<TransferLock::Held>();
    }
    return std::optional<TransferLock::Held>(std::move(*held));
}

// Another transfer kept the mouse: it was left alone.
template <typename Outcome>
void busy(Outcome& result, const Error& error)
{
    result.status = error;
    result.message = OwnMessage(AppTextId::MouseBusy, {}, MessageFail, MessageIcon::Warning);
}

// Reads report 3, hands it to `onSettingsReport`, waits, and reads report 4.
ReadBackResult readSequence(TransferContext& context,
                            const std::function<void(const SettingsReport&)>& onSettingsReport)
{
    ReadBackResult result;
    const Result<std::optional<TransferLock::Held>> held = lockTransfer(context);
    if (!held) {
        busy(result, held.error());
        return result;
    }
    HidMouseDevice& device = context.device;
    CloseOnExit closer(device);

    if (Status opened = device.OpenDevice(kSettingsInterfaceLength); !opened) {
        result.status = noMouse(opened.error());
        return result;
    }
    SettingsReport report3{};
    report3[0] = kSettingsReportId;
    if (Status read = device.GetFeatureReport(report3); !read) {
        fail(result, device, TransferStep::GetReport3, MessageGetDataFailed, read.error());
        return result;
    }
    result.report3 = report3;
    if (onSettingsReport) {
        onSettingsReport(report3);
    }

    context.clock.sleepFor(kTransferWait);
    device.CloseDevice();
    if (Status opened = device.OpenDevice(kButtonMapInterfaceLength, MouseChoice::Same); !opened) {
        noButtonMapInterface(result, device, TransferStep::GetReport4, opened.error());
        return result;
    }
    ButtonMapReport report4{};
    report4[0] = kButtonMapReportId;
    if (Status read = device.GetFeatureReport(report4); !read) {
        fail(result, device, TransferStep::GetReport4, MessageGetDataFailed, read.error());
        return result;
    }
    result.report4 = report4;
    result.status = {};
    return result;
}

} // namespace

ApplyResult UploadReports(TransferContext& context, const SettingsReport& report3,
                          const ButtonMapReport& report4)
{
    ApplyResult result;
    result.report3 = report3;
    result.report4 = report4;
    const Result<std::optional<TransferLock::Held>> held = lockTransfer(context);
    if (!held) {
        busy(result, held.error());
        return result;
    }
    HidMouseDevice& device = context.device;
    CloseOnExit closer(device);

    if (Status opened = device.OpenDevice(kSettingsInterfaceLength); !opened) {
        result.status = noMouse(opened.error());
        return result;
    }
    if (Status sent = sendWithRetries(context, report3); !sent) {
        fail(result, device, TransferStep::SetReport3, MessageSetDataFailed, sent.error());
        return result;
    }
    result.settingsSent = true;
    // The mouse needs a moment before it answers; what it answers is not compared.
    context.clock.sleepFor(kTransferWait);
    SettingsReport readBack{};
    readBack[0] = kSettingsReportId;
    if (Status read = device.GetFeatureReport(readBack); !read) {
        fail(result, device, TransferStep::GetReport3, MessageGetDataFailed, read.error());
        return result;
    }
    device.CloseDevice();

    if (Status opened = device.OpenDevice(kButtonMapInterfaceLength, MouseChoice::Same); !opened) {
        noButtonMapInterface(result, device, TransferStep::SetReport4, opened.error());
        return result;
    }
    if (Status sent = sendWithRetries(context, report4); !sent) {
        fail(result, device, TransferStep::SetReport4, MessageDownloadFailure, sent.error());
        return result;
    }
    if (!context.downloadBin.empty()) {
        // Written once the mouse took the report, so the copy is always what it holds. Only
        // a copy for the curious: a failed write is a warning.
        if (Status copied = WriteFileAtomically(context.downloadBin, report4); !copied) {
            result.warning = copied.error();
        }
    }
    result.status = {};
    result.message = TableMessage(MessageDownloadComplete, MessageSucceed, MessageIcon::None);
    return result;
}

ApplyResult ApplySettings(TransferContext& context, const SettingsRecord& settings,
                          PointerMode pointerMode)
{
    std::optional<Error> pointerError;
    if (pointerMode == PointerMode::Apply) {
        if (Status applied = context.pointer.apply(PointerValuesFromRecord(settings)); !applied) {
            pointerError = applied.error();
        }
    }
    // Checked before the mouse is touched, so a configuration that cannot fit never leaves
    // the mouse half updated.
    const ButtonMapBuild buttonMap = BuildButtonMapReport(settings);
    if (!buttonMap.status) {
        ApplyResult result;
        result.status = buttonMap.status;
        result.overflowButton = buttonMap.overflowButton;
        result.report3 = BuildSettingsReport(settings);
        result.message =
            OwnMessage(AppTextId::ButtonDoesNotFit, std::to_string(buttonMap.overflowButton),
                       MessageFail, MessageIcon::Error);
        result.pointerError = std::move(pointerError);
        return result;
    }
    ApplyResult result = UploadReports(context, BuildSettingsReport(settings), buttonMap.report);
    result.pointerError = std::move(pointerError);
    return result;
}

ReadBackResult ReadReports(TransferContext& context)
{
    return readSequence(context, nullptr);
}

ReadBackResult ReadBackSettings(TransferContext& context, SettingsRecord& settings,
                                MacroLibrary& library, PointerMode pointerMode)
{
    ResetToDefaults(settings);
    std::optional<Error> pointerError;
    if (pointerMode == PointerMode::Apply) {
        if (Status applied = context.pointer.apply(PointerValuesFromRecord(settings)); !applied) {
            pointerError = applied.error();
        }
    }
    ReadBackResult result = readSequence(context, [&settings](const SettingsReport& report) {
        DecodeSettingsReport(report, settings);
    });
    result.pointerError = std::move(pointerError);
    if (!result.ok()) {
        return result;
    }
    const ButtonMapDecode decoded = DecodeButtonMapReport(result.report4, settings, library);
    result.macrosDecoded = decoded.macroButtons > 0;
    if (context.backups) {
        // A backup that cannot be written does not make the read-back fail.
        auto saved = context.backups->save(DeviceBackup{result.report3, result.report4},
                                           context.clock.wallTime());
        if (saved) {
            result.backup = std::move(*saved);
        } else {
            result.warning = saved.error();
        }
    }
    return result;
}

} // namespace bexlan
