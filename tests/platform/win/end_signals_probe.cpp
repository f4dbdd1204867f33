// A program asked to end in the middle of a save: it begins replacing the
// file named by its first argument, prints its private folder when the new
// file is half-written, and waits there as a long copy would, its event loop
// not running, and prints "asked" after each request to end. With "finish"
// as second argument the first request lets it finish the save, and it then
// ends in order.
#include "EndSignals.h"
#include "FileReplace.h"
#include "TempFolder.h"

#include <QCoreApplication>

#include <pthread.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    win::WatchEndSignals(&app, [](int) { QCoreApplication::quit(); });
    const QByteArray folder = win::TempFolder().toLocal8Bit();
    const std::string piece(1 << 20, 'n');
    quorvix::FileReplacement replacement(argv[1]);
    if (replacement.Write(piece)) return 3;
    // Held back until the wait begins, so none comes before it and is missed.
    sigset_t term;
    sigset_t before;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &term, &before);
    std::printf("%s\n", folder.constData());
    std::fflush(stdout);
    const bool finish = argc > 2 && std::strcmp(argv[2], "finish") == 0;
    // Each request heard is told, so the next is sent only then: two sent
    // at once would arrive as one.
    do {
        ::sigsuspend(&before);
        std::printf("asked\n");
        std::fflush(stdout);
    } while (!finish);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (replacement.Write(piece) || replacement.Commit()) return 4;
    return app.exec();
}
