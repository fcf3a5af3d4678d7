// Profiles at the size limit (8 MiB) in three shapes: millions of short lines, one long line,
// and 100,000 sections. Goal: each parsed in under 0.3 s, and `bexlanctl reports` on it with a
// peak memory under 8 times the file's size.
//
// BM_ParseAndApply times the parse and the profile's keys looked up in all three languages in
// this process. BM_ReportsCommand runs bexlanctl (beside this program) once per iteration in
// a process of its own, so its peak resident size (ru_maxrss) is the command's alone; the
// counters give the peak, the peak above that of the same command on a profile of the
// factory values, and the peak as a multiple of the file's size.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "formats/ini_file.h"
#include "formats/profile.h"

extern char** environ;

namespace {

using namespace bexlan;
namespace fs = std::filesystem;

constexpr std::size_t kSize = kMaxIniFileBytes;

enum Shape { ShortLines, LongLine, ManySections };

std::string shapeText(Shape shape)
{
    std::string text = "[Setting]\n";
    switch (shape) {
    case ShortLines:
        while (text.size() + 2 <= kSize) {
            text += "a\n";
        }
        break;
    case LongLine:
        text += "XDpi=";
        text.append(kSize - text.size() - 1, 'a');
        text += '\n';
        break;
    case ManySections: {
        text += "XDpi=0x2\n";
        const std::size_t sections = 100'000;
        const std::size_t each = (kSize - text.size()) / sections;
        char header[32];
        for (std::size_t i = 1; i < sections; ++i) {
            std::snprintf(header, sizeof header, "[Section%06zu]\nkey=", i);
            text += header;
            text.append(each - std::string_view(header).size() - 1, 'v');
            text += '\n';
        }
        break;
    }
    }
    return text;
}

// The shapes and what the commands write, in a folder of this run that goes when it ends.
struct ScratchFolder {
    fs::path path =
        fs::temp_directory_path() / ("bexlan_big_profile_" + std::to_string(::getpid()));
    ScratchFolder() { fs::create_directories(path); }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

fs::path shapeFile(Shape shape)
{
    static const ScratchFolder folder;
    const fs::path path = folder.path / ("shape" + std::to_string(shape) + ".ini");
    if (!fs::exists(path)) {
        std::ofstream(path, std::ios::binary) << shapeText(shape);
    }
    return path;
}

void BM_ParseAndApply(benchmark::State& state)
{
    const fs::path path = shapeFile(static_cast<Shape>(state.range(0)));
    auto library = std::make_unique<MacroLibrary>();
    const SettingsRecord factory = BuiltInFactoryRecord();
    for (auto _ : state) {
        const auto file = IniFile::Load(path, CodePage::Windows1254);
        if (!file) {
            state.SkipWithError(file.message().c_str());
            return;
        }
        for (const Language language :
             {Language::Turkish, Language::TraditionalChinese, Language::English}) {
            SettingsRecord record;
            benchmark::DoNotOptimize(ApplyProfile(*file, language, 0, factory, record, *library));
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
}
BENCHMARK(BM_ParseAndApply)
    ->ArgName("shape")
    ->Arg(ShortLines)
    ->Arg(LongLine)
    ->Arg(ManySections)
    ->Unit(benchmark::kMillisecond);

struct ChildRun {
    bool ok = false;
    double seconds = 0;
    long peakKiB = 0;
};

// Spawns `argv` and waits for it.
ChildRun spawnAndWait(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    ChildRun run;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (::wait4(child, &status, 0, &usage) == child) {
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            run.peakKiB = usage.ru_maxrss;
        }
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

fs::path programFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// Linux keeps the resident size a process had before exec in its ru_maxrss, so a command
// spawned straight from this (large) process would report our size. A fresh copy of this
// program, still small, spawns the command instead and writes "<KiB> <seconds>" to a file.
// It is recognised before main() runs.
const bool kIsMeasuringHelper = [] {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string arg; std::getline(in, arg, '\0');) {
        args.push_back(arg);
    }
    if (args.size() != 4 || args[1] != "--measure-reports") {
        return false;
    }
    const std::string output = args[3] + ".r4";
    const ChildRun run = spawnAndWait(
        {(programFolder() / "bexlanctl").string(), "reports", args[2], "--report4", output});
    std::ofstream(args[3]) << (run.ok ? run.peakKiB : -1) << ' ' << run.seconds << '\n';
    std::_Exit(0);
}();

ChildRun runReports(const fs::path& profile)
{
    const fs::path result = profile.parent_path() / "measured.txt";
    fs::remove(result);
    spawnAndWait({(programFolder() / "big_profile_bench").string(), "--measure-reports",
                  profile.string(), result.string()});
    ChildRun run;
    std::ifstream(result) >> run.peakKiB >> run.seconds;
    run.ok = run.peakKiB > 0;
    return run;
}

void BM_ReportsCommand(benchmark::State& state)
{
    const fs::path path = shapeFile(static_cast<Shape>(state.range(0)));
    static const ChildRun baseline = [] {
        SettingsRecord factory;
        ResetToDefaults(factory);
        const fs::path small = shapeFile(ShortLines).parent_path() / "factory.ini";
        return SaveProfile(small, factory, Language::Turkish) ? runReports(small) : ChildRun{};
    }();
    if (!baseline.ok) {
        state.SkipWithError("bexlanctl reports failed on a small profile (is bexlanctl built?)");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        const ChildRun run = runReports(path);
        if (!run.ok) {
            state.SkipWithError("bexlanctl reports failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakKiB);
    }
    const double fileMiB = static_cast<double>(fs::file_size(path)) / (1 << 20);
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    state.counters["above_small_MiB"] = static_cast<double>(peak - baseline.peakKiB) / 1024;
    state.counters["x_file"] = static_cast<double>(peak) / 1024 / fileMiB;
}
BENCHMARK(BM_ReportsCommand)
    ->ArgName("shape")
    ->Arg(ShortLines)
    ->Arg(LongLine)
    ->Arg(ManySections)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
