#pragma once

#include "control/menu_commands.h"
#include "core/result.h"

#include <filesystem>

namespace bexlan {

class CommandWindows;
class MainController;
struct ClickOutcome;
struct SettingsRecord;

// Turns a click on a region of the main window (or a key on the focused control) into
// the region's action. The controller calls it for every release that is no drag and no
// slider. Afterwards the clicked region is drawn again, plus whatever the action changed;
// Close, OK and Cancel end the window instead.
class ClickDispatcher {
public:
    // Both outlive the dispatcher.
    ClickDispatcher(MainController& controller, CommandWindows& windows);

    // `region` is a region of the main window, or kNoRegion for a release outside every region
    // (which does nothing).
    void dispatch(int region);

    MenuCommands& menuCommands() { return m_commands; }

private:
    enum class AfterAction { Repaint, WindowEnded };

    AfterAction act(int region);
    void repaint(const ClickOutcome& outcome);
    void repaintMacroList();

    void openFunctionMenu(int slotRegion);
    void openSaveMenu();
    void renameMacro();
    // A name typed into the entry becomes the selected slot's before anything moves the
    // selection or takes the library; true when a name changed.
    bool keepTypedName();
    // The entry shows the selected slot's name.
    void showSelectedName();
    void selectMacro();
    void deleteMacro();
    void editMacro();
    void openMacroFile();
    void saveMacroFile();
    void saveMacroFileAs();
    void loadProfileSlot(int region);
    void loadProfileFromFile();
    void loadFactoryProfile();
    // Loading `profile` would replace settings not yet sent to the mouse, or macros kept in
    // no file where it names a macro file: true when the user agrees.
    bool mayReplaceSettings(const std::filesystem::path& profile, const SettingsRecord& factory);
    // The load's error when the file could not be loaded; the user has been told already.
    // `factory` gives the values the file lacks.
    Status loadProfile(const std::filesystem::path& path, const SettingsRecord& factory);
    // The factory profile's record, read for each load.
    SettingsRecord factoryRecord() const;

    MainController& m_controller;
    CommandWindows& m_windows;
    MenuCommands m_commands;
};

} // namespace bexlan
