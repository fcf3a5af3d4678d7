// Profile save and load: the document work alone, and the whole round trip through a file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "formats/profile.h"

namespace {

using namespace bexlan;

// Starts from the defaults, then gives every button key combination {4, 5, 6} and a full macro
// image whose bytes at multiples of ten are 0x60 and whose other bytes are their index: 0x60, 1, 2
// … 9, 0x60, 11; indexes past 255 wrap modulo 256.
SettingsRecord sampleRecord()
{
    SettingsRecord record;
    ResetToDefaults(record);
    for (int button = 0; button < kButtonCount; ++button) {
        record.KeyCombo[button] = {4, 5, 6};
        for (int i = 0; i < kMaxMacroImageLength; ++i) {
            record.MacroImage[button][i] = static_cast<uint8_t>(i % 10 == 0 ? 0x60 : i);
        }
    }
    record.MacroFilePath = "/home/user/.local/share/bexlan/oyun.mac";
    return record;
}

std::filesystem::path benchPath()
{
    // The process id keeps parallel runs from sharing a file; the save and load benchmarks each
    // remove it when they finish.
    return std::filesystem::temp_directory_path() /
           ("bexlan_profile_bench_" + std::to_string(::getpid()) + ".ini");
}

void BM_BuildAndSerializeProfile(benchmark::State& state)
{
    const SettingsRecord record = sampleRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildProfile(record, Language::Turkish).Serialize());
    }
}
BENCHMARK(BM_BuildAndSerializeProfile);

void BM_ParseAndApplyProfile(benchmark::State& state)
{
    // Serialized once outside the loop, so only parsing and applying are timed.
    const auto bytes = BuildProfile(sampleRecord(), Language::Turkish).Serialize();
    auto library = std::make_unique<MacroLibrary>();
    const SettingsRecord factory = BuiltInFactoryRecord();
    // record and the library live across iterations rather than being rebuilt in each one.
    SettingsRecord record;
    for (auto _ : state) {
        const IniFile file = IniFile::Parse(bytes, CodePage::Windows1254);
        benchmark::DoNotOptimize(
            ApplyProfile(file, Language::Turkish, 0, factory, record, *library));
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_ParseAndApplyProfile);

// Includes the temporary file, fsync and rename of the atomic replacement.
void BM_SaveProfileToFile(benchmark::State& state)
{
    const SettingsRecord record = sampleRecord();
    const auto path = benchPath();
    for (auto _ : state) {
        if (!SaveProfile(path, record, Language::Turkish)) {
            state.SkipWithError("save failed");
            // Leaving the loop at once stops further iterations after the error while still
            // removing the file.
            break;
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveProfileToFile)->Unit(benchmark::kMicrosecond);

void BM_LoadProfileFromFile(benchmark::State& state)
{
    const auto path = benchPath();
    // The file is written once before timing; if that fails, the benchmark returns before entering
    // its loop.
    if (!SaveProfile(path, sampleRecord(), Language::Turkish)) {
        state.SkipWithError("save failed");
        return;
    }
    auto library = std::make_unique<MacroLibrary>();
    const SettingsRecord factory = BuiltInFactoryRecord();
    SettingsRecord record;
    for (auto _ : state) {
        // Every iteration reads the file from disk again and applies it, so file access is part of
        // the measured time.
        benchmark::DoNotOptimize(
            LoadProfile(path, Language::Turkish, 0, factory, record, *library));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadProfileFromFile)->Unit(benchmark::kMicrosecond);

} // namespace
