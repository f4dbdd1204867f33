#pragma once
// A picture file read on one of the application's threads, so that the
// window that asked for it keeps answering however long the decoder takes.
// The picture comes back on the window's own thread, through its events; no
// thread but that one ever touches the window.
#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace quorvix {

// Lives on the window's thread, as the window's member.
class PictureReading final : public QObject {
public:
    // What comes of a reading: the file's path, and its picture or a null
    // image when the file cannot be read as one.
    using Done = std::function<void(const QString& path, const QImage& picture)>;

    explicit PictureReading(Done done);
    // A reading still under way is given up.
    ~PictureReading() override;
    PictureReading(const PictureReading&) = delete;
    PictureReading& operator=(const PictureReading&) = delete;

    // Starts reading the file through ReadPictureFile; a reading under way
    // is given up first.
    void Start(const QString& path);
    // The reading under way ends here: its result is never handed on. A
    // decoder that cannot be stopped runs to its end on its thread, within
    // the bounds that PictureFile.h sets, and what it made is dropped.
    void GiveUp();
    bool IsReading() const { return m_reading != 0; }

private:
    struct Mailbox;
    void Deliver(std::uint64_t ticket, const QString& path, const QImage& picture);

    Done m_done;
    std::shared_ptr<Mailbox> m_mailbox;
    std::uint64_t m_lastTicket = 0;
    std::uint64_t m_reading = 0;  // the ticket awaited, 0 for none
};

}  // namespace quorvix
