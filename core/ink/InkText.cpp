#include "InkText.h"

#include "TextNumber.h"

#include <cmath>

namespace quorvix {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void AppendNumber(std::string& out, char letter, int64_t value)
{
    out += letter;
    out += std::to_string(value);
}

}  // namespace

std::string_view TrimInkText(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool InkNumberAfter(std::string_view item, char letter, int32_t& value)
{
    const std::size_t at = item.find(letter);
    if (at == std::string_view::npos) return false;
    value = ParseNumber(item.substr(at + 1)).value;
    return true;
}

int32_t PixelToPoint(int32_t pixel)
{
    return int32_t(std::trunc(double(pixel) * kPixelToPoint));
}

std::string WriteInkText(const CStrokeList& strokes)
{
    std::string points;
    std::string headers;
    int32_t index = 0;
    for (auto position = strokes.GetHeadPosition(); position;) {
        const CStroke* stroke = strokes.GetNext(position);
        for (const InkPoint& point : stroke->m_pointArray) {
            AppendNumber(points, 'x', point.x);
            AppendNumber(points, 'y', point.y);
            AppendNumber(points, 'l', index);
        }
        // The colour is written as the signed 32-bit value of the COLORREF.
        AppendNumber(headers, 'c', int32_t(stroke->m_color));
        AppendNumber(headers, 'n', int32_t(stroke->m_nPenWidth));
        AppendNumber(headers, 'l', index);
        ++index;
    }
    return points + headers;
}

InkTextAction ReadInkText(std::string_view text, CStrokeList& strokes)
{
    if (text.size() > kInkTextMaxBytes) return InkTextAction::Unchanged;
    text = TrimInkText(text);
    if (text == kClearInkText) {
        strokes.RemoveAll();
        return InkTextAction::Cleared;
    }
    if (text.empty()) return InkTextAction::Unchanged;

    strokes.RemoveAll();
    CStroke* current = nullptr;
    int32_t previous = -1;
    // Each item is an 'x' followed by the text up to the next 'x'; the item's
    // own 'x' is implied, so every number is read from the text after it.
    // Leading items without 'l' match the starting -1 and are dropped.
    auto readItem = [&](std::string_view item) {
        int32_t l = -1;
        InkNumberAfter(item, 'l', l);
        const int32_t x = ParseNumber(item).value;
        int32_t y = x;
        InkNumberAfter(item, 'y', y);
        if (l != previous) {
            current = AppendNewStroke(strokes, 2, 0);
            current->m_nStrokeNumber = l;
            previous = l;
        }
        if (current) current->m_pointArray.push_back({x, y});
    };

    ForEachInkItem(text, 'x', true, readItem);
    return InkTextAction::Replaced;
}

}  // namespace quorvix
