#pragma once
// Handing one file to the user's mail program, which opens a new message
// with the file attached and leaves addressing and sending to the user. The
// mail program sits behind a seam, so tests record what would be mailed.
#include "Seam.h"
#include "WatchedStart.h"

#include <QString>

namespace mail {

// Whoever takes the file: the desktop's mail program through xdg-email in
// production.
class IMailClient {
public:
    virtual ~IMailClient() = default;
    // True when there is a mail program to ask at all.
    virtual bool IsAvailable() = 0;
    // Opens a new message with file attached and no recipient, subject or
    // text, and returns at once: the file must stay where it is until the
    // mail program has read it. False when there is no mail program to ask;
    // ended is then never called. Otherwise ended is called once, later:
    // false when no mail program took the message (none is set up on the
    // desktop, or it failed), true when one did.
    virtual bool AttachFile(const QString& file, launch::Ended ended) = 0;
    static IMailClient& Production();
};

// The mail program in force: the production one, or a test's fake.
inline IMailClient& MailClient()
{
    return quorvix::Seam<IMailClient>::Get();
}

}  // namespace mail
