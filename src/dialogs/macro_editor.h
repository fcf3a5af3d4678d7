#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/key_table.h"
#include "core/macro_record.h"
#include "core/settings_record.h"
#include "dialogs/dialog_response.h"
#include "dialogs/held_combination.h"
#include "dispatch/window_regions.h"
#include "text/language_tables.h"

namespace bexlan {

// Which delay arrow is held: the value steps at once and then on every timer tick.
enum class DelayArrow : uint8_t { None = 0, Up = 1, Down = 2 };

// Whether the delay arrows' repeat timer must keep running after a tick.
enum class DelayTimer : uint8_t { Stop, Continue };

enum class DelayCheck : uint8_t { Off, On };

// How the editor shows a region.
enum class EditorControl : uint8_t {
    Area,        // the event list, the delay field: drawn with what they hold
    CheckBox,    // a box ticked while on, its label beside it
    Button,      // a button with a look at rest, set and under the pointer
    PressButton, // drawn pressed while under the pointer: the delay arrows, the title's
                 // boxes, OK and cancel
};
EditorControl EditorControlOf(EditorRegion region);

// Where the text of list row `row` (counted from the list's top) is drawn: the top row shares
// its line with the counters, so its text stops short of them instead of running under them.
Rect EditorListTextRect(int row);

// The macro editor's rules, apart from its window: recording key combinations, adding
// mouse events, inserting and deleting, the delay value and the list's scrolling. Every
// event is only added while the record's size counter leaves room on the mouse. The window
// hands it the pointer, the wheel, the timer and the relay's keys, and draws what it says.
class MacroEditor : public KeyTaker {
public:
    static constexpr int kVisibleRows = 20;
    static constexpr uint16_t kInitialDelay = 10;
    static constexpr uint16_t kClearedDelay = 8;
    static constexpr uint16_t kMinDelay = 1;
    static constexpr uint16_t kMaxDelay = 999;

    explicit MacroEditor(const MacroRecord& record = {});

    const MacroRecord& Record() const { return m_record; }
    // Ending without OK now would throw away events recorded or edited since the editor
    // opened, or a combination still held: the window asks first.
    bool WouldLoseRecording() const;
    int EventCount() const { return m_record.eventCount; }
    // The records the macro takes on a button, against the kButtonRecords a button holds:
    // the size budget lets a macro grow past them, and a longer one is cut when assigned.
    static constexpr int kButtonRecords = kMaxMacroRecords;
    int ButtonRecords() const;

    // The relay's key messages: a combination is recorded when its last key comes up. Each
    // draws the list again.
    DialogResponse KeyDown(KeyIndex key) override;
    DialogResponse KeyUp() override;
    const HeldCombination& Held() const override { return m_held; }
    DialogResponse AbandonHeldKeys() override;

    // A click on one of the mouse buttons (its bit of MacroMouseDown data[0]): press, then
    // release, each followed by a delay when its check box is on.
    void AddMouseClick(uint8_t buttonBit);
    // A wheel step (1 up, 255 down): one MacroMouseDown and the press delay; a wheel has
    // no release.
    void AddWheelStep(uint8_t wheelStep);

    // Adds the delay value to a selected delay, else inserts a new delay at the selection.
    void InsertDelay();
    void DeleteSelected();
    // Empties the macro and resets the editing state.
    void Clear();

    // A click on list row `row` (counted from the first event, not from the top row). A
    // row past the last event selects the end of the list, so the events stay one run.
    void SelectRow(int row);
    void SetHoverRow(int row) { m_hoverRow = row; }

    void ToggleDelayAfterPress();
    void ToggleDelayAfterRelease();

    // Pressing an arrow steps the value once; the caller then starts the repeat timer.
    void PressDelayArrow(DelayArrow arrow);
    void ReleaseDelayArrow() { m_repeatDirection = DelayArrow::None; }
    DelayTimer DelayTimerTick();

    // One wheel message over the list: positive deltas scroll towards the first event.
    // True when the list moved.
    bool ScrollList(int wheelDelta);

    // The window's input. The pointer over `region` at a hit test: the list row under it.
    DialogResponse PointerAt(EditorRegion region, Point pos);
    // A left press: a delay arrow steps at once and starts the repeat timer.
    DialogResponse Press(EditorRegion region);
    // A left release that ends no drag: the region's action. Any release ends a delay
    // arrow's repeat, at the timer's next tick.
    DialogResponse Release(EditorRegion region);
    // A tick of the repeat timer.
    DialogResponse RepeatTick();
    // One wheel message, with the pointer over `hot`: only the list scrolls.
    DialogResponse Wheel(EditorRegion hot, int wheelDelta);

    // The face. The visible events, then the keys held down, if any.
    std::vector<ListedRow> ListRows(Language language) const;
    // The size counter against the budget, "%d/%d".
    std::string SizeText() const;
    // The delay value, "%d ms".
    std::string DelayText() const;
    // The records the macro takes against a button's; in the warning colour past them, since
    // the macro will be cut when assigned.
    std::string RecordsText(Language language) const;
    TextTone RecordsTone() const;
    // Why the counter shows in the warning colour, in one line; "" while it does not.
    std::string RecordsHint(Language language) const;
    // A ticked check box is set; else the region under the pointer is lit.
    SkinLook Look(EditorRegion region, EditorRegion hot) const;
    // The labels of the check boxes and buttons, in region order.
    std::vector<RegionLabel> Labels(Language language, EditorRegion hot) const;

    int FirstRow() const { return m_firstRow; }
    int SelectedEvent() const { return m_selectedEvent; }
    int HoverRow() const { return m_hoverRow; }
    int HeldKeyCount() const { return m_held.Count(); }
    const KeyCombination& HeldKeys() const { return m_held.Keys(); }
    DelayCheck DelayAfterPress() const { return m_delayAfterPress; }
    DelayCheck DelayAfterRelease() const { return m_delayAfterRelease; }
    uint16_t DelayValue() const { return m_delayValue; }

private:
    static DialogResponse repaintList();
    bool hasRoomFor(int cost) const;
    // Room for a press of `pressCost` together with its release.
    bool hasRoomForPress(int pressCost) const;
    void addEvent(const MacroEvent& event);
    void addDelayIf(DelayCheck check);
    void stepDelay();

    MacroRecord m_record;
    // The record as handed in, against which an edit counts as a change.
    MacroRecord m_opened;
    int m_firstRow = 0;
    int m_selectedEvent = 0;
    int m_hoverRow = -1;
    DelayCheck m_delayAfterPress = DelayCheck::Off;
    DelayCheck m_delayAfterRelease = DelayCheck::Off;
    uint16_t m_delayValue = kInitialDelay;
    DelayArrow m_repeatDirection = DelayArrow::None;
    HeldCombination m_held{kKeyCombinationLength};
};

} // namespace bexlan
