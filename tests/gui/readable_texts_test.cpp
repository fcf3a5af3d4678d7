// Every text of every window, in each language, as it is drawn after fitting: it lies inside
// its rectangle, rows of one group still read differently, and its colour stands out from what
// the skin shows under it.
#include "dialogs/macro_editor.h"
#include "dispatch/window_regions.h"
#include "formats/macro_conversion.h"
#include "gui/choice_window.h"
#include "gui/drawing.h"
#include "gui/macro_window.h"
#include "gui/main_frame_painter.h"
#include "gui/popup_menu.h"
#include "gui/region_drawing.h"
#include "gui/single_key_window.h"
#include "gui/text_fitting.h"
#include "look/skin_surfaces.h"
#include "support/macro_libraries.h"
#include "support/qt_environment.h"
#include "support/test_window.h"
#include "support/text_bounds.h"
#include "text/app_texts.h"
#include "text/display_texts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFontInfo>
#include <QTest>

#include <cstdlib>
#include <set>

namespace bexlan {
namespace {

testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

// Entries 1-39 of FunctionNameTable name the functions and the submenus.
constexpr int kLastFunctionNameEntry = 39;

constexpr Language kLanguages[] = {Language::Turkish, Language::TraditionalChinese,
                                   Language::English};

// Formats a text and its rectangle for failure messages: "Save" in a rectangle at 10,20 of 60 by
// 14 pixels reads "Save in 10,20 60x14".
std::string describe(const QString& text, const QRect& rect)
{
    return text.toStdString() + " in " + std::to_string(rect.x()) + "," + std::to_string(rect.y()) +
           " " + std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

// The text fitted as the painter fits it, and where Qt lays that out: inside the rectangle.
FittedText expectInside(const QRect& rect, int flags, const QString& text, const QFont& font)
{
    // The text is fitted first and then measured with the fitted text and font, so the check
    // covers what is actually drawn after any shrinking or eliding. Callers also get the fitted
    // result to test its elided flag.
    const FittedText fitted = FitTextTo(rect, flags, text, font);
    const QRectF bounds = TextBounds(rect, flags, fitted.text, fitted.font);
    // On failure the message gives the measured bounds, the pixel size and the family the fitting
    // chose, which is where a font fallback or a shrink shows up.
    EXPECT_TRUE(InsideToTheNearestPixel(bounds, rect))
        << describe(fitted.text, rect) << " takes " << bounds.x() << "," << bounds.y() << " "
        << bounds.width() << "x" << bounds.height() << " at " << fitted.font.pixelSize() << " px "
        << fitted.font.family().toStdString();
    return fitted;
}

// A background is a fill with a top and a bottom colour. Text laid over a gradient must stand out
// at both ends, so each end is checked against kReadableContrast on its own.
void expectReadable(const QColor& pen, const Fill& background, const std::string& what)
{
    // QColor's channel getters return 0 to 255, so narrowing to uint8_t keeps every value.
    const Rgb text{static_cast<uint8_t>(pen.red()), static_cast<uint8_t>(pen.green()),
                   static_cast<uint8_t>(pen.blue())};
    // A fill whose two ends are equal is simply checked twice, which changes nothing.
    for (const Rgb under : {background.top, background.bottom}) {
        EXPECT_GE(ContrastRatio(text, under), kReadableContrast)
            << what << ": text " << pen.name().toStdString() << " on " << int(under.red) << ","
            << int(under.green) << "," << int(under.blue);
    }
}

// The list must not be longer than a combination. Positions after the list keep the zero they get
// from value-initialising the combination.
KeyCombination keys(std::initializer_list<KeyIndex> list)
{
    KeyCombination combination{};
    std::copy(list.begin(), list.end(), combination.begin());
    return combination;
}

// The widest combinations the windows take: ten keys in the editor, six in the key window.
const KeyCombination kTenKeys =
    keys({70, 58, 72, 71, 77, 69, 74, 75, FindKeyIndex(0x14), FindKeyIndex(0x08)});
// Six keys is the widest combination the key window shows. The macro window checks paste it into
// the key window's captured-combination text.
const KeyCombination kSixKeys = keys({70, 58, 72, 77, 69, FindKeyIndex(0x08)});

// Only what the user typed or captured may be too long to show whole: names, file names and
// the widest key combinations.
bool typed(const QString& text)
{
    // Substrings are matched rather than whole texts, so a label that embeds a typed value also
    // counts as typed. Examples are the status line holding the file name and a button showing a
    // macro's name. "far too long" matches both long macro names, the one set in busyState and the
    // one set in busyLibrary.
    return text.contains(QStringLiteral("far too long")) ||
           text.contains(QStringLiteral("very long file")) ||
           text.contains(QString::fromStdString(DisplayKeyCombination(kTenKeys))) ||
           text.contains(QString::fromStdString(DisplayKeyCombination(kSixKeys)));
}

// Holds the skins and fonts that every window and region check in these tests shares. The skins
// load as the fixture is built, and the fonts are created in its constructor.
class ReadableTexts : public testing::Test {
protected:
    ReadableTexts() { m_fonts = CreateFonts(); }

    // Only what the user typed may be elided, where the fonts have Arial's widths, which the
    // skins leave room for. A wider face (DejaVu Sans, where neither Arial nor a metric clone
    // is installed) elides some labels too, keeping their ends.
    bool mayBeElided(const QString& text) const
    {
        // QFontInfo reports the family actually resolved, not the one requested. A substituted
        // face therefore lets labels be elided even though they were not typed. Only the small
        // font's family is consulted.
        static const QStringList arialWidths{
            QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
        return typed(text) || !arialWidths.contains(QFontInfo(m_fonts.SmallFont).family());
    }

    // Every macro window in a test is built from the same skins and fonts, varying only in
    // language.
    MacroWindowContext context(Language language)
    {
        return MacroWindowContext{m_skins, m_fonts, language};
    }
    const Fonts& fonts() const { return m_fonts; }

    // A state with long texts in it: 298 macros, the last one selected from a long file,
    // and the widest key combination on a button.
    std::unique_ptr<MainWindowState> busyState(Language language, Page page)
    {
        // Each call builds a fresh state, so the changes one check makes cannot leak into the
        // next.
        auto state = std::make_unique<MainWindowState>();
        state->settings.RegionValues = DefaultSettings;
        state->LanguageIndex = language;
        state->CurrentPage = page;
        // Each macro presses keys of its own, so a button finds the one it plays.
        FillLibrary(state->library, 298, [](int slot) {
            MacroRecord record;
            record.Append(MacroEvent::KeyDown(
                {static_cast<KeyIndex>(1 + slot / 100), static_cast<KeyIndex>(1 + slot % 100)}));
            return record;
        });
        // Slot 290 is the macro Button5 plays, so the long name reaches a button as well as the
        // list.
        state->library.MacroNames[290] = "A macro with a name far too long for its row 290";
        // The list starts at slot 280, so its rows include the long name at 290 and the selected
        // macro at 297.
        state->macroList.MacroListTop = 280;
        state->macroList.SelectedMacro = 297;
        // The file name ends up in the status region's text, where it is the typed part that may
        // be elided.
        state->library.MacroFilePath = "/home/user/macros/a very long file name for macros.mac";
        state->settings[Button3] = FunctionCode(ButtonFunction::Keyboard);
        // Button3 gets the ten-key combination, the widest text a button can show.
        state->settings.KeyCombo[Button3] = kTenKeys;
        // Buttons that play macros show the macros' names: a short one and one too long.
        for (const auto& [button, slot] : {std::pair{Button4, 5}, std::pair{Button5, 290}}) {
            state->settings[button] = FunctionCode(ButtonFunction::Macro);
            AssignMacroImage(state->settings, button, state->library.MacroSlots[slot]);
        }
        return state;
    }

    // Every text of the main window for a state: regions, then the macro list's rows.
    std::vector<DrawnText> mainTexts(const MainWindowState& state)
    {
        // Only regions on the state's page are collected. A plain text region contributes one
        // entry, and the macro list contributes one entry per row.
        std::vector<DrawnText> texts;
        for (int region = 0; region < kRegionCount; ++region) {
            if (!RegionOnPage(region, state.CurrentPage)) {
                continue;
            }
            const RegionDrawing drawing = DescribeRegion(state, region);
            // Each region names which of the fixture's two fonts it is drawn in. Macro list rows
            // always use the small font, with the same flags for every row.
            const QFont& font =
                drawing.font == RegionFont::Large ? m_fonts.LargeFont : m_fonts.SmallFont;
            // Empty texts are left out, since nothing is drawn for them and fitting one proves
            // nothing.
            if (drawing.content == RegionContent::Text && !drawing.text.isEmpty()) {
                texts.push_back({drawing.textRect, drawing.textFlags, drawing.text, font,
                                 drawing.pen, drawing.background});
            } else if (drawing.content == RegionContent::MacroList) {
                for (const MacroListRow& row :
                     DescribeMacroList(state.library, state.macroList, state.LanguageIndex)) {
                    texts.push_back({row.rect,
                                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                     row.text, m_fonts.SmallFont, row.pen, row.background});
                }
            }
        }
        // The mouse status in the title bar, in each of its wordings.
        auto status = std::make_unique<MainWindowState>();
        // A separate state lets the mouse status vary without touching the caller's const state.
        // Only the language is carried over from the caller.
        status->LanguageIndex = state.LanguageIndex;
        for (MouseStatus mouse : {MouseStatus::Connected, MouseStatus::Virtual,
                                  MouseStatus::NoMouse, MouseStatus::NoAccess}) {
            status->mouseStatus = mouse;
            // Four status texts, one per wording, follow the page's own texts in the returned
            // list.
            texts.push_back(MouseStatusText(*status, m_fonts));
        }
        return texts;
    }

    // 26 records, one past what a button holds.
    static MacroRecord pastAButtonMacro()
    {
        // Thirteen down-and-up pairs make the 26 events.
        MacroRecord record;
        for (int i = 0; i < 13; ++i) {
            record.Append(MacroEvent::MouseDown(kLeftButtonBit));
            record.Append(MacroEvent::MouseUp(kLeftButtonBit));
        }
        return record;
    }

    static MacroRecord busyMacro()
    {
        // The ten keys of kTenKeys are pressed, then kKeyCombinationLength releases are sent. Five
        // mouse clicks, two wheel steps and a delay follow, and finally one more key press is left
        // held. Every kind of event the editor lists therefore appears at least once.
        MacroEditor editor;
        for (KeyIndex key : kTenKeys) {
            editor.KeyDown(key);
        }
        for (int i = 0; i < kKeyCombinationLength; ++i) {
            editor.KeyUp();
        }
        for (uint8_t bit : {kLeftButtonBit, kRightButtonBit, kMiddleButtonBit, kBackButtonBit,
                            kForwardButtonBit}) {
            editor.AddMouseClick(bit);
        }
        editor.AddWheelStep(kMacroWheelUp);
        editor.AddWheelStep(kMacroWheelDown);
        editor.InsertDelay();
        editor.KeyDown(kTenKeys[0]); // held, shown in the list's last row
        return editor.Record();
    }

    static MacroLibrary busyLibrary()
    {
        // The library is filled to kMaxMacroCount. Slot 0 plays the busy macro, and slot 1 gets a
        // name too long for the chooser.
        MacroLibrary library;
        FillLibrary(library, kMaxMacroCount);
        library.MacroSlots[0] = busyMacro();
        library.MacroNames[1] = "A macro with a name far too long for the chooser's list";
        return library;
    }

    // Frames are written only when BEXLAN_WINDOW_SHOTS is set, so an ordinary run writes no files.
    // The name's extension picks the image format.
    void save(SkinnedDialog& window, const std::string& name)
    {
        // BEXLAN_WINDOW_SHOTS=DIR keeps the frames for a person to look at.
        if (const char* dir = std::getenv("BEXLAN_WINDOW_SHOTS")) {
            window.composeFrame().save(QString::fromStdString(std::string(dir) + "/" + name));
        }
    }

private:
    SkinImages m_skins{BuiltSkinsDirectory()};
    Fonts m_fonts;
};

TEST_F(ReadableTexts, MainWindowTextsLieInsideTheirRegions)
{
    // Every language is tried on both pages, since a wording that fits in one language can
    // overflow in another. SCOPED_TRACE labels each failure with the pair being checked.
    for (Language language : kLanguages) {
        for (Page page : {Page::Basic, Page::Advanced}) {
            SCOPED_TRACE(testing::Message() << "language " << static_cast<int>(language)
                                            << ", page " << static_cast<int>(page));
            const auto state = busyState(language, page);
            for (const DrawnText& text : mainTexts(*state)) {
                const FittedText fitted = expectInside(text.rect, text.flags, text.text, text.font);
                // Each text must lie inside its rectangle. On top of that, only texts that
                // mayBeElided allows may come out elided.
                EXPECT_TRUE(mayBeElided(text.text) || !fitted.elided)
                    << describe(fitted.text, text.rect);
            }
            // Every function's name fits a button's slot.
            const QRect slot = DescribeRegion(*state, Button2).textRect;
            // Entry 0 stands for what a macro button without a macro shows.
            for (int code = 0; code <= kLastFunctionNameEntry; ++code) {
                const QString name = QString::fromUtf8(
                    code == 0 ? AppText(AppTextId::EmptyMacroFunction, language).data()
                              : DisplayText(TextTable::FunctionNameTable, code, language).data());
                // Table entries without text are skipped.
                if (!name.isEmpty()) {
                    // Function names never pass through mayBeElided. They must fit whole in a
                    // button's slot whatever family the small font resolves to.
                    EXPECT_FALSE(expectInside(slot,
                                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                              name, fonts().SmallFont)
                                     .elided);
                }
            }
        }
    }
}

TEST_F(ReadableTexts, RowsOfAGroupReadDifferently)
{
    // Each group holds regions whose labels differ only in part, such as "Always on 1" to "Always
    // on 3". Eliding could make two of them read alike.
    const std::vector<std::vector<int>> groups = {
        {LightOff1, LightOff2, LightOff3},
        {AlwaysOn1, AlwaysOn2, AlwaysOn3},
        {Settings1, Settings2, Settings3, Settings4, Settings5},
    };
    for (Language language : kLanguages) {
        SCOPED_TRACE(static_cast<int>(language));
        const auto state = busyState(language, Page::Basic);
        for (const std::vector<int>& group : groups) {
            std::set<QString> shown;
            for (int region : group) {
                const RegionDrawing drawing = DescribeRegion(*state, region);
                // The set keeps one copy of each fitted text. If two rows fitted to the same text,
                // the set would be smaller than the group and the check below would fail.
                shown.insert(
                    FitTextTo(drawing.textRect, drawing.textFlags, drawing.text, fonts().SmallFont)
                        .text);
            }
            EXPECT_EQ(shown.size(), group.size()) << "from region " << group.front();
        }
        // The macro count keeps its digits.
        state->CurrentPage = Page::Advanced;
        const RegionDrawing caption = DescribeRegion(*state, MacroListCaption);
        EXPECT_TRUE(FitTextTo(caption.textRect, caption.textFlags, caption.text, fonts().SmallFont)
                        .text.endsWith(QStringLiteral("298/300")));

        // Menu items: whole, and no two alike.
        const auto function = BuildFunctionMenu(language, nullptr);
        std::vector<CMyMenu*> menus{function.get(),
                                    BuildSaveMenu(language, function.get()).release()};
        for (QAction* action : function->actions()) {
            if (auto* submenu = qobject_cast<CMyMenu*>(action->menu())) {
                menus.push_back(submenu);
            }
        }
        for (CMyMenu* menu : menus) {
            // The item field is the measured item size inset by 1 pixel at the top and left and 2
            // pixels at the bottom and right. A 120 by 20 item gives a field of 117 by 17 at 1,1.
            const QRect field = QRect(QPoint(0, 0), menu->MeasureItem()).adjusted(1, 1, -2, -2);
            std::set<QString> shown;
            for (QAction* action : menu->actions()) {
                // In a Qt action's text, "&&" stands for a literal ampersand. It is turned back
                // into one so the text is measured the way the menu draws it.
                const QString text =
                    action->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
                const FittedText fitted =
                    expectInside(field, Qt::AlignCenter | Qt::TextSingleLine, text, menu->font());
                EXPECT_FALSE(fitted.elided) << text.toStdString();
                shown.insert(fitted.text);
            }
            // No two items of one menu may read alike after fitting.
            EXPECT_EQ(shown.size(), static_cast<size_t>(menu->actions().size()))
                << menu->objectName().toStdString();
            // With BEXLAN_WINDOW_SHOTS set, each menu is grabbed at its size hint. Its last item
            // is made active so the selected colours show in the picture.
            if (const char* dir = std::getenv("BEXLAN_WINDOW_SHOTS")) {
                menu->ensurePolished();
                menu->resize(menu->sizeHint());
                menu->setActiveAction(menu->actions().back());
                menu->grab().save(QStringLiteral("%1/menu-%2-%3.png")
                                      .arg(dir, menu->objectName())
                                      .arg(QString::fromUtf8(LanguageCode(language).data())));
            }
        }
    }
}

TEST_F(ReadableTexts, MacroWindowTextsLieInsideTheirRectangles)
{
    // One full library serves the chooser in every language.
    const MacroLibrary library = busyLibrary();
    for (Language language : kLanguages) {
        SCOPED_TRACE(static_cast<int>(language));
        const std::string code(LanguageCode(language));

        CMacro editor(busyMacro(), context(language));
        editor.show();
        CChoice chooser(library, context(language));
        chooser.show();
        CSingleKey keyWindow(context(language));
        keyWindow.show();

        std::vector<DrawnText> texts = editor.Texts();
        // Past a button's records, a line says why the counter warns.
        CMacro warning(pastAButtonMacro(), context(language));
        warning.show();
        const std::vector<DrawnText> warningTexts = warning.Texts();
        texts.insert(texts.end(), warningTexts.begin(), warningTexts.end());
        // The texts are gathered in this order: editor, warning editor, chooser, then the key
        // window.
        const std::vector<DrawnText> chooserTexts = chooser.Texts();
        std::vector<DrawnText> keyTexts = keyWindow.Texts();
        // The widest combination the window captures, where it shows the captured one.
        keyTexts.push_back(keyTexts.front());
        keyTexts.back().text = QString::fromStdString(FormatKeyCombination(kSixKeys));
        texts.insert(texts.end(), chooserTexts.begin(), chooserTexts.end());
        texts.insert(texts.end(), keyTexts.begin(), keyTexts.end());
        for (const DrawnText& text : texts) {
            if (text.text.isEmpty()) {
                continue; // nothing captured yet
            }
            // These are the same checks as for the main window: inside the rectangle, and elided
            // only where mayBeElided allows it.
            const FittedText fitted = expectInside(text.rect, text.flags, text.text, text.font);
            EXPECT_TRUE(mayBeElided(text.text) || !fitted.elided)
                << describe(fitted.text, text.rect);
        }
        // Frames are saved per language and window, named by language code, as in "editor-"
        // followed by the code and ".png".
        save(editor, "editor-" + code + ".png");
        save(chooser, "chooser-" + code + ".png");
        save(keyWindow, "key-" + code + ".png");
    }
}

TEST_F(ReadableTexts, EveryTextStandsOutFromTheSkinUnderIt)
{
    // The main window in every look of every region: at rest, under the pointer, set.
    for (Page page : {Page::Basic, Page::Advanced}) {
        // Only the English state is used for the colour checks.
        auto state = busyState(Language::English, page);
        const auto check = [&](const char* look) {
            for (const DrawnText& text : mainTexts(*state)) {
                expectReadable(text.pen, text.background,
                               std::string(look) + " " + describe(text.text, text.rect));
            }
        };
        state->settings.RegionValues.fill(0);
        check("rest");
        // Each region in turn is made the hot one, and only that region is checked, since it is
        // the one drawn in its hot look.
        for (int region = 0; region < kRegionCount; ++region) {
            state->HotRegion = region;
            const RegionDrawing drawing = DescribeRegion(*state, region);
            if (drawing.content == RegionContent::Text) {
                expectReadable(drawing.pen, drawing.background, "hot " + std::to_string(region));
            }
        }
        // The hot region is cleared before the set look is checked, so the hot and set looks are
        // not mixed.
        state->HotRegion = kNoRegion;
        state->settings.RegionValues.fill(1);
        check("set");
    }

    // The macro windows with the pointer over each of their regions in turn.
    const MacroLibrary library = busyLibrary();
    CMacro editor(busyMacro(), context(Language::English));
    editor.show();
    CChoice chooser(library, context(Language::English));
    chooser.show();
    CSingleKey keyWindow(context(Language::English));
    keyWindow.show();
    // The pointer moves over a grid, 24 pixels across and 6 pixels down. Texts are read again
    // after every move, so each hover look is checked. A 240 by 120 window takes 10 by 20, that is
    // 200, positions.
    const auto sweep = [&](QWidget& window, auto texts) {
        for (int y = 0; y < window.height(); y += 6) {
            for (int x = 0; x < window.width(); x += 24) {
                QTest::mouseMove(&window, QPoint(x, y));
                for (const DrawnText& text : texts()) {
                    expectReadable(text.pen, text.background,
                                   window.objectName().toStdString() + " " +
                                       describe(text.text, text.rect));
                }
            }
        }
    };
    sweep(editor, [&] { return editor.Texts(); });
    CMacro warning(pastAButtonMacro(), context(Language::English));
    warning.show();
    // The warning editor is checked only once, in its resting look, without a sweep.
    for (const DrawnText& text : warning.Texts()) {
        expectReadable(text.pen, text.background, "warning " + describe(text.text, text.rect));
    }
    sweep(chooser, [&] { return chooser.Texts(); });
    sweep(keyWindow, [&] { return keyWindow.Texts(); });

    // Menus, the language box and message boxes.
    expectReadable(QColor(CMyMenu::kTextColour), Flat(skin::kMenuField), "menu item");
    expectReadable(QColor(CMyMenu::kSelectedTextColour), Flat(skin::kMenuSelectedField),
                   "selected menu item");
    expectReadable(ToQColor(skin::kTextWhite), Flat(skin::kLanguageBox), "language box");
    // Each of the message box palette's text roles is checked against the role it is drawn on.
    const QPalette palette = MessageBoxPalette();
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> roles[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight},
    };
    for (const auto& [text, under] : roles) {
        const QColor background = palette.color(under);
        expectReadable(palette.color(text),
                       Flat(Rgb{static_cast<uint8_t>(background.red()),
                                static_cast<uint8_t>(background.green()),
                                static_cast<uint8_t>(background.blue())}),
                       "message box role " + std::to_string(text));
    }
}

// The table the contrast is checked against is what skingen painted: the skin's colour in
// the middle of each text's rectangle lies between the ends of the table's fill.
TEST_F(ReadableTexts, TheColourTableIsWhatTheSkinsShow)
{
    // The pictures come from the built skins directory that the fixture also loads.
    SkinImages skins(BuiltSkinsDirectory());
    // Each page lists the skin images the looks are checked against.
    const struct {
        Page page;
        int normal, on, hot;
    } pages[] = {{Page::Basic, MainNormal, MainOver, MainDown},
                 {Page::Advanced, AdvancedNormal, AdvancedOver, AdvancedDown}};
    for (const auto& p : pages) {
        auto state = busyState(Language::English, p.page);
        for (const auto& [look, slot] :
             {std::pair{SkinLook::Normal, p.normal}, std::pair{SkinLook::On, p.on},
              std::pair{SkinLook::Hot, p.hot}}) {
            const QImage& picture = skins.image(slot);
            ASSERT_FALSE(picture.isNull());
            for (int region = 0; region < kRegionCount; ++region) {
                const RegionDrawing drawing = DescribeRegion(*state, region);
                // Regions from the other page, and regions without text, are skipped. Their fills
                // do not apply here.
                if (!RegionOnPage(region, p.page) || drawing.content != RegionContent::Text) {
                    continue;
                }
                const Fill fill = MainTextBackground(p.page, region, look);
                // One pixel is sampled, at the centre of the text rectangle, and compared with the
                // table's fill for that page, region and look.
                const QColor seen = picture.pixelColor(drawing.textRect.center());
                const auto within = [](int value, uint8_t a, uint8_t b) {
                    // The uint8_t arguments are promoted to int before 10 is subtracted or added,
                    // so nothing wraps. For ends 5 and 60, values from -5 to 70 pass.
                    return value >= std::min(a, b) - 10 && value <= std::max(a, b) + 10;
                };
                EXPECT_TRUE(within(seen.red(), fill.top.red, fill.bottom.red) &&
                            within(seen.green(), fill.top.green, fill.bottom.green) &&
                            within(seen.blue(), fill.top.blue, fill.bottom.blue))
                    << "region " << region << " look " << static_cast<int>(look) << ": skin "
                    << seen.name().toStdString();
            }
            // The mouse status is checked the same way, against the fill its own text description
            // gives.
            const DrawnText status = MouseStatusText(*state, fonts());
            const QColor seen = picture.pixelColor(status.rect.center());
            const auto within = [](int value, uint8_t a, uint8_t b) {
                return value >= std::min(a, b) - 10 && value <= std::max(a, b) + 10;
            };
            EXPECT_TRUE(
                within(seen.red(), status.background.top.red, status.background.bottom.red) &&
                within(seen.green(), status.background.top.green, status.background.bottom.green) &&
                within(seen.blue(), status.background.top.blue, status.background.bottom.blue))
                << "mouse status: skin " << seen.name().toStdString();
        }
    }
}

} // namespace
} // namespace bexlan
