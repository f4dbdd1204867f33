#include "PictureReading.h"

#include "PictureFile.h"

#include <QThreadPool>

#include <mutex>
#include <utility>

namespace quorvix {

// Where a finished reading finds its receiver: a thread must not post to an
// object that is being destroyed, so the receiver leaves the mailbox, under
// its lock, before it goes.
struct PictureReading::Mailbox {
    std::mutex lock;
    PictureReading* receiver = nullptr;
};

PictureReading::PictureReading(Done done) : m_done(std::move(done)), m_mailbox(std::make_shared<Mailbox>())
{
    m_mailbox->receiver = this;
}

PictureReading::~PictureReading()
{
    const std::lock_guard<std::mutex> guard(m_mailbox->lock);
    m_mailbox->receiver = nullptr;
}

void PictureReading::Start(const QString& path)
{
    GiveUp();
    const std::uint64_t ticket = ++m_lastTicket;
    m_reading = ticket;
    // The application's pool: the application waits for it as it ends, so
    // no decoder is cut off inside the picture library.
    QThreadPool::globalInstance()->start([mailbox = m_mailbox, ticket, path] {
        const QImage picture = ReadPictureFile(path);
        const std::lock_guard<std::mutex> guard(mailbox->lock);
        PictureReading* receiver = mailbox->receiver;
        if (!receiver) return;
        // Queued: it runs on the receiver's thread, and never once the
        // receiver is gone, since Qt drops the events of a destroyed object.
        QMetaObject::invokeMethod(
            receiver, [receiver, ticket, path, picture] { receiver->Deliver(ticket, path, picture); },
            Qt::QueuedConnection);
    });
}

void PictureReading::GiveUp()
{
    m_reading = 0;
}

void PictureReading::Deliver(std::uint64_t ticket, const QString& path, const QImage& picture)
{
    // A reading given up, or followed by another, is dropped.
    if (ticket != m_reading) return;
    m_reading = 0;
    if (m_done) m_done(path, picture);
}

}  // namespace quorvix
