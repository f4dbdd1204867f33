#pragma once
// Ink on a page as a viewer shows it: the dark pixels of a page that poppler
// renders, counted inside a rectangle in millimetres from the top left.
#include "PageMillimetres.h"
#include "PdfFixtures.h"

#include <QImage>
#include <QString>

// Page from 0.
inline int DarkPixels(const QString& pdf, int page, const quorvix::MmRect& mm)
{
    const QImage image = fixtures::RenderPage(pdf.toStdString(), page);
    const double perMm = 72.0 / 25.4;
    int dark = 0;
    for (int y = int(mm.top * perMm); y < int(mm.bottom * perMm) && y < image.height(); ++y)
        for (int x = int(mm.left * perMm); x < int(mm.right * perMm) && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++dark;
    return dark;
}
