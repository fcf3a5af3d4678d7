#pragma once

#include "control/prompts.h"

#include <vector>

namespace bexlan {

// Prompts that can hold their message boxes back: while held, each message waits in order,
// and release() shows them all. A start-up box then comes with the window it belongs to
// instead of before it. Questions and file dialogs always go through at once.
class HeldPrompts : public Prompts {
public:
    explicit HeldPrompts(Prompts& shown) : m_shown(shown) {}

    void hold() { m_held = true; }
    // Shows what waited, then lets every message through.
    void release();

    void message(std::string_view text, std::string_view caption, MessageIcon icon) override;
    std::optional<std::filesystem::path> openFile(const FileDialogRequest& request) override;
    std::optional<std::filesystem::path> saveFile(const FileDialogRequest& request) override;
    bool ask(const Question& question) override;

private:
    struct Waiting {
        std::string text;
        std::string caption;
        MessageIcon icon;
    };

    Prompts& m_shown;
    bool m_held = false;
    std::vector<Waiting> m_waiting;
};

} // namespace bexlan
