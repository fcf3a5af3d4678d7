#include "dispatch/macro_list_rules.h"

#include "core/button_functions.h"
#include "core/mouse_buttons.h"
#include "dispatch/region_table.h"
#include "formats/macro_conversion.h"
#include "support/macro_libraries.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace bexlan {
namespace {

// One pause of `ms`: a macro of one event that leaves nothing held.
MacroRecord oneEventMacro(uint8_t ms)
{
    MacroRecord record;
    record.Append(MacroEvent::Delay(ms));
    return record;
}

// Slot i pauses i + 1 ms, so every slot differs.
MacroRecord slotClick(int slot)
{
    return oneEventMacro(static_cast<uint8_t>(slot + 1));
}

// Client y of row `row` of the main window's macro list, a few pixels into the row.
int rowY(int row)
{
    return RegionRect(MacroList).top + row * kListRowHeight + 3;
}

std::vector<int> repainted(const RepaintList& list)
{
    const auto regions = list.regions();
    return {regions.begin(), regions.end()};
}

TEST(MacroListHover, RowUnderThePointerStopsAtTheFreeSlot)
{
    struct Case {
        int count, top, row;
        int32_t hot;
    };
    const Case cases[] = {
        {2, 0, 0, 0},  {2, 0, 1, 1},
        {2, 0, 2, 2},  {2, 0, 7, 2},    // past the free slot: the free slot
        {25, 6, 0, 6}, {25, 6, 19, 25}, // rows 6-25 shown, 25 being the free slot
        {0, 0, 19, 0}, {300, 290, 5, 295},
        {3, -5, 0, 3}, // a row before the first names the free slot too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.count << " macros from " << c.top << ", row " << c.row);
        auto lib = MakeLibrary(c.count, slotClick);
        MacroListView view;
        view.MacroListTop = c.top;
        EXPECT_EQ(MacroListRowAt(*lib, view, rowY(c.row)), c.hot);
        HoverMacroList(*lib, view, MacroList, rowY(c.row));
        EXPECT_EQ(view.HotMacroRow, c.hot);
    }
}

TEST(MacroListHover, RowsAndStatusRepaintWhenTheHotRowChanges)
{
    auto lib = MakeLibrary(5, slotClick);
    MacroListView view;
    view.SelectedMacro = 1;
    view.HotMacroRow = 1;
    EXPECT_EQ(repainted(HoverMacroList(*lib, view, MacroList, rowY(3))),
              (std::vector<int>{MacroStatus, MacroList}));
    EXPECT_EQ(view.HotMacroRow, 3);

    // Off the list the hot row falls back to the selection, so no row stays lit.
    EXPECT_EQ(repainted(HoverMacroList(*lib, view, SaveMacroButton, 0)),
              (std::vector<int>{MacroList}));
    EXPECT_EQ(view.HotMacroRow, 1);
    EXPECT_TRUE(HoverMacroList(*lib, view, kNoRegion, 0).empty());
    EXPECT_TRUE(HoverMacroList(*lib, view, MacroList, rowY(1)).empty())
        << "the selected row is lit already";
}

TEST(MacroListWheel, OneRowAMessageWithinTheList)
{
    struct Case {
        int count, top, delta;
        bool moved;
        int32_t newTop;
    };
    const Case cases[] = {
        {25, 0, 120, false, 0},  {25, 3, 120, true, 2},   {25, 3, 960, true, 2},
        {25, 5, -120, true, 6},  {25, 6, -120, false, 6}, // the last macro is on the last row
        {25, 0, -960, true, 1},  {20, 0, -120, true, 1},  // the free slot scrolls into view
        {19, 0, -120, false, 0}, {25, 3, 0, false, 3},    {0, 0, -120, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.count << " macros from " << c.top << ", delta " << c.delta);
        auto lib = MakeLibrary(c.count, slotClick);
        MacroListView view;
        view.MacroListTop = c.top;
        EXPECT_EQ(ScrollMacroList(*lib, view, c.delta), c.moved);
        EXPECT_EQ(view.MacroListTop, c.newTop);
    }
}

TEST(MacroListWheel, WheelDownFrom0With25MacrosStopsWithTheFreeSlotOnTheLastRow)
{
    auto lib = MakeLibrary(25, slotClick);
    MacroListView view;
    while (ScrollMacroList(*lib, view, -120)) {
    }
    EXPECT_EQ(view.MacroListTop, 6);
    EXPECT_EQ(view.MacroListTop + kMacroListRows - 1, 25);
}

TEST(MacroListSelect, RowPastTheLastMacroShowsTheNewMacroText)
{
    auto lib = MakeLibrary(2, slotClick);
    MacroListView view;
    view.HotMacroRow = 2;
    EXPECT_EQ(SelectHotRow(*lib, view), "<yeni makro>");
    EXPECT_EQ(view.SelectedMacro, 2);

    view.HotMacroRow = 1;
    EXPECT_EQ(SelectHotRow(*lib, view), "m2");
}

TEST(MacroListSelect, UnnamedMacroShowsItsNumber)
{
    auto lib = MakeLibrary(3, slotClick);
    MacroListView view;
    lib->MacroNames[2].clear();
    view.HotMacroRow = 2;
    EXPECT_EQ(SelectHotRow(*lib, view), "Macro 3");
}

TEST(MacroListSelect, RowIsKeptWithinTheLibrary)
{
    auto lib = MakeLibrary(2, slotClick);
    MacroListView view;
    for (int row : {-4, 7, 400}) {
        view.HotMacroRow = row;
        SelectHotRow(*lib, view);
        EXPECT_GE(view.SelectedMacro, 0) << row;
        EXPECT_LE(view.SelectedMacro, 2) << row;
    }
}

TEST(MacroListRename, NameGoesToTheSelectedSlot)
{
    auto lib = MakeLibrary(3, slotClick);
    MacroListView view;
    view.SelectedMacro = 1;
    RenameSelected(*lib, view, "Reload");
    EXPECT_EQ(lib->MacroNames[1], "Reload");
    EXPECT_EQ(lib->DisplayName(1), "Reload");

    // The free slot can be named ahead of recording; the placeholder names nothing.
    view.SelectedMacro = 3;
    RenameSelected(*lib, view, "next");
    EXPECT_EQ(lib->MacroNames[3], "next");
    RenameSelected(*lib, view, "<yeni makro>");
    EXPECT_EQ(lib->MacroNames[3], "");
}

TEST(MacroListRename, NamesStayOneLineOfAtMost255Characters)
{
    auto lib = MakeLibrary(1, slotClick);
    MacroListView view;
    RenameSelected(*lib, view, "a\nb\r[x]\t");
    EXPECT_EQ(lib->MacroNames[0], "a b [x] ");

    std::string longName(254, 'x');
    longName += "\xF0\x9F\x98\x80"; // one character of two UTF-16 units, cut in half at 255
    RenameSelected(*lib, view, longName);
    EXPECT_EQ(lib->MacroNames[0], std::string(254, 'x'));

    RenameSelected(*lib, view, std::string(300, 'y'));
    EXPECT_EQ(lib->MacroNames[0], std::string(255, 'y'));
}

TEST(MacroListDelete, OnlyMacroLeavesAnEmptyLibraryAndTheEntryAlone)
{
    auto lib = MakeLibrary(1, slotClick);
    MacroListView view;
    const DeleteOutcome outcome = DeleteSelected(*lib, view);
    EXPECT_TRUE(outcome.deleted);
    EXPECT_EQ(lib->MacroCount, 0u);
    EXPECT_EQ(view.SelectedMacro, 0);
    EXPECT_EQ(outcome.nameEntry, std::nullopt);
    EXPECT_EQ(lib->MacroSlots[0].eventCount, 0) << "the free slot moved up";
}

TEST(MacroListDelete, LastOfSeveralMovesTheSelectionToTheNewLast)
{
    auto lib = MakeLibrary(4, slotClick);
    MacroListView view;
    view.SelectedMacro = 3;
    const DeleteOutcome outcome = DeleteSelected(*lib, view);
    EXPECT_EQ(lib->MacroCount, 3u);
    EXPECT_EQ(view.SelectedMacro, 2);
    EXPECT_EQ(view.HotMacroRow, 2);
    EXPECT_EQ(outcome.nameEntry, "m3");
    EXPECT_EQ(lib->MacroSlots[3].eventCount, 0);
}

TEST(MacroListDelete, MiddleMacroPullsTheRestUpWithTheirNames)
{
    auto lib = MakeLibrary(4, slotClick);
    MacroListView view;
    view.SelectedMacro = 1;
    const DeleteOutcome outcome = DeleteSelected(*lib, view);
    EXPECT_EQ(lib->MacroCount, 3u);
    EXPECT_EQ(view.SelectedMacro, 1);
    EXPECT_EQ(outcome.nameEntry, "m3");
    EXPECT_EQ(lib->MacroNames[1], "m3");
    EXPECT_EQ(lib->MacroSlots[1], oneEventMacro(3));
    EXPECT_EQ(lib->MacroNames[2], "m4");
    EXPECT_EQ(lib->MacroSlots[2], oneEventMacro(4));
}

TEST(MacroListDelete, ListScrolledPastTheEndFollowsTheSelection)
{
    auto lib = MakeLibrary(25, slotClick);
    MacroListView view;
    view.SelectedMacro = 24;
    view.MacroListTop = 24;
    DeleteSelected(*lib, view);
    EXPECT_EQ(view.SelectedMacro, 23);
    EXPECT_EQ(view.MacroListTop, 23);
}

TEST(MacroListDelete, FreeSlotSelectedDeletesNothing)
{
    auto lib = MakeLibrary(2, slotClick);
    MacroListView view;
    view.SelectedMacro = 2;
    const DeleteOutcome outcome = DeleteSelected(*lib, view);
    EXPECT_FALSE(outcome.deleted);
    EXPECT_EQ(lib->MacroCount, 2u);
    EXPECT_EQ(lib->MacroNames[1], "m2");
}

TEST(MacroListEdit, RecordingInTheFreeSlotAddsAMacro)
{
    auto lib = MakeLibrary(2, slotClick);
    MacroListView view;
    view.SelectedMacro = 2;
    EXPECT_EQ(StoreEditedMacro(*lib, view, oneEventMacro(8)), StoreResult::Added);
    EXPECT_EQ(lib->MacroCount, 3u);
    EXPECT_EQ(view.SelectedMacro, 3) << "the next free row is selected";
    EXPECT_EQ(lib->MacroSlots[2], oneEventMacro(8));
    EXPECT_EQ(lib->DisplayName(2), "Macro 3");
}

TEST(MacroListEdit, ExistingMacroIsReplacedAndAnEmptyOneNeverStored)
{
    auto lib = MakeLibrary(2, slotClick);
    MacroListView view;
    view.SelectedMacro = 0;
    EXPECT_EQ(StoreEditedMacro(*lib, view, oneEventMacro(16)), StoreResult::Replaced);
    EXPECT_EQ(lib->MacroSlots[0], oneEventMacro(16));
    EXPECT_EQ(lib->MacroCount, 2u);

    EXPECT_EQ(StoreEditedMacro(*lib, view, MacroRecord{}), StoreResult::Ignored);
    EXPECT_EQ(lib->MacroSlots[0], oneEventMacro(16));
}

TEST(MacroListEdit, AStoredMacroNeverEndsWithSomethingHeld)
{
    auto lib = MakeLibrary(1, slotClick);
    MacroListView view;
    MacroRecord held;
    held.Append(MacroEvent::KeyDown({46}));
    held.Append(MacroEvent::MouseDown(kLeftButtonBit));
    EXPECT_EQ(StoreEditedMacro(*lib, view, held), StoreResult::Replaced);
    EXPECT_EQ(lib->MacroSlots[0], WithReleasesAtEnd(held));
    EXPECT_EQ(lib->MacroSlots[0].eventCount, 4);
}

// A name typed into the entry is the selected slot's, a new macro's too, before anything
// moves the selection; what the entry already showed changes nothing.
TEST(MacroListRename, ATypedNameIsKeptBeforeTheSelectionMoves)
{
    struct Case {
        const char* name;
        int selected;
        std::string entry;
        bool kept;
        std::string nameAfter; // the selected slot's name afterwards
    };
    const Case cases[] = {
        {"the shown name", 0, "Macro 1", false, ""},
        {"a new name", 0, "Jump", true, "Jump"},
        {"the free slot's placeholder", 2, std::string(kNewMacroName), false, ""},
        {"a name for the macro to come", 2, "Dash", true, "Dash"},
        {"an emptied entry", 1, "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lib = MakeLibrary(2, slotClick, MacroNames::Unnamed);
        lib->MacroNames[1] = "Second";
        MacroListView view;
        view.SelectedMacro = c.selected;
        EXPECT_EQ(KeepTypedName(*lib, view, c.entry), c.kept);
        EXPECT_EQ(lib->MacroNames[static_cast<std::size_t>(c.selected)],
                  c.selected == 1 && !c.kept ? "Second" : c.nameAfter);
    }

    // The name typed for the free slot is the new macro's and shows again when it is chosen.
    auto lib = MakeLibrary(2, slotClick);
    MacroListView view;
    view.SelectedMacro = 2;
    ASSERT_TRUE(KeepTypedName(*lib, view, "Dash"));
    EXPECT_EQ(NameEntryText(*lib, 2), "Dash");
    EXPECT_EQ(StoreEditedMacro(*lib, view, oneEventMacro(9)), StoreResult::Added);
    EXPECT_EQ(lib->DisplayName(2), "Dash");
    EXPECT_EQ(NameEntryText(*lib, 3), std::string(kNewMacroName));
}

TEST(MacroListEdit, FullLibraryRefusesOnlyANewMacro)
{
    const struct {
        int count;
        int selected;
        bool allowed;
        StoreResult stored;
    } cases[] = {
        {300, 5, true, StoreResult::Replaced}, // editing grows nothing
        {300, 299, true, StoreResult::Replaced},
        {300, 300, false, StoreResult::Ignored}, // the free slot: a new macro
        {299, 299, true, StoreResult::Added},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " macros, slot " << c.selected);
        auto lib = MakeLibrary(c.count, slotClick);
        MacroListView view;
        view.SelectedMacro = c.selected;
        const Status can = CanEditMacro(*lib, view);
        EXPECT_EQ(can.ok(), c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(can.code(), make_error_code(Errc::LibraryFull));
        }
        const MacroRecord before = lib->MacroSlots[static_cast<std::size_t>(c.selected)];
        EXPECT_EQ(StoreEditedMacro(*lib, view, oneEventMacro(32)), c.stored);
        EXPECT_EQ(lib->MacroSlots[static_cast<std::size_t>(c.selected)],
                  c.allowed ? oneEventMacro(32) : before);
        EXPECT_EQ(lib->MacroCount,
                  static_cast<uint32_t>(c.stored == StoreResult::Added ? 300 : c.count));
    }
}

// Macro i clicks and releases the button of bit i + 1 and then presses A, so each converts to
// records of its own.
MacroRecord clickThenKey(int slot)
{
    MacroRecord record = oneEventMacro(static_cast<uint8_t>(slot + 1));
    record.Append(MacroEvent::MouseUp(static_cast<uint8_t>(slot + 1)));
    record.Append(MacroEvent::KeyDown({46}));
    record.Append(MacroEvent::KeyUp({46}));
    return record;
}

// A button keeps only the records of its macro; it finds the macro again in the library to
// show its name, in the window and to screen readers, and falls back to the function's name.
TEST(ButtonFunctionText, AButtonShowsItsMacrosNameItsKeysOrItsFunction)
{
    auto library = std::make_unique<MacroLibrary>();
    FillLibrary(*library, 4, clickThenKey);
    library->MacroNames[3].clear();
    SettingsRecord settings;
    const int32_t macro = FunctionCode(ButtonFunction::Macro);
    settings.RegionValues[Button3] = macro;
    AssignMacroImage(settings, Button3, library->MacroSlots[2]);
    settings.RegionValues[Button4] = macro;
    AssignMacroImage(settings, Button4, library->MacroSlots[3]);
    settings.RegionValues[Button5] = macro;
    AssignMacroImage(settings, Button5, clickThenKey(9)); // in no slot of the library
    settings.RegionValues[Button6] = FunctionCode(ButtonFunction::Keyboard);
    settings.KeyCombo[Button6] = {70, 84};
    settings.RegionValues[Button7] = 3;

    EXPECT_EQ(MacroSlotOnButton(settings, *library, Button3), 2);
    EXPECT_EQ(MacroSlotOnButton(settings, *library, Button5), std::nullopt);
    EXPECT_EQ(MacroSlotOnButton(settings, *library, 10), std::nullopt);

    struct Case {
        int button;
        Language language;
        std::string text;
    };
    const Case cases[] = {
        {Button3, Language::English, "m3"},
        {Button4, Language::Turkish, "Macro 4"}, // an unnamed macro is called by its number
        {Button5, Language::English, "Macro"},
        {Button5, Language::Turkish, "Makro"},
        {Button6, Language::English, "LCtrl+↑"},
        {Button7, Language::Turkish, "Orta düğme"},
        {Button7, Language::English, "Middle Button"},
        {-1, Language::English, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonFunctionText(settings, *library, c.button, c.language), c.text) << c.button;
    }

    // A macro deleted from the library leaves the button with its records and no name.
    library->Clear();
    EXPECT_EQ(ButtonFunctionText(settings, *library, Button3, Language::English), "Macro");
}

} // namespace
} // namespace bexlan
