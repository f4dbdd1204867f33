// Makes the document of the seal benchmark: a generated long document,
// protected by the signing library, with the seal's placeholder in it.
//   seal_bench_make OUT.pdf PAGES LIBRARY
#include "TextNumber.h"
#include "VarnodocLibrary.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Draws the given number of A4 pages, each with a heading, sixty numbered lines of text and a
// light filled bar near the foot. Returns false when the painter cannot start on the file or
// cannot finish it.
bool WriteLongDocument(const QString& path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one painter unit is one point, so every coordinate below is in points of
    // the A4 page.
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    painter.setFont(font);
    for (int page = 0; page < pages; ++page) {
        // The first page exists once the painter has begun, so a new page is asked for only
        // between pages.
        if (page > 0) writer.newPage();
        painter.drawText(QPointF(40, 40), QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
        for (int line = 0; line < 60; ++line)
            painter.drawText(QPointF(40, 70 + line * 12),
                             QStringLiteral("Line %1: the terms of this agreement, page %2").arg(line).arg(page));
        painter.fillRect(QRectF(40, 790, 200, 20), QColor(200, 220, 255));
    }
    // end() finishes the file, and its result is the result of the whole write.
    return painter.end();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: seal_bench_make OUT.pdf PAGES LIBRARY\n");
        return 2;
    }
    // Fonts and painting need a running application, so it is made before the document is drawn.
    QApplication app(argc, argv);
    // The plain document lives only as long as this directory, which is removed when main returns,
    // after ProtectDocument has written OUT.pdf.
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    if (!WriteLongDocument(plain, quorvix::TextToLong(argv[2]))) return 1;
    CVarnodocLibrary library(QString::fromLocal8Bit(argv[3]));
    const SigningInt result = library.ProtectDocument(plain, QString::fromLocal8Bit(argv[1]), QStringLiteral("pw"));
    // A result holding 1 exits 0; an empty result or any other value exits 1.
    return result && *result == 1 ? 0 : 1;
}
