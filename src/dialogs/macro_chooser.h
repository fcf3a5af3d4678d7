#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/macro_library.h"
#include "dialogs/dialog_response.h"
#include "dispatch/window_regions.h"
#include "text/language_tables.h"

namespace bexlan {

// The arrow keys that move the chooser's choice, and whether a release is the real one or the
// half of an automatic repeat.
enum class ArrowKey : uint8_t { Up, Down };
enum class ArrowRelease : uint8_t { Single, AutoRepeat };

// The chooser's title boxes, OK and cancel are drawn pressed while under the pointer: `hot`
// when it is one of them, else None.
ChooserRegion PressedChooserRegion(ChooserRegion hot);

// The macro chooser's rules, apart from its window: which macro is chosen, the two lists'
// scrolling and hover rows, and the preview, a copy of the chosen macro that is the
// chooser's result. It reads the library in place and never changes it. The window hands it
// the pointer, the wheel and the arrow keys, and draws what it says.
class MacroChooser {
public:
    static constexpr int kVisibleRows = 21;

    // Opens on slot 0, whatever the main window has selected.
    explicit MacroChooser(const MacroLibrary& library);

    uint32_t ChoiceCount() const { return m_choiceCount; }
    int ChosenMacro() const { return m_chosenMacro; }
    int HoverMacro() const { return m_hoverMacro; }
    int HoverEvent() const { return m_hoverEvent; }
    int FirstMacroRow() const { return m_firstMacroRow; }
    int FirstEventRow() const { return m_firstEventRow; }
    const MacroRecord& Preview() const { return m_preview; }
    // There is a macro to hand back. Without one (an empty library) OK is not offered: a
    // button must never be set to an empty macro.
    bool HasChoice() const { return m_preview.eventCount != 0; }
    // What the list shows for a listed slot: its name, or "Macro %d" when it has none, as the
    // main window's list does (an empty row could not be told apart, or seen chosen). ""
    // for a slot past the list.
    std::string Name(int slot) const;

    // Start of every hit test: no preview row is hovered and the hovered macro is the chosen.
    void ResetHover();
    // The pointer is over macro list row `row` (counted from slot 0); rows past the
    // library are ignored.
    void HoverMacroRow(int row);
    void HoverEventRow(int row) { m_hoverEvent = row; }
    // A click on the macro list chooses the hovered macro.
    void ClickMacroList();

    // One wheel message; positive deltas scroll towards the top. True when the list moved.
    bool ScrollMacroList(int wheelDelta);
    bool ScrollPreview(int wheelDelta);

    // The arrow keys move the choice one macro and keep it in view.
    void ChoosePrevious();
    void ChooseNext();

    // The window's input. The pointer over `region` at a hit test: the rows under it.
    DialogResponse PointerAt(ChooserRegion region, Point pos);
    // A left release that ends no drag: the list chooses the hovered macro, OK and cancel end.
    DialogResponse Release(ChooserRegion region);
    // One wheel message over `region`: each list scrolls one row.
    DialogResponse Wheel(ChooserRegion region, int wheelDelta);
    // An arrow key came up; nullopt when the chooser leaves it to the window: a held arrow
    // moves once, as its single release does.
    std::optional<DialogResponse> ArrowReleased(ArrowKey key, ArrowRelease release);

    // The face: the listed macros by name and the preview's events, lit when chosen or under
    // the pointer (without a macro to choose, the preview says so and how to get one), and
    // the labels of the title boxes, OK and cancel.
    std::vector<ListedRow> MacroRows() const;
    std::vector<ListedRow> PreviewRows(Language language) const;
    std::vector<RegionLabel> Labels(Language language, ChooserRegion hot) const;

    // How many rows the macro list shows from FirstMacroRow: it stops at the first slot
    // without events.
    int ListedMacroRows() const;
    // How many rows the preview shows from FirstEventRow.
    int ListedEventRows() const;

    // The two headers, "%s %d/%d" and "%s %d".
    std::string MacroListHeader(Language language) const;
    std::string PreviewHeader(Language language) const;

private:
    void selectChosen();

    const MacroLibrary& m_library;
    uint32_t m_choiceCount;
    int m_chosenMacro = 0;
    int m_hoverMacro = 0;
    int m_hoverEvent = -1;
    int m_firstMacroRow = 0;
    int m_firstEventRow = 0;
    MacroRecord m_preview;
};

} // namespace bexlan
