// What each region of the main window shows for a state: texts, numbers, thumbs, looks, and
// the macro list, checked without pixels.
#include "gui/region_drawing.h"
#include "support/macro_libraries.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

namespace bexlan {
namespace {

class RegionDrawingTest : public testing::Test {
protected:
    // Every test starts from default settings in the fixture's default language. The
    // Turkish-looking strings that the tests below expect are in that language.
    RegionDrawingTest() { m_state->settings.RegionValues = DefaultSettings; }

    MainWindowState& state() { return *m_state; }
    RegionDrawing describe(int region) { return DescribeRegion(*m_state, region); }
    QString textOf(int region) { return describe(region).text; }

private:
    std::unique_ptr<MainWindowState> m_state = std::make_unique<MainWindowState>();
};

TEST_F(RegionDrawingTest, ButtonsShowTheirFunctionInTheCurrentLanguage)
{
    // Code 37 names the volume-up function. Button texts come from the current language's table,
    // and the test checks them in two languages.
    state().settings[Button4] = 37;
    EXPECT_EQ(textOf(Button4), QStringLiteral("Ses +"));
    state().LanguageIndex = Language::English;
    EXPECT_EQ(textOf(Button4), QStringLiteral("Vol+"));
    // Button texts are left-aligned.
    EXPECT_EQ(describe(Button4).textFlags & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(RegionDrawingTest, KeyboardButtonsShowTheirCombinationInEveryLanguage)
{
    // Code 7 makes Button3 a keyboard button. With no keys stored, its text is empty.
    state().settings[Button3] = 7;
    EXPECT_EQ(textOf(Button3), QString()) << "an empty combination draws nothing";

    // A key combination shows the same text in every language.
    state().settings.KeyCombo[Button3] = KeyCombination{70, FindKeyIndex('A')};
    for (Language language : {Language::Turkish, Language::TraditionalChinese, Language::English}) {
        state().LanguageIndex = language;
        EXPECT_EQ(textOf(Button3), QStringLiteral("LCtrl+A"));
    }
}

TEST_F(RegionDrawingTest, NumbersAndThumbsStayOnTheirTablesAndTracks)
{
    // Each case holds a stored value, the number region and text that value shows, and the slider
    // region with the thumb's x offset from the slider's left. kNoRegion in the slider field means
    // the value has no slider.
    struct Case {
        Region value;
        int32_t stored;
        int numberRegion;
        QString shown;
        int sliderRegion; // kNoRegion: no slider
        int thumbOffset;
    };
    // Stored values outside a table or track are clamped. For XDpi, the thumb sits at 30 plus 40
    // pixels per level, so level 4 is at 190, and it stops at 230 from level 5 upward. For XSpeed,
    // 4 plus 23 per step gives 96 at 4, and the thumb stops at 211.
    const Case cases[] = {
        {XDpi, 1, 55, "1600", 51, 70},
        {XDpi, 4, 55, "4000", 51, 190},
        {XDpi, 5, 55, "4000", 51, 230},
        {XDpi, 9, 55, "4000", 51, 230}, // from a profile: the last level
        {XDpi, -3, 55, "800", 51, 30},  // the first level
        {XSpeed, 4, 82, "5", 78, 96},
        {XSpeed, 9, 82, "10", 78, 211},  // the end of the track
        {XSpeed, 10, 82, "11", 78, 211}, // from a profile: the thumb stays at the end
        {XScroll, 40, 83, "41", 79, 211},
        {XDblClk, -1, 84, "0", 80, 4},
        {HShine, 1, 36, "4", kNoRegion, 0},
        {HShine, 7, 36, "26", kNoRegion, 0},
        {HShine, 99, 36, "26", kNoRegion, 0},
        {HShine, -5, 36, "2", kNoRegion, 0},
        {RLED, 16, 37, "16", kNoRegion, 0},
        {GLED, 3, 39, "3", kNoRegion, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "region " << c.value << " = " << c.stored);
        state().settings[c.value] = c.stored;
        const RegionDrawing number = describe(c.numberRegion);
        EXPECT_EQ(number.text, c.shown);
        EXPECT_EQ(number.textFlags & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        if (c.sliderRegion != kNoRegion) {
            const RegionDrawing slider = describe(c.sliderRegion);
            // The assert ends this case before thumbAt is read from a region that draws no thumb.
            ASSERT_EQ(slider.content, RegionContent::Thumb);
            // The thumb is placed at the track's top, shifted right by the offset.
            EXPECT_EQ(slider.thumbAt, QPoint(RegionRect(c.sliderRegion).left + c.thumbOffset,
                                             RegionRect(c.sliderRegion).top));
        }
    }
}

TEST_F(RegionDrawingTest, CaptionsLoseTheirSpacesAndKeepTheirAlignment)
{
    state().LanguageIndex = Language::English;
    struct Case {
        int region;
        QString text;
        Qt::Alignment alignment;
        int indent;
    };
    // Left-aligned option labels start 18 pixels inside their region, while centred captions and
    // "Quick Setup" start at its edge. Region 13 keeps the spaces between its numbers.
    const Case cases[] = {
        {65, "Save", Qt::AlignHCenter, 0},
        {130, "Cancel", Qt::AlignHCenter, 0},
        {125, "Basic Settings", Qt::AlignHCenter, 0},
        {11, "Reporting Rate", Qt::AlignHCenter, 0},
        {15, "Colorful", Qt::AlignLeft, 18},
        {33, "Always on 3", Qt::AlignLeft, 18},
        {114, "Quick Setup", Qt::AlignLeft, 0},
        {13, "800     1600     2400      3000     4000", Qt::AlignHCenter, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        const RegionDrawing drawing = describe(c.region);
        EXPECT_EQ(drawing.text, c.text);
        EXPECT_EQ(drawing.textFlags & Qt::AlignHorizontal_Mask, c.alignment);
        EXPECT_EQ(drawing.textRect.left(), drawing.rect.left() + c.indent);
        EXPECT_TRUE(drawing.textFlags & Qt::TextSingleLine);
    }
    EXPECT_EQ(describe(81).content, RegionContent::Nothing) << "NameEdit lies there";
    EXPECT_EQ(describe(19).content, RegionContent::Nothing) << "no label";
}

TEST_F(RegionDrawingTest, MacroListCaptionCountsTheLibrary)
{
    state().LanguageIndex = Language::English;
    // The caption counts the filled slots against 300: 0/300 when the library is empty, 12/300
    // after twelve macros.
    EXPECT_EQ(textOf(63), QStringLiteral("Macro List 0/300"));
    FillLibrary(state().library, 12);
    EXPECT_EQ(textOf(63), QStringLiteral("Macro List 12/300"));
    EXPECT_EQ(describe(63).textFlags & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(RegionDrawingTest, LooksAndTextColours)
{
    // 500 Hz is set and 125 Hz is not, so their looks differ.
    state().settings[Rate500Hz] = 1;
    state().settings[Rate125Hz] = 0;
    struct Case {
        int hot;
        int region;
        RegionLook look;
        QColor pen;
    };
    const Case cases[] = {
        {22, 22, RegionLook::On, kTextWhite}, // set, even under the cursor
        {3, 3, RegionLook::Hot, kTextWhite},  // buttons hold codes, never "on"
        {kNoRegion, 3, RegionLook::Normal, kTextGrey},
        {kNoRegion, 20, RegionLook::Normal, kTextGrey},
        {kNoRegion, 120, RegionLook::Normal, kTextWhite},
        {kNoRegion, 129, RegionLook::Normal, kTextWhite},
        {kNoRegion, 125, RegionLook::On, kTextWhite}, // BasicPage is set
        {kNoRegion, 126, RegionLook::Normal, kTextGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        state().HotRegion = c.hot;
        const RegionDrawing drawing = describe(c.region);
        EXPECT_EQ(drawing.look, c.look);
        EXPECT_EQ(drawing.pen, c.pen);
    }
    EXPECT_EQ(describe(125).font, RegionFont::Large);
    EXPECT_EQ(describe(124).font, RegionFont::Small);
}

TEST_F(RegionDrawingTest, StatusNamesTheSelectedMacroAndTheFile)
{
    // The selected slot 2 reads as "Macro 3". The record FillLibrary gives it, plus the appended
    // delay, make the two events shown.
    FillLibrary(state().library, 3);
    state().macroList.SelectedMacro = 2;
    state().library.MacroSlots[2].Append(MacroEvent::Delay(5));
    // A path with forward slashes, one with backslashes and a bare name all show only "set.mac".
    for (const char* path : {"/home/u/macros/set.mac", "C:\\m\\set.mac", "set.mac"}) {
        state().library.MacroFilePath = path;
        EXPECT_EQ(textOf(85), QStringLiteral("Makro 3\nOlay: 2\nDosya: set.mac")) << path;
    }
    state().LanguageIndex = Language::English;
    EXPECT_EQ(textOf(85), QStringLiteral("Macro 3\nEvents: 2\nFile: set.mac"));
    // The three lines depend on word wrap being on.
    EXPECT_TRUE(describe(85).textFlags & Qt::TextWordWrap);
}

// Collects just the rows' texts, in Turkish unless another language is given.
QStringList rowTexts(const MacroLibrary& library, const MacroListView& view,
                     Language language = Language::Turkish)
{
    QStringList texts;
    for (const MacroListRow& row : DescribeMacroList(library, view, language)) {
        texts << row.text;
    }
    return texts;
}

TEST_F(RegionDrawingTest, MacroListEndsAtTheFirstEmptySlot)
{
    MacroLibrary& library = state().library;
    MacroListView& view = state().macroList;
    // An empty library still shows one row, for adding a new macro.
    EXPECT_EQ(rowTexts(library, view), QStringList{QStringLiteral("<yeni makro>")});
    EXPECT_EQ(rowTexts(library, view, Language::English),
              QStringList{QStringLiteral("<new macro>")});
    EXPECT_EQ(rowTexts(library, view, Language::TraditionalChinese),
              QStringList{QStringLiteral("<新巨集>")});

    // With 25 macros and the top at slot 6, the rows are m7 to m25, 19 rows, followed by the
    // new-macro row, 20 rows in all.
    FillLibrary(library, 25);
    view.MacroListTop = 6;
    const QStringList shown = rowTexts(library, view);
    ASSERT_EQ(shown.size(), 20);
    EXPECT_EQ(shown.front(), QStringLiteral("m7"));
    EXPECT_EQ(shown.back(), QStringLiteral("<yeni makro>"));

    const std::vector<MacroListRow> rows = DescribeMacroList(library, view, Language::Turkish);
    const Rect list = RegionRect(MacroList);
    // Rows are inset 2 pixels at each side and 1 pixel from the top, and each is 12 pixels high.
    // Row 19 therefore starts at the list's top plus 1 plus 228.
    EXPECT_EQ(rows[0].rect, QRect(list.left + 2, list.top + 1, list.width() - 4, 12));
    EXPECT_EQ(rows[19].rect.top(), list.top + 1 + 19 * 12);

    // With every slot filled and the top at 290, the list shows m291 to m300 and no new-macro row.
    FillLibrary(library, 300);
    view.MacroListTop = 290;
    EXPECT_EQ(rowTexts(library, view).size(), 10) << "a full library has no row for a new macro";
    EXPECT_EQ(rowTexts(library, view).back(), QStringLiteral("m300"));

    // A top past the last slot shows no rows.
    view.MacroListTop = 5000;
    EXPECT_TRUE(rowTexts(library, view).isEmpty());
}

TEST_F(RegionDrawingTest, MacroListLightsTheHotAndTheSelectedRow)
{
    MacroLibrary& library = state().library;
    MacroListView& view = state().macroList;
    // Four macros plus the new-macro row make five rows. Clearing slot 1's name makes that row
    // show its number instead.
    FillLibrary(library, 4);
    library.MacroNames[1].clear();
    view.SelectedMacro = 0;
    view.HotMacroRow = 4;
    const std::vector<MacroListRow> rows = DescribeMacroList(library, view, Language::Turkish);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].text, QStringLiteral("Macro 2")) << "an unnamed macro gets its number";
    // The selected row 0 and the hot row 4, which is the new-macro row, are drawn white. The rows
    // between them are grey.
    const std::vector<QColor> pens{kTextWhite, kTextGrey, kTextGrey, kTextGrey, kTextWhite};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].pen, pens[i]) << i;
    }
}

} // namespace
} // namespace bexlan
