/*
 * Formats one macro event as a row of the editor or chooser list, taking kind words from
 * `tables.kinds` and button or wheel names from `tables.names` through DisplayText. MacroEventText
 * chooses the row by the event's kind. A mouse press is first checked for a wheel step in data[1]
 * and otherwise named by the lowest button bit of data[0]. Key events and the held-keys row show
 * their keys through DisplayKeyCombination, and a kind outside the enum shows its raw number.
 */
#include "text/macro_event_text.h"

#include "text/display_texts.h"

#include <bit>

namespace bexlan {

namespace {

// Entry numbers in the kinds table, in the order EventTextTables::kinds lists them.
enum KindEntry : int { KindKeyDown = 0, KindKeyUp = 1, KindDelay = 2, KindMouse = 3, KindHold = 4 };
// Only button bits 0..4 have names, from firstButton on.
constexpr int kButtonBits = 5;

std::string row(int number, std::string_view kind, std::string_view detail)
{
    std::string text = std::to_string(number) + ":\t<";
    text += kind;
    text += ">\t<";
    text += detail;
    text += ">";
    return text;
}

// The name of the lowest button bit; "" when no known bit is set.
std::string_view buttonName(uint8_t bits, const EventTextTables& tables, Language language)
{
    // countr_zero picks the lowest set bit, so bits 0b0110 name bit 1 only. For bits == 0 it gives
    // 8, which is past kButtonBits and yields "".
    const int bit = std::countr_zero(bits);
    if (bit >= kButtonBits)
        return {};
    return DisplayText(tables.names, tables.firstButton + bit, language);
}

} // namespace

std::string MacroEventText(const MacroEvent& event, int number, const EventTextTables& tables,
                           Language language)
{
    const auto kind = [&](int entry) { return DisplayText(tables.kinds, entry, language); };
    // A kind value outside the listed enumerators falls through to the default row.
    switch (static_cast<MacroEventKind>(event.kind)) {
    case MacroEventKind::MacroMouseDown:
        // A wheel step is a mouse-down whose data[1] holds the step. It is tested before the
        // button bits so the row shows the wheel name rather than a button.
        if (event.data[1] == kMacroWheelUp)
            return row(number, kind(KindMouse),
                       DisplayText(tables.names, tables.wheelUp, language));
        if (event.data[1] == kMacroWheelDown)
            return row(number, kind(KindMouse),
                       DisplayText(tables.names, tables.wheelDown, language));
        // A plain button press takes the same kind word as a key press.
        return row(number, kind(KindKeyDown), buttonName(event.data[0], tables, language));
    case MacroEventKind::MacroMouseUp:
        return row(number, kind(KindKeyUp), buttonName(event.data[0], tables, language));
    case MacroEventKind::MacroDelay:
        return row(number, kind(KindDelay), std::to_string(event.DelayMs()) + " ms");
    case MacroEventKind::MacroKeyDown:
        return row(number, kind(KindKeyDown), DisplayKeyCombination(event.Keys()));
    case MacroEventKind::MacroKeyUp:
        return row(number, kind(KindKeyUp), DisplayKeyCombination(event.Keys()));
    default:
        return std::to_string(number) + ":\t<#" + std::to_string(event.kind) + ">";
    }
}

std::string HeldKeysText(const KeyCombination& keys, Language language)
{
    std::string text = "<";
    // Always the editor's kind table, whichever EventTextTables the list rows use.
    text += DisplayText(TextTable::EditorEventKindTable, KindHold, language);
    text += ">\t";
    text += DisplayKeyCombination(keys);
    return text;
}

} // namespace bexlan
