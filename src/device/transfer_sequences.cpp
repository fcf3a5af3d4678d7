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

bool sendWithRetries(TransferContext& context, std::span<const uint8_t> report)
{
    for (int attempt = 0; attempt < kTransferAttempts; ++attempt) {
        if (context.device.SetFeatureReport(report)) {
            return true;
        }
        if (context.device.lastTransfer().status == TransferStatus::Disconnected) {
            return false; // no mouse left to try again
        }
        context.clock.sleepFor(kTransferWait);
    }
    return false;
}

// A failed transfer, told apart from a mouse that went away meanwhile. The window shows the
// same box either way; the command line says which.
template <typename Outcome>
void fail(Outcome& result, HidMouseDevice& device, TransferStep step, int messageEntry)
{
    using Status = decltype(result.status);
    result.failedStep = step;
    result.detail = device.lastTransfer().error;
    const bool gone = device.lastTransfer().status == TransferStatus::Disconnected;
    result.message = TableMessage(messageEntry, MessageFail, MessageIcon::Error);
    device.CloseDevice();
    result.status = gone || !device.MousePresent() ? Status::Disconnected : Status::Failed;
}

// After report 3, when the mouse offers no interface for report 4: whether it is gone as a
// whole (unplugged during the pause) rather than lacking that interface.
bool goneSinceReport3(HidMouseDevice& device)
{
    const bool present = device.OpenDevice(kSettingsInterfaceLength, MouseChoice::Same);
    device.CloseDevice();
    return !present;
}

// No interface for report 4 after report 3 went through: the mouse lacks it, or is gone.
template <typename Outcome>
void noButtonMapInterface(Outcome& result, HidMouseDevice& device, TransferStep step)
{
    using Status = decltype(result.status);
    if (!goneSinceReport3(device)) {
        result.status = Status::NoButtonMapInterface;
        return;
    }
    result.status = Status::Disconnected;
    result.failedStep = step;
    result.message = TableMessage(step == TransferStep::SetReport4 ? MessageDownloadFailure
                                                                   : MessageGetDataFailed,
                                  MessageFail, MessageIcon::Error);
}

// Reads report 3, hands it to `onSettingsReport`, waits, and reads report 4.
ReadBackResult readSequence(TransferContext& context,
                            const std::function<void(const SettingsReport&)>& onSettingsReport)
{
    ReadBackResult result;
    HidMouseDevice& device = context.device;
    CloseOnExit closer(device);

    if (!device.OpenDevice(kSettingsInterfaceLength)) {
        result.status = ReadBackStatus::NoMouse;
        return result;
    }
    SettingsReport report3{};
    report3[0] = kSettingsReportId;
    if (!device.GetFeatureReport(report3)) {
        fail(result, device, TransferStep::GetReport3, MessageGetDataFailed);
        return result;
    }
    result.report3 = report3;
    if (onSettingsReport) {
        onSettingsReport(report3);
    }

    context.clock.sleepFor(kTransferWait);
    device.CloseDevice();
    if (!device.OpenDevice(kButtonMapInterfaceLength, MouseChoice::Same)) {
        noButtonMapInterface(result, device, TransferStep::GetReport4);
        return result;
    }
    ButtonMapReport report4{};
    report4[0] = kButtonMapReportId;
    if (!device.GetFeatureReport(report4)) {
        fail(result, device, TransferStep::GetReport4, MessageGetDataFailed);
        return result;
    }
    result.report4 = report4;
    result.status = ReadBackStatus::Done;
    return result;
}

} // namespace

ApplyResult UploadReports(TransferContext& context, const SettingsReport& report3,
                          const ButtonMapReport& report4)
{
    ApplyResult result;
    result.report3 = report3;
    result.report4 = report4;
    HidMouseDevice& device = context.device;
    CloseOnExit closer(device);

    if (!device.OpenDevice(kSettingsInterfaceLength)) {
        result.status = ApplyStatus::NoMouse;
        return result;
    }
    if (!sendWithRetries(context, report3)) {
        fail(result, device, TransferStep::SetReport3, MessageSetDataFailed);
        return result;
    }
    result.settingsSent = true;
    // The mouse needs a moment before it answers; what it answers is not compared.
    context.clock.sleepFor(kTransferWait);
    SettingsReport readBack{};
    readBack[0] = kSettingsReportId;
    if (!device.GetFeatureReport(readBack)) {
        fail(result, device, TransferStep::GetReport3, MessageGetDataFailed);
        return result;
    }
    device.CloseDevice();

    if (!device.OpenDevice(kButtonMapInterfaceLength, MouseChoice::Same)) {
        noButtonMapInterface(result, device, TransferStep::SetReport4);
        return result;
    }
    if (!context.downloadBin.empty()) {
        // Only a copy for the curious; a failed write must not stop the upload.
        if (Status copied = WriteFileAtomically(context.downloadBin, report4); !copied) {
            result.warning = copied.error();
        }
    }
    if (!sendWithRetries(context, report4)) {
        fail(result, device, TransferStep::SetReport4, MessageDownloadFailure);
        return result;
    }
    result.status = ApplyStatus::Done;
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
    if (buttonMap.status == BuildStatus::DoesNotFit) {
        ApplyResult result;
        result.status = ApplyStatus::DoesNotFit;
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
