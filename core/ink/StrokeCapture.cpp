/*
 * Turns pen down, move and up events into strokes. A down makes a new stroke held in m_current,
 * moves append points while capture is on, and the up hands the stroke to a list and clears
 * m_current.
 */
#include "StrokeCapture.h"

#include <utility>

namespace quorvix {

CStrokeCapture::CStrokeCapture(uint32_t nPenWidth, uint32_t color, Rules rules)
    : m_rules(std::move(rules)), m_nPenWidth(nPenWidth), m_color(color)
{
}

void CStrokeCapture::SetPen(uint32_t nPenWidth, uint32_t color)
{
    m_nPenWidth = nPenWidth;
    m_color = color;
}

bool CStrokeCapture::PenDown(InkPoint p)
{
    if (m_rules.bDownInsideOnly && !Inside(p)) return false;
    // Replacing the handle releases any earlier unfinished stroke left behind by LoseCapture.
    m_current = MakeRef<CStroke>(m_nPenWidth, m_color);
    // Every stroke that reaches a list has at least this point.
    m_current->m_pointArray.push_back(p);
    m_bCapture = true;
    m_ptLast = p;
    return true;
}

bool CStrokeCapture::PenMove(InkPoint p)
{
    if (!m_bCapture || !m_current || !Inside(p)) return false;
    m_current->m_pointArray.push_back(p);
    m_ptLast = p;
    return true;
}

bool CStrokeCapture::PenUp(InkPoint p, CStrokeList& strokes)
{
    if (!m_bCapture || !m_current) return false;
    // The up point is added without the inside test.
    m_current->m_pointArray.push_back(p);
    m_ptLast = p;
    m_bCapture = false;
    strokes.AddTail(m_current.Get());
    m_current.Reset();
    return true;
}

void CStrokeCapture::Cancel()
{
    m_current.Reset();
    m_bCapture = false;
}

}  // namespace quorvix
