/*
 * Renders the skin pictures by slot and writes them to disk. render maps each fixed slot to the
 * drawing function for its window, page and look, and three runs of slots to the title pictures in
 * three languages. renderSkin sets the shared pixel scale around render and takes the file name
 * for the same scale. writeSkin chooses the encoder from the file name and writes through a save
 * file.
 */
#include "skin_set.h"

#include "chrome.h"
#include "key_skins.h"
#include "macro_skins.h"
#include "main_skins.h"
#include "titles.h"

#include "dispatch/window_regions.h"

#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

namespace skingen {

using bexlan::Language;

namespace {

// The "_CH" picture serves the Turkish interface, "_TW" the Chinese one, "_EN" English.
constexpr std::array<Language, 3> kPictureLanguages = {
    Language::Turkish, Language::TraditionalChinese, Language::English};

QSize sizeOf(bexlan::Size size)
{
    return QSize(size.width, size.height);
}

QImage render(int slot)
{
    switch (slot) {
    case bexlan::MainMask:
        return drawMask(sizeOf(bexlan::kMainWindowSize));
    case bexlan::MainNormal:
        return drawMainPage(MainPage::Basic, Look::Normal);
    case bexlan::MainOver:
        return drawMainPage(MainPage::Basic, Look::On);
    case bexlan::MainDown:
        return drawMainPage(MainPage::Basic, Look::Hot);
    case bexlan::AdvancedNormal:
        return drawMainPage(MainPage::Advanced, Look::Normal);
    case bexlan::AdvancedOver:
        return drawMainPage(MainPage::Advanced, Look::On);
    case bexlan::AdvancedDown:
        return drawMainPage(MainPage::Advanced, Look::Hot);
    case bexlan::ColorNormal:
        return drawMainPage(MainPage::Color, Look::Normal);
    case bexlan::ColorOver:
        return drawMainPage(MainPage::Color, Look::On);
    case bexlan::ColorDown:
        return drawMainPage(MainPage::Color, Look::Hot);
    case bexlan::SingleKeyMask:
        return drawMask(sizeOf(bexlan::kKeyWindowSize));
    case bexlan::SingleKeyNormal:
        return drawKeyWindow(Look::Normal);
    case bexlan::SingleKeyOver:
        return drawKeyWindow(Look::On);
    case bexlan::SingleKeyDown:
        return drawKeyWindow(Look::Hot);
    case bexlan::MacroMask:
        return drawMask(sizeOf(bexlan::kMacroWindowSize));
    case bexlan::MacroDown:
        return drawMacroHot();
    case bexlan::MacroNormal:
        return drawEditorBase();
    case bexlan::MacroChoice:
        return drawChooserBase();
    case bexlan::ArrowUp:
        return drawThumb(Direction::Up);
    case bexlan::ArrowDown:
        return drawThumb(Direction::Down);
    case bexlan::ButtonFrames:
        return drawButtonFrames();
    case bexlan::CheckFrames:
        return drawCheckFrames();
    default:
        break;
    }
    // Within each title run, the slot's offset from the run's first slot indexes
    // kPictureLanguages.
    const int languages = static_cast<int>(kPictureLanguages.size());
    if (slot >= bexlan::MainIconFirst && slot < bexlan::MainIconFirst + languages) {
        return drawMainTitle(kPictureLanguages[slot - bexlan::MainIconFirst]);
    }
    if (slot >= bexlan::MacroIconFirst && slot < bexlan::MacroIconFirst + languages) {
        return drawMacroTitle(MacroTitle::Editor, kPictureLanguages[slot - bexlan::MacroIconFirst]);
    }
    if (slot >= bexlan::MacroSelectFirst && slot < bexlan::MacroSelectFirst + languages) {
        return drawMacroTitle(MacroTitle::Chooser,
                              kPictureLanguages[slot - bexlan::MacroSelectFirst]);
    }
    // A slot outside every case and run yields a null QImage.
    return QImage();
}

} // namespace

Skin renderSkin(int slot, int scale)
{
    // The pixel scale is shared drawing state. It is set only for this render and put back to 1
    // afterwards, so a scale-2 call does not leak into later renders.
    setPixelScale(scale);
    Skin skin{slot, QString::fromStdString(bexlan::SkinFileName(slot, scale)), render(slot)};
    setPixelScale(1);
    return skin;
}

std::vector<Skin> renderSkins()
{
    std::vector<Skin> skins;
    skins.reserve(kSkinCount);
    // The vector's index equals the slot number, which the preview code relies on when it indexes
    // skins directly.
    for (int slot = 0; slot < kSkinCount; ++slot) {
        skins.push_back(renderSkin(slot, 1));
    }
    return skins;
}

QString writeSkin(const Skin& skin, const QString& directory)
{
    if (!QDir().mkpath(directory)) {
        return QStringLiteral("cannot create %1").arg(directory);
    }
    const QString path = QDir(directory).filePath(skin.fileName);
    // Any name ending neither in .bmp nor .png is written as JPEG.
    const QByteArray format = skin.fileName.endsWith(QLatin1String(".bmp"))   ? "bmp"
                              : skin.fileName.endsWith(QLatin1String(".png")) ? "png"
                                                                              : "jpeg";
    // QSaveFile writes to a temporary file; commit replaces the target, and cancelWriting leaves
    // the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    }
    QImageWriter writer(&file, format);
    if (format == "jpeg") {
        writer.setQuality(95);
        writer.setOptimizedWrite(true);
    }
    // A PNG of few colours (the masks) is written with a palette, so that it decodes into a
    // quarter of the memory.
    QImage picture = skin.image;
    // The first conversion only counts colours. At 16 or fewer colours the picture is written
    // indexed, and threshold dithering gives each pixel a palette colour without error diffusion.
    if (format == "png" && picture.convertToFormat(QImage::Format_Indexed8).colorCount() <= 16) {
        picture = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    }
    if (!writer.write(picture)) {
        file.cancelWriting();
        return QStringLiteral("cannot encode %1: %2").arg(path, writer.errorString());
    }
    if (!file.commit()) {
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    }
    return QString();
}

} // namespace skingen
