// skingen: draws the 31 skin pictures of the configurator from its region tables, so the
// art always lines up with the places the program draws and hit-tests, and the program's
// icon in the sizes of the desktop's icon theme.
//
//   skingen OUTDIR [--preview DIR]
//   skingen --icons DIR
//
// OUTDIR receives the skins, each at scale 1 and at scale 2 ("@2x"); with --preview, DIR
// also receives PNG copies and composed frames of every window in every language. --icons
// writes DIR/hicolor/NxN/apps/bexlan.png.

#include "app_icon.h"
#include "preview.h"
#include "skin_set.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

QString writeAllSkins(const QString& outDir, const QString& previewDir)
{
    const std::vector<skingen::Skin> skins = skingen::renderSkins();
    for (const skingen::Skin& skin : skins) {
        if (QString error = skingen::writeSkin(skin, outDir); !error.isEmpty()) {
            return error;
        }
    }
    // One at a time: the scale-2 pictures take four times the memory.
    for (int slot = 0; slot < skingen::kSkinCount; ++slot) {
        if (QString error = skingen::writeSkin(skingen::renderSkin(slot, 2), outDir);
            !error.isEmpty()) {
            return error;
        }
    }
    return previewDir.isEmpty() ? QString() : skingen::writePreviews(skins, previewDir);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString outDir;
    QString previewDir;
    QString iconDir;
    bool usage = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--preview") && i + 1 < args.size()) {
            previewDir = args[++i];
        } else if (args[i] == QLatin1String("--icons") && i + 1 < args.size()) {
            iconDir = args[++i];
        } else if (outDir.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            outDir = args[i];
        } else {
            usage = true;
        }
    }
    // Either the skins (with their preview) or the icons.
    if (usage || outDir.isEmpty() == iconDir.isEmpty() ||
        (!iconDir.isEmpty() && !previewDir.isEmpty())) {
        std::fprintf(stderr, "usage: skingen OUTDIR [--preview DIR]\n       skingen --icons DIR\n");
        return 2;
    }

    const QString error =
        iconDir.isEmpty() ? writeAllSkins(outDir, previewDir) : skingen::writeAppIcons(iconDir);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "skingen: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
