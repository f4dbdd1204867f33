#pragma once
// The window a view sits in, for a view made without the main frame: the
// key file it found beside the program, and its closing question, answered
// and counted.
#include "ViewHost.h"

#include <QString>

// The window the view sits in: its key file and its closing question.
class RecordingViewHost final : public IViewHost {
public:
    void SetStatusPaneText(UINT, const QString&) override {}
    void SetPageEditText(const QString&) override {}
    void FitPageEdit(int) override {}
    const QString& GetKeyFilePath() const override { return keyFile; }
    bool SaveModified() override
    {
        ++closingQuestions;
        return closingAnswer;
    }

    QString keyFile;
    bool closingAnswer = true;
    int closingQuestions = 0;
};
