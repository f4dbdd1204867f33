#include "InkText.h"

#include "TextNumber.h"

#include <cmath>

namespace quorvix {

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The number after the first occurrence of letter in text, if there is one.
bool NumberAfter(std::string_view text, char letter, int32_t& value)
{
    const std::size_t at = text.find(letter);
    if (at == std::string_view::npos)
        return false;
    value = ParseNumber(text.substr(at + 1)).value;
    return true;
}

void AppendNumber(std::string& out, char letter, int64_t value)
{
    out += letter;
    out += std::to_string(value);
}

}  // namespace

int32_t PixelToPoint(int32_t pixel) { return int32_t(std::trunc(double(pixel) * kPixelToPoint)); }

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
    if (text.size() > kInkTextMaxBytes)
        return InkTextAction::Unchanged;
    text = Trim(text);
    if (text == kClearInkText) {
        strokes.RemoveAll();
        return InkTextAction::Cleared;
    }
    if (text.empty())
        return InkTextAction::Unchanged;

    strokes.RemoveAll();
    CStroke* current = nullptr;
    int32_t previous = -1;
    // Each item is an 'x' followed by the text up to the next 'x'; the item's
    // own 'x' is implied, so every number is read from the text after it.
    // Leading items without 'l' match the starting -1 and are dropped.
    auto readItem = [&](std::string_view item) {
        int32_t l = -1;
        NumberAfter(item, 'l', l);
        const int32_t x = ParseNumber(item).value;
        int32_t y = x;
        NumberAfter(item, 'y', y);
        if (l != previous) {
            current = AppendNewStroke(strokes, 2, 0);
            current->m_nStrokeNumber = l;
            previous = l;
        }
        if (current)
            current->m_pointArray.push_back({x, y});
    };

    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t cross = text.find('x', pos);
        if (cross != std::string_view::npos) {
            const std::string_view piece = Trim(text.substr(pos, cross - pos));
            if (!piece.empty())
                readItem(piece);
            pos = cross + 1;
        } else {
            std::string_view piece = Trim(text.substr(pos));
            if (!piece.empty())
                readItem(piece.substr(0, piece.find('p')));
            pos = text.size();
        }
    }
    return InkTextAction::Replaced;
}

}  // namespace quorvix
