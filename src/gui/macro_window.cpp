/*
 * CMacro is the skinned capture window around a MacroEditor. Pointer, wheel, keyboard and
 * accessibility input is mapped to editor regions and passed to the editor, and each response goes
 * through showResponse. Drawing shows what the editor reports: button looks, list rows, counters,
 * labels and hints. A QTimer repeats the delay arrows; runRepeatTimer starts and stops it, and
 * done() always stops it. Closing without OK goes through reject, which can ask before dropping a
 * recording. RunMacroEditor runs the window modally and returns the record only on acceptance.
 */
#include "gui/macro_window.h"

#include "control/prompts.h"

#include "dispatch/window_regions.h"
#include "gui/drawing.h"
#include "gui/qt_strings.h"
#include "gui/skin_images.h"
#include "gui/text_fitting.h"
#include "look/skin_surfaces.h"

#include <QPainter>
#include <QWheelEvent>

namespace bexlan {

namespace {

// The button pictures hold three looks stacked: normal, on (a ticked box), under the pointer.
constexpr int kLookCount = 3;

// Picks the row of the three stacked looks. Normal, and any look not listed, takes the top frame,
// 0.
int lookFrame(SkinLook look)
{
    switch (look) {
    case SkinLook::On:
        return 1;
    case SkinLook::Hot:
        return 2;
    case SkinLook::Normal:
        break;
    }
    return 0;
}

QRect editorRect(EditorRegion region)
{
    return ToQRect(EditorRegionRect(region));
}

} // namespace

// The base class gets the mask, the normal background, the small font, the fixed window size and
// the number of editor regions.
CMacro::CMacro(const MacroRecord& record, const MacroWindowContext& context, QWidget* parent)
    : SkinnedCaptureWindow(context, MacroMask, MacroNormal, context.fonts.SmallFont,
                           QSize(kMacroWindowSize.width, kMacroWindowSize.height),
                           kEditorRegionCount, parent),
      m_editor(record)
{
    setObjectName(QStringLiteral("CMacro"));
    setWindowTitle(text(TextTable::RegionLabelTable, EditMacroButton).trimmed());
    // Focus starts on the event list with capture set to Recording, so combinations are taken as
    // soon as the window shows.
    focus() = DialogFocus{RegionIndex(EditorRegion::EventList), false, bexlan::Capture::Recording};
    m_delayTimer.setInterval(kDelayRepeatMs);
    // Each tick sends the editor's RepeatTick response through showResponse, as a press would.
    connect(&m_delayTimer, &QTimer::timeout, this, [this] { showResponse(m_editor.RepeatTick()); });
}

CMacro::~CMacro()
{
    // Gives up the keyboard relay when the window goes, whichever way it ended.
    releaseRelay();
}

void CMacro::done(int result)
{
    // Stopping the timer first keeps a held delay arrow from ticking after the dialog ends; accept
    // and reject both end here.
    m_delayTimer.stop();
    SkinnedCaptureWindow::done(result);
}

void CMacro::reject()
{
    // The question is asked only when the editor reports a recording would be lost and a prompts
    // object exists; otherwise the window closes at once.
    if (m_editor.WouldLoseRecording() && prompts() != nullptr) {
        // Taken once so that all four texts of the question are in the same language.
        const Language shown = language();
        // The box takes the keyboard: nothing typed into it is recorded.
        releaseRelay();
        const bool discard = prompts()->ask(
            Question{std::string(AppText(AppTextId::EditorRecordingLost, shown)) + "\n\n" +
                         std::string(AppText(AppTextId::EditorCloseAnyway, shown)),
                     std::string(AppText(AppTextId::UnsavedCaption, shown)),
                     std::string(AppText(AppTextId::DiscardRecording, shown)),
                     std::string(AppText(AppTextId::KeepWindowOpen, shown))});
        // A true answer means discard. Keeping the window claims the relay again only while
        // capture is still Recording, brings the window back and drops the close.
        if (!discard) {
            if (relay() != nullptr && focus().capture == bexlan::Capture::Recording)
                relay()->Claim(this);
            activateWindow();
            return;
        }
    }
    SkinnedCaptureWindow::reject();
}

int CMacro::regionAt(const QPoint& pos) const
{
    return RegionIndex(EditorRegionAt(pos.x(), pos.y()));
}

QRect CMacro::regionRect(int region) const
{
    return editorRect(static_cast<EditorRegion>(region));
}

void CMacro::followPointer(int region, const QPoint& pos)
{
    showResponse(m_editor.PointerAt(static_cast<EditorRegion>(region), FromQPoint(pos)));
}

void CMacro::pressRegion(int region, const QPoint&)
{
    showResponse(m_editor.Press(static_cast<EditorRegion>(region)));
}

void CMacro::releaseRegion(int region, const QPoint&)
{
    showResponse(m_editor.Release(static_cast<EditorRegion>(region)));
}

// Start runs the timer at kDelayRepeatMs; any other value stops it.
void CMacro::runRepeatTimer(RepeatTimer timer)
{
    if (timer == RepeatTimer::Start)
        m_delayTimer.start();
    else
        m_delayTimer.stop();
}

void CMacro::wheelEvent(QWheelEvent* event)
{
    // One row per wheel message, however far the wheel turned.
    showResponse(m_editor.Wheel(HitRegion(), event->angleDelta().y()));
    event->accept();
}

void CMacro::drawContents(QPainter& painter)
{
    // The title slot is MacroIconFirst plus the language's index, so the skin slots follow the
    // Language order.
    painter.drawImage(QPoint(kMacroTitlePosition.x, kMacroTitlePosition.y),
                      skin(MacroIconFirst + static_cast<int>(language())));
    drawButtonPictures(painter);
    DrawTexts(painter, Texts());
}

// Only check boxes and buttons get pictures, and a missing picture is skipped.
// deviceIndependentSize keeps a high-density skin in window coordinates. A 60-pixel-high strip
// gives 20-pixel frames, and the look under the pointer takes rows 40 to 59.
void CMacro::drawButtonPictures(QPainter& painter)
{
    const EditorRegion hot = HitRegion();
    for (int index = 0; index < kEditorRegionCount; ++index) {
        const auto region = static_cast<EditorRegion>(index);
        const EditorControl control = EditorControlOf(region);
        if (control != EditorControl::CheckBox && control != EditorControl::Button)
            continue;
        const QImage& frames =
            skin(control == EditorControl::CheckBox ? CheckFrames : ButtonFrames);
        if (frames.isNull())
            continue;
        const QSize size = frames.deviceIndependentSize().toSize();
        const int height = size.height() / kLookCount;
        const int frame = lookFrame(m_editor.Look(region, hot));
        DrawImageRect(painter, editorRect(region).topLeft(), frames,
                      QRect(0, frame * height, size.width(), height));
    }
    // A press button shows its down picture only while it is the hot region.
    if (EditorControlOf(hot) == EditorControl::PressButton)
        drawSkinPart(painter, MacroDown, editorRect(hot));
}

std::vector<DrawnText> CMacro::Texts() const
{
    std::vector<DrawnText> texts;
    const QFont& small = fonts().SmallFont;
    // Expanding tabs lets the tab-separated parts of each list row line up in columns.
    const int tabbed = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs;
    for (const ListedRow& row : m_editor.ListRows(language())) {
        texts.push_back({ToQRect(EditorListTextRect(row.row)), tabbed, FromUtf8(row.text), small,
                         ToneColour(row.tone), ListFill()});
    }

    texts.push_back({ToQRect(kEditorSizeRect), Qt::AlignRight | Qt::TextSingleLine,
                     FromUtf8(m_editor.SizeText()), small, QColor(kWhiteText),
                     EditorCounterBackground()});
    texts.push_back({editorRect(EditorRegion::DelayField), Qt::AlignCenter | Qt::TextSingleLine,
                     FromUtf8(m_editor.DelayText()), small, QColor(kWhiteText),
                     EditorTextBackground(EditorRegion::DelayField, SkinLook::Normal)});
    texts.push_back({ToQRect(kEditorRecordsRect), Qt::AlignRight | Qt::TextSingleLine,
                     FromUtf8(m_editor.RecordsText(language())), small,
                     ToneColour(m_editor.RecordsTone()), EditorCounterBackground()});
    // The hint is added only when the editor has one. Its background is read from the editor
    // surface at the rect's top-left corner.
    if (const std::string hint = m_editor.RecordsHint(language()); !hint.empty()) {
        texts.push_back({ToQRect(kEditorRecordsHintRect),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FromUtf8(hint),
                         small, ToneColour(m_editor.RecordsTone()),
                         SurfaceAt(SkinWindow::MacroEditor, kEditorRecordsHintRect.left,
                                   kEditorRecordsHintRect.top)});
    }

    for (const RegionLabel& label : m_editor.Labels(language(), HitRegion())) {
        const auto region = static_cast<EditorRegion>(label.region);
        texts.push_back(LabelText(label, editorRect(region),
                                  EditorTextBackground(region, label.look), fonts()));
    }
    addKeyReachNotice(texts, kEditorNoticeRect, SkinWindow::MacroEditor);
    texts.push_back(
        {ToQRect(kEditorHintRect), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
         FromUtf8(RecordingHint(focus().capture, language())), small, QColor(kGreyText),
         SurfaceAt(SkinWindow::MacroEditor, kEditorHintRect.left, kEditorHintRect.top)});
    return texts;
}

DialogKeyCommand CMacro::keyCommand(NavKey key) const
{
    return EditorKeyCommand(focus(), key);
}

// A key or assistive activation acts as a press followed by a release on the same region, and both
// responses are shown.
void CMacro::activate(int region)
{
    const auto pressed = static_cast<EditorRegion>(region);
    showResponse(m_editor.Press(pressed));
    showResponse(m_editor.Release(pressed));
}

// Any index other than the up arrow steps down. step(up, 3) presses Up three times and releases
// once, then only the delay field is repainted.
void CMacro::step(int arrow, int times)
{
    const DelayArrow direction =
        arrow == RegionIndex(EditorRegion::DelayUpArrow) ? DelayArrow::Up : DelayArrow::Down;
    for (int count = 0; count < times; ++count)
        m_editor.PressDelayArrow(direction);
    m_editor.ReleaseDelayArrow();
    invalidateRegion(RegionIndex(EditorRegion::DelayField));
}

void CMacro::moveInList(int rows)
{
    // The new row is the selection plus rows, so a negative count moves up; SelectRow decides what
    // happens past either end.
    m_editor.SelectRow(m_editor.SelectedEvent() + rows);
    invalidateRegion(RegionIndex(EditorRegion::EventList));
}

std::vector<AccessibleControl> CMacro::accessibleControls() const
{
    return EditorControls(m_editor, language(), focus());
}

void CMacro::performAccessibleAction(int id, ControlAction action)
{
    // Increase and Decrease step the delay by one whatever the id; every other action activates
    // the id as a region.
    if (action == ControlAction::Increase || action == ControlAction::Decrease) {
        step(RegionIndex(action == ControlAction::Increase ? EditorRegion::DelayUpArrow
                                                           : EditorRegion::DelayDownArrow),
             1);
        return;
    }
    activate(id);
}

// The window lives on the stack for the modal run. The record is read after exec returns and
// before the window is destroyed.
std::optional<MacroRecord> RunMacroEditor(QWidget* parent, const MacroRecord& record,
                                          const MacroWindowContext& context)
{
    CMacro window(record, context, parent);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.Record();
}

} // namespace bexlan
