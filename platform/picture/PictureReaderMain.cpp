// The picture reader program: picturereader FILE. See PictureTransfer.h.
#include "FileBytes.h"
#include "PictureTransfer.h"

#include <QCoreApplication>
#include <QString>

#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>

#include <csignal>
#endif

int main(int argc, char** argv)
{
#ifdef __linux__
    // A reading outlives no program that asked for it, however that ended.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    // Qt's picture readers are plug-ins, found through the application.
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) return quorvix::PictureReaderExitCode(quorvix::PictureRefusal::Unreadable);
    const quorvix::PictureRead read = quorvix::ReadPictureFile(arguments.at(1));
    if (read.picture.isNull()) return quorvix::PictureReaderExitCode(read.refusal);
    const QImage picture = read.picture.convertToFormat(QImage::Format_ARGB32);
    const QByteArray header = quorvix::PictureTransferHeader(picture.size());
    if (!quorvix::WriteAll(STDOUT_FILENO, header.constData(), std::size_t(header.size())))
        return quorvix::PictureReaderExitCode(quorvix::PictureRefusal::Unreadable);
    const std::size_t row = std::size_t(picture.width()) * 4;
    for (int y = 0; y < picture.height(); ++y)
        if (!quorvix::WriteAll(STDOUT_FILENO, picture.constScanLine(y), row))
            return quorvix::PictureReaderExitCode(quorvix::PictureRefusal::Unreadable);
    return 0;
}
