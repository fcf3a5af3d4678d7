#include "gui/fonts.h"

#include <QFontMetricsF>
#include <QStringList>

namespace bexlan {

namespace {

QFont arial(int pixelHeight)
{
    // Qt tries a font's families in order for each glyph, and the substitutes of "Arial" only
    // after all of them: its stand-ins come first by name, then Debian's default sans for
    // systems without them, and only then the Chinese faces, which also carry Latin glyphs.
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                 QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")} +
                     ChineseFamilies());
    // A negative Windows height is the character height without internal leading: the
    // pixel size of the em square.
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Thin);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

QStringList ChineseFamilies()
{
    return {QStringLiteral("AR PL UMing TW")};
}

void InstallFontSubstitutions()
{
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    // The narrow face texts fall back to before they are made smaller.
    QFont::insertSubstitution(QStringLiteral("Arial Narrow"),
                              QStringLiteral("Liberation Sans Narrow"));
    const QString song = QStringLiteral("AR PL UMing TW");
    QFont::insertSubstitution(QStringLiteral("SimSun"), song);
    QFont::insertSubstitution(QStringLiteral("宋体"), song);
}

Fonts CreateFonts()
{
    return Fonts{arial(17), arial(11)};
}

void OpenFaces(const Fonts& fonts)
{
    for (const QFont& font : {fonts.LargeFont, fonts.SmallFont}) {
        QFont narrow = font;
        narrow.setFamilies({QStringLiteral("Arial Narrow")});
        for (const QFont& face : {font, narrow}) {
            static_cast<void>(QFontMetricsF(face).horizontalAdvance(QStringLiteral("Ag")));
        }
    }
}

} // namespace bexlan
