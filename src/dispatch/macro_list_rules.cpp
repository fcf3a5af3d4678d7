/*
 * Keeps the main window's macro list view and the macro library in step: hit-testing and hover,
 * wheel scrolling, selection, renaming, deleting and storing the editor's record. SelectedMacro,
 * HotMacroRow and MacroListTop index library slots, and MacroCountOf caps MacroCount, so the slot
 * at that index is the free one a new macro goes into. Calls that move the selection return the
 * name entry's new text. MacroSlotOnButton links a button's stored image back to a slot by
 * converting each macro and comparing images.
 */
#include "dispatch/macro_list_rules.h"

#include "core/button_functions.h"
#include "dispatch/macro_buttons.h"
#include "dispatch/region_table.h"
#include "formats/macro_conversion.h"
#include "formats/macro_file.h"
#include "text/app_texts.h"
#include "text/display_texts.h"
#include "text/text_codec.h"

#include <algorithm>
#include <string>

namespace bexlan {

MacroListView ListAfterReadBack(const MacroLibrary& library)
{
    // In field order: SelectedMacro is the capped count, which is the free slot; HotMacroRow and
    // MacroListTop are both 0.
    return MacroListView{MacroCountOf(library), 0, 0};
}

int32_t MacroListRowAt(const MacroLibrary& library, const MacroListView& view, int y)
{
    // Computed in 64 bits so adding MacroListTop cannot overflow. Division truncates toward zero,
    // so a y less than one row above the list's top still gives row 0 plus MacroListTop, not -1.
    const int64_t row =
        (y - RegionRect(MacroList).top) / kListRowHeight + static_cast<int64_t>(view.MacroListTop);
    // The check uses the raw library.MacroCount: a negative row or one past it maps to MacroCount.
    if (row < 0 || static_cast<uint64_t>(row) > library.MacroCount) {
        return static_cast<int32_t>(library.MacroCount);
    }
    return static_cast<int32_t>(row);
}

RepaintList HoverMacroList(const MacroLibrary& library, MacroListView& view, int region, int y)
{
    RepaintList repaint;
    // HotMacroRow is first reset to the selection, so the comparison below is made against the
    // selection, not against the previous hot row.
    if (view.HotMacroRow != view.SelectedMacro) {
        view.HotMacroRow = view.SelectedMacro;
        repaint.add(MacroList);
    }
    if (region == MacroList) {
        const int32_t row = MacroListRowAt(library, view, y);
        if (row != view.HotMacroRow) {
            view.HotMacroRow = row;
            repaint.add(MacroStatus);
            repaint.add(MacroList);
        }
    }
    return repaint;
}

bool ScrollMacroList(const MacroLibrary& library, MacroListView& view, int delta)
{
    if (delta > 0 && view.MacroListTop != 0) {
        --view.MacroListTop;
        return true;
    }
    // Example: with MacroCount 25 and MacroListTop 5, 25 > 24 moves the top to 6. At 6, 25 > 25
    // fails, so the last screen shows slots 6 to 25, the free slot included.
    if (delta < 0 &&
        library.MacroCount > static_cast<uint32_t>(view.MacroListTop) + (kMacroListRows - 1)) {
        ++view.MacroListTop;
        return true;
    }
    return false;
}

int MacroCountOf(const MacroLibrary& library)
{
    return static_cast<int>(std::min(library.MacroCount, kMaxMacroCount));
}

int SelectedSlot(const MacroLibrary& library, const MacroListView& view)
{
    return std::clamp(view.SelectedMacro, 0, MacroCountOf(library));
}

std::string NameEntryText(const MacroLibrary& library, int slot)
{
    // A slot outside the array shows the placeholder instead of being read.
    if (slot < 0 || slot >= kMacroSlotCount) {
        return std::string(kNewMacroName);
    }
    // A slot without events shows the name typed for it, or the placeholder when none was typed.
    if (library.MacroSlots[static_cast<std::size_t>(slot)].eventCount == 0) {
        const std::string& typed = library.MacroNames[static_cast<std::size_t>(slot)];
        return typed.empty() ? std::string(kNewMacroName) : typed;
    }
    return library.DisplayName(slot);
}

bool KeepTypedName(MacroLibrary& library, const MacroListView& view, std::string_view entryText)
{
    const int slot = SelectedSlot(library, view);
    // Text the entry still shows unchanged is no rename, so an unnamed macro's shown name is never
    // stored as its name.
    if (entryText == NameEntryText(library, slot)) {
        return false;
    }
    // A copy is taken first: cleaning or the placeholder rule can leave the name as it was, and
    // then the result is false.
    const std::string before = library.MacroNames[static_cast<std::size_t>(slot)];
    RenameSelected(library, view, entryText);
    return library.MacroNames[static_cast<std::size_t>(slot)] != before;
}

std::string SelectHotRow(const MacroLibrary& library, MacroListView& view)
{
    // The clamp turns a hot row past the capped count into the free slot.
    view.SelectedMacro = std::clamp(view.HotMacroRow, 0, MacroCountOf(library));
    return NameEntryText(library, view.SelectedMacro);
}

void RenameSelected(MacroLibrary& library, const MacroListView& view, std::string_view text)
{
    std::string name;
    // The placeholder leaves `name` empty, so the slot gets no name.
    if (!IsNewMacroPlaceholder(text)) {
        name.assign(text);
        // The test is on the unsigned byte, so only bytes below 0x20 and DEL become spaces, and
        // UTF-8 bytes of 0x80 and above are kept.
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
        std::u16string wide = Utf8ToUtf16(name);
        // The cut counts UTF-16 units. Example: with a surrogate pair at units 255 and 256, the
        // cut leaves a high surrogate last, which is dropped, so 254 units remain.
        if (wide.size() > kMaxMacroNameLength) {
            wide.resize(kMaxMacroNameLength);
            // Never keep half of a surrogate pair.
            if (wide.back() >= 0xD800 && wide.back() <= 0xDBFF) {
                wide.pop_back();
            }
            name = Utf16ToUtf8(wide);
        }
    }
    // SelectedSlot clamps again here, so an out-of-range selection writes within 0..count.
    library.MacroNames[static_cast<std::size_t>(SelectedSlot(library, view))] = std::move(name);
}

DeleteOutcome DeleteSelected(MacroLibrary& library, MacroListView& view)
{
    DeleteOutcome outcome;
    const int count = MacroCountOf(library);
    int selected = SelectedSlot(library, view);
    // The free slot or beyond holds no macro, so nothing is deleted and the entry is left as it
    // is.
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
    // Deleting the last macro leaves the selection on the new free slot. It steps back to the new
    // last macro unless none remain; at 0 the entry text is only set if the top must move.
    if (selected == newCount) {
        if (selected != 0) {
            --selected;
            view.HotMacroRow = selected;
            outcome.nameEntry = NameEntryText(library, selected);
        }
        // Pulls the first shown row up so the selection stays in view. Example: top 4, selected
        // drops to 3, top becomes 3.
        if (view.MacroListTop > selected) {
            view.MacroListTop = selected;
            outcome.nameEntry = NameEntryText(library, selected);
        }
    } else {
        // Another macro moved up into the selected slot, so the entry shows that macro's name.
        outcome.nameEntry = NameEntryText(library, selected);
    }
    view.SelectedMacro = selected;
    return outcome;
}

Status CanEditMacro(const MacroLibrary& library, const MacroListView& view)
{
    // The library count is raw MacroCount, so recording on the free slot needs fewer than
    // kMaxMacroCount macros.
    if (SelectedSlot(library, view) < MacroCountOf(library) ||
        library.MacroCount < kMaxMacroCount) {
        return {};
    }
    return MakeError(Errc::LibraryFull, "the macro list holds " + std::to_string(kMaxMacroCount) +
                                            " macros: delete one before recording a new one");
}

StoreResult StoreEditedMacro(MacroLibrary& library, MacroListView& view, const MacroRecord& record)
{
    // A failed status from CanEditMacro ignores the record, as does an empty one.
    if (record.eventCount == 0 || !CanEditMacro(library, view)) {
        return StoreResult::Ignored;
    }
    const int selected = SelectedSlot(library, view);
    view.SelectedMacro = selected;
    // Whatever the editor left pressed (a release deleted, a file from elsewhere) is let go.
    library.MacroSlots[static_cast<std::size_t>(selected)] = WithReleasesAtEnd(record);
    // The slot was checked before MacroCount grows: below the count it is a replacement; otherwise
    // the free slot was filled and the selection moves on to the next free slot.
    if (selected < MacroCountOf(library)) {
        return StoreResult::Replaced;
    }
    ++library.MacroCount;
    ++view.SelectedMacro;
    return StoreResult::Added;
}

std::optional<int> MacroSlotOnButton(const SettingsRecord& settings, const MacroLibrary& library,
                                     int button)
{
    // An index outside 0..kButtonCount-1 finds no slot.
    if (button < 0 || button >= kButtonCount) {
        return std::nullopt;
    }
    const auto& image = settings.MacroImage[static_cast<std::size_t>(button)];
    // Slots are tried from 0, so when two macros give the same image the lower slot is returned.
    for (int slot = 0; slot < MacroCountOf(library); ++slot) {
        const MacroRecord& macro = library.MacroSlots[static_cast<std::size_t>(slot)];
        if (macro.eventCount == 0) {
            continue;
        }
        // A macro of delays alone sends nothing, like a button given no macro.
        const MacroImageConversion conversion = ConvertMacroToImage(macro);
        if (conversion.length != 0 && conversion.image == image) {
            return slot;
        }
    }
    return std::nullopt;
}

std::string ButtonFunctionText(const SettingsRecord& settings, const MacroLibrary& library,
                               int button, Language language)
{
    if (button < 0 || button >= kButtonCount) {
        return {};
    }
    const int32_t code = settings.RegionValues[static_cast<std::size_t>(button)];
    // Keyboard comes first. The all-zero image is then tested before the library search, so an
    // empty macro shows its own text. A macro the library lacks falls through to the function's
    // name.
    if (code == FunctionCode(ButtonFunction::Keyboard)) {
        return DisplayKeyCombination(settings.KeyCombo[static_cast<std::size_t>(button)]);
    }
    if (HoldsEmptyMacro(settings, button)) {
        return std::string(AppText(AppTextId::EmptyMacroFunction, language));
    }
    if (code == FunctionCode(ButtonFunction::Macro)) {
        if (const std::optional<int> slot = MacroSlotOnButton(settings, library, button)) {
            return library.DisplayName(*slot);
        }
    }
    return std::string(DisplayText(TextTable::FunctionNameTable, code, language));
}

} // namespace bexlan
