#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/macro_library.h"
#include "core/settings_record.h"
#include "device/backup_store.h"
#include "device/hid_mouse_device.h"
#include "device/transfer_lock.h"
#include "formats/device_reports.h"
#include "system/clock.h"
#include "text/app_texts.h"

namespace bexlan {

class PointerSettings;

// The two transfers with the mouse: the upload of the settings and the read-back of what
// the mouse holds. Both open the device per report and leave it closed on every path, and
// both report their outcome as a value; the caller shows the message, if any.

inline constexpr int kTransferAttempts = 5;
// Pause after each refused set and between the two reports.
inline constexpr Clock::Duration kTransferWait{300};

// Whether a transfer touches the desktop's pointer settings.
enum class PointerMode { Apply, Leave };

struct TransferContext {
    HidMouseDevice& device;
    PointerSettings& pointer;
    Clock& clock;
    // Where each report 4 the mouse took is copied; empty: not written.
    std::filesystem::path downloadBin;
    // Where each successful read-back is kept; null: not kept.
    BackupStore* backups = nullptr;
    // Held around every exchange with the mouse, so that no other process's transfer comes
    // between its reports; null: none is taken.
    TransferLock* lock = nullptr;
};

enum class TransferStep { None, SetReport3, GetReport3, SetReport4, GetReport4 };

// How an upload went. `status` fails with the code callers branch on:
//   Errc::NoMouse               no interface for report 3: the mouse was not touched
//   Errc::NoButtonMapInterface  report 3 sent, no interface for report 4: the button map is old
//   Errc::DoesNotFit            the button records exceed the mouse's memory; nothing was sent
//   Errc::Disconnected          the mouse went away at failedStep
//   Errc::MouseBusy             another process kept the transfer lock: the mouse was not
//                               touched
//   any other                   a report was refused or could not be read back at failedStep
// Its message gives the backend's words about a failed transfer.
struct [[nodiscard]] ApplyResult {
    Status status = MakeError(Errc::NoMouse, "no mouse found");
    // What to tell the user, in any outcome.
    std::optional<UserMessage> message;
    int overflowButton = 0; // with DoesNotFit: the first button (2..10) that does not fit
    TransferStep failedStep = TransferStep::None;
    // The mouse took report 3: unless status is ok it has the new general settings with its
    // old button map.
    bool settingsSent = false;
    // download.bin could not be written; the upload went on.
    std::optional<Error> warning;
    // With PointerMode::Apply: the desktop did not take the pointer settings; the upload
    // went on.
    std::optional<Error> pointerError;
    // What was built for the mouse.
    SettingsReport report3{};
    ButtonMapReport report4{};

    bool ok() const { return status.ok(); }
};

// Applies the pointer settings of `settings` (with PointerMode::Apply, whether or not a
// mouse is there), then sends report 3 and report 4 built from it: each set is tried up to
// five times with 300 ms after every refusal; report 3 is read back 300 ms after it was
// taken; report 4 is copied to downloadBin once the mouse took it (a failed copy is a
// warning; a refused report leaves the copy of the last one taken).
// Settings whose button records do not fit are not sent at all. A failure after which the
// mouse is no longer listed is Errc::Disconnected.
ApplyResult ApplySettings(TransferContext& context, const SettingsRecord& settings,
                          PointerMode pointerMode);

// The device part of ApplySettings for reports already built, e.g. a backup put back.
ApplyResult UploadReports(TransferContext& context, const SettingsReport& report3,
                          const ButtonMapReport& report4);

// How a read-back went; `status` fails as ApplyResult's does, Errc::DoesNotFit aside.
// Without the transfer lock nothing is read and the record keeps the defaults.
struct [[nodiscard]] ReadBackResult {
    Status status = MakeError(Errc::NoMouse, "no mouse found");
    // What to tell the user, when anything.
    std::optional<UserMessage> message;
    TransferStep failedStep = TransferStep::None;
    // The reports as read; report4 is all zero unless status is ok.
    SettingsReport report3{};
    ButtonMapReport report4{};
    // Where the reports were kept, when a backup store was given and the write worked.
    std::optional<BackupEntry> backup;
    // The backup could not be written; the read-back itself succeeded.
    std::optional<Error> warning;
    // With PointerMode::Apply: the desktop did not take the default pointer settings.
    std::optional<Error> pointerError;
    // At least one button came back as a macro: the window's macro-name field shows the
    // text of a new macro afterwards.
    bool macrosDecoded = false;

    bool ok() const { return status.ok(); }
};

// Fills `settings` and `library` with what the mouse holds: resets the record to the
// defaults (and, with PointerMode::Apply, the desktop to their pointer settings), reads
// report 3, waits 300 ms, reads report 4, and decodes both. On failure the record holds the
// defaults and whatever of report 3 was decoded.
ReadBackResult ReadBackSettings(TransferContext& context, SettingsRecord& settings,
                                MacroLibrary& library, PointerMode pointerMode);

// The reports alone, with the same steps and waits as ReadBackSettings, no decoding and no
// backup: for checking an upload.
ReadBackResult ReadReports(TransferContext& context);

} // namespace bexlan
