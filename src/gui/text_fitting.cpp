/*
 * Fits a text into a rectangle and draws it there. FitTextTo first normalises the text, then looks
 * up a process-wide cache keyed by the text, the rectangle's size, a font key and the layout. On a
 * miss it builds a QtTextMeasure and passes it to FitText, whose result gives the face, pixel size
 * and possibly elided text. QtTextMeasure measures through a painter on a 1 x 1 scratch picture,
 * using the same QTextOption that DrawFittedText later hands to drawText, so the measured and
 * drawn layouts agree. Each narrow family's installed name is resolved once and remembered in a
 * static map.
 */
#include "gui/text_fitting.h"

#include "gui/fonts.h"
#include "gui/qt_strings.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <map>
#include <optional>

namespace bexlan {

namespace {

// Tab stops lie this many average character widths apart: with an average width of 7.5 px, a stop
// every 60 px.
constexpr int kTabStopCharacters = 8;
// Keeps only the alignment bits, so wrap, tab and single-line flags never reach the QTextOption
// alignment.
constexpr int kAlignmentMask = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask;
// Taller than any window: a measured text is never squeezed by the rectangle's height.
constexpr qreal kUnboundedHeight = 100000;

// The layout is also a field of the cache key, so one text fitted both wrapped and single-line
// gets two entries.
TextLayout layoutOf(int flags)
{
    return (flags & Qt::TextWordWrap) != 0 ? TextLayout::WordWrap : TextLayout::SingleLine;
}

// Both measuring and drawing (through FittedTextOption) build their option here, so they share
// alignment, wrapping and tab distance.
QTextOption optionFor(int flags, const QFont& font)
{
    QTextOption option(static_cast<Qt::Alignment>(flags & kAlignmentMask));
    // A word wider than the rectangle (a long file name) breaks inside, rather than overflow.
    option.setWrapMode(layoutOf(flags) == TextLayout::WordWrap
                           ? QTextOption::WrapAtWordBoundaryOrAnywhere
                           : QTextOption::NoWrap);
    if ((flags & Qt::TextExpandTabs) != 0) {
        option.setTabStopDistance(kTabStopCharacters * QFontMetricsF(font).averageCharWidth());
    }
    return option;
}

// Copies the text only when Qt::TextSingleLine is set and a line break is present; otherwise the
// caller's string comes back as it is.
QString shownText(const QString& text, int flags)
{
    if ((flags & Qt::TextSingleLine) == 0 || !text.contains(QLatin1Char('\n'))) {
        return text;
    }
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

// The installed family of the narrow face of `family`, by its real name: a name Qt only
// finds through a substitution is tried after all of a font's families, the Chinese ones too.
std::optional<QString> narrowFamilyOf(const QString& family)
{
    static const std::map<QString, QString> narrowFaces = {
        {QStringLiteral("Arial"), QStringLiteral("Arial Narrow")},
        {QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Sans Narrow")},
    };
    // Remembers each narrow name's outcome, including "not installed", so the font database is
    // asked once per name.
    static std::map<QString, std::optional<QString>> installed;
    const auto narrow = narrowFaces.find(family);
    if (narrow == narrowFaces.end()) {
        return std::nullopt;
    }
    auto known = installed.find(narrow->second);
    if (known == installed.end()) {
        // Only a face that really resolves to a narrow one counts; otherwise the font
        // database would hand back the regular face under the narrow name.
        const QString resolved = QFontInfo(QFont(narrow->second)).family();
        // If the font database resolves "Arial Narrow" to a family without "Narrow" in its name,
        // nullopt is stored instead.
        known = installed
                    .emplace(narrow->second, resolved.contains(QLatin1String("Narrow"))
                                                 ? std::optional<QString>(resolved)
                                                 : std::nullopt)
                    .first;
    }
    return known->second;
}

// Asking for the narrow face when there is none falls back to the regular font; the pixel size
// replaces any point size.
QFont faceAt(const QFont& font, const std::optional<QFont>& narrow, FontFace face, int pixelSize)
{
    QFont sized = face == FontFace::Narrow && narrow ? *narrow : font;
    sized.setPixelSize(pixelSize);
    return sized;
}

// Qt's own layout of the texts, through a painter on a scratch picture, exactly as
// QPainter::drawText lays them out.
class QtTextMeasure : public TextMeasure {
public:
    // The painter is begun on m_scratch here, which relies on m_scratch being declared before
    // m_painter.
    QtTextMeasure(const QFont& font, int flags)
        : m_font(font), m_narrow(NarrowFaceOf(font)), m_flags(flags),
          m_scratch(1, 1, QImage::Format_RGB32), m_painter(&m_scratch)
    {
    }

    bool hasNarrowFace() const override { return m_narrow.has_value(); }

    TextExtent extent(std::string_view text, FontFace face, int pixelSize, TextLayout layout,
                      int wrapWidth) override
    {
        const QFont font = faceAt(m_font, m_narrow, face, pixelSize);
        // The caller's vertical alignment is replaced by top, and wrapping follows `layout` rather
        // than the caller's flags, so the bounds start at y 0.
        int flags = m_flags & ~(Qt::TextWordWrap | Qt::AlignVertical_Mask);
        flags |= Qt::AlignTop;
        if (layout == TextLayout::WordWrap) {
            flags |= Qt::TextWordWrap;
        }
        m_painter.setFont(font);
        // The rectangle's height is effectively unbounded, so only wrapWidth limits the text; a
        // bounding width of 120.4 comes back as 120.
        const QRectF bounds = m_painter.boundingRect(QRectF(0, 0, wrapWidth, kUnboundedHeight),
                                                     FromUtf8(text), optionFor(flags, font));
        return {static_cast<int>(std::lround(bounds.width())),
                static_cast<int>(std::lround(bounds.height()))};
    }

    std::vector<std::string> wrappedLines(std::string_view text, FontFace face, int pixelSize,
                                          int wrapWidth) override
    {
        const QFont font = faceAt(m_font, m_narrow, face, pixelSize);
        const QString original = FromUtf8(text);
        QString laidOut = original;
        // Each line break becomes a line separator that QTextLayout breaks at; the swap is one
        // character for one, so laid-out positions also index `original`.
        laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(laidOut, font);
        // This layout always wraps, whatever the caller's flags say.
        layout.setTextOption(optionFor(m_flags | Qt::TextWordWrap, font));
        std::vector<std::string> lines;
        layout.beginLayout();
        // createLine returns an invalid line once all the text is placed, which ends the loop.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(wrapWidth);
            lines.push_back(original.mid(line.textStart(), line.textLength()).toStdString());
        }
        layout.endLayout();
        return lines;
    }

private:
    QFont m_font;
    std::optional<QFont> m_narrow;
    int m_flags;
    QImage m_scratch;
    QPainter m_painter;
};

// The layout is kept in its own key field, so only the font and the tab flag go into this string.
std::string fontKey(const QFont& font, int flags)
{
    // The key names only the first family; the glyphs of the others are measured too.
    std::string key = font.key().toStdString() + '|' + font.families().join(u',').toStdString();
    if ((flags & Qt::TextExpandTabs) != 0) {
        key += "|tabs";
    }
    return key;
}

} // namespace

// A function-local static: the one cache is created on first use and shared by every FitTextTo
// call.
TextFitCache& TextFits()
{
    static TextFitCache cache;
    return cache;
}

std::optional<QFont> NarrowFaceOf(const QFont& font)
{
    const std::optional<QString> family = narrowFamilyOf(font.family());
    if (!family) {
        return std::nullopt;
    }
    // Copies the font so size, weight and style carry over; only the family list changes, to the
    // narrow family followed by ChineseFamilies().
    QFont narrow = font;
    narrow.setFamilies(QStringList{*family} + ChineseFamilies());
    return narrow;
}

FittedText FitTextTo(const QRect& rect, int flags, const QString& text, const QFont& font)
{
    const QString shown = shownText(text, flags);
    // Empty text or an empty rectangle returns the starting font, not elided, and adds no cache
    // entry.
    if (shown.isEmpty() || rect.isEmpty()) {
        return {font, shown, false};
    }
    TextFitKey key{shown.toStdString(), rect.width(), rect.height(), fontKey(font, flags),
                   layoutOf(flags)};
    const TextFit* fit = TextFits().find(key);
    if (fit == nullptr) {
        QtTextMeasure measure(font, flags);
        TextFit computed = FitText(
            measure, key.text, key.width, key.height,
            font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize(), key.layout);
        // insert returns the stored fit, so `fit` points into the cache from here on.
        fit = &TextFits().insert(std::move(key), std::move(computed));
    }
    // An unelided fit reuses `shown` directly, which avoids converting the cached UTF-8 text back.
    FittedText fitted{font, fit->elided ? FromUtf8(fit->text) : shown, fit->elided};
    if (fit->face == FontFace::Narrow) {
        // If no narrow face resolves here, the regular font is kept, still at the fit's pixel
        // size.
        if (std::optional<QFont> narrow = NarrowFaceOf(font)) {
            fitted.font = *narrow;
        }
    }
    if (fitted.font.pixelSize() != fit->pixelSize) {
        fitted.font.setPixelSize(fit->pixelSize);
    }
    return fitted;
}

void DrawFittedText(QPainter& painter, const QRect& rect, int flags, const QString& text)
{
    if (text.isEmpty() || rect.isEmpty()) {
        return;
    }
    // The painter's font is saved and restored after drawing, so callers see it unchanged.
    const QFont font = painter.font();
    const FittedText fitted = FitTextTo(rect, flags, text, font);
    painter.setFont(fitted.font);
    // The option is built from the fitted font, so tab stops follow the fitted size.
    painter.drawText(QRectF(rect), fitted.text, FittedTextOption(flags, fitted.font));
    painter.setFont(font);
}

QTextOption FittedTextOption(int flags, const QFont& font)
{
    return optionFor(flags, font);
}

} // namespace bexlan
