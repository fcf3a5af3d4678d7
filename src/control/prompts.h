#pragma once

#include "text/app_texts.h"
#include "text/language_tables.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bexlan {

enum class FileDialogFlag : unsigned {
    HideReadOnly = 0x1,
    FileMustExist = 0x2,
    // The chosen name may carry another extension than the default one.
    ExtensionDifferent = 0x4,
    OverwritePrompt = 0x8,
};

// A set of FileDialogFlag values.
class FileDialogFlags {
public:
    constexpr FileDialogFlags() = default;
    constexpr FileDialogFlags(FileDialogFlag flag) : m_bits(static_cast<unsigned>(flag)) {}

    constexpr bool testFlag(FileDialogFlag flag) const
    {
        return (m_bits & static_cast<unsigned>(flag)) != 0;
    }
    friend constexpr FileDialogFlags operator|(FileDialogFlags a, FileDialogFlags b)
    {
        FileDialogFlags both;
        both.m_bits = a.m_bits | b.m_bits;
        return both;
    }
    friend constexpr bool operator==(FileDialogFlags, FileDialogFlags) = default;

private:
    unsigned m_bits = 0;
};

constexpr FileDialogFlags operator|(FileDialogFlag a, FileDialogFlag b)
{
    return FileDialogFlags(a) | FileDialogFlags(b);
}

struct FileFilter {
    std::string description; // "MACRO File (*.mac)"
    std::string pattern;     // "*.mac"
};

// Texts are UTF-8.
struct FileDialogRequest {
    std::string defaultExtension; // "mac", without the dot; appended when the user types none
    std::string initialName;      // "*.mac"; a wildcard name only preselects the filter
    std::vector<FileFilter> filters;
    FileDialogFlags flags;
};

// A question with two answers; texts are UTF-8. `proceed` names the answer that goes on,
// `back` the one that changes nothing, which is also what Escape and closing the box give.
struct Question {
    std::string text;
    std::string caption;
    std::string proceed;
    std::string back;
};

// Every message box and file dialog goes through this interface, so the controller never
// talks to the desktop directly and tests can answer in its place. The boxes belong to the
// window in front.
class Prompts {
public:
    virtual ~Prompts() = default;

    // A box with one OK button; text and caption are UTF-8.
    virtual void message(std::string_view text, std::string_view caption, MessageIcon icon) = 0;

    // The chosen path, or nullopt when the user cancels.
    virtual std::optional<std::filesystem::path> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::filesystem::path> saveFile(const FileDialogRequest& request) = 0;

    // True when the user chose `proceed`.
    virtual bool ask(const Question& question) = 0;
};

// Shows a message value (MessageTable entries or a text of our own) in `language`.
void ShowMessage(Prompts& prompts, const UserMessage& message, Language language);

// Profile files: "INI File (*.ini)" dialogs with these flags.
FileDialogRequest ProfileDialogRequest(FileDialogFlags flags);
// Macro files: "MACRO File (*.mac)" dialogs with these flags.
FileDialogRequest MacroDialogRequest(FileDialogFlags flags);

} // namespace bexlan
