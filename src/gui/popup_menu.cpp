/*
 * Builds and runs the main window's popup menus from the menu model and draws every item itself.
 * fillFromModel turns each model item into an action that carries its command as data, and fills
 * submenus, which the parent then owns, the same way. A proxy style on each menu removes frames
 * and margins, sizes every item through MeasureItem and paints every item through DrawItem. Texts
 * are stored with ampersands doubled so Qt finds no mnemonics, and undoubled before they are
 * measured or drawn; track runs a menu with exec and maps the chosen action back to its command.
 */
#include "gui/popup_menu.h"

#include "gui/text_fitting.h"

#include <QAction>
#include <QFontMetricsF>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <cmath>

namespace bexlan {

namespace {

// Room around an item's text inside its field, so the widest text still reads as framed.
constexpr int kTextPadding = 4;

// Doubling every '&' keeps Qt from reading it as a mnemonic marker: "Save & load" is stored as
// "Save && load" and still shows one '&'.
QString escapeMnemonics(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The inverse, used before measuring and drawing: "Save && load" reads "Save & load" again.
QString withoutMnemonics(QString text)
{
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The menu's metrics and drawing: no frame, no margins, every item the menu's item size,
// each drawn by the menu itself.
class MenuItemStyle : public QProxyStyle {
public:
    // Fusion underneath supplies every metric and drawing not overridden here; the menu is held by
    // reference, and the menu owns this style, so the style does not outlive it.
    explicit MenuItemStyle(const CMyMenu& menu)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_menu(menu)
    {
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        // Zero panel width, margins, desktop frame and submenu overlap let the item boxes fill the
        // menu edge to edge and open submenus beside their parent without overlap.
        switch (metric) {
        case PM_MenuPanelWidth:
        case PM_MenuHMargin:
        case PM_MenuVMargin:
        case PM_MenuDesktopFrameWidth:
        case PM_SubMenuOverlap:
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        // Every item gets the one size from MeasureItem, whatever its own text, so all items line
        // up as equal boxes.
        if (type == CT_MenuItem) {
            return m_menu.MeasureItem();
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelMenu || element == PE_FrameMenu) {
            return; // the items cover the whole menu
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuEmptyArea) {
            return;
        }
        // Only the selected flag picks the look, so disabled or checked items draw like normal
        // ones; an option that is not a menu item option draws nothing but still counts as
        // handled.
        if (element == CE_MenuItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                const QString text = withoutMnemonics(item->text);
                const bool selected = item->state.testFlag(State_Selected);
                m_menu.DrawItem(*painter, item->rect, text,
                                selected ? CMyMenu::ItemLook::Selected : CMyMenu::ItemLook::Normal);
            }
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    const CMyMenu& m_menu;
};

// Submenus are filled in the same language before the parent takes them over, so the whole tree is
// built before the top menu is shown.
void fillFromModel(CMyMenu& menu, Language language)
{
    for (const MenuItem& item : MenuItems(menu.kind(), language)) {
        const QString text = QString::fromStdString(item.text);
        if (item.submenu) {
            auto submenu = std::make_unique<CMyMenu>(*item.submenu);
            fillFromModel(*submenu, language);
            menu.appendSubmenu(std::move(submenu), text);
        } else {
            menu.appendItem(item.command, text);
        }
    }
}

// The menu lives only for this call: exec blocks until it closes, and the unique_ptr deletes it
// with its submenus on return; no choice gives a null action and so nullopt.
std::optional<int> track(std::unique_ptr<CMyMenu> menu, QPoint screenPoint)
{
    // exec() returns the item chosen in the menu or in any of its submenus.
    return CMyMenu::CommandOf(menu->exec(screenPoint));
}

} // namespace

QFont MenuFont()
{
    // The families after the first are for systems without the substitution of "宋体".
    QFont font;
    font.setFamilies(
        {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing TW")});
    font.setPixelSize(12);
    return font;
}

CMyMenu::CMyMenu(MenuKind kind, QWidget* parent)
    : QMenu(parent), m_kind(kind), m_font(MenuFont()),
      m_style(std::make_unique<MenuItemStyle>(*this))
{
    setObjectName(QStringLiteral("CMyMenu%1").arg(static_cast<int>(kind)));
    setFont(m_font);
    setStyle(m_style.get());
    // Adjacent separators are all kept instead of being merged by Qt.
    setSeparatorsCollapsible(false);
}

CMyMenu::~CMyMenu()
{
    // Back to the application's style before ours goes away.
    setStyle(nullptr);
}

QAction* CMyMenu::appendItem(int command, const QString& text)
{
    // A new item may widen the menu, so the cached size is dropped and measured again on next use.
    m_itemSize.reset();
    QAction* action = addAction(escapeMnemonics(text));
    action->setData(command);
    return action;
}

QAction* CMyMenu::appendSubmenu(std::unique_ptr<CMyMenu> submenu, const QString& text)
{
    m_itemSize.reset();
    // Ownership passes to Qt's parent-child tree; the window flags are passed along so that
    // reparenting keeps the submenu a popup window instead of making it an embedded child.
    CMyMenu* owned = submenu.release();
    owned->setParent(this, owned->windowFlags());
    QAction* action = addMenu(owned);
    action->setText(escapeMnemonics(text));
    return action;
}

QSize CMyMenu::MeasureItem() const
{
    // Cached until an append resets it. Example: a least width of 100 and a widest text advancing
    // 90.2 pixels give ceil 91 + 3 + 8 = 102, so every item is 102 wide; the height is always the
    // kind's least height.
    if (!m_itemSize) {
        const MenuItemSize least = MenuItemSizeOf(m_kind);
        // The field is 3 pixels narrower than the item (the frame), and the text keeps a
        // little room on either side.
        const QFontMetricsF metrics(m_font);
        int width = least.width;
        for (const QAction* action : actions()) {
            const qreal text = metrics.horizontalAdvance(withoutMnemonics(action->text()));
            width = std::max(width, static_cast<int>(std::ceil(text)) + 3 + 2 * kTextPadding);
        }
        m_itemSize = QSize(width, least.height);
    }
    return *m_itemSize;
}

void CMyMenu::DrawItem(QPainter& painter, const QRect& rect, const QString& text,
                       ItemLook look) const
{
    // Saving and restoring keeps this item's font, pen and background mode out of the rest of the
    // menu's painting.
    painter.save();
    painter.fillRect(rect, QColor(kFrameColour));
    // For a 100 by 20 item at the origin the field is 97 by 17 from (1,1), matching the 3 pixels
    // MeasureItem adds for the frame.
    const QRect field = rect.adjusted(1, 1, -2, -2);
    const bool selected = look == ItemLook::Selected;
    painter.fillRect(field, QColor(selected ? kSelectedFieldColour : kFieldColour));
    painter.setFont(m_font);
    painter.setPen(QColor(selected ? kSelectedTextColour : kTextColour));
    painter.setBackgroundMode(Qt::TransparentMode);
    DrawFittedText(painter, field, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

std::optional<int> CMyMenu::CommandOf(const QAction* action)
{
    // A null action, a submenu entry or data that is not an int all give nullopt.
    if (action == nullptr || action->menu() != nullptr) {
        return std::nullopt;
    }
    bool ok = false;
    const int command = action->data().toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return command;
}

std::unique_ptr<CMyMenu> BuildFunctionMenu(Language language, QWidget* parent)
{
    auto menu = std::make_unique<CMyMenu>(MenuKind::MainMenu, parent);
    fillFromModel(*menu, language);
    return menu;
}

std::unique_ptr<CMyMenu> BuildSaveMenu(Language language, QWidget* parent)
{
    auto menu = std::make_unique<CMyMenu>(MenuKind::SaveMenu, parent);
    fillFromModel(*menu, language);
    return menu;
}

std::optional<int> ShowFunctionMenu(QWidget* owner, QPoint screenPoint, Language language)
{
    // The owner becomes the menu's parent for as long as the menu is shown.
    return track(BuildFunctionMenu(language, owner), screenPoint);
}

std::optional<int> ShowSaveMenu(QWidget* owner, QPoint screenPoint, Language language)
{
    return track(BuildSaveMenu(language, owner), screenPoint);
}

} // namespace bexlan
