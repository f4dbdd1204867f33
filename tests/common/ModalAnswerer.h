#pragma once
// Answers every modal dialog while it lives, instead of running it, and keeps
// the title of each dialog it answered.
#include "ModalDialog.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class ModalAnswerer final : public win::IModalDialogs {
public:
    using Answer = std::function<int(QDialog& dialog)>;

    explicit ModalAnswerer(int result = QDialog::Rejected) { AnswerWith(result); }
    explicit ModalAnswerer(Answer answer) : m_answer(std::move(answer)) {}

    void AnswerWith(int result)
    {
        m_answer = [result](QDialog&) { return result; };
    }
    void AnswerWith(Answer answer) { m_answer = std::move(answer); }

    int Run(QDialog& dialog) override
    {
        m_titles.push_back(dialog.windowTitle());
        return m_answer(dialog);
    }

    const std::vector<QString>& Titles() const { return m_titles; }

private:
    Answer m_answer;
    std::vector<QString> m_titles;
    // Last, so the answerer is whole before it answers.
    quorvix::ScopedFake<win::IModalDialogs> m_fake{*this};
};
