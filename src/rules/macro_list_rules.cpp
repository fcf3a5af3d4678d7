/*
 * Keeps the macro list's state in a MacroLibrary: the first row shown (MacroListTop), the row
 * under the pointer (HotMacroRow), the selection (SelectedMacro) and the count, records and names.
 * The selection may equal the count, meaning the free row after the last macro, where a new
 * recording is added; SelectedSlot clamps it to 0 through the count before a slot is indexed.
 * Hover and scroll return what to redraw, while select, rename, delete and store change the
 * library and give the name entry's text.
 */
#include "rules/macro_list_rules.h"

#include "formats/macro_file.h"
#include "rules/region_table.h"
#include "text/text_codec.h"

#include <algorithm>
#include <string>

namespace bexlan {

int32_t MacroListRowAt(const MacroLibrary& library, int y)
{
    // Rows count from the list's top edge plus the scroll position: with the list top at 230, rows
    // of 12 pixels and MacroListTop 2, y 260 gives row 4.
    const int64_t row = (y - RegionRect(MacroList).top) / kListRowHeight +
                        static_cast<int64_t>(library.MacroListTop);
    // A row past the count or above the list maps to the count, the free row.
    if (row < 0 || static_cast<uint64_t>(row) > library.MacroCount) {
        return static_cast<int32_t>(library.MacroCount);
    }
    return static_cast<int32_t>(row);
}

RepaintList HoverMacroList(MacroLibrary& library, int region, int y)
{
    RepaintList repaint;
    // The hot row first falls back to the selection, so leaving the list clears the hover
    // highlight.
    if (library.HotMacroRow != library.SelectedMacro) {
        library.HotMacroRow = library.SelectedMacro;
        repaint.add(MacroList);
    }
    if (region == MacroList) {
        const int32_t row = MacroListRowAt(library, y);
        if (row != library.HotMacroRow) {
            library.HotMacroRow = row;
            repaint.add(MacroStatus);
            repaint.add(MacroList);
        }
    }
    return repaint;
}

bool ScrollMacroList(MacroLibrary& library, int delta)
{
    // One row per call whatever the size of delta: positive moves toward the first macro, negative
    // moves down only while macros remain below the last visible row.
    if (delta > 0 && library.MacroListTop != 0) {
        --library.MacroListTop;
        return true;
    }
    if (delta < 0 &&
        library.MacroCount > static_cast<uint32_t>(library.MacroListTop) + (kMacroListRows - 1)) {
        ++library.MacroListTop;
        return true;
    }
    return false;
}

int MacroCountOf(const MacroLibrary& library)
{
    return static_cast<int>(std::min(library.MacroCount, kMaxMacroCount));
}

int SelectedSlot(const MacroLibrary& library)
{
    return std::clamp(library.SelectedMacro, 0, MacroCountOf(library));
}

std::string NameEntryText(const MacroLibrary& library, int slot)
{
    if (slot < 0 || slot >= kMacroSlotCount ||
        library.MacroSlots[static_cast<std::size_t>(slot)].eventCount == 0) {
        return std::string(kNewMacroName);
    }
    return library.DisplayName(slot);
}

std::string SelectHotRow(MacroLibrary& library)
{
    // Commits the hovered row as the selection.
    library.SelectedMacro = std::clamp(library.HotMacroRow, 0, MacroCountOf(library));
    return NameEntryText(library, library.SelectedMacro);
}

void RenameSelected(MacroLibrary& library, std::string_view text)
{
    std::string name;
    // Leaving the placeholder text unchanged stores an empty name.
    if (text != kNewMacroName) {
        name.assign(text);
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
        std::u16string wide = Utf8ToUtf16(name);
        // The limit counts UTF-16 code units, not bytes.
        if (wide.size() > kMaxMacroNameLength) {
            wide.resize(kMaxMacroNameLength);
            // Never keep half of a surrogate pair.
            if (wide.back() >= 0xD800 && wide.back() <= 0xDBFF) {
                wide.pop_back();
            }
            name = Utf16ToUtf8(wide);
        }
    }
    library.MacroNames[static_cast<std::size_t>(SelectedSlot(library))] = std::move(name);
}

DeleteOutcome DeleteSelected(MacroLibrary& library)
{
    DeleteOutcome outcome;
    const int count = MacroCountOf(library);
    int selected = SelectedSlot(library);
    // Selecting the free row deletes nothing.
    if (selected >= count) {
        return outcome;
    }
    // The free slot moves up as well, so the slot after the new last macro stays free.
    for (int i = selected; i < count; ++i) {
        library.MacroSlots[static_cast<std::size_t>(i)] =
            library.MacroSlots[static_cast<std::size_t>(i + 1)];
        library.MacroNames[static_cast<std::size_t>(i)] =
            library.MacroNames[static_cast<std::size_t>(i + 1)];
    }
    library.MacroCount = static_cast<uint32_t>(count - 1);
    outcome.deleted = true;

    const int newCount = count - 1;
    // Deleting the last macro moves the selection up one, and the list is scrolled back so it does
    // not start below the new selection. If the only macro is deleted and the list is not
    // scrolled, nameEntry keeps its default.
    if (selected == newCount) {
        if (selected != 0) {
            --selected;
            library.HotMacroRow = selected;
            outcome.nameEntry = NameEntryText(library, selected);
        }
        if (library.MacroListTop > selected) {
            library.MacroListTop = selected;
            outcome.nameEntry = NameEntryText(library, selected);
        }
    } else {
        outcome.nameEntry = NameEntryText(library, selected);
    }
    library.SelectedMacro = selected;
    return outcome;
}

Status CanEditMacro(const MacroLibrary& library)
{
    // Editing is allowed when the selection is an existing macro, which is then replaced, or when
    // the list still has room for one more.
    if (SelectedSlot(library) < MacroCountOf(library) || library.MacroCount < kMaxMacroCount) {
        return {};
    }
    return MakeError(Errc::LibraryFull, "the macro list holds " + std::to_string(kMaxMacroCount) +
                                            " macros: delete one before recording a new one");
}

StoreResult StoreEditedMacro(MacroLibrary& library, const MacroRecord& record)
{
    if (record.eventCount == 0 || !CanEditMacro(library)) {
        return StoreResult::Ignored;
    }
    const int selected = SelectedSlot(library);
    library.SelectedMacro = selected;
    library.MacroSlots[static_cast<std::size_t>(selected)] = record;
    // Storing into the free row appends: the count grows and the selection moves on to the next
    // free row.
    if (selected < MacroCountOf(library)) {
        return StoreResult::Replaced;
    }
    ++library.MacroCount;
    ++library.SelectedMacro;
    return StoreResult::Added;
}

} // namespace bexlan
