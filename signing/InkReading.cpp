/*
 * Reads ink text into strokes. ReadInkStrokes splits the text two ways: into point items at each
 * 'x', with the last item cut before 'p', and into header items at each 'c' from the first 'c' on.
 * Each run of point items that share the number after 'l' becomes one stroke. When the number
 * changes, the stroke is closed and takes its colour and width from the header item whose index
 * equals its stroke number. The helpers keep no state; only the finish lambda and the loop in
 * ReadInkStrokes share the open stroke.
 */
#include "InkReading.h"

#include "TextNumber.h"

#include <optional>

namespace varnodoc {
namespace {

// Blank means a space or any character from tab through carriage return: tab, line feed, vertical
// tab, form feed and carriage return.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view CutBefore(std::string_view text, char letter)
{
    const auto at = text.find(letter);
    // When letter is absent, the whole text comes back unchanged.
    return at == std::string_view::npos ? text : text.substr(0, at);
}

// The number after the first occurrence of letter; nullopt when there is none.
std::optional<int32_t> NumberAfter(std::string_view text, char letter)
{
    const auto at = text.find(letter);
    if (at == std::string_view::npos)
        return std::nullopt;
    // at + 1 skips the letter itself, so only the text behind it is read as a number.
    return quorvix::TextToLong(text.substr(at + 1));
}

// Splits text at every separator letter; each trimmed, non-empty piece
// becomes an item that starts with that letter. The last piece may be cut
// short at stopAt.
std::vector<std::string> SplitItems(std::string_view rest, char separator, char stopAt)
{
    std::vector<std::string> items;
    while (!rest.empty()) {
        const auto at = rest.find(separator);
        std::string_view piece;
        if (at != std::string_view::npos) {
            piece = Trim(rest.substr(0, at));
            // Removing through the separator makes the next piece start just after it.
            rest.remove_prefix(at + 1);
        } else {
            piece = Trim(rest);
            // Only the final piece is cut at stopAt. For "l0x1y2x3y4p5" split at 'x' and stopped
            // at 'p', the items are "xl0", "x1y2" and "x3y4". The text before the first separator
            // also gets the separator put in front.
            if (stopAt != '\0')
                piece = CutBefore(piece, stopAt);
            rest = {};
        }
        // Adjacent separators, or a separator at either end, give empty pieces that make no item.
        if (!piece.empty())
            items.push_back(separator + std::string(piece));
    }
    return items;
}

}  // namespace

// An item without 'l' gets -1.
int32_t ParseInkStrokeNumber(std::string_view item) { return NumberAfter(item, 'l').value_or(-1); }

InkPoint ParseInkPoint(std::string_view item)
{
    const auto at = item.find('x');
    if (at == std::string_view::npos)
        return {-1, -1};
    const std::string_view afterX = item.substr(at + 1);
    const int32_t x = quorvix::TextToLong(afterX);
    // y is read only behind the 'x', and it falls back to x when no 'y' follows. Every item from
    // SplitInkPointItems starts with 'x', so the {-1, -1} case never arises for those items.
    return {x, NumberAfter(afterX, 'y').value_or(x)};
}

int32_t ParseInkColor(std::string_view headerItem)
{
    if (headerItem.find('c') == std::string_view::npos)
        return 0;
    // Cutting before 'n' keeps the width digits out of the colour. For "c255n3l0", the colour is
    // read from "c255".
    return NumberAfter(CutBefore(headerItem, 'n'), 'c').value_or(0);
}

int32_t ParseInkWidth(std::string_view headerItem)
{
    if (headerItem.find('n') == std::string_view::npos)
        return 2;
    // Cutting before 'l' keeps the stroke number out of the width.
    return NumberAfter(CutBefore(headerItem, 'l'), 'n').value_or(0);
}

std::vector<std::string> SplitInkPointItems(std::string_view inkText) { return SplitItems(inkText, 'x', 'p'); }

std::vector<std::string> SplitInkHeaderItems(std::string_view inkText)
{
    const auto firstC = inkText.find('c');
    // Starting at the 'c' makes the first piece empty, so it is dropped and header 0 is the text
    // after the first 'c'. With no 'c' at all, the whole text becomes one item with a 'c' put in
    // front.
    if (firstC != std::string_view::npos)
        inkText.remove_prefix(firstC);
    return SplitItems(inkText, 'c', '\0');
}

std::vector<InkStrokeData> ReadInkStrokes(std::string_view inkText)
{
    const std::vector<std::string> pointItems = SplitInkPointItems(inkText);
    const std::vector<std::string> headerItems = SplitInkHeaderItems(inkText);

    std::vector<InkStrokeData> strokes;
    std::optional<InkStrokeData> current;
    // Starting at -1 means leading items without 'l' match it. They open no stroke and are dropped
    // by the check on current below.
    int32_t currentNumber = -1;

    auto finish = [&] {
        if (!current)
            return;
        const int32_t c = current->number;
        // A stroke number outside the header list keeps the defaults: colour 0 and width 2.
        if (c >= 0 && std::size_t(c) < headerItems.size()) {
            current->color = uint32_t(ParseInkColor(headerItems[std::size_t(c)]));
            current->width = ParseInkWidth(headerItems[std::size_t(c)]);
        }
        strokes.push_back(std::move(*current));
        current.reset();
    };

    for (const std::string& item : pointItems) {
        const int32_t number = ParseInkStrokeNumber(item);
        // A number that comes back later starts a new stroke. For l0, l1, l0 the result is three
        // strokes, and both l0 strokes take header 0.
        if (number != currentNumber) {
            finish();
            current.emplace();
            current->number = number;
            currentNumber = number;
        }
        if (current)
            current->points.push_back(ParseInkPoint(item));
    }
    // Closes the last open stroke, which no change of number ends.
    finish();
    return strokes;
}

}  // namespace varnodoc
