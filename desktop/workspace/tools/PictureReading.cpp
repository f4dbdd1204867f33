#include "PictureReading.h"

#include "PictureTransfer.h"

#include <QCoreApplication>

#include <utility>

namespace quorvix {

namespace {

// A killed reader is gone at once; this only bounds a wait that should never
// be needed.
constexpr int kEndWaitMs = 2000;

}  // namespace

QString PictureReaderPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kPictureReaderProgram);
}

PictureReading::PictureReading(Done done, QString program) : m_done(std::move(done)), m_program(std::move(program)) {}

PictureReading::~PictureReading()
{
    GiveUp();
}

void PictureReading::Start(const QString& path)
{
    GiveUp();
    m_path = path;
    m_header.clear();
    m_picture = QImage();
    m_filled = 0;
    m_broken = false;
    m_process = std::make_unique<QProcess>();
    QProcess* process = m_process.get();
    // The reader has nothing to tell the user; what it reports for operators
    // goes where this program's does.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process, &QProcess::readyReadStandardOutput, this, [this] { OnOutput(); });
    connect(process, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) { OnFinished(exitCode, status); });
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) { OnError(error); });
    process->start(m_program, {path}, QIODevice::ReadOnly);
}

void PictureReading::GiveUp()
{
    if (!m_process) return;
    std::unique_ptr<QProcess> process = std::move(m_process);
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(kEndWaitMs);
    }
    m_picture = QImage();
}

void PictureReading::OnOutput()
{
    if (!m_process) return;
    QProcess& process = *m_process;
    while (!m_broken && process.bytesAvailable() > 0) {
        if (m_header.size() < kPictureTransferHeaderBytes) {
            m_header += process.read(kPictureTransferHeaderBytes - m_header.size());
            if (m_header.size() < kPictureTransferHeaderBytes) return;
            const auto size = ParsePictureTransferHeader(m_header);
            if (size) m_picture = QImage(*size, QImage::Format_ARGB32);
            m_broken = m_picture.isNull();
            continue;
        }
        // Rows of four bytes a pixel are never padded.
        const qint64 got =
            process.read(reinterpret_cast<char*>(m_picture.bits()) + m_filled, m_picture.sizeInBytes() - m_filled);
        if (got <= 0) {
            // More than the picture holds: no picture of ours.
            m_broken = true;
            break;
        }
        m_filled += got;
    }
    if (m_broken) {
        m_picture = QImage();
        process.kill();
    }
}

void PictureReading::OnFinished(int exitCode, QProcess::ExitStatus status)
{
    OnOutput();
    const bool whole = status == QProcess::NormalExit && exitCode == 0 && !m_broken && !m_picture.isNull() &&
                       m_filled == m_picture.sizeInBytes();
    const QImage picture = whole ? m_picture : QImage();
    // Called by the process itself: it goes once it has returned.
    m_process.release()->deleteLater();
    m_picture = QImage();
    Finish(picture);
}

void PictureReading::OnError(QProcess::ProcessError error)
{
    // Any other error ends in finished as well.
    if (error != QProcess::FailedToStart || !m_process) return;
    qWarning("Quorvix: the picture reader %s cannot be started", qPrintable(m_program));
    m_process.release()->deleteLater();
    Finish(QImage());
}

void PictureReading::Finish(const QImage& picture)
{
    if (m_done) m_done(m_path, picture);
}

}  // namespace quorvix
