/*
 * Tests the transfer sequences ApplySettings, ReadBackSettings and UploadReports against a
 * VirtualMouse behind an HidMouseDevice, with a RecordingClock that records each wait and a
 * RecordingPointer that stands for the desktop's pointer settings. The TransferTest fixture gives
 * each test one mouse, clock and pointer, and keeps download.bin and the backups in a ScratchDir.
 * Table-driven tests instead build a new mouse, clock, pointer and folder for every case, so a
 * fault injected in one case cannot reach the next. Each test injects its faults on the mouse
 * before the call. It then checks the status, the user message, the waits, how many reports were
 * set, what download.bin holds, and that the device is closed again.
 */
#include "device/transfer_sequences.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/button_functions.h"
#include "device/virtual_mouse.h"
#include "formats/atomic_file.h"
#include "support/recording_clock.h"
#include "support/recording_pointer.h"
#include "support/scratch_dir.h"
#include "system/pointer_settings.h"

namespace bexlan {
namespace {

using Direction = VirtualMouse::Direction;
constexpr KeyIndex kKeyA = 46;
constexpr KeyIndex kKeyLCtrl = 70;

// Waits in milliseconds, in order.
std::vector<long> waitsOf(const RecordingClock& clock)
{
    // Turning the durations into plain longs lets each expectation be written as a brace list such
    // as {300}.
    std::vector<long> out;
    for (const auto wait : clock.waits()) {
        out.push_back(static_cast<long>(wait.count()));
    }
    return out;
}

// The fixture's mouse, clock and pointer last for the whole test, so transfers and waits from
// several calls in one test add up in the same logs.
class TransferTest : public ::testing::Test {
protected:
    TransferContext context()
    {
        // The last two fields give download.bin a path inside the scratch folder and point at the
        // fixture's backup store; the lock field is left out, so these transfers take no lock.
        return TransferContext{device, pointer, clock, scratch.path() / "download.bin", &backups};
    }
    std::optional<std::vector<uint8_t>> downloadBin() const
    {
        // The 1 MiB limit is far above any report size. An absent or unreadable file gives
        // nullopt, which lets tests assert that download.bin was never created.
        auto bytes = ReadFileBytes(scratch.path() / "download.bin", 1 << 20);
        return bytes ? std::optional(std::move(*bytes)) : std::nullopt;
    }

    // Declaration order matters: scratch must be built before backups, which takes its path, and
    // mouse before device, which is bound to it.
    ScratchDir scratch;
    VirtualMouse mouse;
    HidMouseDevice device{mouse};
    RecordingPointer pointer;
    RecordingClock clock;
    BackupStore backups{scratch.path() / "backups"};
};

// Every value here differs from the defaults, so a successful apply shows up in the mouse memory.
// The rate moves from 500 Hz to 1000 Hz by clearing one flag and setting the other, and button 5's
// Keyboard function gets its combination in KeyCombo[4].
SettingsRecord changedSettings()
{
    SettingsRecord settings;
    ResetToDefaults(settings);
    settings[XDpi] = 3;
    settings[Rate500Hz] = 0;
    settings[Rate1000Hz] = 1;
    settings[Button4] = FunctionCode(ButtonFunction::VolumeUp);
    settings[Button5] = FunctionCode(ButtonFunction::Keyboard);
    settings.KeyCombo[4] = KeyCombination{kKeyA, kKeyLCtrl};
    settings[XSpeed] = 9;
    return settings;
}

// Five refused attempts, each followed by a 300 ms wait. The wait after the last refusal still
// happens before giving up, so a set that is refused every time records five waits, not four.
const std::vector<long> kRetryWaits = {300, 300, 300, 300, 300};

TEST_F(TransferTest, ApplySendsBothReportsWithOneFixedPause)
{
    auto ctx = context();
    const SettingsRecord settings = changedSettings();
    const ApplyResult result = ApplySettings(ctx, settings, PointerMode::Apply);

    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.message,
              TableMessage(MessageDownloadComplete, MessageSucceed, MessageIcon::None));
    // The one wait is the fixed pause between the two reports; a clean apply does no retries.
    EXPECT_EQ(waitsOf(clock), std::vector<long>{300});
    EXPECT_EQ(mouse.memory().settings, BuildSettingsReport(settings));
    EXPECT_EQ(mouse.memory().buttonMap, BuildButtonMapReport(settings).report);
    // The order of the exchange: report 3 set and read back, then report 4 set.
    ASSERT_EQ(mouse.transfers().size(), 3u);
    EXPECT_EQ(mouse.transfers()[0].direction, Direction::Set);
    EXPECT_EQ(mouse.transfers()[1].direction, Direction::Get);
    EXPECT_EQ(mouse.transfers()[1].reportId, 3);
    EXPECT_EQ(mouse.transfers()[2].reportId, 4);

    // download.bin holds a byte-for-byte copy of the button-map report the mouse accepted.
    const auto copy = downloadBin();
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, std::vector<uint8_t>(mouse.memory().buttonMap.begin(),
                                          mouse.memory().buttonMap.end()));
    // PointerMode::Apply pushes the pointer settings from changedSettings to the desktop. The
    // read-back tests show 10 as the value that comes from the defaults.
    EXPECT_EQ(pointer.read().speed, 20);
    EXPECT_FALSE(device.isOpen());
}

// The desktop refusing the pointer settings does not stop the mouse from being written or
// read, and the caller learns why.
TEST_F(TransferTest, RefusedPointerSettingsAreReportedAndTheTransfersGoOn)
{
    // The desktop store now refuses writes, as a read-only configuration file would.
    pointer.refusal = MakeError(std::errc::read_only_file_system, "pointer.ini: read-only");
    auto ctx = context();
    const ApplyResult applied = ApplySettings(ctx, changedSettings(), PointerMode::Apply);
    // A pointer failure is kept out of the status: the apply still counts as done, and the error
    // is carried separately in pointerError.
    EXPECT_TRUE(applied.ok());
    ASSERT_TRUE(applied.pointerError);
    EXPECT_EQ(applied.pointerError->code, std::errc::read_only_file_system);
    EXPECT_EQ(mouse.memory().settings, BuildSettingsReport(changedSettings()));

    SettingsRecord settings;
    MacroLibrary library;
    const ReadBackResult read = ReadBackSettings(ctx, settings, library, PointerMode::Apply);
    EXPECT_TRUE(read.ok());
    ASSERT_TRUE(read.pointerError);
    EXPECT_EQ(read.pointerError->message, "pointer.ini: read-only");

    // Once the refusal is cleared, the same apply reports no pointer error, so the error came from
    // the refusal alone.
    pointer.refusal.reset();
    EXPECT_FALSE(ApplySettings(ctx, changedSettings(), PointerMode::Apply).pointerError);
}

// One row of the apply-failure table. An empty status means success. The waits are expected in
// order, the two counts are Set transfers per report ID, and downloadBinWritten says whether
// download.bin was replaced.
struct ApplyCase {
    const char* name;
    std::function<void(VirtualMouse&)> fault;
    std::error_code status; // none: done
    std::optional<UserMessage> message;
    std::vector<long> waits;
    int report3Sets;
    int report4Sets;
    bool downloadBinWritten;
};

TEST_F(TransferTest, ApplyFailuresStopWhereTheyHappen)
{
    const auto error = [](int entry) {
        return TableMessage(entry, MessageFail, MessageIcon::Error);
    };
    const auto done = TableMessage(MessageDownloadComplete, MessageSucceed, MessageIcon::None);
    // Four waits after the four refusals of report 3, then the usual pause before report 4.
    std::vector<long> fourRetriesThenPause(4, 300);
    fourRetriesThenPause.push_back(300);
    // The pause after report 3 comes first, then five waits for report 4's refusals.
    std::vector<long> pauseThenFiveRetries{300};
    pauseThenFiveRetries.insert(pauseThenFiveRetries.end(), kRetryWaits.begin(), kRetryWaits.end());
    // Report 4 taken at the fifth try: the pause plus four retry waits, which is the list above
    // minus its last entry.
    std::vector<long> pauseThenFourRetries(pauseThenFiveRetries.begin(),
                                           pauseThenFiveRetries.end() - 1);

    // When a failure comes after report 3 was sent, the single 300 ms pause still appears. A
    // missing mouse and a refused report 3 stop before the pause.
    const ApplyCase cases[] = {
        {"no mouse",
         [](VirtualMouse& m) { m.unplug(); },
         Errc::NoMouse,
         std::nullopt,
         {},
         0,
         0,
         false},
        {"report 3 refused five times",
         [](VirtualMouse& m) { m.refuseSets(3, VirtualMouse::kForever); }, Errc::DeviceRefused,
         error(MessageSetDataFailed), kRetryWaits, 5, 0, false},
        {"report 3 taken at the fifth attempt", [](VirtualMouse& m) { m.refuseSets(3, 4); },
         std::error_code(), done, fourRetriesThenPause, 5, 1, true},
        {"report 3 not readable",
         [](VirtualMouse& m) { m.failGets(3, 1); },
         Errc::DeviceRefused,
         error(MessageGetDataFailed),
         {300},
         1,
         0,
         false},
        {"mouse gone after report 3",
         [](VirtualMouse& m) { m.disconnectAfter(1); },
         Errc::Disconnected,
         error(MessageGetDataFailed),
         {300},
         1,
         0,
         false},
        {"no button-map interface",
         [](VirtualMouse& m) { m.setButtonMapInterface(VirtualMouse::ButtonMapInterface::Absent); },
         Errc::NoButtonMapInterface,
         std::nullopt,
         {300},
         1,
         0,
         false},
        // download.bin keeps the report the mouse last took.
        {"report 4 refused five times",
         [](VirtualMouse& m) { m.refuseSets(4, VirtualMouse::kForever); }, Errc::DeviceRefused,
         error(MessageDownloadFailure), pauseThenFiveRetries, 1, 5, false},
        {"report 4 taken at the fifth attempt", [](VirtualMouse& m) { m.refuseSets(4, 4); },
         std::error_code(), done, pauseThenFourRetries, 1, 5, true},
    };
    const SettingsRecord settings = changedSettings();
    const VirtualMouseMemory factory = FactoryMemory();
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualMouse faulty;
        HidMouseDevice faultyDevice(faulty);
        RecordingClock faultyClock;
        RecordingPointer faultyPointer;
        ScratchDir folder;
        TransferContext ctx{faultyDevice, faultyPointer, faultyClock,
                            folder.path() / "download.bin", nullptr};
        c.fault(faulty);
        // A known earlier content, so the test can tell whether download.bin was replaced or left
        // as it was.
        const std::vector<uint8_t> previous = {4, 1, 2, 3};
        ASSERT_TRUE(WriteFileAtomically(ctx.downloadBin, previous));

        const ApplyResult result = ApplySettings(ctx, settings, PointerMode::Apply);

        // For success rows the expected status is a default error_code, so code() must compare
        // equal to "no error".
        EXPECT_EQ(result.status.code(), c.status) << result.status.message();
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(waitsOf(faultyClock), c.waits);
        int sets3 = 0;
        int sets4 = 0;
        // The comparisons give bools that add as 0 or 1. Only Set transfers are counted, not the
        // Get that reads report 3 back.
        for (const auto& t : faulty.transfers()) {
            sets3 += t.direction == Direction::Set && t.reportId == 3;
            sets4 += t.direction == Direction::Set && t.reportId == 4;
        }
        EXPECT_EQ(sets3, c.report3Sets);
        EXPECT_EQ(sets4, c.report4Sets);
        const auto copy = ReadFileBytes(folder.path() / "download.bin", 1 << 20);
        ASSERT_TRUE(copy) << copy.message();
        // Replaced only by a report the mouse took.
        EXPECT_EQ(*copy, c.downloadBinWritten
                             ? std::vector<uint8_t>(result.report4.begin(), result.report4.end())
                             : previous);
        // On every failure, even one at report 4, the button map still holds the factory contents.
        if (c.status) {
            EXPECT_EQ(faulty.memory().buttonMap, factory.buttonMap);
        }
        // The pointer settings go to the desktop whether or not the mouse is there.
        EXPECT_EQ(faultyPointer.read().speed, 20);
        // The device is closed whichever step failed.
        EXPECT_FALSE(faultyDevice.isOpen());
    }
}

// Transfers here run: set 3, get 3, refused set 4, and then the mouse is gone after three
// transfers. So the waits are the pause and one retry wait, and the retry finds the mouse
// disconnected instead of trying four more times.
TEST_F(TransferTest, UnpluggedMouseIsNotTriedAgainAndTheResultSaysSo)
{
    // Report 4 is refused once; the mouse is gone by the retry.
    mouse.refuseSets(4, 1);
    mouse.disconnectAfter(3);
    auto ctx = context();
    const ApplyResult result = ApplySettings(ctx, changedSettings(), PointerMode::Leave);

    EXPECT_EQ(result.status.code(), Errc::Disconnected);
    EXPECT_EQ(result.failedStep, TransferStep::SetReport4);
    EXPECT_EQ(waitsOf(clock), (std::vector<long>{300, 300})) << "no retries into the void";
    EXPECT_FALSE(device.isOpen());

    // Gone during the pause between the reports: told apart from a mouse without the
    // interface for report 4.
    VirtualMouse leaving;
    // The mouse goes after set 3 and get 3, during the pause. Opening report 4's interface then
    // fails, and this must read as Disconnected.
    leaving.disconnectAfter(2);
    HidMouseDevice leavingDevice(leaving);
    // The empty path and null backup store mean no download.bin is written and no backup is kept.
    TransferContext leavingContext{leavingDevice, pointer, clock, {}, nullptr};
    const ApplyResult left = ApplySettings(leavingContext, changedSettings(), PointerMode::Leave);
    EXPECT_EQ(left.status.code(), Errc::Disconnected);
    VirtualMouse partial;
    partial.setButtonMapInterface(VirtualMouse::ButtonMapInterface::Absent);
    HidMouseDevice partialDevice(partial);
    TransferContext partialContext{partialDevice, pointer, clock, {}, nullptr};
    EXPECT_EQ(ApplySettings(partialContext, changedSettings(), PointerMode::Leave).status.code(),
              Errc::NoButtonMapInterface);

    // A refusal alone is no disconnection.
    VirtualMouse refusing;
    // A mouse that refuses every set stays plugged in, so the result is DeviceRefused.
    refusing.refuseSets(3, VirtualMouse::kForever);
    HidMouseDevice refusingDevice(refusing);
    TransferContext refusingContext{refusingDevice, pointer, clock, {}, nullptr};
    EXPECT_EQ(ApplySettings(refusingContext, changedSettings(), PointerMode::Leave).status.code(),
              Errc::DeviceRefused);
}

TEST_F(TransferTest, ApplyWithoutPointerLeavesTheDesktopAlone)
{
    auto ctx = context();
    EXPECT_TRUE(ApplySettings(ctx, changedSettings(), PointerMode::Leave).ok());
    // PointerMode::Leave never writes to the desktop pointer settings.
    EXPECT_EQ(pointer.sets, 0);
}

TEST_F(TransferTest, ButtonRecordsThatDoNotFitAreNotSentAtAll)
{
    SettingsRecord settings = changedSettings();
    // Index 0, which is button 1, is skipped. Indices 1 to 9 are buttons 2 to 10, each with a
    // full-length macro, so nine full macros are asked for where eight fit.
    for (int button = 1; button < kButtonCount; ++button) {
        settings.RegionValues[button] = FunctionCode(ButtonFunction::Macro);
        settings.MacroImageLength[button] = kMaxMacroImageLength;
        for (int record = 0; record < kMaxMacroRecords; ++record) {
            settings.MacroImage[button][record * kRecordSize] = 0x60; // KeyDown
        }
    }
    auto ctx = context();
    const ApplyResult result = ApplySettings(ctx, settings, PointerMode::Apply);

    EXPECT_EQ(result.status.code(), Errc::DoesNotFit);
    EXPECT_EQ(result.overflowButton, 10); // 8 x 250 bytes fill the 2000-byte area exactly
    ASSERT_TRUE(result.message);
    EXPECT_EQ(MessageCaption(*result.message, Language::English), "Failed");
    EXPECT_NE(MessageText(*result.message, Language::English).find("Button 10"), std::string::npos);
    // The size check runs before any transfer. Nothing reaches the mouse, and download.bin is
    // never created, yet the pointer settings are still applied (speed 20).
    EXPECT_TRUE(mouse.transfers().empty());
    EXPECT_EQ(mouse.memory().settings, FactoryMemory().settings);
    EXPECT_FALSE(downloadBin());
    EXPECT_EQ(pointer.read().speed, 20);
}

TEST_F(TransferTest, UploadOfABackupPutsItsBytesBack)
{
    VirtualMouseMemory saved = FactoryMemory();
    saved.settings[1] = 4;
    saved.buttonMap[100] = 0x5A;
    auto ctx = context();
    // The raw reports are sent exactly as given, with no SettingsRecord and no pointer update, so
    // pointer.sets stays 0.
    EXPECT_TRUE(UploadReports(ctx, saved.settings, saved.buttonMap).ok());
    EXPECT_EQ(mouse.memory().settings, saved.settings);
    EXPECT_EQ(mouse.memory().buttonMap, saved.buttonMap);
    EXPECT_EQ(pointer.sets, 0);
}

TEST_F(TransferTest, ReadBackOfTheFactoryUploadGivesTheFactoryCodes)
{
    SettingsRecord settings;
    settings[XDpi] = 5; // overwritten by the defaults, then by the mouse
    MacroLibrary library;
    auto ctx = context();
    // The record is reset to the defaults before the mouse's reports are decoded into it, so the 5
    // set above does not survive.
    const ReadBackResult result = ReadBackSettings(ctx, settings, library, PointerMode::Apply);

    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.message);
    // As with apply, one pause separates reading report 3 from reading report 4.
    EXPECT_EQ(waitsOf(clock), std::vector<long>{300});
    // The expected function code for each of the ten buttons after decoding the factory button
    // map, in button order.
    const int32_t factoryCodes[] = {1, 2, 3, 4, 5, 26, 6, 22, 23, 28};
    for (int button = 0; button < kButtonCount; ++button) {
        EXPECT_EQ(settings.RegionValues[button], factoryCodes[button]) << "button " << button + 1;
    }
    EXPECT_EQ(settings[Rate500Hz], 1);
    EXPECT_EQ(settings[Rate125Hz] + settings[Rate250Hz] + settings[Rate1000Hz], 0);
    EXPECT_EQ(settings[HShine], 1);
    EXPECT_EQ(settings[XDpi], 1);
    for (const Region on : {AlwaysOn1, AlwaysOn2, AlwaysOn3}) {
        EXPECT_EQ(settings[on], 1);
    }
    for (const Region level : {RLED, YLED, GLED}) {
        EXPECT_EQ(settings[level], 1);
    }
    EXPECT_EQ(library.MacroCount, 0u);
    // The factory button map holds no macros, so the library stays empty and the result says
    // nothing was decoded.
    EXPECT_FALSE(result.macrosDecoded);
    // The desktop got the pointer settings of the defaults: speed 10, 3 lines, 600 ms.
    EXPECT_EQ(pointer.read().speed, 10);
    EXPECT_EQ(pointer.read().wheelLines, 3);
    EXPECT_EQ(pointer.read().doubleClickMs, 600u);
    EXPECT_FALSE(device.isOpen());

    // The raw reports are kept for a later restore.
    ASSERT_TRUE(result.backup);
    // A successful read-back keeps exactly one backup of the raw reports in the fixture's store.
    const auto kept = backups.list();
    ASSERT_EQ(kept.size(), 1u);
    // Named from the injected clock: the read began at its start, and report 4 came 300 ms on.
    EXPECT_EQ(kept[0].name, "reports-20240501-093000300-00000001.bin");
    // The backup's time is the clock's start plus one transfer wait, the moment report 4 was read.
    EXPECT_EQ(kept[0].time, RecordingClock::kStart + kTransferWait);
    const Result<DeviceBackup> loaded = BackupStore::load(kept[0].path);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    EXPECT_EQ(loaded->report3, FactoryMemory().settings);
    EXPECT_EQ(loaded->report4, FactoryMemory().buttonMap);
}

TEST_F(TransferTest, ReadBackReturnsWhatApplySent)
{
    const SettingsRecord sent = changedSettings();
    auto ctx = context();
    ASSERT_TRUE(ApplySettings(ctx, sent, PointerMode::Leave).ok());

    SettingsRecord settings;
    MacroLibrary library;
    ASSERT_TRUE(ReadBackSettings(ctx, settings, library, PointerMode::Leave).ok());
    // Button 1 (index 0) is left out, and only buttons 2 to 10 are compared.
    for (int button = 1; button < kButtonCount; ++button) {
        EXPECT_EQ(settings.RegionValues[button], sent.RegionValues[button]) << button;
    }
    // The combination comes back with its two keys in the opposite order from how changedSettings
    // stored them.
    EXPECT_EQ(settings.KeyCombo[4], (KeyCombination{kKeyLCtrl, kKeyA}));
    EXPECT_EQ(settings[XDpi], 3);
    EXPECT_EQ(settings[Rate1000Hz], 1);
    EXPECT_EQ(pointer.sets, 0);
}

TEST_F(TransferTest, ReadBackFailuresReportAndKeepNoBackup)
{
    const auto error = TableMessage(MessageGetDataFailed, MessageFail, MessageIcon::Error);
    // One row of the read-back failure table. report3Decoded says whether the mouse's report 3
    // reached the record before the failure.
    const struct {
        const char* name;
        std::function<void(VirtualMouse&)> fault;
        std::error_code status; // none: done
        std::optional<UserMessage> message;
        std::vector<long> waits;
        bool report3Decoded;
    } cases[] = {
        {"no mouse", [](VirtualMouse& m) { m.unplug(); }, Errc::NoMouse, std::nullopt, {}, false},
        {"report 3 not readable",
         [](VirtualMouse& m) { m.failGets(3, 1); },
         Errc::DeviceRefused,
         error,
         {},
         false},
        {"no button-map interface",
         [](VirtualMouse& m) { m.setButtonMapInterface(VirtualMouse::ButtonMapInterface::Absent); },
         Errc::NoButtonMapInterface,
         std::nullopt,
         {300},
         true},
        {"report 4 not readable",
         [](VirtualMouse& m) { m.failGets(4, 1); },
         Errc::DeviceRefused,
         error,
         {300},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualMouse faulty;
        VirtualMouseMemory memory = FactoryMemory();
        // A value unlike the default XDpi of 1, so a decoded report 3 can be told apart from the
        // defaults.
        memory.settings[1] = 4; // XDpi 4
        faulty.setMemory(memory);
        HidMouseDevice faultyDevice(faulty);
        RecordingClock faultyClock;
        RecordingPointer faultyPointer;
        ScratchDir folder;
        BackupStore store(folder.path());
        TransferContext ctx{faultyDevice, faultyPointer, faultyClock, {}, &store};
        c.fault(faulty);

        SettingsRecord settings;
        MacroLibrary library;
        const ReadBackResult result = ReadBackSettings(ctx, settings, library, PointerMode::Apply);

        EXPECT_EQ(result.status.code(), c.status) << result.status.message();
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(waitsOf(faultyClock), c.waits);
        // When report 3 was decoded, XDpi holds the mouse's 4; otherwise the defaults remain and
        // it is 1.
        EXPECT_EQ(settings[XDpi], c.report3Decoded ? 4 : 1);
        // Report 4 is never decoded in any of these cases, so button 7 keeps its default.
        EXPECT_EQ(settings[Button7], DefaultSettings[Button7]);
        EXPECT_FALSE(result.backup);
        // A backup needs both reports read, so every failure leaves the store empty.
        EXPECT_TRUE(store.list().empty());
        EXPECT_EQ(faultyPointer.read().speed, 10); // defaults applied in any case
        EXPECT_FALSE(faultyDevice.isOpen());
    }
}

} // namespace
} // namespace bexlan
