// Paging through a long document in the page view, against pdftoppm at the
// same resolution in the same run. Prints ratios, not verdicts: the numbers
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

constexpr int kPages = 1000;

bool WriteLongDocument(const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    painter.setFont(font);
    for (int page = 0; page < kPages; ++page) {
        if (page > 0) writer.newPage();
        painter.drawText(QPointF(40, 40), QStringLiteral("Page %1 of %2").arg(page + 1).arg(kPages));
        for (int line = 0; line < 60; ++line)
            painter.drawText(
                QPointF(40, 70 + line * 12),
                QStringLiteral("Line %1: the quick brown fox jumps over the lazy dog %2").arg(line).arg(page));
        QPainterPath curve;
        curve.moveTo(300, 780);
        curve.cubicTo(350, 700 - page % 50, 450, 860, 540, 780);
        painter.setPen(QPen(Qt::darkBlue, 2));
        painter.drawPath(curve);
        painter.fillRect(QRectF(40, 790, 200, 20), QColor(200, 220, 255));
        painter.setPen(Qt::black);
    }
    return painter.end();
}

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
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    std::printf("writing a %d-page document...\n", kPages);
    if (!WriteLongDocument(pdf)) return 1;

    // The page view: first page, then every page in turn at 100 %.
    CPagrelo view;
    view.resize(1000, 1200);
    view.show();
    QElapsedTimer timer;
    timer.start();
    view.LoadFile(pdf);
    WaitRendered(view);
    const double viewFirst = Seconds(timer);
    const long residentAtFirst = ResidentKiB();
    qint64 cachePeak = 0;
    long residentPeak = residentAtFirst;
    timer.restart();
    for (int page = 1; page < kPages; ++page) {
        view.PageNext();
        WaitRendered(view);
        cachePeak = std::max(cachePeak, view.GetCacheBytes());
        if (page % 50 == 0) residentPeak = std::max(residentPeak, ResidentKiB());
    }
    const double viewPerPage = Seconds(timer) / (kPages - 1);

    // pdftoppm: first page alone, then all pages in chunks so the written
    // images never pile up on disk.
    const QString out = dir.filePath(QStringLiteral("ppm"));
    QDir().mkpath(out);
    timer.restart();
    if (!RunPdftoppm(pdf, out, 1, 1)) return 2;
    const double refFirst = Seconds(timer);
    timer.restart();
    for (int first = 1; first <= kPages; first += 100)
        if (!RunPdftoppm(pdf, out, first, std::min(kPages, first + 99))) return 2;
    const double refPerPage = Seconds(timer) / kPages;

    std::printf("first page:     view %.3f s, pdftoppm %.3f s, ratio %.2f\n", viewFirst, refFirst,
                viewFirst / refFirst);
    std::printf("per page:       view %.4f s, pdftoppm %.4f s, ratio %.2f (target 1.3 or less)\n", viewPerPage,
                refPerPage, viewPerPage / refPerPage);
    std::printf("memory:         view process %ld KiB at the first page, %ld KiB at most while paging\n",
                residentAtFirst, residentPeak);
    std::printf("                (growth %ld KiB); pdftoppm peak %ld KiB for one page\n",
                residentPeak - residentAtFirst, PdftoppmPeakKiB(pdf, out));
    std::printf("render cache:   peak %lld KiB of a %lld KiB limit\n", static_cast<long long>(cachePeak / 1024),
                static_cast<long long>(view.GetCacheLimit() / 1024));
    std::printf("note: pdftoppm also writes each page as PPM, so its times include a raw file write\n");
    return 0;
}
