#pragma once

#include "core/settings_record.h"
#include "dispatch/region_table.h"
#include "dispatch/window_regions.h"

#include <optional>
#include <span>
#include <vector>

namespace bexlan {

// What a click on a region of the main window does. The window carries out the actions
// that need files, menus, dialogs or the mouse; the settings edits are done here.
enum class RegionAction {
    None,            // no action of its own: only the region is drawn again
    FunctionMenu,    // Button2-Button10
    Radio,           // a member of a radio group
    Toggle,          // 0 <-> 1
    Stepper,         // an arrow of a level
    RenameMacro,     // MacroNameButton
    OpenMacroFile,   // OpenMacroButton
    SaveMacroFile,   // SaveMacroButton
    SaveMacroAs,     // SaveMacroAsButton
    DeleteMacro,     // DeleteMacroButton
    EditMacro,       // EditMacroButton
    SelectMacro,     // MacroList
    LoadProfileSlot, // Settings1-Settings5
    LoadProfileFile, // LoadProfileButton
    SaveMenu,        // SaveProfileButton
    FactoryProfile,  // FactoryButton
    Minimise,        // MinimiseBox
    Close,           // CloseBox
    SwitchPage,      // BasicPage, AdvancedPage, ColorPage
    Ok,              // OkButton
    Apply,           // ApplyButton
    Cancel,          // CancelButton
    SelectSwatch,    // C1-C8, colour page
};

// The action of `region`; None for every number without one, kNoRegion and negatives included.
RegionAction ActionOfRegion(int region);

// Regions to draw again after a click, besides the clicked one: each once, in the order
// added, however many.
class RepaintList {
public:
    void add(int region);
    void addAll(std::span<const Region> regions);
    std::span<const int> regions() const& { return m_regions; }
    // The span of a temporary list would outlive it, as in a range-for over a call's result.
    std::span<const int> regions() const&& = delete;
    bool contains(int region) const;
    bool empty() const { return m_regions.empty(); }

private:
    std::vector<int> m_regions;
};

struct ClickOutcome {
    EditResult result = EditResult::NotApplicable;
    RepaintList repaint;
};

// The settings edits of radio choices, toggles and stepper arrows: a radio member clears
// its group and redraws every member; a toggle flips; an arrow steps its value within range
// and, only when the value changed, redraws the value and its slider. NotApplicable for
// any other region, including the profile and page groups, which have actions of their own.
// A light's choice and level move together: "Light off N" sets level N to 0, "Always on N"
// at level 0 sets it to 1; stepping a level up from 0 selects "Always on N", down to 0
// "Light off N".
ClickOutcome ApplySettingsClick(SettingsRecord& record, int region);

// The profile slot 1-5 that Settings1-Settings5 load; nullopt for any other region.
std::optional<int> ProfileSlotOfRegion(int region);

// Marks profile slot `slot` as the one in use: Settings1-Settings5 become 0 and entry
// QuickSetupCaption + slot becomes 1. Slot 0, a file of the user's choice, lights the
// "Quick Setup" caption instead. Redraws Settings1-Settings5. A slot outside 0-5 changes
// nothing.
ClickOutcome MarkProfileSlot(SettingsRecord& record, int slot);

// The page a tab (BasicPage, AdvancedPage, ColorPage) names; nullopt for any other region.
std::optional<Page> PageOfTab(int region);

// A colour swatch C1-C8 becomes the selection and its colour goes into the preview C0.
// Redraws the swatch selected before (if any) and the preview.
ClickOutcome SelectSwatch(SettingsRecord& record, int& selectedSwatch, int region);

// Where the popup menus open, in screen coordinates, for a window whose client area starts
// at `windowOrigin`: the function menu 3 pixels left of the slot's left edge at its bottom
// edge; the save menu at the left edge of its button, its six rows ending at its top.
Point FunctionMenuPoint(int slotRegion, Point windowOrigin);
Point SaveMenuPoint(Point windowOrigin);

} // namespace bexlan
