#pragma once
// The one pen input of every window that takes handwriting: the ink overlay,
// the signature window and the pad. Pen down starts a stroke with the
// window's pen and holds the pen, moves add points while it is held, and pen
// up adds the last point and hands the stroke to the window's list. The
// windows differ only in where they take points, which their rules say.
#include "RefPtr.h"
#include "Stroke.h"

#include <cstdint>
#include <functional>

namespace quorvix {

// Where a window takes points. An empty test takes every point.
struct StrokeCaptureRules {
    // Whether a point lies in the window's area, by the window's own
    // rectangle test. Moves outside add nothing; the next move inside runs on
    // from the last point inside. The pen-up point counts wherever it lies.
    std::function<bool(InkPoint)> inside;
    // A pen-down outside the area starts no stroke either.
    bool bDownInsideOnly = false;
};

class CStrokeCapture {
public:
    using Rules = StrokeCaptureRules;

    CStrokeCapture(uint32_t nPenWidth, uint32_t color, Rules rules = {});
    CStrokeCapture(const CStrokeCapture&) = delete;
    CStrokeCapture& operator=(const CStrokeCapture&) = delete;

    // The pen of strokes started from now on; a stroke under way keeps its own.
    void SetPen(uint32_t nPenWidth, uint32_t color);

    // Starts a stroke at p and holds the pen; a stroke that never got its pen
    // up is dropped. False, and nothing changes, where no stroke may start.
    bool PenDown(InkPoint p);
    // Adds p while the pen is held and p lies inside; true when it was added.
    bool PenMove(InkPoint p);
    // Adds p and appends the stroke to strokes, which takes over the stroke;
    // false, and nothing changes, when the pen was not held.
    bool PenUp(InkPoint p, CStrokeList& strokes);
    // The pen was taken away: nothing more is added, and the unfinished
    // stroke stays (still shown) until the next pen down drops it.
    void LoseCapture() { m_bCapture = false; }
    // Drops the stroke under way and lets the pen go.
    void Cancel();

    bool IsCapturing() const { return m_bCapture; }
    // The stroke under way, or null between strokes.
    const CStroke* Current() const { return m_current.Get(); }
    // Where the last segment drawn ended.
    InkPoint LastPoint() const { return m_ptLast; }

private:
    bool Inside(InkPoint p) const { return !m_rules.inside || m_rules.inside(p); }

    Rules m_rules;
    uint32_t m_nPenWidth;
    uint32_t m_color;
    CRefPtr<CStroke> m_current;
    InkPoint m_ptLast;
    bool m_bCapture = false;
};

}  // namespace quorvix
