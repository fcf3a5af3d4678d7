// The fitting rule on a measure with simple metrics: every character is as wide as 5/8 of the
// pixel size in the regular face and 4/8 in the narrow one, a line is pixel size + 1 high (or,
// with tallChinese, 3/2 of the pixel size where a Chinese glyph comes from a taller fallback
// face), and wrapping breaks after spaces.
#include "look/text_fit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bexlan {
namespace {

size_t characters(std::string_view utf8)
{
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

class FakeMeasure : public TextMeasure {
public:
    explicit FakeMeasure(bool narrow = true) : m_narrow(narrow) {}

    bool hasNarrowFace() const override { return m_narrow; }

    TextExtent extent(std::string_view text, FontFace face, int pixelSize, TextLayout layout,
                      int wrapWidth) override
    {
        ++calls;
        if (layout == TextLayout::SingleLine) {
            return {width(text, face, pixelSize), lineHeight(text, pixelSize)};
        }
        const std::vector<std::string> lines = wrappedLines(text, face, pixelSize, wrapWidth);
        int widest = 0;
        int height = 0;
        for (const std::string& line : lines) {
            widest = std::max(widest, width(line, face, pixelSize));
            height += lineHeight(line, pixelSize);
        }
        return {widest, height};
    }

    std::vector<std::string> wrappedLines(std::string_view text, FontFace face, int pixelSize,
                                          int wrapWidth) override
    {
        std::vector<std::string> lines;
        std::string line;
        std::string word;
        const auto flushWord = [&] {
            if (!line.empty() && width(line + word, face, pixelSize) > wrapWidth) {
                lines.push_back(line);
                line.clear();
            }
            line += word;
            word.clear();
        };
        for (char c : text) {
            word += c;
            if (c == ' ') {
                flushWord();
            } else if (c == '\n') {
                flushWord();
                lines.push_back(line);
                line.clear();
            }
        }
        flushWord();
        if (!line.empty()) {
            lines.push_back(line);
        }
        return lines;
    }

    int calls = 0;
    bool tallChinese = false;

private:
    int lineHeight(std::string_view line, int pixelSize) const
    {
        return tallChinese && HasChineseGlyphs(line) ? pixelSize * 3 / 2 : pixelSize + 1;
    }

    static int width(std::string_view text, FontFace face, int pixelSize)
    {
        std::string_view visible = text;
        while (!visible.empty() && (visible.back() == ' ' || visible.back() == '\n')) {
            visible.remove_suffix(1);
        }
        const int eighths = face == FontFace::Narrow ? 4 : 5;
        return static_cast<int>(characters(visible)) * pixelSize * eighths / 8;
    }

    bool m_narrow;
};

TEST(TextFit, NarrowFaceFirstThenTheLargestSizeThenTheFloor)
{
    struct Case {
        const char* text;
        int width;
        int height;
        int pixelSize;
        bool narrow;
        TextFit expected;
    };
    // 16 characters: regular 11 px = 110 wide, narrow 11 px = 88, narrow 10 px = 80.
    const char* sixteen = "Reporting Rate 1";
    const Case cases[] = {
        {sixteen, 110, 12, 11, true, {FontFace::Regular, 11, sixteen, false}},
        {sixteen, 100, 12, 11, true, {FontFace::Narrow, 11, sixteen, false}},
        {sixteen, 80, 12, 11, true, {FontFace::Narrow, 10, sixteen, false}},
        {sixteen, 100, 12, 11, false, {FontFace::Regular, 10, sixteen, false}},
        {sixteen, 88, 11, 11, true, {FontFace::Narrow, 10, sixteen, false}}, // too low at 11
        {sixteen, 72, 12, 11, true, {FontFace::Narrow, 9, sixteen, false}},
        {sixteen, 60, 12, 11, true, {FontFace::Narrow, 9, "Reporting R\u20261", true}},
        {"", 0, 12, 11, true, {FontFace::Regular, 11, "", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.width << "x" << c.height);
        FakeMeasure measure(c.narrow);
        EXPECT_EQ(FitText(measure, c.text, c.width, c.height, c.pixelSize, TextLayout::SingleLine),
                  c.expected);
    }
}

TEST(TextFit, ChineseStopsAtTwelvePixelsAndNeverGrows)
{
    const std::string chinese = "\u547c\u5438\u71c8\u8a2d\u7f6e1"; // 6 characters
    FakeMeasure measure;
    // 17 px: narrow is 51 wide; 12 px narrow is 36 wide.
    EXPECT_EQ(FitText(measure, chinese, 40, 20, 17, TextLayout::SingleLine).pixelSize, 13);
    const TextFit floor = FitText(measure, chinese, 30, 20, 17, TextLayout::SingleLine);
    EXPECT_EQ(floor.pixelSize, 12);
    EXPECT_TRUE(floor.elided);
    EXPECT_EQ(floor.text, "\u547c\u5438\u71c8\u20261");

    // Already below the floor: stays at 11 and is elided.
    const TextFit small = FitText(measure, chinese, 20, 20, 11, TextLayout::SingleLine);
    EXPECT_EQ(small.pixelSize, 11);
    EXPECT_TRUE(small.elided);
    EXPECT_EQ(FloorPixelSize("Settings 1"), kLatinFloorPixels);
    EXPECT_EQ(FloorPixelSize("Macro \u5de8\u96c6"), kChineseFloorPixels);
    EXPECT_EQ(FloorPixelSize("I\u015f\u0131\u011f\u0131"), kLatinFloorPixels);
}

// Noto Sans CJK's lines are 1.45 em: as the fallback of an 11-pixel Latin face its glyphs make
// a 16-pixel line, which no 12-pixel row holds at the Chinese floor.
TEST(TextFit, ALineTallerThanItsRectangleAtTheFloorGoesSmallerByHeight)
{
    const std::string press = "<\u6309\u4e0b> <\u6ed1\u9f20\u5de6\u9375>"; // 11 characters
    FakeMeasure measure;
    measure.tallChinese = true;
    // 11 px: 16 high; 10: 15; 9: 13; 8: 12. The narrow face came first, as always.
    EXPECT_EQ(FitText(measure, press, 385, 12, 11, TextLayout::SingleLine),
              (TextFit{FontFace::Narrow, 8, press, false}));
    // Narrow enough to need elision too: at 8 px, narrow, 4 pixels a character.
    const TextFit cut = FitText(measure, press, 30, 12, 11, TextLayout::SingleLine);
    EXPECT_EQ(cut.pixelSize, 8);
    EXPECT_TRUE(cut.elided);
    EXPECT_LE(measure.extent(cut.text, cut.face, 8, TextLayout::SingleLine, 30).width, 30);
    // Not below the smallest size, however low the rectangle.
    EXPECT_EQ(FitText(measure, press, 385, 3, 11, TextLayout::SingleLine).pixelSize,
              kSmallestPixels);

    // The same row with a fallback of the Latin face's height, and a Latin row beside it.
    FakeMeasure even;
    EXPECT_EQ(FitText(even, press, 385, 12, 11, TextLayout::SingleLine).pixelSize, 11);
    EXPECT_EQ(FitText(measure, "Left button", 385, 12, 11, TextLayout::SingleLine).pixelSize, 11);

    // Wrapped: the line with the Chinese glyphs counts at its own height (12 + 16 + 12).
    const std::string status = "Name: a\n\u5de8\u96c6 b\nFile: c";
    const TextFit two = FitText(measure, status, 200, 28, 11, TextLayout::WordWrap);
    EXPECT_EQ(two.pixelSize, 11);
    EXPECT_TRUE(two.text.starts_with("Name: a\n"));
    for (int height : {28, 26, 16}) {
        const TextFit fit = FitText(measure, status, 200, height, 11, TextLayout::WordWrap);
        EXPECT_LE(
            measure.extent(fit.text, fit.face, fit.pixelSize, TextLayout::WordWrap, 200).height,
            height)
            << fit.text << " at " << fit.pixelSize;
    }
}

TEST(TextFit, ElisionKeepsTheNumberThatTellsRowsApart)
{
    struct Case {
        const char* text;
        const char* kept;
    };
    const Case ends[] = {
        {"I\u015f\u0131\u011f\u0131 a\u00e7\u0131k b\u0131rak1", "1"},
        {"Macro y\u00f6neticisi 298/300", "298/300"},
        {"Save Setting-5", "5"},
        {"Farkl\u0131 kaydet", ""},
        {"12:30", "12:30"},
        {"<10 ms>", ""},
    };
    for (const Case& c : ends) {
        EXPECT_EQ(KeptEnd(c.text), c.kept) << c.text;
    }

    FakeMeasure measure; // regular 8 px: 5 pixels a character
    const std::string rows[] = {"I\u015f\u0131\u011f\u0131 a\u00e7\u0131k b\u0131rak1",
                                "I\u015f\u0131\u011f\u0131 a\u00e7\u0131k b\u0131rak2",
                                "I\u015f\u0131\u011f\u0131 a\u00e7\u0131k b\u0131rak3"};
    for (const std::string& row : rows) {
        const std::string elided = ElideKeepingEnd(measure, row, FontFace::Regular, 8, 60);
        EXPECT_EQ(elided,
                  "I\u015f\u0131\u011f\u0131 a\u00e7\u0131k\u2026" + row.substr(row.size() - 1));
    }
    // Without a number the start stays; a kept end wider than the room keeps what fits of it.
    EXPECT_EQ(ElideKeepingEnd(measure, "Farkl\u0131 kaydet", FontFace::Regular, 8, 40),
              "Farkl\u0131\u2026");
    EXPECT_EQ(ElideKeepingEnd(measure, "List 1234567/300", FontFace::Regular, 8, 25), "\u2026/300");
    EXPECT_EQ(ElideKeepingEnd(measure, "List 1", FontFace::Regular, 8, 2), "");
}

TEST(TextFit, WrappedTextFitsByLinesThenBySizeThenCutsTheLastLine)
{
    FakeMeasure measure;
    const std::string status = "Index: 1\nNumber:0\nFile:a b c d e f g h.mac";
    // Three lines at 11 px (12 high each) fit in 36; the file line wraps in 60.
    const TextFit lines = FitText(measure, status, 200, 36, 11, TextLayout::WordWrap);
    EXPECT_EQ(lines, (TextFit{FontFace::Regular, 11, status, false}));

    const TextFit smaller = FitText(measure, status, 60, 50, 11, TextLayout::WordWrap);
    EXPECT_FALSE(smaller.elided);
    EXPECT_LT(smaller.pixelSize, 11);
    EXPECT_EQ(smaller.text, status);

    const TextFit cut = FitText(measure, status, 60, 30, 11, TextLayout::WordWrap);
    EXPECT_TRUE(cut.elided);
    EXPECT_EQ(cut.pixelSize, 9);
    EXPECT_EQ(cut.text, "Index: 1\nNumber:0\nFile:a b c d\u2026");
    EXPECT_LE(measure.extent(cut.text, cut.face, cut.pixelSize, TextLayout::WordWrap, 60).height,
              30);
}

TEST(TextFitCache, OneFitPerTextRectangleAndFontAndBounded)
{
    TextFitCache cache(3);
    const TextFitKey key{"Settings 1", 60, 12, "Arial,11", TextLayout::SingleLine};
    EXPECT_EQ(cache.find(key), nullptr);
    cache.insert(key, TextFit{FontFace::Narrow, 10, "Settings 1", false});
    ASSERT_NE(cache.find(key), nullptr);
    EXPECT_EQ(cache.find(key)->pixelSize, 10);

    const TextFitKey others[] = {
        {"Settings 2", 60, 12, "Arial,11", TextLayout::SingleLine},
        {"Settings 1", 61, 12, "Arial,11", TextLayout::SingleLine},
        {"Settings 1", 60, 12, "Arial,17", TextLayout::SingleLine},
        {"Settings 1", 60, 12, "Arial,11", TextLayout::WordWrap},
    };
    for (const TextFitKey& other : others) {
        EXPECT_EQ(cache.find(other), nullptr) << other.text << " " << other.width;
    }
    cache.insert(others[0], {});
    cache.insert(others[1], {});
    EXPECT_EQ(cache.size(), 3u);
    cache.insert(others[2], {});
    EXPECT_EQ(cache.size(), 1u) << "a full cache starts over";
    EXPECT_EQ(cache.misses(), 4u);
}

} // namespace
} // namespace bexlan
