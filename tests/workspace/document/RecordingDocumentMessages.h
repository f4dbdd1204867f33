#pragma once
// Answers the messages of a document in tests and keeps what was asked.
#include "MessageBox.h"
#include "QuorvixDocument.h"

#include <QString>

#include <vector>

class RecordingDocumentMessages : public IDocumentMessages {
public:
    int ShowDocumentMessage(const QString& key, unsigned flags) override
    {
        keys.push_back(key);
        this->flags.push_back(flags);
        return answer;
    }
    void ShowLibraryWarning(const QString& text) override { warnings.push_back(text); }

    std::vector<QString> keys;
    std::vector<unsigned> flags;
    std::vector<QString> warnings;
    int answer = win::IDOK;
};
