// The macro editor as its window uses it: the input it takes and the face it shows.
#include "dialogs/macro_editor.h"

#include "core/mouse_buttons.h"
#include "text/app_texts.h"
#include "text/display_texts.h"
#include "text/macro_event_text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace bexlan {

namespace {

// Room between the top row's text and the counters beside it.
constexpr int kCounterGap = 6;

// MacroMouseDown data[0] of the mouse button regions, LeftButton to ButtonFour.
constexpr std::array<uint8_t, 5> kButtonBits{kLeftButtonBit, kRightButtonBit, kMiddleButtonBit,
                                             kBackButtonBit, kForwardButtonBit};

bool isMouseButton(EditorRegion region)
{
    return region >= EditorRegion::LeftButton && region <= EditorRegion::ButtonFour;
}

// The region's offset from LeftButton indexes kButtonBits, so only regions that isMouseButton
// accepts may be passed.
uint8_t buttonBit(EditorRegion region)
{
    return kButtonBits[static_cast<size_t>(RegionIndex(region) -
                                           RegionIndex(EditorRegion::LeftButton))];
}

// Check boxes take their label beside the box and press buttons on the button; the remaining
// controls fall through to a plain label or, for English mouse button names, a wrapped one.
LabelStyle labelStyle(EditorRegion region, Language language)
{
    switch (EditorControlOf(region)) {
    case EditorControl::CheckBox:
        return LabelStyle::BesideBox;
    case EditorControl::PressButton:
        return LabelStyle::OnPressButton;
    case EditorControl::Area:
    case EditorControl::Button:
        break;
    }
    // The long English names of the mouse buttons take two lines.
    return isMouseButton(region) && language == Language::English ? LabelStyle::OnButtonWrapped
                                                                  : LabelStyle::OnButton;
}

} // namespace

// Maps each region to how it is drawn; EventList, DelayField and None land on Area, which Labels
// skips.
EditorControl EditorControlOf(EditorRegion region)
{
    switch (region) {
    case EditorRegion::DelayAfterPressCheck:
    case EditorRegion::DelayAfterReleaseCheck:
        return EditorControl::CheckBox;
    case EditorRegion::InsertDelayButton:
    case EditorRegion::DeleteButton:
    case EditorRegion::ClearButton:
    case EditorRegion::LeftButton:
    case EditorRegion::RightButton:
    case EditorRegion::MiddleButton:
    case EditorRegion::ButtonFive:
    case EditorRegion::ButtonFour:
    case EditorRegion::WheelUp:
    case EditorRegion::WheelDown:
        return EditorControl::Button;
    case EditorRegion::DelayUpArrow:
    case EditorRegion::DelayDownArrow:
    case EditorRegion::MinimiseBox:
    case EditorRegion::CloseBox:
    case EditorRegion::Ok:
    case EditorRegion::Cancel:
        return EditorControl::PressButton;
    case EditorRegion::EventList:
    case EditorRegion::DelayField:
    case EditorRegion::None:
        break;
    }
    return EditorControl::Area;
}

Rect EditorListTextRect(int row)
{
    const Rect list = EditorRegionRect(EditorRegion::EventList);
    Rect rect{list.left, kListTop + row * kListRowHeight, list.right,
              kListTop + (row + 1) * kListRowHeight};
    // The row's middle pixel decides whether it shares a line with the counters: a row spanning y
    // 40 to 52 has middle (40 + 51) / 2 = 45.
    const int middle = (rect.top + rect.bottom - 1) / 2;
    const int countersTop = std::min(kEditorRecordsRect.top, kEditorSizeRect.top);
    const int countersBottom = std::max(kEditorRecordsRect.bottom, kEditorSizeRect.bottom);
    if (middle >= countersTop && middle < countersBottom)
        rect.right = std::min(kEditorRecordsRect.left, kEditorSizeRect.left) - kCounterGap + 1;
    return rect;
}

DialogResponse MacroEditor::repaintList()
{
    DialogResponse response;
    response.repaint.add(RegionIndex(EditorRegion::EventList));
    return response;
}

// The hover row counts from the first event and is not bounded by the event count; ListRows lights
// nothing past the last event and SelectRow clamps it on a release. Outside the list it is -1, and
// the list repaints only when the row changed.
DialogResponse MacroEditor::PointerAt(EditorRegion region, Point pos)
{
    const int hoverRow = m_hoverRow;
    m_hoverRow = -1;
    if (region == EditorRegion::EventList)
        m_hoverRow = (pos.y - kListTop) / kListRowHeight + m_firstRow;
    return m_hoverRow != hoverRow ? repaintList() : DialogResponse{};
}

// Only the delay arrows react to a press: the value steps once at once, the field repaints and the
// window is told to start the repeat timer.
DialogResponse MacroEditor::Press(EditorRegion region)
{
    if (region != EditorRegion::DelayUpArrow && region != EditorRegion::DelayDownArrow)
        return {};
    PressDelayArrow(region == EditorRegion::DelayUpArrow ? DelayArrow::Up : DelayArrow::Down);
    DialogResponse response;
    response.repaint.add(RegionIndex(EditorRegion::DelayField));
    response.timer = RepeatTimer::Start;
    return response;
}

// Every release clears the repeat direction first, so releasing over any other region still ends
// an arrow's repeat.
DialogResponse MacroEditor::Release(EditorRegion region)
{
    // The repeat timer stops at its next tick.
    ReleaseDelayArrow();
    DialogResponse response;
    switch (region) {
    case EditorRegion::EventList:
        // A hover row of -1 clamps to 0, and one past the events clamps to the event count.
        SelectRow(m_hoverRow);
        response = repaintList();
        break;
    case EditorRegion::DelayAfterPressCheck:
        ToggleDelayAfterPress();
        break;
    case EditorRegion::DelayAfterReleaseCheck:
        ToggleDelayAfterRelease();
        break;
    case EditorRegion::InsertDelayButton:
        InsertDelay();
        response = repaintList();
        break;
    case EditorRegion::DeleteButton:
        DeleteSelected();
        response = repaintList();
        break;
    case EditorRegion::ClearButton:
        Clear();
        response = repaintList();
        // Clear also resets the check boxes, the delay value and the counters, so the whole window
        // is redrawn, not just the list.
        response.scope = RepaintScope::Whole;
        break;
    case EditorRegion::LeftButton:
    case EditorRegion::RightButton:
    case EditorRegion::MiddleButton:
    case EditorRegion::ButtonFive:
    case EditorRegion::ButtonFour:
        // Each mouse button region records a press and a release of its bit, with delays as the
        // check boxes ask.
        AddMouseClick(buttonBit(region));
        response = repaintList();
        break;
    case EditorRegion::WheelUp:
        AddWheelStep(kMacroWheelUp);
        response = repaintList();
        break;
    case EditorRegion::WheelDown:
        AddWheelStep(kMacroWheelDown);
        response = repaintList();
        break;
    case EditorRegion::MinimiseBox:
        response.action = WindowAction::Minimise;
        break;
    case EditorRegion::CloseBox:
    case EditorRegion::Cancel:
        response.action = WindowAction::Reject;
        break;
    case EditorRegion::Ok:
        response.action = WindowAction::Accept;
        break;
    case EditorRegion::DelayField:
    case EditorRegion::DelayUpArrow:
    case EditorRegion::DelayDownArrow:
    case EditorRegion::None:
        break;
    }
    return DrawReleased(std::move(response), RegionIndex(region), kEditorRegionCount);
}

// After a release the direction is None, so the next tick stops the timer; otherwise the value
// steps and the field repaints, even at kMinDelay or kMaxDelay where stepDelay leaves it
// unchanged.
DialogResponse MacroEditor::RepeatTick()
{
    DialogResponse response;
    if (DelayTimerTick() == DelayTimer::Stop)
        response.timer = RepeatTimer::Stop;
    else
        response.repaint.add(RegionIndex(EditorRegion::DelayField));
    return response;
}

DialogResponse MacroEditor::Wheel(EditorRegion hot, int wheelDelta)
{
    if (hot == EditorRegion::EventList && ScrollList(wheelDelta))
        return repaintList();
    return {};
}

std::vector<ListedRow> MacroEditor::ListRows(Language language) const
{
    std::vector<ListedRow> rows;
    int row = 0;
    // Shows at most kVisibleRows events from the first row; row numbers count from the top of the
    // list and each event is passed its number counted from 1.
    for (int n = m_firstRow; n < m_record.eventCount && n < m_firstRow + kVisibleRows; ++n, ++row) {
        const bool lit = n == m_selectedEvent || n == m_hoverRow;
        rows.push_back({row,
                        MacroEventText(m_record.events[static_cast<size_t>(n)], n + 1,
                                       EditorEventTexts, language),
                        lit ? TextTone::Lit : TextTone::Dim});
    }
    // The held combination takes the row after the last event shown, so with 20 events listed it
    // is row 20; it appears while the first key slot is not kNoKey.
    if (m_held.Keys()[0] != kNoKey)
        rows.push_back({row, HeldKeysText(m_held.Keys(), language), TextTone::Lit});
    return rows;
}

std::string MacroEditor::SizeText() const
{
    return std::to_string(m_record.sizeCounter) + "/" + std::to_string(kMacroSizeBudget);
}

std::string MacroEditor::DelayText() const
{
    return std::to_string(m_delayValue) + " ms";
}

std::string MacroEditor::RecordsText(Language language) const
{
    return FormatAppText(AppTextId::MacroRecordCounter, language,
                         std::to_string(ButtonRecords()) + "/" + std::to_string(kButtonRecords));
}

TextTone MacroEditor::RecordsTone() const
{
    // Only a count strictly above kButtonRecords warns; a macro exactly at the limit stays lit.
    return ButtonRecords() > kButtonRecords ? TextTone::Warning : TextTone::Lit;
}

std::string MacroEditor::RecordsHint(Language language) const
{
    // The hint follows RecordsTone, so it appears only while the counter warns.
    if (RecordsTone() != TextTone::Warning)
        return {};
    return std::string(AppText(AppTextId::MacroRecordsKeptHint, language));
}

SkinLook MacroEditor::Look(EditorRegion region, EditorRegion hot) const
{
    const bool on =
        (region == EditorRegion::DelayAfterPressCheck && m_delayAfterPress == DelayCheck::On) ||
        (region == EditorRegion::DelayAfterReleaseCheck && m_delayAfterRelease == DelayCheck::On);
    // A ticked check box shows On even under the pointer; any other region is Hot only when it is
    // the hovered one.
    return on ? SkinLook::On : region == hot ? SkinLook::Hot : SkinLook::Normal;
}

std::vector<RegionLabel> MacroEditor::Labels(Language language, EditorRegion hot) const
{
    std::vector<RegionLabel> labels;
    // The region index is also the row in EditorTextTable; Area regions and regions with no text
    // get no label.
    for (int index = 0; index < kEditorRegionCount; ++index) {
        const auto region = static_cast<EditorRegion>(index);
        if (EditorControlOf(region) == EditorControl::Area)
            continue;
        const std::string_view text = DisplayText(TextTable::EditorTextTable, index, language);
        if (text.empty())
            continue;
        labels.push_back(
            {index, std::string(text), Look(region, hot), labelStyle(region, language)});
    }
    return labels;
}

} // namespace bexlan
