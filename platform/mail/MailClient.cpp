#include "MailClient.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace mail {

namespace {

// xdg-email finds the desktop's mail program and hands it the message.
const QString kMailer = QStringLiteral("xdg-email");

class XdgMailClient final : public IMailClient {
public:
    bool IsAvailable() override { return !QStandardPaths::findExecutable(kMailer).isEmpty(); }

    bool AttachFile(const QString& file, launch::Ended ended) override
    {
        const QString mailer = QStandardPaths::findExecutable(kMailer);
        if (mailer.isEmpty() || file.isEmpty()) return false;
        // Started directly with an argument list: no shell sees the path.
        // An absolute path cannot pass for an option, whatever the name.
        // xdg-email ends with a failure when the desktop has no mail program
        // set up, which only its exit tells.
        launch::StartWatched(mailer, {QStringLiteral("--attach"), QFileInfo(file).absoluteFilePath()},
                             std::move(ended));
        return true;
    }
};

}  // namespace

IMailClient& IMailClient::Production()
{
    static XdgMailClient client;
    return client;
}

}  // namespace mail
