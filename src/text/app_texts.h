#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/language_tables.h"

namespace bexlan {

// Texts this system shows that the language tables do not hold. Each has a Turkish, a
// Traditional Chinese and an English form; "%1" marks where an argument goes.
enum class AppTextId {
    ButtonDoesNotFit, // %1: the button number
    MacroShortened,   // %1: the numbers of the events left out, "44-84"
    WarningCaption,
    MacroFileUnreadable,
    ProfileUnreadable,
    FileNotWritten,            // %1: the file and the reason
    NotAProfile,               // %1: the file's name
    MacroLibraryFull,          // a new macro with 300 in the library
    MacroRecordCounter,        // %1: records the macro takes against a button's, "31/25"
    MacroStatusSlot,           // %1: the selected macro's number, beside the macro list
    MacroStatusEvents,         // %1: its number of events
    MacroStatusFile,           // %1: the name of the macro file
    PointerSettingsNotChanged, // %1: why the desktop did not take them
    // The mouse status in the title bar, and what Apply says without a mouse.
    MouseConnected,
    MouseVirtual,
    VirtualMouseMemory, // %1: the virtual mouse's state file
    MouseMissing,
    MouseNoAccess,
    NoMouseToApply,
    MouseBusy,          // another process is transferring to the mouse
    MouseNotAccessible, // %1: the commands that install the udev rule
    // Pointer settings that stay in our own store: the message, the settings' names, and why.
    PointerSettingsKeptHere, // %1: the settings and why, "pointer speed (no D-Bus session)"
    PointerSpeedName,
    WheelScrollLinesName,
    DoubleClickTimeName,
    PointerAccelerationName,
    NoGnomeSettingsReason,
    NoSessionBusReason,
    NotGnomeDesktopReason,
    GnomeHasNoSuchSettingReason,
    // Closing with changes that would be lost, and the language kept for the next start.
    UnsavedCaption,
    UnsavedSettings, // settings the mouse has not been sent
    UnsavedMacros,   // a macro list not saved to a file
    CloseAnyway,     // the question after the list of what would be lost
    CloseWithoutSaving,
    KeepWindowOpen,
    LanguageNotRemembered,  // %1: the file and the reason
    ProfileMacrosNotLoaded, // %1: the macro file and the reason
    // A save of several files that was cut short, found when one of them is loaded.
    InterruptedSaveFinished,    // %1: the files, all from that save now
    InterruptedSaveNotFinished, // %1: which files are from which save, and why
    // The macro editor and the key window in a session that gives them only their own keys.
    KeysOnlyWhileFocused,
    // Names that assistive technology reads for controls the skins draw without a label.
    ButtonRowName, // %1: the button number
    MinimiseName,
    CloseName,
    LanguageChoiceName,
    DpiName,
    BreathingLevelName,
    LightLevelName, // %1: the light's number
    WheelLinesName,
    MacroNameFieldName,
    RecordedEventsName,
    DelayName,
    KeyCombinationName,
    // The capture windows record every key; this is how a keyboard gets out.
    RecordingHint,
    RecordingStoppedHint,
    // A profile that lacked settings or held values out of range, in one line.
    ProfileRepaired,        // %1: the two counts below, joined
    ProfileEntriesMissing,  // %1: how many settings the file lacked
    ProfileValuesCorrected, // %1: how many values were brought into range
    // A mouse that is there but was not read, what Apply and the factory settings would
    // replace, and what a failed upload left in the mouse.
    MouseNotRead,       // the status line
    MouseFoundNotRead,  // the start's message, after the transfer's own
    ReadMouseAgainHint, // the status line's tool tip
    ReplaceUnreadCaption,
    ReplaceUnreadQuestion, // Apply while the mouse was never read
    ReplaceUnreadProceed,
    ReadAgainQuestion, // reading again over changes made in the window
    ReadAgainProceed,
    KeepWindowSettings,
    FactoryCaption,
    FactoryQuestion, // what the factory settings replace
    FactoryProceed,
    KeepCurrentSettings,
    FactoryWithoutBackup, // %1: why no copy of the mouse could be kept
    BackupKept,           // %1: the backup's name
    MouseDisconnectedDuringApply,
    NothingWritten, // a failed upload left the mouse as it was
    HalfWritten,    // the mouse took the general settings only
    NoButtonMapInterfaceApplied,
    // Without a mouse: how to try the program all the same.
    TryVirtualMouse,
    // Work that one click would throw away, and macros a button cannot use.
    LoadAnyway,              // the question after what a load would replace
    LoadAnywayWithMacros,    // the same for a profile that also opens its macro file
    LoadWithoutApplying,     // its answer that goes on
    ProfileSlotEmpty,        // %1: the slot's label, "Settings 3"
    EditorRecordingLost,     // the editor closes with a recording nobody keeps
    EditorCloseAnyway,       // the question after it
    DiscardRecording,        // its answer that goes on
    NoMacroToChoose,         // the chooser over a library without macros
    RecordMacroFirst,        // and how to get one
    MacroButtonsEmpty,       // %1: the buttons set to "Macro" without one, "3, 5"
    EmptyMacroFunction,      // a button set to "Macro" without one
    MacroRecordsKeptHint,    // why the records counter turned to the warning colour
    DeleteUsedMacro,         // %1: the buttons that use the macro, "3, 5"
    DeleteMacroAnyway,       // its answer that goes on
    MacroLibraryNotReopened, // %1: the file and the reason
};

// UTF-8 text of `id` in `language`; "" for a value outside the enums.
std::string_view AppText(AppTextId id, Language language);

// AppText with every "%1" replaced by `argument`.
std::string FormatAppText(AppTextId id, Language language, std::string_view argument);

// Entries of MessageTable that message boxes use.
enum MessageEntry : int {
    MessageFinish = 1,
    MessageError = 2,
    MessageFail = 3,
    MessageSucceed = 4,
    MessageFileSaved = 6,
    MessageFileSaveFailed = 7,
    MessageSetDataFailed = 8,
    MessageGetDataFailed = 9,
    MessageDownloadComplete = 14,
    MessageDownloadFailure = 15,
    MessageFileMissing = 16,
};

enum class MessageIcon { None, Error, Warning, Information };

// A message box to show, kept apart from its language so that it can be shown in whatever
// language is current when it reaches the user.
struct UserMessage {
    int messageEntry = -1; // entry of MessageTable; -1 when the text is appText
    int captionEntry = MessageFail;
    MessageIcon icon = MessageIcon::None;
    std::optional<AppTextId> appText;
    std::string argument; // fills "%1" of appText

    friend bool operator==(const UserMessage&, const UserMessage&) = default;
};

UserMessage TableMessage(int messageEntry, int captionEntry, MessageIcon icon);
UserMessage OwnMessage(AppTextId text, std::string argument, int captionEntry, MessageIcon icon);

// The box's text and caption in `language`, UTF-8.
std::string MessageText(const UserMessage& message, Language language);
std::string MessageCaption(const UserMessage& message, Language language);

} // namespace bexlan
