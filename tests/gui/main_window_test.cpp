// The main window's start-up and its end, and its composed frames: the looks under the
// cursor, the mask and the language switch.
#include "dispatch/macro_list_rules.h"
#include "gui/main_frame_painter.h"
#include "gui/region_drawing.h"
#include "support/qt_environment.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace bexlan {
namespace {

testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

QRect rectOf(int region)
{
    const Rect r = RegionRect(region);
    return QRect(r.left, r.top, r.width(), r.height());
}

// True when every pixel of `area` in `frame` equals the same pixel of `picture`.
bool showsPicture(const QImage& frame, const QImage& picture, const QRect& area,
                  QPoint pictureOrigin = QPoint())
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (frame.pixel(x, y) != picture.pixel(x - pictureOrigin.x(), y - pictureOrigin.y())) {
                return false;
            }
        }
    }
    return true;
}

// A strip along the right edge of a region, where no text reaches.
QRect rightStrip(int region)
{
    const QRect r = rectOf(region);
    return QRect(r.right() - 3, r.top() + 1, 3, r.height() - 2);
}

// The window's own part of the start; what the controller does at start is tested in
// tests/control.
TEST(MainWindowStartTest, OpensShapedWithItsControlsInTurkishOnTheBasicPage)
{
    TestWindow test;
    CBexlanDlg& window = test.start();
    const MainWindowState& state = window.state();

    EXPECT_TRUE(test.prompts().messages().empty());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ZERU Gaming Mouse Driver"));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(ToQRect(state.WindowRect).size(), test.skins().image(MainMask).size());
    EXPECT_EQ(window.geometry().topLeft(), ToQRect(state.WindowRect).topLeft());
    EXPECT_EQ(state.LanguageIndex, Language::Turkish);
    EXPECT_EQ(window.LanguageCombo()->currentIndex(), 0);
    EXPECT_EQ(window.LanguageCombo()->currentText(), QStringLiteral("TÜRKÇE"));
    EXPECT_EQ(state.CurrentPage, Page::Basic);
    EXPECT_FALSE(window.NameEdit()->isVisible());
    EXPECT_EQ(window.NameEdit()->geometry(), rectOf(81));

    // The page tabs show the name entry on the advanced page only.
    QTest::mouseClick(test.handle(), Qt::LeftButton, {}, CentreOf(AdvancedPage));
    EXPECT_TRUE(window.NameEdit()->isVisible());
    QTest::mouseClick(test.handle(), Qt::LeftButton, {}, CentreOf(BasicPage));
    EXPECT_FALSE(window.NameEdit()->isVisible());
}

// The language list is built when it is first opened, and looks as a stock combo box's list
// of the same font and style does.
TEST(MainWindowStartTest, TheLanguageListIsBuiltWhenOpenedAndLooksAsAStockOne)
{
    TestWindow test;
    QComboBox* combo = test.start().LanguageCombo();
    EXPECT_EQ(combo->findChild<QAbstractItemView*>(), nullptr);

    QComboBox stock(combo->parentWidget());
    stock.setStyleSheet(combo->styleSheet());
    stock.setFont(combo->font());
    stock.setGeometry(combo->geometry());
    for (int i = 0; i < combo->count(); ++i)
        stock.addItem(combo->itemText(i));
    const auto listOf = [](QComboBox& box) {
        box.showPopup();
        const QAbstractItemView* list = box.findChild<QAbstractItemView*>();
        const QImage picture = list == nullptr ? QImage() : list->window()->grab().toImage();
        box.hidePopup();
        return picture;
    };
    const QImage lazy = listOf(*combo);
    ASSERT_FALSE(lazy.isNull());
    EXPECT_EQ(lazy, listOf(stock));
}

// Through the window's device watcher: the controller reads a mouse plugged in later.
TEST(MainWindowStartTest, MousePluggedInLaterIsRead)
{
    TestWindow test;
    VirtualMouseMemory memory = FactoryMemory();
    memory.settings[1] = 4; // XDpi
    test.mouse().setMemory(memory);
    test.mouse().unplug();
    CBexlanDlg& window = test.start();
    ASSERT_EQ(window.state().settings[XDpi], DefaultSettings[XDpi]);

    test.mouse().plugIn();
    EXPECT_TRUE(WaitUntil([&] { return window.state().settings[XDpi] == 4; }));
}

// Through the window's device watcher: the title bar follows the mouse, and Apply without
// one says so.
TEST(MainWindowStartTest, StatusFollowsTheMouseAndApplyWithoutOneSaysSo)
{
    TestWindow test;
    CBexlanDlg& window = test.start();
    ASSERT_EQ(test.controller().mouseStatus(), MouseStatus::Connected);
    const QRect status = MouseStatusText(window.state(), CreateFonts()).rect;
    const QImage connected = test.frame().copy(status);

    test.mouse().unplug();
    EXPECT_TRUE(WaitUntil([&] { return test.controller().mouseStatus() == MouseStatus::NoMouse; }));
    EXPECT_NE(test.frame().copy(status), connected) << "the status is drawn again";

    QTest::mouseClick(test.handle(), Qt::LeftButton, {}, CentreOf(ApplyButton));
    ASSERT_FALSE(test.prompts().messages().empty());
    EXPECT_EQ(test.prompts().messages().back().text,
              "Bağlı fare yok: ayarlar gönderilmedi. Fareyi takıp yeniden Uygula'ya tıklayın.");

    test.mouse().plugIn();
    EXPECT_TRUE(
        WaitUntil([&] { return test.controller().mouseStatus() == MouseStatus::Connected; }));
    EXPECT_EQ(test.frame().copy(status), connected);
}

// A mouse that could not be read says so in the title bar, in the warning colour, and a click
// there (not a drag of the window) reads it again.
TEST(MainWindowStartTest, ClickingTheStatusOfAnUnreadMouseReadsItAgain)
{
    TestWindow test;
    VirtualMouseMemory memory = FactoryMemory();
    memory.settings[1] = 4; // XDpi
    test.mouse().setMemory(memory);
    test.mouse().failGets(4, 1);
    CBexlanDlg& window = test.start();
    test.controller().setLanguage(Language::English);
    ASSERT_TRUE(window.state().MouseNotRead);
    const DrawnText status = MouseStatusText(window.state(), CreateFonts());
    EXPECT_EQ(status.text, QStringLiteral("Mouse not read: click to read it again"));
    EXPECT_EQ(window.toolTipAt(status.rect.center()),
              QStringLiteral("Click to read the mouse's settings again"));
    const QPoint windowAt = window.pos();

    QTest::mouseClick(test.handle(), Qt::LeftButton, {}, status.rect.center());
    EXPECT_FALSE(window.state().MouseNotRead);
    EXPECT_EQ(window.state().settings[XDpi], 4);
    EXPECT_EQ(window.pos(), windowAt);
    EXPECT_EQ(MouseStatusText(window.state(), CreateFonts()).text,
              QStringLiteral("Mouse connected"));
}

// Close, Cancel and OK end the run with the dialog's result.
TEST(MainWindowEndTest, EachEndClosesTheWindowWithItsResult)
{
    const std::pair<int, QDialog::DialogCode> cases[] = {{CloseBox, QDialog::Rejected},
                                                         {CancelButton, QDialog::Rejected},
                                                         {OkButton, QDialog::Accepted}};
    for (const auto& [region, code] : cases) {
        SCOPED_TRACE(region);
        TestWindow test;
        test.start();
        QTest::mouseClick(test.handle(), Qt::LeftButton, {}, CentreOf(region));
        EXPECT_FALSE(test.window().isVisible());
        EXPECT_EQ(test.window().result(), code);
    }
}

// Escape in the name box, and Escape twice after opening a menu (the first closes the menu),
// end the window like the close box: at once with nothing unsaved, else only once the user
// agrees to lose the changes.
TEST(MainWindowEndTest, EscapeAsksBeforeChangesAreLost)
{
    enum class Path { NameBox, AfterMenu };
    struct Case {
        Path path;
        bool changed;
        bool agree;
        bool ends;
    };
    const Case cases[] = {
        {Path::NameBox, false, false, true},   {Path::NameBox, true, false, false},
        {Path::NameBox, true, true, true},     {Path::AfterMenu, false, false, true},
        {Path::AfterMenu, true, false, false}, {Path::AfterMenu, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.path == Path::NameBox ? "name box" : "after menu")
                     << (c.changed ? ", changed" : "") << (c.agree ? ", agreed" : ""));
        TestWindow test;
        CBexlanDlg& window = test.start();
        if (c.changed) {
            QTest::mouseClick(test.handle(), Qt::LeftButton, {}, CentreOf(XDpiUp));
        }
        test.prompts().answerNextQuestion(c.agree);
        if (c.path == Path::NameBox) {
            QTest::mouseClick(test.handle(), Qt::LeftButton, {}, CentreOf(AdvancedPage));
            window.NameEdit()->setFocus();
            QTest::keyClick(window.NameEdit(), Qt::Key_Escape);
        } else {
            QTimer::singleShot(0, [] {
                if (QWidget* menu = QApplication::activePopupWidget()) {
                    QTest::keyClick(menu, Qt::Key_Escape);
                }
            });
            QTest::mouseClick(test.handle(), Qt::LeftButton, {}, CentreOf(Button4));
            ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
            QTest::keyClick(&window, Qt::Key_Escape);
        }
        EXPECT_EQ(test.prompts().questions().size(), c.changed ? 1u : 0u);
        EXPECT_EQ(window.isVisible(), !c.ends);
        if (c.ends) {
            EXPECT_EQ(window.result(), QDialog::Rejected);
        }
    }
}

class MainWindowFrameTest : public testing::Test {
protected:
    void SetUp() override { m_test.start(); }

    MainWindowState& state() { return m_test.state(); }
    const QImage& picture(int slot) { return m_test.skins().image(slot); }
    void hover(QPoint at) { QTest::mouseMove(m_test.handle(), at); }

    TestWindow m_test;
};

TEST_F(MainWindowFrameTest, RegionsTakeTheirLookFromThePagePictures)
{
    // The skins must differ where the looks are compared, or the test proves nothing.
    ASSERT_FALSE(showsPicture(picture(MainNormal), picture(MainDown), rightStrip(3)));
    ASSERT_FALSE(showsPicture(picture(MainNormal), picture(MainOver), rightStrip(22)));

    QImage frame = m_test.frame();
    EXPECT_TRUE(showsPicture(frame, picture(MainNormal), rightStrip(3)));
    EXPECT_TRUE(showsPicture(frame, picture(MainOver), rightStrip(22))) << "500Hz is set";

    hover(CentreOf(Button4));
    hover(CentreOf(Rate500Hz));
    frame = m_test.frame();
    EXPECT_TRUE(showsPicture(frame, picture(MainNormal), rightStrip(3))) << "cursor left it";
    EXPECT_TRUE(showsPicture(frame, picture(MainOver), rightStrip(22))) << "on beats hot";

    hover(CentreOf(Button4));
    frame = m_test.frame();
    EXPECT_TRUE(showsPicture(frame, picture(MainDown), rightStrip(3)));

    m_test.controller().showPage(Page::Advanced);
    hover(CentreOf(EditMacroButton));
    EXPECT_TRUE(showsPicture(m_test.frame(), picture(AdvancedDown), rightStrip(68)));
}

TEST_F(MainWindowFrameTest, MaskIsLaidOverEveryFrame)
{
    const QImage& mask = picture(MainMask);
    const QImage frame = m_test.frame();
    const QRgb outside = mask.pixel(0, 0);
    const QRgb inside = mask.pixel(50, 50);
    int outsidePixels = 0;
    for (int y = 0; y < mask.height(); y += 3) {
        for (int x = 0; x < mask.width(); x += 3) {
            if (mask.pixel(x, y) != inside) {
                ASSERT_EQ(frame.pixel(x, y), mask.pixel(x, y)) << x << "," << y;
                outsidePixels += mask.pixel(x, y) == outside;
            }
        }
    }
    EXPECT_GT(outsidePixels, 0);
}

TEST_F(MainWindowFrameTest, LanguageChoiceRepaintsCaptionsAndTitle)
{
    const QImage turkish = m_test.frame();
    const QRect title(QPoint(30, 15), picture(MainIconFirst).size());
    EXPECT_TRUE(showsPicture(turkish, picture(MainIconFirst), title, title.topLeft()));

    QComboBox* combo = m_test.window().LanguageCombo();
    combo->setCurrentIndex(2);
    EXPECT_EQ(state().LanguageIndex, Language::English);
    const QImage english = m_test.frame();
    EXPECT_TRUE(showsPicture(english, picture(MainIconFirst + 2), title, title.topLeft()));
    EXPECT_NE(english.copy(rectOf(125)), turkish.copy(rectOf(125))) << "tab caption";
    EXPECT_NE(english.copy(rectOf(2)), turkish.copy(rectOf(2))) << "function name";

    combo->setCurrentIndex(0);
    EXPECT_EQ(m_test.frame(), turkish);
}

// The rules name the free slot in one form; the name entry shows it in the window's language,
// also when the language changes under it, and leaves a name the user typed alone.
TEST_F(MainWindowFrameTest, NameEntryShowsTheNewMacroRowInTheWindowsLanguage)
{
    CBexlanDlg& window = m_test.window();
    window.setNameText(kNewMacroName);
    EXPECT_EQ(window.NameEdit()->text(), QStringLiteral("<yeni makro>"));
    window.LanguageCombo()->setCurrentIndex(2);
    EXPECT_EQ(window.NameEdit()->text(), QStringLiteral("<new macro>"));
    window.setNameText(kNewMacroName);
    EXPECT_EQ(window.NameEdit()->text(), QStringLiteral("<new macro>"));

    window.setNameText("Reload");
    window.LanguageCombo()->setCurrentIndex(1);
    EXPECT_EQ(window.NameEdit()->text(), QStringLiteral("Reload"));
}

TEST_F(MainWindowFrameTest, OutOfRangeValuesDrawClamped)
{
    state().settings[XDpi] = 77;
    state().settings[HShine] = 99;
    const QImage wild = m_test.frame();
    state().settings[XDpi] = 5;
    state().settings[HShine] = 7;
    EXPECT_EQ(m_test.frame(), wild);
}

} // namespace
} // namespace bexlan
