#pragma once

namespace bexlan {

class CommandWindows;
class MainController;

// The commands 5000-5046 of the popup menus, applied to the region whose click opened the
// menu: a button function for a button slot (Button2-Button10), a profile save for
// SaveProfileButton. "Keyboard" and "Macro" first run their capture window and change nothing
// when it is cancelled.
class MenuCommands {
public:
    // Both outlive the commands.
    MenuCommands(MainController& controller, CommandWindows& windows);

    // Applies `id` to `target`; any target but a button slot or SaveProfileButton is ignored.
    void OnMenuCommand(int id, int target);

private:
    void assignFunction(int slotRegion, int id);
    void captureKeyCombination(int slotRegion);
    void chooseMacro(int slotRegion);
    void saveProfile(int id);

    MainController& m_controller;
    CommandWindows& m_windows;
};

} // namespace bexlan
