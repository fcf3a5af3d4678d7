/*
 * Runs the macro chooser window: each pointer move, release, wheel turn, arrow-key release,
 * keyboard activation and assistive action goes to the MacroChooser member, and the DialogResponse
 * it returns goes to showResponse. Region indices pass to the base class as plain ints and are
 * cast back to ChooserRegion here. Each frame draws the title image and the pressed part, then a
 * text list that Texts() rebuilds from the chooser's rows and labels. RunMacroChooser shows the
 * window modally and copies out the previewed record only when it was accepted.
 */
#include "gui/choice_window.h"

#include "dispatch/window_regions.h"
#include "gui/drawing.h"
#include "gui/qt_strings.h"
#include "gui/skin_images.h"
#include "gui/text_fitting.h"
#include "look/skin_surfaces.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

namespace bexlan {

namespace {

// Names sit one pixel lower than the preview's rows and start inside the list's edge.
constexpr int kNameInset = 2;
constexpr int kNameTop = kListTop + 1;

QRect chooserRect(ChooserRegion region)
{
    return ToQRect(ChooserRegionRect(region));
}

// Only Up and Down are arrows for the chooser; any other key yields nullopt and goes on to the
// base class.
std::optional<ArrowKey> arrowKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Up:
        return ArrowKey::Up;
    case Qt::Key_Down:
        return ArrowKey::Down;
    default:
        return std::nullopt;
    }
}

} // namespace

CChoice::CChoice(const MacroLibrary& library, const MacroWindowContext& context, QWidget* parent)
    : SkinnedMacroWindow(context, MacroMask, MacroChoice, context.fonts.SmallFont,
                         QSize(kMacroWindowSize.width, kMacroWindowSize.height),
                         kChooserRegionCount, parent),
      m_chooser(library)
{
    setObjectName(QStringLiteral("CChoice"));
    // The title reuses the list header's entry of ChooserTextTable, with the region index as the
    // table index.
    setWindowTitle(text(TextTable::ChooserTextTable, RegionIndex(ChooserRegion::ListHeader)));
    // Keyboard focus starts on the macro list region.
    focus().stop = RegionIndex(ChooserRegion::MacroList);
}

void CChoice::showEvent(QShowEvent* event)
{
    SkinnedMacroWindow::showEvent(event);
    // Takes keyboard focus once shown, so key releases reach keyReleaseEvent without a click
    // first.
    setFocus(Qt::OtherFocusReason);
}

int CChoice::regionAt(const QPoint& pos) const
{
    // The base class works with int indices; regionRect and the handlers below cast them back.
    return RegionIndex(ChooserRegionAt(pos.x(), pos.y()));
}

QRect CChoice::regionRect(int region) const
{
    return chooserRect(static_cast<ChooserRegion>(region));
}

void CChoice::followPointer(int region, const QPoint& pos)
{
    // The chooser decides from the region and the exact point what a pointer move changes, for
    // example which row is hot.
    showResponse(m_chooser.PointerAt(static_cast<ChooserRegion>(region), FromQPoint(pos)));
}

void CChoice::releaseRegion(int region, const QPoint&)
{
    // A mouse release and a keyboard activation both go through Release, so they act the same.
    showResponse(m_chooser.Release(static_cast<ChooserRegion>(region)));
}

void CChoice::wheelEvent(QWheelEvent* event)
{
    // One row per wheel message, however far the wheel turned.
    const QPoint pos = event->position().toPoint();
    showResponse(m_chooser.Wheel(ChooserRegionAt(pos.x(), pos.y()), event->angleDelta().y()));
    event->accept();
}

void CChoice::keyReleaseEvent(QKeyEvent* event)
{
    const std::optional<ArrowKey> arrow = arrowKey(event->key());
    // An arrow key yields no response when the chooser ignores it; auto-repeated releases are
    // marked so the chooser can tell a held key from a single press.
    const std::optional<DialogResponse> response =
        arrow ? m_chooser.ArrowReleased(*arrow, event->isAutoRepeat() ? ArrowRelease::AutoRepeat
                                                                      : ArrowRelease::Single)
              : std::nullopt;
    // Keys without a chooser response keep the base class's handling.
    if (!response) {
        SkinnedMacroWindow::keyReleaseEvent(event);
        return;
    }
    showResponse(*response);
    event->accept();
}

void CChoice::drawContents(QPainter& painter)
{
    // The title image is MacroSelectFirst plus the language's index, so the skin images for each
    // language must be consecutive.
    painter.drawImage(QPoint(kMacroTitlePosition.x, kMacroTitlePosition.y),
                      skin(MacroSelectFirst + static_cast<int>(language())));
    // The pressed part follows the hot region.
    const ChooserRegion pressed = PressedChooserRegion(HitRegion());
    // An OK that is not offered does not press either.
    if (pressed != ChooserRegion::None && (pressed != ChooserRegion::Ok || m_chooser.HasChoice()))
        drawSkinPart(painter, MacroDown, chooserRect(pressed));
    // Texts are drawn last, on top of the skin and the pressed part.
    DrawTexts(painter, Texts());
}

std::vector<DrawnText> CChoice::Texts() const
{
    std::vector<DrawnText> texts;
    const QFont& small = fonts().SmallFont;
    const QColor white(kWhiteText);
    const int oneLine = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    texts.push_back({chooserRect(ChooserRegion::ListHeader), oneLine,
                     FromUtf8(m_chooser.MacroListHeader(language())), small, white,
                     ChooserTextBackground(ChooserRegion::ListHeader, SkinLook::Normal)});
    texts.push_back({chooserRect(ChooserRegion::PreviewHeader), oneLine,
                     FromUtf8(m_chooser.PreviewHeader(language())), small, white,
                     ChooserTextBackground(ChooserRegion::PreviewHeader, SkinLook::Normal)});

    const Rect list = ChooserRegionRect(ChooserRegion::MacroList);
    for (const ListedRow& row : m_chooser.MacroRows()) {
        // QRect(QPoint, QPoint) includes its bottom-right corner, hence the -1. With row height h,
        // row 0 spans kNameTop to kNameTop+h-1 and row 1 starts at kNameTop+h, so rows never
        // overlap.
        const QRect rect(
            QPoint(list.left + kNameInset, kNameTop + row.row * kListRowHeight),
            QPoint(list.right - kNameInset - 1, kNameTop + (row.row + 1) * kListRowHeight - 1));
        texts.push_back({rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         FromUtf8(row.text), small, ToneColour(row.tone), ListFill()});
    }

    const Rect preview = ChooserRegionRect(ChooserRegion::EventPreview);
    for (const ListedRow& row : m_chooser.PreviewRows(language())) {
        // Preview rows start at kListTop with no inset, and tabs in their text are expanded.
        const QRect rect(QPoint(preview.left, kListTop + row.row * kListRowHeight),
                         QPoint(preview.right - 1, kListTop + (row.row + 1) * kListRowHeight - 1));
        texts.push_back({rect, oneLine | Qt::TextExpandTabs, FromUtf8(row.text), small,
                         ToneColour(row.tone), ListFill()});
    }

    // Labels depend on the hot region, so each label's look comes from the chooser.
    for (const RegionLabel& label : m_chooser.Labels(language(), HitRegion())) {
        const auto region = static_cast<ChooserRegion>(label.region);
        texts.push_back(LabelText(label, chooserRect(region),
                                  ChooserTextBackground(region, label.look), fonts()));
    }
    return texts;
}

DialogKeyCommand CChoice::keyCommand(NavKey key) const
{
    return ChooserKeyCommand(focus(), key);
}

void CChoice::activate(int region)
{
    showResponse(m_chooser.Release(static_cast<ChooserRegion>(region)));
}

std::vector<AccessibleControl> CChoice::accessibleControls() const
{
    return ChooserControls(m_chooser, language(), focus());
}

void CChoice::performAccessibleAction(int id, ControlAction)
{
    // The ControlAction is ignored: every action activates the control.
    activate(id);
}

std::optional<MacroRecord> RunMacroChooser(QWidget* parent, const MacroLibrary& library,
                                           const MacroWindowContext& context)
{
    CChoice window(library, context, parent);
    // Cancel, close or any result other than Accepted gives no record.
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    // Preview returns a reference into the chooser, and the optional holds a copy made before the
    // window is destroyed.
    return window.Preview();
}

} // namespace bexlan
