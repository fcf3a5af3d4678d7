#pragma once

#include "control/command_windows.h"
#include "gui/skinned_dialog.h"

class QWidget;

namespace bexlan {

// The real windows of the main window's commands: CMyMenu, CSingleKey, CChoice and CMacro,
// each modal over `owner` and drawn with the main window's skins and fonts.
class QtCommandWindows : public CommandWindows {
public:
    // Everything outlives the windows; `relay` may be null (the capture windows then
    // receive no keys), `prompts` too (the editor then closes without asking).
    QtCommandWindows(QWidget& owner, SkinImages& skins, const Fonts& fonts, KeyboardRelay* relay,
                     Prompts* prompts = nullptr);

    std::optional<int> functionMenu(Point at, Language language) override;
    std::optional<int> saveMenu(Point at, Language language) override;
    std::optional<KeyCombination> keyCombination(Language language) override;
    std::optional<MacroRecord> chooseMacro(const MacroLibrary& library, Language language) override;
    std::optional<MacroRecord> editMacro(const MacroRecord& record, Language language) override;

private:
    MacroWindowContext context(Language language) const;
    QPoint onScreen(Point at) const;

    QWidget& m_owner;
    SkinImages& m_skins;
    const Fonts& m_fonts;
    KeyboardRelay* m_relay;
    Prompts* m_prompts;
    KeyCaptureReach m_keyReach; // of this session
};

} // namespace bexlan
