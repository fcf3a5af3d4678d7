/*
 * Times two whole exchanges with a virtual mouse through a HID device. ApplySettings uploads a
 * busy settings record, with and without a download.bin copy, and ReadBackSettings decodes reports
 * preloaded into the mouse's memory. Both run with a clock that adds each requested wait to a
 * running total instead of sleeping, and with pointer settings that answer fixed values and accept
 * every change. Each iteration clears the mouse's recorded transfers before the next one, and
 * after the loop the total wait is reported per iteration.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/button_functions.h"
#include "device/transfer_sequences.h"
#include "device/virtual_mouse.h"
#include "system/clock.h"
#include "system/pointer_settings.h"

namespace bexlan {
namespace {

// Waits cost nothing, so what is measured is the time beyond the mandated pauses.
class CountingClock : public Clock {
public:
    void sleepFor(Duration wait) override { m_waited += wait; }
    // Wall time starts at the clock's epoch and moves only by the waits recorded so far, so code
    // that reads it sees the pauses as having passed.
    WallTime wallTime() const override { return WallTime{} + m_waited; }
    Duration waited() const { return m_waited; }

private:
    // Never reset, so it sums the waits of every iteration; reportWaits divides it back down.
    Duration m_waited{};
};

class NoPointer : public PointerSettings {
public:
    int32_t speed() const override { return 10; }
    Status setSpeed(int32_t) override { return {}; }
    int32_t wheelScrollLines() const override { return 3; }
    Status setWheelScrollLines(int32_t) override { return {}; }
    uint32_t doubleClickTime() const override { return 500; }
    Status setDoubleClickTime(uint32_t) override { return {}; }
    bool acceleration() const override { return false; }
    Status setAcceleration(bool) override { return {}; }
};

SettingsRecord busySettings()
{
    SettingsRecord settings;
    ResetToDefaults(settings);
    // Seven full macros and two single records: close to the largest report 4 that fits.
    for (int button = 1; button <= 7; ++button) {
        settings.RegionValues[button] = FunctionCode(ButtonFunction::Macro);
        settings.MacroImageLength[button] = kMaxMacroImageLength;
        for (int record = 0; record < kMaxMacroRecords; ++record) {
            settings.MacroImage[button][record * kRecordSize] = 0x60;
        }
    }
    return settings;
}

void reportWaits(benchmark::State& state, const CountingClock& clock)
{
    // kAvgIterations divides the running total by the iteration count: 1000 iterations that waited
    // 50,000 units in all report 50.
    state.counters["mandated_wait_ms"] = benchmark::Counter(
        static_cast<double>(clock.waited().count()), benchmark::Counter::kAvgIterations);
}

// download.bin goes to a temporary folder when `withDownloadBin` is set, as in the program.
void BM_ApplySettings(benchmark::State& state)
{
    // Arg(0) and Arg(1) below give the two cases, without and with the download.bin path.
    const bool withDownloadBin = state.range(0) != 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "bexlan-apply-bench";
    std::filesystem::create_directories(folder);
    VirtualMouse mouse;
    HidMouseDevice device(mouse);
    NoPointer pointer;
    CountingClock clock;
    TransferContext context{device, pointer, clock,
                            withDownloadBin ? folder / "download.bin" : std::filesystem::path{},
                            nullptr};
    const SettingsRecord settings = busySettings();
    for (auto _ : state) {
        const ApplyResult result = ApplySettings(context, settings, PointerMode::Apply);
        // The benchmark library expects the loop to be left after SkipWithError; break still
        // reaches the wait report and the folder removal.
        if (!result.ok()) {
            state.SkipWithError("the upload did not complete");
            break;
        }
        // Each iteration starts from an empty transfer record instead of adding to the previous
        // ones.
        mouse.clearTransfers();
    }
    reportWaits(state, clock);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ApplySettings)->ArgName("download_bin")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReadBackSettings(benchmark::State& state)
{
    VirtualMouse mouse;
    HidMouseDevice device(mouse);
    NoPointer pointer;
    CountingClock clock;
    TransferContext context{device, pointer, clock, {}, nullptr};
    {
        const SettingsRecord settings = busySettings();
        // The inner scope keeps the built record apart from the one declared below, so the
        // read-back fills a separate object from memory that holds both reports.
        mouse.setMemory({BuildSettingsReport(settings), BuildButtonMapReport(settings).report});
    }
    SettingsRecord settings;
    MacroLibrary library;
    for (auto _ : state) {
        const ReadBackResult result =
            ReadBackSettings(context, settings, library, PointerMode::Apply);
        if (!result.ok()) {
            state.SkipWithError("the read-back did not complete");
            break;
        }
        mouse.clearTransfers();
    }
    reportWaits(state, clock);
}
BENCHMARK(BM_ReadBackSettings)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace bexlan
