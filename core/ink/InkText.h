#pragma once
// Ink text: the one textual form in which strokes leave a window or a program.
// For every point of every stroke "x<X>y<Y>l<stroke>", then for every stroke
// "c<colour>n<width>l<stroke>"; no separators, strokes numbered from 0.
#include "Stroke.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvix {

// Screen pixels become PDF points with the double-precision reciprocal of 1.3333
// (not 0.75): 53333 pixels are 40000 points.
inline constexpr double kPixelToPoint = 0.7500187504687618;
int32_t PixelToPoint(int32_t pixel);

// What the pad sends, alone on its line, when its pad is cleared.
inline constexpr std::string_view kClearInkText = "<CLEAR>";

// Larger texts are refused whole: no signature comes near this, and it bounds
// the memory that hostile text can make the reader build.
inline constexpr std::size_t kInkTextMaxBytes = 4u << 20;

std::string WriteInkText(const CStrokeList& strokes);

enum class InkTextAction {
    Unchanged,  // blank text, or text over the size bound: the strokes stay
    Cleared,    // "<CLEAR>": every stroke removed
    Replaced,   // the strokes were replaced by those read (possibly none)
};

// The desktop reader. It never fails: text that is not ink reads as zeros or is
// dropped. Stroke headers are ignored; every stroke read is 2 wide and black.
// Runs in time linear in the size of the text.
InkTextAction ReadInkText(std::string_view text, CStrokeList& strokes);

// White space as the readers trim it: blank, tab, line feed, vertical tab, form feed, CR.
std::string_view TrimInkText(std::string_view text);

// Cuts text into items, each the text between one letter and the next, trimmed;
// blank items are skipped. The letter itself is left out: an item's numbers
// are read from the text after it. Text before the first letter is an item too.
// When cutLastAtP is set, the last item ends before its first 'p'.
template <class OnItem>
void ForEachInkItem(std::string_view text, char letter, bool cutLastAtP, OnItem&& onItem)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t next = text.find(letter, pos);
        if (next != std::string_view::npos) {
            const std::string_view piece = TrimInkText(text.substr(pos, next - pos));
            if (!piece.empty()) onItem(piece);
            pos = next + 1;
        } else {
            const std::string_view piece = TrimInkText(text.substr(pos));
            if (!piece.empty()) onItem(cutLastAtP ? piece.substr(0, piece.find('p')) : piece);
            pos = text.size();
        }
    }
}

// The number after the first occurrence of letter in item, read as atol reads it.
bool InkNumberAfter(std::string_view item, char letter, int32_t& value);

}  // namespace quorvix
