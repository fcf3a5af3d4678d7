#pragma once

#include "control/prompts.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bexlan {

// Answers in place of the user: records every message box, file dialog and question, gives
// file dialogs the answers queued with answerNextDialog (a cancel once the queue is empty)
// and questions those queued with answerNextQuestion (`back` once that queue is empty).
class ScriptedPrompts : public Prompts {
public:
    struct Message {
        std::string text;
        std::string caption;
        MessageIcon icon;
    };
    enum class DialogKind { Open, Save };
    struct Dialog {
        DialogKind kind;
        FileDialogRequest request;
    };

    void message(std::string_view text, std::string_view caption, MessageIcon icon) override
    {
        m_messages.push_back({std::string(text), std::string(caption), icon});
    }
    std::optional<std::filesystem::path> openFile(const FileDialogRequest& request) override
    {
        return answer(DialogKind::Open, request);
    }
    std::optional<std::filesystem::path> saveFile(const FileDialogRequest& request) override
    {
        return answer(DialogKind::Save, request);
    }

    bool ask(const Question& question) override
    {
        m_questions.push_back(question);
        if (m_replies.empty()) {
            return false;
        }
        const bool proceed = m_replies.front();
        m_replies.pop_front();
        return proceed;
    }
    // true: the question's `proceed`.
    void answerNextQuestion(bool proceed) { m_replies.push_back(proceed); }
    const std::vector<Question>& questions() const { return m_questions; }

    // nullopt answers as a cancel.
    void answerNextDialog(std::optional<std::filesystem::path> answer)
    {
        m_answers.push_back(std::move(answer));
    }

    const std::vector<Message>& messages() const { return m_messages; }
    const std::vector<Dialog>& dialogs() const { return m_dialogs; }

private:
    std::optional<std::filesystem::path> answer(DialogKind kind, const FileDialogRequest& request)
    {
        m_dialogs.push_back({kind, request});
        if (m_answers.empty()) {
            return std::nullopt;
        }
        std::optional<std::filesystem::path> next = std::move(m_answers.front());
        m_answers.pop_front();
        return next;
    }

    std::vector<Message> m_messages;
    std::vector<Dialog> m_dialogs;
    std::deque<std::optional<std::filesystem::path>> m_answers;
    std::vector<Question> m_questions;
    std::deque<bool> m_replies;
};

} // namespace bexlan
