/*
 * Implements the command windows on Qt by handing each request to a modal window or menu parented
 * to the owner widget. Menus take a point in the owner's coordinates and turn it into a screen
 * position first. The key, chooser and editor windows share one context, built for each call from
 * the stored skins, fonts, relay, prompts and the session's key-capture reach. Each result comes
 * back unchanged from the window it opened.
 */
#include "gui/command_windows.h"

#include "gui/choice_window.h"
#include "gui/macro_window.h"
#include "gui/popup_menu.h"
#include "gui/single_key_window.h"
#include "system/app_paths.h"

namespace bexlan {

// The key-capture reach is worked out once, from the WAYLAND_DISPLAY and XDG_SESSION_TYPE
// environment variables, and kept for every window opened later.
QtCommandWindows::QtCommandWindows(QWidget& owner, SkinImages& skins, const Fonts& fonts,
                                   KeyboardRelay* relay, Prompts* prompts)
    : m_owner(owner), m_skins(skins), m_fonts(fonts), m_relay(relay), m_prompts(prompts),
      m_keyReach(KeyCaptureReachOf(ProcessEnvironment("WAYLAND_DISPLAY"),
                                   ProcessEnvironment("XDG_SESSION_TYPE")))
{
}

MacroWindowContext QtCommandWindows::context(Language language) const
{
    // Built anew on each call so that this request's language travels with it; it holds the
    // members by reference, so it must not outlive this object.
    return MacroWindowContext{m_skins, m_fonts, language, m_relay, m_keyReach, m_prompts};
}

QPoint QtCommandWindows::onScreen(Point at) const
{
    // For example, (10,20) in an owner whose top left sits at (300,200) on screen gives (310,220).
    return m_owner.mapToGlobal(QPoint(at.x, at.y));
}

std::optional<int> QtCommandWindows::functionMenu(Point at, Language language)
{
    return ShowFunctionMenu(&m_owner, onScreen(at), language);
}

std::optional<int> QtCommandWindows::saveMenu(Point at, Language language)
{
    return ShowSaveMenu(&m_owner, onScreen(at), language);
}

std::optional<KeyCombination> QtCommandWindows::keyCombination(Language language)
{
    return RunKeyCombinationWindow(&m_owner, context(language));
}

std::optional<MacroRecord> QtCommandWindows::chooseMacro(const MacroLibrary& library,
                                                         Language language)
{
    return RunMacroChooser(&m_owner, library, context(language));
}

std::optional<MacroRecord> QtCommandWindows::editMacro(const MacroRecord& record, Language language)
{
    return RunMacroEditor(&m_owner, record, context(language));
}

} // namespace bexlan
