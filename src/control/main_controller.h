#pragma once

#include "control/main_window_state.h"
#include "core/result.h"
#include "device/hid_mouse_device.h"
#include "device/transfer_sequences.h"
#include "dispatch/accessible_control.h"
#include "dispatch/unsaved_changes.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace bexlan {

class AppPaths;
class BackupStore;
class ClickDispatcher;
class CommandWindows;
class HidBackend;
class MainView;
class PointerSettings;
class Prompts;

// What the main window works with; everything outlives the controller.
struct MainServices {
    Prompts& prompts;
    HidBackend& backend;
    PointerSettings& pointer;
    Clock& clock;
    const AppPaths& paths;
    // Where read-backs are kept; null: not kept.
    BackupStore* backups = nullptr;
    // `backend` is the built-in virtual mouse: a reachable mouse shows as MouseStatus::Virtual.
    bool virtualMouse = false;
    // The language of the desktop's locale, which a window opens in until one is chosen in it.
    Language desktopLanguage = Language::Turkish;
    // Where the virtual mouse keeps its memory, which the window names; nullopt for a mouse.
    std::optional<std::filesystem::path> virtualMouseState = std::nullopt;
    // Held around every transfer, against bexlanctl's; null: none is taken.
    TransferLock* transferLock = nullptr;
};

// The main window's behaviour, without Qt. It owns the window's state (the settings, the
// macro library and where its list stands), the device for the whole run and the click
// dispatcher; it drives the services and tells the window what to show through a MainView.
// The window hands it the pointer's regions, the wheel, the keys, the language choice and the
// arrival of a mouse.
class MainController {
public:
    // `view` and `windows` outlive the controller.
    MainController(const MainServices& services, MainView& view, CommandWindows& windows);
    ~MainController();
    MainController(const MainController&) = delete;
    MainController& operator=(const MainController&) = delete;

    // Reads the mouse back (or loads DefSet.ini when that fails), takes the desktop's pointer
    // settings, and starts on the basic page in `language`, or else in the language last
    // chosen, or else in the desktop's (StartLanguage); messages of the read-back go through the
    // prompts. Without a mouse the view watches for one, which is read when it arrives while
    // nothing has been changed. WindowRect is the window's and stays as it is.
    void initialise(std::optional<Language> language = std::nullopt);

    MainWindowState& state() { return *m_state; }
    const MainWindowState& state() const { return *m_state; }
    const MainServices& services() const { return m_services; }
    MainView& view() { return m_view; }
    ClickDispatcher& dispatcher() { return *m_dispatcher; }

    // The pointer over `region` at a point of the window, at every hit test before
    // HotRegion takes the region: the macro list's hot row follows it.
    void pointerAt(int region, Point pos);
    // A left release that ends no drag: a slider takes the release's position, any other
    // region goes to the dispatcher and is what repeatLastClick repeats.
    void release(int region, Point pos);
    // One wheel message over HotRegion: the macro list scrolls one row, a slider or stepper
    // steps one step. False when nothing takes it.
    bool wheel(int delta);
    // The last click again, if there was one. (Space on the face acts on the focused control
    // instead: key.)
    void repeatLastClick();

    // The keyboard and assistive technology (main_controller_keys.cpp). A key on the face:
    // false when it means nothing there.
    bool key(NavKey key);
    // The focus moves to control `id` (a click, or assistive technology), its ring shown
    // only for `visible`.
    void focusControl(int id, bool visible);
    // The window's controls as assistive technology sees them, the mouse status included.
    std::vector<AccessibleControl> accessibleControls() const;
    // An action performed through assistive technology on control `id`.
    void performAction(int id, ControlAction action);
    // A double click: on the macro list it opens the selected macro in the editor.
    void doubleClick(int region);

    // Shows `page`: CurrentPage, the page tabs as a radio group, the page's controls, and a
    // repaint of everything.
    void showPage(Page page);
    // The language every text is drawn in, shown in the language choice too.
    void setLanguage(Language language);
    // The user chose `language` in the window's language choice: it is also kept for the
    // next start.
    void chooseLanguage(Language language);

    // One of the mouse's interfaces appeared: a window that opened without a mouse, or whose
    // mouse was removed, reads it while the user has changed nothing since.
    void mouseArrived();

    // Whether an upload over a mouse that could not be read asks first.
    enum class ReplaceQuestion { AskIfUnread, AlreadyAsked };
    // Uploads the settings and the desktop's pointer settings with the window busy, and tells
    // the user how it went (and what the mouse holds when it did not go through), also when
    // there is no mouse to send them to. A mouse that was there but could not be read is
    // replaced only once the user agreed to (Errc::Declined otherwise). `backupName` names the
    // copy of the mouse kept before, in the result. The status is for callers that act on the
    // outcome.
    Status upload(ReplaceQuestion question = ReplaceQuestion::AskIfUnread,
                  const std::optional<std::string>& backupName = std::nullopt);
    // The factory settings: asks first, naming what they replace; keeps a copy of what the
    // mouse holds in the backups (asking again only when none can be kept); then runs
    // `loadFactoryProfile` and, when it says the profile was loaded, uploads.
    void restoreFactorySettings(const std::function<bool()>& loadFactoryProfile);
    // The title bar's mouse status was clicked: an unread mouse is read again (asking first
    // when the window holds changes), and without a mouse the user is told how to try the
    // program with the virtual one.
    void mouseStatusClicked();

    // One of the mouse's interfaces went away: the status says what is left. A mouse removed
    // while the window shows what was read from it is read again when one arrives.
    void mouseRemoved();
    // Whether the mouse can be reached, as the title bar shows it; probed at the start, at
    // every arrival and removal, and after every transfer.
    MouseStatus mouseStatus() const { return m_state->mouseStatus; }
    // What closing now would lose: settings changed since the last successful upload,
    // read-back or start-up load, and a macro list changed since it was last saved, loaded
    // or read.
    UnsavedChanges unsavedChanges() const;
    // The user asked to close the window without OK (Escape, the close box, the desktop's
    // close): true when it may end. With changes that would be lost the user is asked first,
    // in the window's language.
    bool mayClose();
    // Something is about to replace `lost` (the parts of unsavedChanges() it would throw
    // away): true when nothing of it is unsaved or the user agreed to `question`, answered
    // with `proceed` or with "Go back".
    bool mayDiscard(UnsavedChanges lost, AppTextId question, AppTextId proceed);
    // The settings as they are now are what the mouse holds.
    void settingsSent();
    // The macro list as it is now is kept in a file (or was just read).
    void macrosKept();
    // The library's file is the one the next start opens again.
    void rememberMacroFile();

private:
    struct StartSnapshot;

    // The device, pointer settings, clock and files a transfer needs.
    TransferContext transferContext();

    // The read-back with the window busy; a side file not written is reported once.
    ReadBackResult readMouse(SettingsRecord& settings, MacroLibrary& library);
    // Reads the mouse into copies and, when that works, makes them the window's; a failure
    // is told and leaves the window as it was.
    bool readIntoWindow();
    // Tells how a read failed; a mouse that is there but was not read is marked so.
    void readFailed(const ReadBackResult& result);
    // Says once per user, at a start without a mouse, how to try the program without one.
    void hintAtVirtualMouse();
    bool unchangedSinceStart() const;
    // A wheel over a slider or stepper steps its value one step; false over anything else.
    bool stepUnderPointer(int delta);
    // The arrow `arrow` acts up to `times` times, until the value stops changing.
    void stepTimes(int arrow, int times);

    // Probes the mouse again; the title bar is drawn again when the status changed.
    void refreshMouseStatus();
    // Without a mouse or without access to it: says so, and how to get access.
    void explainUnreachableMouse();
    std::unique_ptr<StartSnapshot> snapshot() const;
    // Opens the macro file the last run opened or saved, so its names are back; one that
    // cannot be read any more is said once and forgotten.
    void reopenMacroFile();

    MainServices m_services;
    MainView& m_view;
    // A library of 301 macros: on the heap.
    std::unique_ptr<MainWindowState> m_state;
    HidMouseDevice m_device;
    std::unique_ptr<ClickDispatcher> m_dispatcher;
    // The settings and library as the window opened without a mouse; a mouse plugged in
    // later is read only while nothing differs from them.
    std::unique_ptr<StartSnapshot> m_startSnapshot;
    // The settings and library as the last read of the mouse left them; when the mouse is
    // removed with nothing changed since, the next arrival is read again.
    std::unique_ptr<StartSnapshot> m_readSnapshot;

    // What closing would lose is measured against these.
    struct KeptState;
    std::unique_ptr<KeptState> m_kept;
};

} // namespace bexlan
