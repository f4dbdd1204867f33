#pragma once
// A picture file read by the picture reader program (PictureTransfer.h), so
// that the window that asked for it keeps answering however long the decoder
// takes. One reading at a time: a reading that is given up, or followed by
// another, ends with its process at once and gives its memory back, and so
// does one still under way when the window goes. The picture comes back on
// the window's own thread, through its events.
#include <QImage>
#include <QObject>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>

namespace quorvix {

// The picture reader beside the running program.
QString PictureReaderPath();

// Lives on the window's thread, as the window's member.
class PictureReading final : public QObject {
public:
    // What comes of a reading: the file's path, and its picture or a null
    // image when the file cannot be read as one.
    using Done = std::function<void(const QString& path, const QImage& picture)>;

    // program: the picture reader to start.
    explicit PictureReading(Done done, QString program = PictureReaderPath());
    // A reading still under way is given up.
    ~PictureReading() override;
    PictureReading(const PictureReading&) = delete;
    PictureReading& operator=(const PictureReading&) = delete;

    // Starts reading the file; a reading under way is given up first.
    void Start(const QString& path);
    // The reading under way ends here, with its process, before this
    // returns; its result is never handed on.
    void GiveUp();
    bool IsReading() const { return m_process != nullptr; }

private:
    void OnOutput();
    void OnFinished(int exitCode, QProcess::ExitStatus status);
    void OnError(QProcess::ProcessError error);
    void Finish(const QImage& picture);

    Done m_done;
    QString m_program;
    QString m_path;
    std::unique_ptr<QProcess> m_process;
    // What has come of the reading under way: the header, then the pixels
    // straight into the picture.
    QByteArray m_header;
    QImage m_picture;
    qsizetype m_filled = 0;
    bool m_broken = false;
};

}  // namespace quorvix
