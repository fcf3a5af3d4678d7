#pragma once

#include "control/command_windows.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace bexlan {

// Answers the popup menus and the macro windows in place of the user: each returns the
// answer set beforehand (nullopt: cancelled) and records what it was opened with.
class ScriptedCommandWindows : public CommandWindows {
public:
    std::optional<int> menuAnswer;
    std::optional<KeyCombination> keysAnswer;
    std::optional<MacroRecord> chooserAnswer;
    std::optional<MacroRecord> editorAnswer;

    std::vector<Point> menuPoints;
    int functionMenus = 0;
    int saveMenus = 0;
    int keyWindows = 0;
    int choosers = 0;
    uint32_t chooserMacroCount = 0;
    std::vector<MacroRecord> editedRecords;

    std::optional<int> functionMenu(Point at, Language) override
    {
        ++functionMenus;
        menuPoints.push_back(at);
        return menuAnswer;
    }
    std::optional<int> saveMenu(Point at, Language) override
    {
        ++saveMenus;
        menuPoints.push_back(at);
        return menuAnswer;
    }
    std::optional<KeyCombination> keyCombination(Language) override
    {
        ++keyWindows;
        return keysAnswer;
    }
    std::optional<MacroRecord> chooseMacro(const MacroLibrary& library, Language) override
    {
        ++choosers;
        chooserMacroCount = library.MacroCount;
        return chooserAnswer;
    }
    std::optional<MacroRecord> editMacro(const MacroRecord& record, Language) override
    {
        editedRecords.push_back(record);
        return editorAnswer;
    }
};

} // namespace bexlan
