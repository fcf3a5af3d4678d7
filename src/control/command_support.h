#pragma once

#include "control/prompts.h"
#include "core/result.h"
#include "formats/save_recovery.h"
#include "text/app_texts.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bexlan {

class MainController;

// What the click dispatcher and the menu commands share: messages in the window's current
// language, and the profile save.

// A box of MessageTable texts.
void ShowTableMessage(MainController& controller, int messageEntry, int captionEntry,
                      MessageIcon icon);

// A box of our own texts; `argument` fills "%1". The caption is our own text or an entry
// of MessageTable.
void ShowDispatchMessage(MainController& controller, AppTextId text, std::string_view argument,
                         AppTextId caption, MessageIcon icon);
void ShowDispatchMessage(MainController& controller, AppTextId text, std::string_view argument,
                         int captionEntry, MessageIcon icon);

// A question of `text` whose caption and answers are our own texts.
Question ProgramQuestion(Language language, std::string text, AppTextId caption, AppTextId proceed,
                         AppTextId back);

// "The file save failed", followed by what failed and why.
void ShowSaveFailure(MainController& controller, const Error& error);

// A file the program keeps on the side (a backup, download.bin) could not be written: says
// so the first time in the window's life, and is quiet afterwards.
void ShowFileWarningOnce(MainController& controller, const Error& error);

// The desktop did not take the pointer settings: says so the first time in the window's
// life, and is quiet afterwards.
void ShowPointerWarningOnce(MainController& controller, const Error& error);

// Tells what became of the interrupted saves found before a file was loaded, one box each.
void ShowRecoveredSaves(MainController& controller, const std::vector<RecoveredSave>& recovered);

// Buttons set to "Macro" that hold none (a profile can name such a button): says which, as
// every upload of them does nothing on the mouse.
void WarnOfEmptyMacroButtons(MainController& controller);

// Writes the window's settings as a profile at `path` in the current language; a failed
// write says so ("The file save failed") and leaves any old file whole.
[[nodiscard]] Status SaveProfileAt(MainController& controller, const std::filesystem::path& path);

} // namespace bexlan
