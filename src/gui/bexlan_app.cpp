#include "gui/bexlan_app.h"

#include "control/held_prompts.h"
#include "device/backup_store.h"
#include "device/transfer_lock.h"
#include "gui/app_icon.h"
#include "gui/drawing.h"
#include "gui/fonts.h"
#include "gui/keyboard_relay.h"
#include "gui/main_window.h"
#include "gui/prompts.h"
#include "gui/single_instance.h"
#include "gui/skin_images.h"
#include "launch/mouse_connection.h"
#include "launch/start_language.h"
#include "system/app_paths.h"
#include "system/clock.h"
#include "system/pointer_settings.h"
#include "text/display_texts.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <future>
#include <memory>
#include <optional>

namespace bexlan {

namespace {

constexpr int kScreenshotQuality = 50;

void reportMissingSkin(Prompts& prompts, const std::filesystem::path& path)
{
    // Nothing has chosen a language yet, so the text is Turkish, with the path on its own line.
    const std::string_view text =
        DisplayText(TextTable::MessageTable, MessageFileMissing, Language::Turkish);
    prompts.message(std::string(text) + "\n" + FromFilesystemPath(path).toStdString(), "Error",
                    MessageIcon::None);
}

// The window's frame at `ratio` with its controls on it, as grab() would give it, without
// composing the frame a second time.
QImage windowPicture(CBexlanDlg& window, qreal ratio)
{
    QImage picture = window.takeFrame(ratio);
    QPainter painter(&picture);
    for (QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isHidden()) {
            control->render(&painter, control->pos());
        }
    }
    return picture;
}

int saveScreenshot(CBexlanDlg& window, const WindowMask& mask, const LaunchOptions& options)
{
    window.controller().showPage(options.page);
    window.controller().setLanguage(options.language.value_or(Language::Turkish));
    // The frame carries the mask's outside colour around the shape: that colour becomes the
    // picture's transparent one, as it is the window's colour key on screen.
    if (const Status saved =
            SaveColourKeyedPng(windowPicture(window, options.scale), mask.outsideColour(),
                               FromFilesystemPath(*options.screenshot), kScreenshotQuality);
        !saved) {
        std::fprintf(stderr, "bexlan: cannot save %s: %s\n", options.screenshot->c_str(),
                     saved.message().c_str());
        return 1;
    }
    return 0;
}

} // namespace

CBexlanApp::CBexlanApp(LaunchOptions options, Prompts& prompts)
    : m_options(std::move(options)), m_prompts(prompts)
{
}

int CBexlanApp::InitInstance()
{
    const AppPaths paths = AppPaths::Detect(m_options.paths);
    // One window per user folder: two would each apply their own view over the other's.
    // A screenshot opens none.
    std::optional<SingleInstance> instance;
    if (!m_options.screenshot) {
        instance.emplace(paths);
        if (instance->claim() == SingleInstance::Role::Second) {
            std::printf("bexlan: the window is already open; it was brought to the front\n");
            return 0;
        }
    }
    KeepDialogSettingsIn(paths.configDirectory());
    // A screenshot opens no window to carry it.
    if (!m_options.screenshot) {
        QApplication::setWindowIcon(AppIcon(paths.dataDirectory()));
    }

    InstallFontSubstitutions();
    const Fonts fonts = CreateFonts();
    // Reading the font database and opening the faces takes a while; it happens on another
    // thread while the skins are checked and the mouse is read.
    std::future<void> fontsOpened = std::async(std::launch::async, [&fonts] { OpenFaces(fonts); });

    SkinImages skins(paths.skinsDirectory());
    if (const std::optional<int> missing = skins.firstMissing()) {
        reportMissingSkin(m_prompts, skins.pathOf(*missing));
        return 1;
    }
    // The first frame's pictures decode on the other cores while the fonts, the window and
    // the mouse are being set up.
    const bool advanced = m_options.screenshot && m_options.page == Page::Advanced;
    const Language desktop = DesktopLanguage(ProcessEnvironment);
    const Language language = WindowLanguage(m_options, paths.configFile(), desktop);
    // A window draws at its screen's density; a screenshot at the one asked for.
    qreal ratio = m_options.scale;
    if (!m_options.screenshot) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            ratio = screen->devicePixelRatio();
        }
    }
    // The "on" picture before the background: only its regions are kept, and the whole of it
    // is gone before the frame is made.
    skins.Prefetch({MainMask, advanced ? AdvancedOver : MainOver,
                    advanced ? AdvancedNormal : MainNormal,
                    MainIconFirst + static_cast<int>(language), ArrowDown},
                   ratio);

    if (const Status folders = paths.ensureWritableDirectories(); !folders) {
        std::fprintf(stderr, "bexlan: %s\n", folders.message().c_str());
    }

    // The virtual mouse keeps its memory where bexlanctl finds it too.
    Result<std::unique_ptr<HidBackend>> backend = OpenMouseBackend(m_options, paths);
    if (!backend) {
        std::fprintf(stderr, "bexlan: %s\n", backend.message().c_str());
        return 1;
    }
    const std::unique_ptr<Clock> clock = TransferClock(m_options.mouse);
    // bexlanctl's transfers take real time, even to the virtual mouse.
    SystemClock lockClock;
    TransferLock transferLock(TransferLockFile(m_options, paths), lockClock);
    const std::unique_ptr<PointerSettings> pointer =
        OpenPointerSettings(paths.pointerSettingsFile());

    // Every read of the mouse keeps its raw reports, so what it held can be put back later.
    BackupStore backups(paths.stateDirectory() / "backups");
    // The relay lets the macro windows capture every key; a screenshot opens none.
    std::unique_ptr<KeyboardRelay> relay;
    if (!m_options.screenshot) {
        relay = std::make_unique<KeyboardRelay>();
    }
    // What the start has to say comes with the window, not in bare boxes before it.
    HeldPrompts prompts(m_prompts);
    MainServices services{prompts,
                          **backend,
                          *pointer,
                          *clock,
                          paths,
                          &backups,
                          m_options.mouse == MouseSource::Virtual,
                          desktop};
    services.virtualMouseState = VirtualMouseStateFile(m_options, paths);
    services.transferLock = &transferLock;
    auto window =
        std::make_unique<CBexlanDlg>(MainWindowServices{skins, fonts, services, relay.get()});
    // The window takes its size and shape from the mask; one that does not decode is as good
    // as missing. Asked only now, so the set-up above runs while the mask decodes; nothing
    // has been shown or read from the mouse yet.
    const WindowMask* mask = skins.mask(MainMask, ratio);
    if (mask == nullptr) {
        reportMissingSkin(m_prompts, skins.pathOf(MainMask));
        return 1;
    }
    prompts.hold();
    window->initialise(language, ratio);
    if (m_options.screenshot) {
        prompts.release();
        return saveScreenshot(*window, *mask, m_options);
    }
    // Runs once the window's own loop does, with the window shown and owning the boxes.
    QTimer::singleShot(0, window.get(), [&prompts] { prompts.release(); });
    if (instance) {
        QObject::connect(&*instance, &SingleInstance::activated, window.get(),
                         [&window] { BringToFront(*window); });
    }
    window->exec();
    // The relay goes before the window does.
    relay.reset();
    return 0;
}

} // namespace bexlan
