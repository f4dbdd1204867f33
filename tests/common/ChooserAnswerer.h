#pragma once
// Answers every file and folder chooser while it lives and keeps what each
// one was asked.
#include "BrowseDialog.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ChooserAnswerer final : public quorvix::IChooser {
public:
    // Answers that give a path alone leave the filter unknown.
    using Answer = std::function<std::optional<quorvix::BrowseAnswer>(const quorvix::BrowseRequest& request)>;

    // Without a path, every chooser is cancelled.
    explicit ChooserAnswerer(std::optional<QString> path = std::nullopt) { AnswerWith(std::move(path)); }
    explicit ChooserAnswerer(Answer answer) : m_answer(std::move(answer)) {}

    void AnswerWith(std::optional<QString> path)
    {
        m_answer = [path = std::move(path)](const quorvix::BrowseRequest&) -> std::optional<quorvix::BrowseAnswer> {
            if (!path) return std::nullopt;
            return *path;
        };
    }
    void AnswerWith(Answer answer) { m_answer = std::move(answer); }

    std::optional<quorvix::BrowseAnswer> Choose(const quorvix::BrowseRequest& request) override
    {
        m_asked.push_back(request);
        return m_answer(request);
    }

    const std::vector<quorvix::BrowseRequest>& Asked() const { return m_asked; }

private:
    Answer m_answer;
    std::vector<quorvix::BrowseRequest> m_asked;
    // Last, so the answerer is whole before it answers.
    quorvix::ScopedFake<quorvix::IChooser> m_fake{*this};
};
