// Paging through a long document made of a real document's pages in the page
// view, against pdftoppm at the same resolution in the same run. Prints ratios, not verdicts: the numbers
// depend on the machine, their proportions much less.
#include "CPagrelo.h"
#include "ScreenUnits.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double Seconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e9;
}

void WaitRendered(CPagrelo& view)
{
    do QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    while (view.IsBusy());
}

// Runs pdftoppm over a page range, its output thrown away.
bool RunPdftoppm(const QString& pdf, const QString& outDir, int first, int last)
{
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {"-r", QString::number(quorvix::kLogPixels), "-f", QString::number(first),
                                               "-l", QString::number(last), pdf, outDir + QStringLiteral("/page")});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) return false;
    QDir dir(outDir);
    for (const QString& name : dir.entryList(QDir::Files)) dir.remove(name);
    return true;
}

// Resident memory now, in KiB.
long ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Peak resident memory of one pdftoppm run over every page, through time(1).
long PdftoppmPeakKiB(const QString& pdf, const QString& outDir)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/time"), {"-f", "%M", "pdftoppm", "-r", QString::number(quorvix::kLogPixels),
                                                    "-f", "1", "-l", "1", pdf, outDir + QStringLiteral("/page")});
    if (!process.waitForFinished(-1)) return -1;
    const QList<QByteArray> lines = process.readAllStandardError().trimmed().split('\n');
    return lines.isEmpty() ? -1 : lines.last().toLong();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DOCUMENT.pdf (made by bench/pageview.sh)\n", argv[0]);
        return 1;
    }
    const QString pdf = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;

    CPagrelo view;
    view.resize(1000, 1200);
    view.show();
    if (!view.LoadFile(pdf)) return 1;
    WaitRendered(view);
    const int pages = view.GetPageCount();
    const long residentAtFirst = ResidentKiB();
    qint64 cachePeak = 0;
    long residentPeak = residentAtFirst;

    // Every page in turn at 100 %, a hundred pages in the view, then the same
    // hundred through pdftoppm, so neither side always meets a busier
    // machine. pdftoppm's start-up is spread over its hundred pages as the
    // view's over the whole run.
    const QString out = dir.filePath(QStringLiteral("ppm"));
    QDir().mkpath(out);
    constexpr int kChunk = 100;
    double viewSeconds = 0, refSeconds = 0;
    QElapsedTimer timer;
    for (int first = 1; first <= pages; first += kChunk) {
        const int last = std::min(pages, first + kChunk - 1);
        timer.restart();
        for (int page = first; page <= last; ++page) {
            view.GotoPage(page - 1);
            WaitRendered(view);
            cachePeak = std::max(cachePeak, view.GetCacheBytes());
        }
        viewSeconds += Seconds(timer);
        residentPeak = std::max(residentPeak, ResidentKiB());
        timer.restart();
        if (!RunPdftoppm(pdf, out, first, last)) return 2;
        refSeconds += Seconds(timer);
    }
    const double viewPerPage = viewSeconds / pages;
    const double refPerPage = refSeconds / pages;

    std::printf("%d pages\n", pages);
    std::printf("per page:       view %.4f s, pdftoppm %.4f s, ratio %.2f (target 1.3 or less)\n", viewPerPage,
                refPerPage, viewPerPage / refPerPage);
    std::printf("memory:         view process %ld KiB at the first page, %ld KiB at most while paging\n",
                residentAtFirst, residentPeak);
    std::printf("                (growth %ld KiB); pdftoppm peak %ld KiB for one page\n",
                residentPeak - residentAtFirst, PdftoppmPeakKiB(pdf, out));
    std::printf("render cache:   peak %lld KiB of a %lld KiB limit\n", static_cast<long long>(cachePeak / 1024),
                static_cast<long long>(view.GetCacheLimit() / 1024));
    std::printf(
        "note: pdftoppm also writes each page as PPM, so its times include a raw file write;\n"
        "      the first page, process start to paint, is bench/large_document.sh's\n");
    return 0;
}
