#pragma once
// Answers every message box while it lives and keeps what each box asked.
#include "MessageBox.h"

#include <functional>
#include <utility>
#include <vector>

class MessageBoxRecorder final : public win::IMessageBoxes {
public:
    using Answer = std::function<int(const win::MessageBoxRequest& request)>;

    explicit MessageBoxRecorder(int answer = win::IDOK) { AnswerWith(answer); }
    explicit MessageBoxRecorder(Answer answer) : m_answer(std::move(answer)) {}

    void AnswerWith(int answer)
    {
        m_answer = [answer](const win::MessageBoxRequest&) { return answer; };
    }
    void AnswerWith(Answer answer) { m_answer = std::move(answer); }

    int Show(QWidget*, const win::MessageBoxRequest& request) override
    {
        m_asked.push_back(request);
        return m_answer(request);
    }

    const std::vector<win::MessageBoxRequest>& Asked() const { return m_asked; }
    void Clear() { m_asked.clear(); }

private:
    Answer m_answer;
    std::vector<win::MessageBoxRequest> m_asked;
    // Last, so the recorder is whole before it answers.
    quorvix::ScopedFake<win::IMessageBoxes> m_fake{*this};
};
