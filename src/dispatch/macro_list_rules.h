#pragma once

#include "core/macro_library.h"
#include "core/result.h"
#include "core/settings_record.h"
#include "dispatch/dispatch_rules.h"
#include "text/language_tables.h"

#include <optional>
#include <string>
#include <string_view>

namespace bexlan {

// What the macro list of the main window does with the library: select a row, rename,
// delete, and take a macro back from the editor. SelectedMacro always stays within
// 0..MacroCount, the slot after the last macro being the free one.

// Where the main window's macro list stands. The window keeps it apart from the library it
// shows: loading a library from a file or the mouse replaces the macros, and the window
// then says where its list starts.
struct MacroListView {
    int32_t SelectedMacro = 0;
    // The row under the pointer; off the list, the selection.
    int32_t HotMacroRow = 0;
    // The slot shown in the first row.
    int32_t MacroListTop = 0;

    friend bool operator==(const MacroListView&, const MacroListView&) = default;
};

// What the name entry holds when the free slot (or any empty slot) is selected; the windows
// show it in their language (NewMacroPlaceholder).
inline constexpr std::string_view kNewMacroName = "<yeni makro>";

// The main window's macro list shows 20 rows.
inline constexpr int kMacroListRows = 20;

// The list of a library just read from the mouse: at the top, with the free slot after the
// macros found selected.
MacroListView ListAfterReadBack(const MacroLibrary& library);

// The row of the main window's macro list at client y: whole rows from the list's top, plus
// MacroListTop. Rows past the last macro (and rows before the first) name the free slot,
// where a new macro is recorded.
int32_t MacroListRowAt(const MacroLibrary& library, const MacroListView& view, int y);

// The pointer seen at client y over `region` of the main window: off the list, HotMacroRow
// falls back to the selection, so no row stays lit after the pointer has left it; on the
// list it follows the row under the pointer. The regions to draw again.
RepaintList HoverMacroList(const MacroLibrary& library, MacroListView& view, int region, int y);

// One wheel message over the list, however far the wheel turned: a positive delta moves the
// list up one row unless it is at the top, a negative one down one row while macros remain
// below the last row shown (MacroCount > MacroListTop + 19). True when the list moved.
bool ScrollMacroList(const MacroLibrary& library, MacroListView& view, int delta);

// The number of macros, never above 300 whatever a file said.
int MacroCountOf(const MacroLibrary& library);

// The selected slot, brought into 0..MacroCount.
int SelectedSlot(const MacroLibrary& library, const MacroListView& view);

// What the name entry shows for slot `slot`: the macro's display name ("Macro %d" when it
// has no name), or kNewMacroName when the slot holds no events (or the name already typed
// for the macro still to be recorded there).
std::string NameEntryText(const MacroLibrary& library, int slot);

// The name entry holds `entryText`: when it differs from what the entry showed for the
// selected slot, the user typed a name there, which becomes the slot's name (a new macro's
// too, before it is recorded). Called before anything moves the selection or takes the
// library, so a typed name is never lost. True when a name changed.
bool KeepTypedName(MacroLibrary& library, const MacroListView& view, std::string_view entryText);

// The row under the pointer becomes the selection (the row past the last macro included).
// Returns the name entry's new text.
std::string SelectHotRow(const MacroLibrary& library, MacroListView& view);

// `text` becomes the name of the selected slot. The new-macro placeholder, in any language,
// means no name, and line breaks and other control characters become spaces so a name stays
// one line of the name file. Names are cut to the 255 UTF-16 characters a name file keeps.
void RenameSelected(MacroLibrary& library, const MacroListView& view, std::string_view text);

struct DeleteOutcome {
    bool deleted = false;
    // The name entry's new text; nullopt leaves the entry as it is.
    std::optional<std::string> nameEntry;
};

// Deletes the selected macro: the macros and names after it move up one slot. When the last
// macro was deleted the selection (and the list's first row, if needed) moves to the new
// last macro. Nothing happens while the free slot is selected.
DeleteOutcome DeleteSelected(MacroLibrary& library, MacroListView& view);

// Whether the editor may run on the selected slot: an existing macro may always be edited,
// since storing it back does not grow the library; a new one only while the library has
// fewer than 300 macros (Errc::LibraryFull).
Status CanEditMacro(const MacroLibrary& library, const MacroListView& view);

enum class StoreResult {
    Replaced, // an existing macro was replaced
    Added,    // a new macro was recorded in the free slot; the selection moved past it
    Ignored,  // empty record, or a new macro in a full library: nothing changed
};

// Takes the editor's record into the selected slot. An empty record is never stored.
StoreResult StoreEditedMacro(MacroLibrary& library, MacroListView& view, const MacroRecord& record);

// The first library slot whose macro gives the records that button `button` (0..9) sends;
// nullopt when none does (a macro read from the mouse without its file, or a library loaded
// since) or the index is no button. A button keeps only the records, so this is how it finds
// its macro's name again, after a profile was loaded too.
std::optional<int> MacroSlotOnButton(const SettingsRecord& settings, const MacroLibrary& library,
                                     int button);

// What a button shows for its function: the key combination it sends, the name of the macro
// it plays (the function's name when the library does not hold that macro), or the function's
// name, untrimmed. "" for an index that is no button.
std::string ButtonFunctionText(const SettingsRecord& settings, const MacroLibrary& library,
                               int button, Language language);

} // namespace bexlan
