/*
 * Fills a CStroke list from ink text, grouping point items into strokes by their 'l' number. It
 * uses the quorvix item walker and number readers to do so. Header items are parsed once into
 * colour and width pairs before the points are walked. Each run of point items with the same
 * number then becomes a reference-counted CStroke. That stroke is added to the list when the
 * number changes or the text ends, taking the header pair at its number's index. The list is
 * always emptied first.
 */
#include "InkStrokeReader.h"

#include "InkText.h"
#include "RefPtr.h"
#include "TextNumber.h"

#include <string>
#include <vector>

namespace varnodoc {

int32_t ParseInkStrokeNumber(std::string_view item)
{
    int32_t l = -1;
    quorvix::InkNumberAfter(item, 'l', l);
    return l;
}

InkItemPoint ParseInkPoint(std::string_view item)
{
    const std::size_t cross = item.find('x');
    if (cross == std::string_view::npos) return {};
    // The substring keeps the 'x', so the 'x' read finds it at the start and 'y' is looked for
    // only behind it.
    const std::string_view after = item.substr(cross);
    InkItemPoint point;
    quorvix::InkNumberAfter(after, 'x', point.x);
    // y starts as x, so an item without 'y' gets a point on the diagonal.
    point.y = point.x;
    quorvix::InkNumberAfter(after, 'y', point.y);
    return point;
}

int32_t ParseInkColor(std::string_view headerItem)
{
    int32_t color = 0;
    quorvix::InkNumberAfter(headerItem, 'c', color);
    return color;
}

int32_t ParseInkWidth(std::string_view headerItem)
{
    int32_t width = 2;
    quorvix::InkNumberAfter(headerItem, 'n', width);
    // A negative width is clamped to 0.
    return width < 0 ? 0 : width;  // a negative width would draw nothing sane
}

void ReadInkStrokes(std::string_view inkText, CStrokeList& strokes)
{
    strokes.RemoveAll();
    // The size check comes after RemoveAll, so an oversized text leaves the caller with an empty
    // list rather than stale strokes.
    if (inkText.size() > quorvix::kInkTextMaxBytes) return;

    // Header items, from the first 'c' on, matched to strokes by position. Each
    // is read once here, so many strokes sharing a long header stay linear.
    // The items come without their leading 'c': their colour is the number at
    // their start.
    struct Header {
        int32_t color;
        int32_t width;
    };
    std::vector<Header> headers;
    const std::size_t firstC = inkText.find('c');
    // Without any 'c', the whole text is treated as header text.
    const std::string_view headerText = firstC == std::string_view::npos ? inkText : inkText.substr(firstC);
    quorvix::ForEachInkItem(headerText, 'c', false, [&](std::string_view item) {
        headers.push_back({quorvix::ParseNumber(item).value, ParseInkWidth(item)});
    });

    quorvix::CRefPtr<CStroke> current;
    // At -1, leading items without 'l' match currentNumber, open no stroke, and are dropped by the
    // check on current.
    int32_t currentNumber = -1;
    auto finish = [&] {
        if (!current) return;
        const int32_t c = current->m_nStrokeNumber;
        // Strokes whose number has no header keep CStroke's defaults of colour 0 and width 2.
        if (c >= 0 && std::size_t(c) < headers.size()) {
            current->m_color = uint32_t(headers[std::size_t(c)].color);
            current->m_nPenWidth = headers[std::size_t(c)].width;
        }
        strokes.AddTail(current.Get());
        current.Reset();
    };
    quorvix::ForEachInkItem(inkText, 'x', true, [&](std::string_view piece) {
        const int32_t l = ParseInkStrokeNumber(piece);
        int32_t x = quorvix::ParseNumber(piece).value;
        int32_t y = x;
        quorvix::InkNumberAfter(piece, 'y', y);
        // A number that comes back later starts a new stroke rather than extending the earlier
        // one.
        if (l != currentNumber) {
            finish();
            current = quorvix::MakeRef<CStroke>();
            current->m_nStrokeNumber = l;
            currentNumber = l;
        }
        if (current) current->m_pointArray.push_back({x, y});
    });
    // Closes the last open stroke.
    finish();
}

}  // namespace varnodoc
