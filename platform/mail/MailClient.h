#pragma once
// Handing one file to the user's mail program, which opens a new message
// with the file attached and leaves addressing and sending to the user. The
// mail program sits behind a seam, so tests record what would be mailed.
#include "Seam.h"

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
    // text. Returns once the mail program is started, not when the message
    // is sent: the file must stay where it is until the mail program has
    // read it. True when the mail program was started.
    virtual bool AttachFile(const QString& file) = 0;
    static IMailClient& Production();
};

// The mail program in force: the production one, or a test's fake.
inline IMailClient& MailClient()
{
    return quorvix::Seam<IMailClient>::Get();
}

}  // namespace mail
