#include "gui/main_window.h"

#include "control/click_dispatcher.h"
#include "dispatch/focus_order.h"
#include "gui/device_watcher.h"
#include "gui/drawing.h"
#include "gui/prompts.h"
#include "gui/skin_images.h"
#include "text/display_texts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <utility>

namespace bexlan {

namespace {

// The language box sits in the title bar, left of the minimise box.
constexpr QRect kLanguageComboRect(598, 17, 104, 20);

const char* const kNameEditStyle = "QLineEdit { background: black; color: white; border: none; }";
const char* const kLanguageComboStyle =
    "QComboBox { background: rgb(40,100,200); color: white; border: none; padding-left: 6px; }"
    "QComboBox::drop-down { border: none; width: 16px; }"
    "QComboBox QAbstractItemView { background: rgb(40,100,200); color: white;"
    " selection-background-color: rgb(7,111,184); selection-color: white; border: none; }";

// A combo box whose list is built when it is first opened. QComboBox builds its list (a view,
// scroll bars, a menu for the style) at the first change of font, style or palette, and the
// window sets all three at start while the list is seldom opened.
class LanguageBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        if (m_listOutOfDate) {
            m_listOutOfDate = false;
            // Builds the list and gives it the box's font, as the change would have.
            QEvent fontChange(QEvent::FontChange);
            QComboBox::changeEvent(&fontChange);
        }
        QComboBox::showPopup();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool listChange = type == QEvent::FontChange || type == QEvent::StyleChange ||
                                type == QEvent::PaletteChange;
        // The list takes the style and palette when it is built; only the font is carried.
        if (listChange && findChild<QAbstractItemView*>() == nullptr) {
            m_listOutOfDate = m_listOutOfDate || type == QEvent::FontChange;
            QWidget::changeEvent(event);
            return;
        }
        QComboBox::changeEvent(event);
    }

private:
    bool m_listOutOfDate = false;
};

} // namespace

CBexlanDlg::CBexlanDlg(const MainWindowServices& services, QWidget* parent)
    : SkinnedDialog(kNoRegion, HoverOnLeave::Keep, Qt::Window, parent), m_services(services),
      m_windows(*this, services.skins, services.fonts, services.relay,
                &services.controller.prompts),
      m_controller(services.controller, *this, m_windows), m_painter(services.skins, services.fonts)
{
    setObjectName(QStringLiteral("CBexlanDlg"));
    setWindowTitle(QStringLiteral("ZERU Gaming Mouse Driver"));
    createControls();
}

CBexlanDlg::~CBexlanDlg() = default;

void CBexlanDlg::createControls()
{
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("NameEdit"));
    m_nameEdit->setStyleSheet(QString::fromLatin1(kNameEditStyle));
    m_nameEdit->setFont(m_services.fonts.SmallFont);
    m_nameEdit->setFrame(false);
    m_nameEdit->setGeometry(ToQRect(RegionRect(NameEditPlace)));
    m_nameEdit->hide();
    // Enter in the entry renames, as "Name" does.
    connect(m_nameEdit, &QLineEdit::returnPressed, this,
            [this] { m_controller.dispatcher().dispatch(MacroNameButton); });

    m_languageCombo = new LanguageBox(this);
    m_languageCombo->setObjectName(QStringLiteral("LanguageCombo"));
    m_languageCombo->setStyleSheet(QString::fromLatin1(kLanguageComboStyle));
    m_languageCombo->setFont(m_services.fonts.SmallFont);
    m_languageCombo->setFocusPolicy(Qt::ClickFocus);
    m_languageCombo->setGeometry(kLanguageComboRect);
    // The position of an item is its language, so the list never reorders.
    m_languageCombo->addItems(
        {QStringLiteral("TÜRKÇE"), QStringLiteral("繁體中文"), QStringLiteral("English")});
    connect(m_languageCombo, &QComboBox::currentIndexChanged, this, &CBexlanDlg::onLanguageChosen);

    m_languageLabel = new QLabel(this);
    m_languageLabel->setBuddy(m_languageCombo);
    m_languageLabel->hide();
}

void CBexlanDlg::initialise(std::optional<Language> language, std::optional<qreal> ratio)
{
    if (const WindowMask* mask =
            m_services.skins.mask(MainMask, ratio.value_or(devicePixelRatioF()))) {
        m_controller.state().WindowRect = FromQRect(ShapeFromMask(*this, *mask));
    }
    m_controller.initialise(language);
}

QRect CBexlanDlg::regionRect(int region) const
{
    return ToQRect(RegionRect(region));
}

void CBexlanDlg::invalidateAll()
{
    update();
}

std::string CBexlanDlg::nameText() const
{
    return m_nameEdit->text().toStdString();
}

void CBexlanDlg::setNameText(std::string_view text)
{
    // The rules name the new macro in one form; the entry shows it in the window's language.
    m_nameEdit->setText(FromUtf8(IsNewMacroPlaceholder(text)
                                     ? NewMacroPlaceholder(m_controller.state().LanguageIndex)
                                     : text));
}

bool CBexlanDlg::nameTyped() const
{
    // setText() clears the flag; only the user's editing sets it.
    return m_nameEdit->isModified();
}

void CBexlanDlg::showPageControls(Page page)
{
    m_nameEdit->setVisible(page != Page::Basic);
}

void CBexlanDlg::showLanguage(Language language)
{
    const int index = static_cast<int>(language);
    if (m_languageCombo->currentIndex() != index) {
        const QSignalBlocker quiet(m_languageCombo);
        m_languageCombo->setCurrentIndex(index);
    }
    if (IsNewMacroPlaceholder(nameText())) {
        m_nameEdit->setText(FromUtf8(NewMacroPlaceholder(language)));
    }
}

void CBexlanDlg::minimise()
{
    showMinimized();
}

void CBexlanDlg::end(WindowEnd how)
{
    if (how == WindowEnd::Accepted) {
        accept();
    } else {
        SkinnedDialog::reject();
    }
}

void CBexlanDlg::reject()
{
    if (m_controller.mayClose()) {
        SkinnedDialog::reject();
    }
}

void CBexlanDlg::setBusy(bool busy)
{
    if (busy) {
        m_busy.emplace();
    } else {
        m_busy.reset();
    }
}

void CBexlanDlg::watchMouseArrivals(std::unique_ptr<DeviceEventSource> source)
{
    delete m_watcher;
    m_watcher = new DeviceWatcher(std::move(source), this);
    connect(m_watcher, &DeviceWatcher::mouseArrived, this, [this] { m_controller.mouseArrived(); });
    connect(m_watcher, &DeviceWatcher::mouseRemoved, this, [this] { m_controller.mouseRemoved(); });
}

void CBexlanDlg::onLanguageChosen(int index)
{
    if (const std::optional<Language> language = LanguageFromIndex(index)) {
        m_controller.chooseLanguage(*language);
    } else {
        invalidateAll();
    }
    // A choice made with the pointer goes back to the face, so Space acts on the focused
    // control instead of stepping the list; one made with the keyboard stays in the box.
    if (!state().FocusVisible || state().FocusStop != kLanguageChoice) {
        setFocus(Qt::OtherFocusReason);
    }
}

const QImage& CBexlanDlg::composeFrameAt(qreal ratio, Outside outside)
{
    m_painter.compose(m_frame, m_controller.state(), ratio, outside);
    return m_frame;
}

QImage CBexlanDlg::takeFrame(qreal ratio)
{
    composeFrame(ratio, Outside::KeyColour);
    return std::exchange(m_frame, QImage());
}

void CBexlanDlg::showEvent(QShowEvent* event)
{
    SkinnedDialog::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

} // namespace bexlan
