#pragma once
// A small document whose every mark is known: three pages, each with a black
// square and one line of text. Page 2 has a CropBox that starts off the
// MediaBox origin; page 3 is turned 90 degrees clockwise.
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace pagefixture {

// Writes the document; the words on page n are kWords[n].
bool WriteThreePages(const QString& path);
// A plain document with the given lines, one page each.
bool WritePlain(const QString& path, const QStringList& pageTexts);

inline const QStringList kWords = {"Alpha apple", "Bravo apple", "Charlie apple"};

// What each page looks like as shown: visible size and the centre of the
// square, both in points from the visible top left corner.
struct VisiblePage {
    QSizeF size;
    QPointF squareCentre;
};
inline const VisiblePage kVisible[3] = {
    {{595, 842}, {175, 175}},
    {{400, 642}, {75, 75}},
    {{842, 595}, {667, 175}},
};

}  // namespace pagefixture
