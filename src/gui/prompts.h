#pragma once

#include "control/prompts.h"

#include "gui/qt_strings.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string_view>

namespace bexlan {

// The desktop's message boxes and file dialogs, owned by the modal window in front (none
// before the main window runs).
class QtPrompts : public Prompts {
public:
    void message(std::string_view text, std::string_view caption, MessageIcon icon) override;
    std::optional<std::filesystem::path> openFile(const FileDialogRequest& request) override;
    std::optional<std::filesystem::path> saveFile(const FileDialogRequest& request) override;
    bool ask(const Question& question) override;
};

// For runs without anyone to answer (a screenshot on a machine without display): messages
// go to stderr, every file dialog is cancelled and every question answered with `back`.
class ConsolePrompts : public Prompts {
public:
    void message(std::string_view text, std::string_view caption, MessageIcon icon) override;
    std::optional<std::filesystem::path> openFile(const FileDialogRequest& request) override;
    std::optional<std::filesystem::path> saveFile(const FileDialogRequest& request) override;
    bool ask(const Question& question) override;
};

// Qt keeps what it remembers of the file dialogs (folders visited, the sidebar) in its
// user-scope settings, ~/.config/QtProject.conf unless told otherwise: they go to `directory`,
// one of the program's own folders, so nothing is written outside them. Call it before the
// first dialog.
void KeepDialogSettingsIn(const std::filesystem::path& directory);

// A Qt path string as a filesystem path, in the encoding the file system uses.
std::filesystem::path ToFilesystemPath(const QString& path);
QString FromFilesystemPath(const std::filesystem::path& path);

} // namespace bexlan
