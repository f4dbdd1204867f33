#pragma once
// What InsertText and InsertImage added to a page: the operators of the
// content drawn on top (kept by the kit as one form of its own), and the words
// poppler finds.
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

// Operators drawn on top of page pageIndex (from 0); "" when nothing was added.
std::string AddedContent(const std::string& path, int pageIndex);

struct FoundWord {
    QString text;
    QRectF box;  // points, origin at the visible page's top left corner
};
std::vector<FoundWord> WordsOnPage(const std::string& path, int pageIndex);
