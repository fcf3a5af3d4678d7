// Process start to first composed frame: `bexlan --screenshot` on the virtual mouse (which
// answers at once, so no mandated wait is included) and with no mouse at all, beside a plain
// Qt window that loads one skin of the same density, paints it and saves it the same way. All
// are whole processes timed from spawn to exit under the offscreen platform; their peak
// resident memory comes from the kernel's accounting of each child. The share of fitting the
// texts is in gui_frame_bench (BM_FirstFrameTextFitting).
//
// BM_StartupBesidePlainQt/<scale x 100> runs bexlan and the plain window in turns in every
// iteration and reports both and their ratios: time_ratio and rss_ratio (bexlan / plain).
// It also runs the plain window drawing one line of text over the skin (text_rss_MB,
// text_rss_ratio): what the text stack (font matching, shaping, glyphs) adds by itself.
//
// Run without arguments. The program is also the plain window: gui_startup_bench
// --plain-window SKIN OUT.png [TEXT] (at the density QT_SCALE_FACTOR gives it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path binDirectory()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::filesystem::path scratch()
{
    static const std::filesystem::path dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bexlan-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return std::filesystem::path(pattern);
    }();
    return dir;
}

struct Run {
    double seconds = 0;
    double peakMegabytes = 0;
};

// Runs a program to its end with `extraEnvironment` added; nullopt when it could not start or
// failed.
std::optional<Run> runProcess(std::vector<std::string> args,
                              std::vector<std::string> extraEnvironment = {})
{
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : extraEnvironment) {
        envp.push_back(variable.data());
    }
    for (char** variable = environ; *variable != nullptr; ++variable) {
        envp.push_back(*variable);
    }
    envp.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // ru_maxrss is in kilobytes on Linux.
    return Run{took.count(), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

std::string scaleText(double scale)
{
    std::string text = std::to_string(scale);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::optional<Run> runBexlan(double scale, const std::string& shot)
{
    return runProcess({(binDirectory() / "bexlan").string(), "--virtual-mouse", "--user-dir",
                       (scratch() / "user").string(), "--screenshot", shot, "--scale",
                       scaleText(scale)});
}

// The plain window loads the skin drawn for the density, as bexlan does.
std::optional<Run> runPlainWindow(double scale, const std::string& shot, bool withText = false)
{
    const char* skin = scale >= 1.5 ? "main_normal@2x.jpg" : "main_normal.jpg";
    std::vector<std::string> args = {(binDirectory() / "gui_startup_bench").string(),
                                     "--plain-window", (binDirectory() / "skins" / skin).string(),
                                     shot};
    if (withText) {
        args.emplace_back("Sol tuş  Sağ tuş  Orta tuş  İleri  Geri");
    }
    return runProcess(args, {"QT_SCALE_FACTOR=" + scaleText(scale)});
}

void BM_StartupBesidePlainQt(benchmark::State& state)
{
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    const std::string bexlanShot = (scratch() / "bexlan.png").string();
    const std::string plainShot = (scratch() / "plain.png").string();
    double bexlanSeconds = 0;
    double plainSeconds = 0;
    double bexlanPeak = 0;
    double plainPeak = 0;
    double textPeak = 0;
    for (auto _ : state) {
        const std::optional<Run> bexlan = runBexlan(scale, bexlanShot);
        const std::optional<Run> plain = runPlainWindow(scale, plainShot);
        const std::optional<Run> text = runPlainWindow(scale, plainShot, true);
        if (!bexlan || !plain || !text) {
            state.SkipWithError(!bexlan ? "bexlan --screenshot failed" : "the plain window failed");
            return;
        }
        textPeak = std::max(textPeak, text->peakMegabytes);
        state.SetIterationTime(bexlan->seconds);
        bexlanSeconds += bexlan->seconds;
        plainSeconds += plain->seconds;
        bexlanPeak = std::max(bexlanPeak, bexlan->peakMegabytes);
        plainPeak = std::max(plainPeak, plain->peakMegabytes);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["bexlan_ms"] = 1000 * bexlanSeconds / iterations;
    state.counters["plain_ms"] = 1000 * plainSeconds / iterations;
    state.counters["time_ratio"] = bexlanSeconds / plainSeconds;
    state.counters["bexlan_rss_MB"] = bexlanPeak;
    state.counters["plain_rss_MB"] = plainPeak;
    state.counters["rss_ratio"] = bexlanPeak / plainPeak;
    state.counters["text_rss_MB"] = textPeak;
    state.counters["text_rss_ratio"] = bexlanPeak / textPeak;
}
BENCHMARK(BM_StartupBesidePlainQt)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The same with no mouse at all: the HID search finds nothing and the factory profile loads.
void BM_BexlanNoMouseStartToFirstFrame(benchmark::State& run)
{
    const std::string program = (binDirectory() / "bexlan").string();
    const std::string user = (scratch() / "user-no-mouse").string();
    const std::string shot = (scratch() / "bexlan-no-mouse.png").string();
    for (auto _ : run) {
        if (!runProcess({program, "--user-dir", user, "--screenshot", shot})) {
            run.SkipWithError("bexlan --screenshot failed");
            break;
        }
    }
}
BENCHMARK(BM_BexlanNoMouseStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A window that is nothing but one skin, and a line of text where one is given.
class PlainWindow : public QWidget {
public:
    PlainWindow(const QImage& picture, const QString& text) : m_picture(picture), m_text(text)
    {
        setFixedSize(picture.deviceIndependentSize().toSize());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
        if (!m_text.isEmpty()) {
            painter.setPen(Qt::white);
            painter.drawText(rect(), Qt::AlignCenter, m_text);
        }
    }

private:
    QImage m_picture;
    QString m_text;
};

int plainWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QImage picture(QString::fromLocal8Bit(argv[2]));
    // A picture drawn for twice the density says so in its name, as Qt's own "@2x" files.
    if (std::strstr(argv[2], "@2x.") != nullptr) {
        picture.setDevicePixelRatio(2);
    }
    PlainWindow window(picture, argc == 5 ? QString::fromUtf8(argv[4]) : QString());
    // Saved with the same compression as bexlan's screenshots.
    return window.grab().toImage().save(QString::fromLocal8Bit(argv[3]), "png", 50) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--plain-window") == 0) {
        return plainWindow(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(scratch(), ignored);
    return 0;
}
