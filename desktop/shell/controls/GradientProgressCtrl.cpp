/*
 * Paints a progress bar itself: a background fill, then a bar whose pixels come from a gradient
 * over any number of 0x00BBGGRR colours. Every position change ends in SetPlatformPos, which
 * clamps the position and repaints. In moving-segment mode SetPos and StepIt go through MovePos,
 * which also moves m_nTail and flips PBS_FROM_RIGHT when the segment wraps. paintEvent turns
 * position and tail into pixels, DrawBands splits the colour list into bands, and DrawGradient
 * fills each band with flat strips. Every strip is placed by OrientRect, so the same code draws
 * from either edge.
 */
#include "GradientProgressCtrl.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cstdlib>

namespace {

QColor FromColorRef(uint32_t color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

uint32_t ToColorRef(const QColor& color)
{
    return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
           (static_cast<uint32_t>(color.blue()) << 16);
}

// Shift 0 gives red, 8 green and 16 blue.
int Channel(uint32_t color, int shift)
{
    return static_cast<int>((color >> shift) & 0xFF);
}

}  // namespace

CGradientProgressCtrl::CGradientProgressCtrl(QWidget* parent) : QWidget(parent)
{
    // The defaults come from the palette: button colours for the background and text, and the
    // highlight colour for the bar.
    const QPalette& p = palette();
    m_crBackground = ToColorRef(p.color(QPalette::Button));
    m_crTextOverBar = ToColorRef(p.color(QPalette::HighlightedText));
    m_crTextOverBackground = ToColorRef(p.color(QPalette::ButtonText));
    // The toolkit has no gradient captions: the caption colour twice.
    const uint32_t caption = ToColorRef(p.color(QPalette::Highlight));
    m_colors = {caption, caption};
    // Every pixel is painted here, off-screen first, so nothing flickers.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CGradientProgressCtrl::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    update();
}

int CGradientProgressCtrl::SetPlatformPos(int pos)
{
    const int previous = m_nPos;
    // The position is clamped between the smaller and the larger bound, so a reversed range works
    // too: with range 0..100, a position of 150 becomes 100.
    m_nPos = std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    update();
    return previous;
}

int CGradientProgressCtrl::SetPos(int pos)
{
    int previous = 0;
    // In moving-segment mode the value is taken as the segment's head, with no wrap at the end.
    if (MovePos(pos, false, previous)) return previous;
    return SetPlatformPos(pos);
}

int CGradientProgressCtrl::StepIt()
{
    int previous = 0;
    if (MovePos(m_nStep, true, previous)) return previous;
    // Past the end the ordinary bar starts over from the beginning.
    int next = m_nPos + m_nStep;
    // With range 0..100 and step 10, a bar at 95 would step to 105, which is past the end, so it
    // returns to 0.
    if (next > m_nUpper) next = m_nLower;
    return SetPlatformPos(next);
}

void CGradientProgressCtrl::SetBarColor(uint32_t first, uint32_t second)
{
    m_colors = {first, second != 0 ? second : first};
    update();
}

void CGradientProgressCtrl::SetGradientColors(std::vector<uint32_t> colors)
{
    m_colors = std::move(colors);
    update();
}

void CGradientProgressCtrl::SetBkColor(uint32_t color)
{
    m_crBackground = color;
    update();
}

void CGradientProgressCtrl::SetTextColors(uint32_t overBar, uint32_t overBackground)
{
    m_crTextOverBar = overBar;
    m_crTextOverBackground = overBackground;
}

void CGradientProgressCtrl::ModifyStyle(uint32_t remove, uint32_t add)
{
    m_dwStyle = (m_dwStyle & ~remove) | add;
    update();
}

bool CGradientProgressCtrl::MovePos(int amount, bool relative, int& previous)
{
    if ((m_dwStyle & PBS_MOVING_SEGMENT) == 0) return false;
    previous = m_nPos;
    int newPos = amount;
    if (relative) {
        int current = m_nPos;
        // The bar keeps its position inside the range, so while the segment
        // runs out past the end its head is told by the tail.
        if (current == m_nUpper && current - m_nTail < m_nSegmentLength) current = m_nTail + m_nSegmentLength;
        newPos = current + std::abs(amount);
    }
    const int limit = m_nUpper + m_nSegmentLength;
    // Continuing the example, a head at 140 is not past the limit, so the tail becomes 100. The
    // next step gives 150, past the limit of 140, so the head restarts at 150 + 0 - 140 = 10 from
    // the other edge, the tail is 0 and the direction flips.
    if (newPos > limit) {
        newPos = std::min(limit, newPos + m_nLower - limit);
        m_dwStyle ^= PBS_FROM_RIGHT;
    }
    if (newPos >= m_nUpper) update();
    // The tail never falls below the lower bound, so a segment coming in from the edge grows from
    // it until it reaches full length.
    m_nTail = std::max(newPos - m_nSegmentLength, m_nLower);
    SetPlatformPos(newPos);
    return true;
}

QRect CGradientProgressCtrl::OrientRect(int start, int end) const
{
    // Mirrored from the right edge: the stretch 0..60 of a bar 200 wide becomes x 140..200.
    if (m_dwStyle & PBS_FROM_RIGHT) {
        const int right = width();
        return QRect(right - end, 0, end - start, height());
    }
    return QRect(start, 0, end - start, height());
}

void CGradientProgressCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FromColorRef(m_crBackground));
    // Only the background is painted while the position lies outside the range or the range is
    // empty; this also keeps span above zero for the divisions below.
    if (m_nPos < m_nLower || m_nPos > m_nUpper || m_nUpper <= m_nLower) return;
    const int64_t length = width();
    const int64_t span = int64_t{m_nUpper} - m_nLower;
    // Positions become pixels in 64 bits, so width times range cannot overflow: width 200, range
    // 0..100 and position 30 give an end of 60.
    const auto end = static_cast<int>(length * (int64_t{m_nPos} - m_nLower) / span);
    int start = 0;
    if (m_dwStyle & PBS_MOVING_SEGMENT) start = static_cast<int>(length * (int64_t{m_nTail} - m_nLower) / span);
    // With PBS_GRADIENT_OVER_BAR the whole colour run is squeezed into the bar. Otherwise it spans
    // the full width and the bar only uncovers its own part of it.
    if (m_dwStyle & PBS_GRADIENT_OVER_BAR)
        DrawBands(painter, start, end, start, end);
    else
        DrawBands(painter, 0, static_cast<int>(length), start, end);
}

void CGradientProgressCtrl::DrawBands(QPainter& painter, int gradientStart, int gradientEnd, int barStart, int barEnd)
{
    const auto n = static_cast<int64_t>(m_colors.size());
    // Fewer than two colours, or a bar of no width, draw no bar at all.
    if (n < 2 || barEnd <= barStart) return;
    const int64_t length = gradientEnd - gradientStart;
    for (int64_t k = 0; k + 1 < n; ++k) {
        const int bandStart = gradientStart + static_cast<int>(k * length / (n - 1));
        // n colours make n - 1 equal bands, and the last band ends exactly at gradientEnd so
        // rounding leaves no gap: width 200 and three colours give 0..100 and 100..200.
        const int bandEnd = k + 2 == n ? gradientEnd : gradientStart + static_cast<int>((k + 1) * length / (n - 1));
        if (bandEnd > barStart) {
            const int clipStart = std::max(bandStart, barStart);
            const int clipEnd = std::min(bandEnd, barEnd);
            if (clipStart < clipEnd)
                DrawGradient(painter, bandStart, bandEnd, clipStart, clipEnd, m_colors[static_cast<size_t>(k)],
                             m_colors[static_cast<size_t>(k + 1)]);
        }
        // Bands run in order, so none after the one reaching barEnd can touch the bar.
        if (bandEnd >= barEnd) break;
    }
}

void CGradientProgressCtrl::DrawGradient(QPainter& painter, int bandStart, int bandEnd, int clipStart, int clipEnd,
                                         uint32_t first, uint32_t second)
{
    const int dr = Channel(second, 0) - Channel(first, 0);
    const int dg = Channel(second, 8) - Channel(first, 8);
    const int db = Channel(second, 16) - Channel(first, 16);
    const int bandLength = bandEnd - bandStart;
    // There is one strip per unit of the largest channel change, but no more strips than pixels
    // and at least one. Black to 0x0000FF over 100 pixels gives 100 one-pixel strips, with red
    // rising 2.55 per strip.
    int steps = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
    steps = std::max(1, std::min(steps, bandLength));
    // Too few colours on the device for a gradient: one flat band.
    // The engine's device is the real target also when the widget is
    // rendered into a picture of its own.
    const QPaintDevice* target = painter.paintEngine() != nullptr ? painter.paintEngine()->paintDevice() : nullptr;
    // Without a known device, or on one with 8 bits or more, the strips stay as computed.
    if (target != nullptr && target->depth() < 8) steps = 1;
    const float stepR = static_cast<float>(dr) / static_cast<float>(steps);
    const float stepG = static_cast<float>(dg) / static_cast<float>(steps);
    const float stepB = static_cast<float>(db) / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        // Each strip edge is computed from the band start, so rounding does not add up; the last
        // strip ends exactly at bandEnd.
        const int from = bandStart + static_cast<int>(int64_t{i} * bandLength / steps);
        const int to = i + 1 == steps ? bandEnd : bandStart + static_cast<int>(int64_t{i + 1} * bandLength / steps);
        if (to <= clipStart) continue;
        const int a = std::max(from, clipStart);
        const int b = std::min(to, clipEnd);
        if (a < b) {
            const auto f = static_cast<float>(i);
            // Each strip is the first colour plus i steps, and the mask keeps every channel within
            // 0..255.
            const int r = (Channel(first, 0) + static_cast<int>(f * stepR)) & 0xFF;
            const int g = (Channel(first, 8) + static_cast<int>(f * stepG)) & 0xFF;
            const int bl = (Channel(first, 16) + static_cast<int>(f * stepB)) & 0xFF;
            painter.fillRect(OrientRect(a, b), QColor(r, g, bl));
        }
        if (to >= clipEnd) break;
    }
}
