#include "WatchedStart.h"

#include <QProcess>

#include <memory>
#include <utility>

namespace launch {

void StartWatched(const QString& program, const QStringList& arguments, Ended ended)
{
    // No parent, and deleted only once the program has ended: a QProcess
    // destroyed while its program runs would kill it.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // finished and errorOccurred may both come (a crash); the caller hears
    // of the end once.
    auto pending = std::make_shared<Ended>(std::move(ended));
    const auto end = [process, pending](bool succeeded) {
        process->deleteLater();
        if (Ended callback = std::exchange(*pending, nullptr)) callback(succeeded);
    };
    QObject::connect(process, &QProcess::finished, process, [end](int exitCode, QProcess::ExitStatus status) {
        end(status == QProcess::NormalExit && exitCode == 0);
    });
    // A program that never started sends no finished.
    QObject::connect(process, &QProcess::errorOccurred, process, [end](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) end(false);
    });
    process->start();
}

}  // namespace launch
