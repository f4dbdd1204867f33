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

// Writes a copy of a document with a 80-point black square added to one
// page (zero-based), its lower left corner at this MediaBox point: what an
// edit of that page does.
bool WriteMarked(const QString& from, const QString& to, int page, QPointF at);

// A long document of pages in turn 600 x 800, 800 x 600 and 500 x 500
// points, each with a 50-point black square 100 points in from its top left
// corner, but for the last page: 300 x 1200 points, its square 100 points
// up from its lower left corner.
bool WriteManyPages(const QString& path, int count);
inline const QSizeF kManySizes[3] = {{600, 800}, {800, 600}, {500, 500}};
inline const QSizeF kManyLastSize = {300, 1200};

// One blank page whose MediaBox is this array, such as "[0 0 612 792]".
bool WriteBlankPage(const QString& path, const char* mediaBox);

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
