/*
 * Wraps another Prompts so that message boxes can be queued while held and shown in arrival order
 * on release(); file dialogs and questions pass straight to the wrapped prompts.
 */
#include "control/held_prompts.h"

#include <utility>

namespace bexlan {

void HeldPrompts::release()
{
    m_held = false;
    // A box shown now may lead to another message; it comes after the ones that waited.
    std::vector<Waiting> waiting = std::exchange(m_waiting, {});
    for (const Waiting& box : waiting) {
        m_shown.message(box.text, box.caption, box.icon);
    }
}

void HeldPrompts::message(std::string_view text, std::string_view caption, MessageIcon icon)
{
    if (m_held) {
        // Copied into owned strings, since the viewed text need not outlive this call.
        m_waiting.push_back({std::string(text), std::string(caption), icon});
        return;
    }
    // Not held: shown at once.
    m_shown.message(text, caption, icon);
}

std::optional<std::filesystem::path> HeldPrompts::openFile(const FileDialogRequest& request)
{
    return m_shown.openFile(request);
}

std::optional<std::filesystem::path> HeldPrompts::saveFile(const FileDialogRequest& request)
{
    return m_shown.saveFile(request);
}

bool HeldPrompts::ask(const Question& question)
{
    return m_shown.ask(question);
}

} // namespace bexlan
