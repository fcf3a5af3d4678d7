#pragma once

#include "core/key_table.h"
#include "dialogs/held_combination.h"
#include "dialogs/key_capture.h"
#include "dialogs/macro_chooser.h"
#include "dialogs/macro_editor.h"
#include "dispatch/accessible_control.h"
#include "text/language_tables.h"

#include <vector>

namespace bexlan {

// The sub-windows' controls for the keyboard and assistive technology: their reading order,
// names in the window's language, and what each key does on each of them.

// A capture window (the macro editor, the key window) records every key, Enter and Escape
// included, while its record area has the focus and recording runs. Shift+Esc stops the
// recording: the keyboard then moves through the window's controls, and Enter (or Space) on
// the record area records again. The pointer never stops it.
enum class Capture : uint8_t { Recording, Stopped };

// Whether `key` going down, with `held` held, is Shift+Esc: Escape with a Shift key alone.
bool StopsRecording(const HeldCombination& held, KeyIndex key);

// Where a sub-window's keyboard focus is: a region of the window, whether its ring shows (the
// keyboard moved it), and for capture windows whether recording runs.
struct DialogFocus {
    int stop = 0;
    bool visible = false;
    Capture capture = Capture::Stopped;
};

enum class DialogKeyKind : uint8_t {
    None,
    Focus,      // the focus moves to `region`
    Activate,   // `region` acts as if clicked
    Step,       // the arrow `region` acts `steps` times
    MoveInList, // the list's selection moves `steps` rows
    Record,     // recording runs again
};

struct DialogKeyCommand {
    DialogKeyKind kind = DialogKeyKind::None;
    int region = 0;
    int steps = 0;

    friend bool operator==(const DialogKeyCommand&, const DialogKeyCommand&) = default;
};

// The macro editor. The record area is the event list; the delay field steps with the arrows.
std::vector<int> EditorFocusStops();
std::vector<AccessibleControl> EditorControls(const MacroEditor& editor, Language language,
                                              const DialogFocus& focus);
DialogKeyCommand EditorKeyCommand(const DialogFocus& focus, NavKey key);

// The macro chooser: the macro list (its arrows are the chooser's own), OK and cancel. Enter on
// the list is OK.
std::vector<int> ChooserFocusStops();
std::vector<AccessibleControl> ChooserControls(const MacroChooser& chooser, Language language,
                                               const DialogFocus& focus);
DialogKeyCommand ChooserKeyCommand(const DialogFocus& focus, NavKey key);

// The key-combination window: the record area is the combination.
std::vector<int> KeyWindowFocusStops();
std::vector<AccessibleControl> KeyWindowControls(const KeyCapture& capture, Language language,
                                                 const DialogFocus& focus);
DialogKeyCommand KeyWindowKeyCommand(const DialogFocus& focus, NavKey key);

// The hint a capture window shows and reads out for its record area, and where each window
// shows it: under the editor's event list, under the key window's combination.
std::string RecordingHint(Capture capture, Language language);
inline constexpr Rect kEditorHintRect{255, 378, 640, 394};
// Why the records counter is in the warning colour: between the event list and the hint.
inline constexpr Rect kEditorRecordsHintRect{255, 365, 640, 377};
inline constexpr Rect kKeyWindowHintRect{16, 166, 444, 181};

} // namespace bexlan
