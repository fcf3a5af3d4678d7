/*
 * Holds a macro-choosing dialog's state apart from its window: the chosen slot, the hovered rows
 * of the macro list and of the event preview, and each list's scroll offset. PointerAt, Release,
 * Wheel and ArrowReleased take the window's input, change that state and return a DialogResponse
 * naming what to repaint or whether to accept or reject. Each change of the chosen slot runs
 * selectChosen, which copies that slot into m_preview and resets the preview's scroll and hover.
 * The row, label and header builders then read this state back to draw the face.
 */
#include "dialogs/macro_chooser.h"

#include "text/app_texts.h"
#include "text/display_texts.h"
#include "text/macro_event_text.h"

#include <algorithm>
#include <utility>

namespace bexlan {

namespace {

enum ChooserEntry : int { MacrosListEntry = 0, MacrosSettingsEntry = 1 };

// Maps a pointer y to an absolute row: the row offset from kListTop plus the first visible row.
// With y = kListTop + 2 * kListRowHeight and firstRow 5 the result is 7.
int listRow(int y, int firstRow)
{
    return (y - kListTop) / kListRowHeight + firstRow;
}

bool isPressButton(ChooserRegion region)
{
    return region >= ChooserRegion::MinimiseBox && region < ChooserRegion::None;
}

TextTone tone(bool lit)
{
    return lit ? TextTone::Lit : TextTone::Dim;
}

} // namespace

ChooserRegion PressedChooserRegion(ChooserRegion hot)
{
    return isPressButton(hot) ? hot : ChooserRegion::None;
}

// The choice count is clamped to kMaxMacroCount, so a library reporting more macros never lets the
// list, the arrows or Name reach past that many slots.
MacroChooser::MacroChooser(const MacroLibrary& library)
    : m_library(library), m_choiceCount(std::min(library.MacroCount, kMaxMacroCount))
{
    selectChosen();
}

std::string MacroChooser::Name(int slot) const
{
    // Negative slots and slots at or past the clamped count yield an empty string without touching
    // the library.
    if (slot < 0 || static_cast<uint32_t>(slot) >= m_choiceCount)
        return {};
    return m_library.DisplayName(slot);
}

// Event rows of the previous preview mean nothing for the new copy, so its scroll and hover go
// back to the top and to none.
void MacroChooser::selectChosen()
{
    m_firstEventRow = 0;
    m_hoverEvent = -1;
    m_preview = m_library.MacroSlots[static_cast<std::size_t>(m_chosenMacro)];
}

void MacroChooser::ResetHover()
{
    m_hoverEvent = -1;
    m_hoverMacro = m_chosenMacro;
}

void MacroChooser::HoverMacroRow(int row)
{
    if (row >= 0 && static_cast<uint32_t>(row) < m_choiceCount)
        m_hoverMacro = row;
}

// Clicking the macro already chosen returns early, so the preview keeps its scroll position.
void MacroChooser::ClickMacroList()
{
    if (m_hoverMacro == m_chosenMacro)
        return;
    m_chosenMacro = m_hoverMacro;
    selectChosen();
}

bool MacroChooser::ScrollMacroList(int wheelDelta)
{
    if (wheelDelta > 0 && m_firstMacroRow > 0) {
        --m_firstMacroRow;
        return true;
    }
    // Stops once the last choice sits in the bottom row: with 30 choices and 21 visible rows the
    // first row goes no further than 9, since 9 + 21 is not below 30.
    if (wheelDelta < 0 && static_cast<uint32_t>(m_firstMacroRow + kVisibleRows) < m_choiceCount) {
        ++m_firstMacroRow;
        return true;
    }
    return false;
}

bool MacroChooser::ScrollPreview(int wheelDelta)
{
    if (wheelDelta > 0 && m_firstEventRow > 0) {
        --m_firstEventRow;
        return true;
    }
    if (wheelDelta < 0 && m_firstEventRow + kVisibleRows < m_preview.UsedEvents()) {
        ++m_firstEventRow;
        return true;
    }
    return false;
}

void MacroChooser::ChoosePrevious()
{
    if (m_chosenMacro > 0) {
        --m_chosenMacro;
        if (m_chosenMacro < m_firstMacroRow)
            m_firstMacroRow = m_chosenMacro;
    }
    m_hoverMacro = m_chosenMacro;
    selectChosen();
}

void MacroChooser::ChooseNext()
{
    if (static_cast<uint32_t>(m_chosenMacro + 1) < m_choiceCount) {
        ++m_chosenMacro;
        // Scrolls just enough for the new choice to sit in the bottom row: choosing slot 21 with
        // first row 0 sets the first row to 1.
        if (m_chosenMacro >= m_firstMacroRow + kVisibleRows)
            m_firstMacroRow = m_chosenMacro - (kVisibleRows - 1);
    }
    m_hoverMacro = m_chosenMacro;
    selectChosen();
}

int MacroChooser::ListedMacroRows() const
{
    int rows = 0;
    // Listing stops at the clamped count or at the first slot with no events, so slots after an
    // empty one are not listed even if they hold events.
    for (int slot = m_firstMacroRow; rows < kVisibleRows; ++slot, ++rows) {
        if (static_cast<uint32_t>(slot) >= m_choiceCount ||
            m_library.MacroSlots[static_cast<std::size_t>(slot)].eventCount == 0)
            break;
    }
    return rows;
}

int MacroChooser::ListedEventRows() const
{
    const int used = m_preview.UsedEvents();
    int rows = 0;
    for (int event = m_firstEventRow; rows < kVisibleRows; ++event, ++rows) {
        // Bytes past the event count are left-overs of earlier edits, not part of the macro.
        if (event >= used || m_preview.events[static_cast<std::size_t>(event)].kind == 0)
            break;
    }
    return rows;
}

std::string MacroChooser::MacroListHeader(Language language) const
{
    std::string text(DisplayText(TextTable::ChooserTextTable, MacrosListEntry, language));
    // An empty library has no first macro: "0/0", not "1/0".
    const int shown = m_choiceCount == 0 ? 0 : m_chosenMacro + 1;
    text += " " + std::to_string(shown) + "/" + std::to_string(m_choiceCount);
    return text;
}

std::string MacroChooser::PreviewHeader(Language language) const
{
    std::string text(DisplayText(TextTable::ChooserTextTable, MacrosSettingsEntry, language));
    text += " " + std::to_string(m_preview.UsedEvents());
    return text;
}

// Saves the old hovers, recomputes them from the region and pointer, and repaints only the lists
// whose hover changed; a pointer outside both lists puts the macro hover back on the chosen slot.
DialogResponse MacroChooser::PointerAt(ChooserRegion region, Point pos)
{
    const int hoverEvent = m_hoverEvent;
    const int hoverMacro = m_hoverMacro;
    ResetHover();
    if (region == ChooserRegion::EventPreview)
        HoverEventRow(listRow(pos.y, m_firstEventRow));
    else if (region == ChooserRegion::MacroList)
        HoverMacroRow(listRow(pos.y, m_firstMacroRow));
    DialogResponse response;
    if (m_hoverEvent != hoverEvent)
        response.repaint.add(RegionIndex(ChooserRegion::EventPreview));
    if (m_hoverMacro != hoverMacro)
        response.repaint.add(RegionIndex(ChooserRegion::MacroList));
    return response;
}

DialogResponse MacroChooser::Release(ChooserRegion region)
{
    DialogResponse response;
    switch (region) {
    case ChooserRegion::MacroList:
        // A release on the row already chosen does nothing; a new choice changes the header, list
        // and preview together, so the whole window is redrawn.
        if (m_hoverMacro != m_chosenMacro) {
            ClickMacroList();
            response.scope = RepaintScope::Whole;
        }
        break;
    case ChooserRegion::CloseBox:
    case ChooserRegion::Cancel:
        response.action = WindowAction::Reject;
        break;
    case ChooserRegion::Ok:
        if (HasChoice())
            response.action = WindowAction::Accept;
        break;
    case ChooserRegion::ListHeader:
    case ChooserRegion::PreviewHeader:
    case ChooserRegion::EventPreview:
    case ChooserRegion::MinimiseBox:
    case ChooserRegion::None:
        break;
    }
    return DrawReleased(std::move(response), RegionIndex(region), kChooserRegionCount);
}

DialogResponse MacroChooser::Wheel(ChooserRegion region, int wheelDelta)
{
    DialogResponse response;
    if (region == ChooserRegion::MacroList && ScrollMacroList(wheelDelta))
        response.repaint.add(RegionIndex(ChooserRegion::MacroList));
    else if (region == ChooserRegion::EventPreview && ScrollPreview(wheelDelta))
        response.repaint.add(RegionIndex(ChooserRegion::EventPreview));
    return response;
}

std::optional<DialogResponse> MacroChooser::ArrowReleased(ArrowKey key, ArrowRelease release)
{
    // Auto-repeat releases are left to the window, so a held arrow moves the choice only once, on
    // its single release.
    if (release == ArrowRelease::AutoRepeat)
        return std::nullopt;
    if (key == ArrowKey::Up)
        ChoosePrevious();
    else
        ChooseNext();
    DialogResponse response;
    response.scope = RepaintScope::Whole;
    return response;
}

std::vector<ListedRow> MacroChooser::MacroRows() const
{
    std::vector<ListedRow> rows;
    for (int row = 0; row < ListedMacroRows(); ++row) {
        const int slot = m_firstMacroRow + row;
        // Row numbers count from the top visible row; a slot is lit when hovered or chosen.
        rows.push_back({row, Name(slot), tone(slot == m_hoverMacro || slot == m_chosenMacro)});
    }
    return rows;
}

std::vector<ListedRow> MacroChooser::PreviewRows(Language language) const
{
    std::vector<ListedRow> rows;
    if (!HasChoice()) {
        rows.push_back(
            {0, std::string(AppText(AppTextId::NoMacroToChoose, language)), TextTone::Lit});
        rows.push_back(
            {1, std::string(AppText(AppTextId::RecordMacroFirst, language)), TextTone::Dim});
        return rows;
    }
    for (int row = 0; row < ListedEventRows(); ++row) {
        const int event = m_firstEventRow + row;
        rows.push_back({row,
                        MacroEventText(m_preview.events[static_cast<std::size_t>(event)], event + 1,
                                       ChooserEventTexts, language),
                        tone(event == m_hoverEvent)});
    }
    return rows;
}

std::vector<RegionLabel> MacroChooser::Labels(Language language, ChooserRegion hot) const
{
    std::vector<RegionLabel> labels;
    for (int index = 0; index < kChooserRegionCount; ++index) {
        const auto region = static_cast<ChooserRegion>(index);
        // Only press buttons get labels, and OK is dropped while there is nothing to hand back.
        if (!isPressButton(region) || (region == ChooserRegion::Ok && !HasChoice()))
            continue;
        // The region index doubles as the row in ChooserTextTable; a region whose text is empty
        // gets no label.
        const std::string_view text = DisplayText(TextTable::ChooserTextTable, index, language);
        if (text.empty())
            continue;
        labels.push_back({index, std::string(text),
                          region == hot ? SkinLook::Hot : SkinLook::Normal,
                          LabelStyle::OnPressButton});
    }
    return labels;
}

} // namespace bexlan
