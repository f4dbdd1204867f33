#pragma once
// Stand-ins for the user's mail program and PDF viewer that record every
// document handed to them while they live, with what the file held at that
// moment. Each takes the document at once unless told to keep the end of
// the hand-over for the test to give.
#include "MailClient.h"
#include "Seam.h"
#include "TestFolder.h"
#include "ViewerDdeClient.h"
#include "WatchedStart.h"

#include <QByteArray>
#include <QString>

#include <vector>

// A hand-over as the outside program would see it at once: the path and what
// the file held when it was handed over.
struct HandedOver {
    QString path;
    QByteArray bytes;
};

// What both stand-ins share: whether the program is there, what it got, and
// the ends it was told to keep.
struct HandOverRecord {
    bool available = true;
    // False: the end of each hand-over is kept in ends, not given at once.
    bool endsAtOnce = true;
    std::vector<HandedOver> received;
    std::vector<launch::Ended> ends;

    bool Receive(const QString& file, launch::Ended ended)
    {
        received.push_back({file, ReadFile(file)});
        if (endsAtOnce)
            ended(true);
        else
            ends.push_back(std::move(ended));
        return true;
    }
};

class RecordingMail final : public mail::IMailClient, public HandOverRecord {
public:
    bool IsAvailable() override { return available; }
    bool AttachFile(const QString& file, launch::Ended ended) override { return Receive(file, std::move(ended)); }

private:
    quorvix::ScopedFake<mail::IMailClient> m_fake{*this};
};

// Opening is the only request the viewer ever gets.
class RecordingViewer final : public dde::IPdfViewer, public HandOverRecord {
public:
    bool IsAvailable() override { return available; }
    bool Open(const QString& file, launch::Ended ended) override { return Receive(file, std::move(ended)); }

private:
    quorvix::ScopedFake<dde::IPdfViewer> m_fake{*this};
};
