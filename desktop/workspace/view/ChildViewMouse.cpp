// What the mouse does in each tool mode, and the cursor that says so.
#include "ChildView.h"

#include "TextPreview.h"

#include <algorithm>
#include <optional>

void CChildView::OnLButtonDown(const PageMouse& mouse)
{
    if (GetPageCount() > 0) {
        const double x = mouse.pagePoint.x();
        const double y = mouse.pagePoint.y();
        if (m_tools.ToolMode() == TOOL_HAND) {
            m_ptPanStart = mouse.pagePoint;
            m_bPanning = true;
        } else if (const std::optional<ToolWindow> window = m_tools.RectangleTool()) {
            // A press left of or below the page starts no rectangle.
            if (!m_bDragging && x >= 0 && y >= 0) {
                m_tools.StartRectangle(*window, quorvix::PagePointToMm(x, y, PageHeightMm()), GetPageNum());
                m_ptDragStart = m_ptDragLast = mouse.viewPoint;
                m_bDragging = true;
            }
        }
        OnSetCursor();
    }
    CPagrelo::OnLButtonDown(mouse);
}

void CChildView::OnMouseMove(const PageMouse& mouse)
{
    OnSetCursor();
    const bool inPage = GetPageCount() > 0 && PagePointBoundsContain(mouse.pagePoint);
    if ((mouse.buttons & Qt::LeftButton) && inPage) {
        if (m_tools.ToolMode() == TOOL_HAND) {
            // One step per move towards the pointer's side of the start.
            SetScrollPosition(QPoint(m_ptPanStart.x() - mouse.pagePoint.x() > 0 ? 3 : -5,
                                     m_ptPanStart.y() - mouse.pagePoint.y() > 0 ? -5 : 5));
        } else if (const std::optional<ToolWindow> window = m_tools.RectangleTool(); window && m_bDragging) {
            m_tools.GrowRectangle(*window,
                                  quorvix::PagePointToMm(mouse.pagePoint.x(), mouse.pagePoint.y(), PageHeightMm()));
            const QPoint p = mouse.viewPoint;
            const QPoint far(std::max(p.x(), m_ptDragLast.x()), std::max(p.y(), m_ptDragLast.y()));
            // The repaint runs the page-drawn hook, which moves the window
            // onto the growing rectangle.
            viewport()->update(QRect(m_ptDragStart, far).normalized().adjusted(-1, -1, 1, 1));
            m_ptDragLast = p;
        }
    }
    CPagrelo::OnMouseMove(mouse);
}

bool CChildView::PagePointBoundsContain(QPointF pagePoint) const
{
    const QRect bounds = quorvix::PagePointBounds(m_szPage, GetZoom());
    return pagePoint.x() >= bounds.left() && pagePoint.y() >= bounds.top() &&
           pagePoint.x() < bounds.left() + bounds.width() && pagePoint.y() < bounds.top() + bounds.height();
}

void CChildView::OnLButtonUp(const PageMouse&)
{
    if (GetPageCount() <= 0) return;
    if (m_tools.ToolMode() == TOOL_LOUPE) {
        OnZoomIn();
    } else if (const std::optional<ToolWindow> window = m_tools.RectangleTool()) {
        // The press gave the view the keyboard; the text box just placed
        // takes it, so what the user types next goes into it.
        if (m_bDragging && *window == ToolWindow::Text && m_tools.Text()) m_tools.Text()->setFocus();
        m_bDragging = false;
    }
    m_bPanning = false;
    OnSetCursor();
}

void CChildView::OnRButtonDown(const PageMouse&) {}

void CChildView::OnRButtonUp(const PageMouse& mouse)
{
    if (GetPageCount() <= 0) return;
    if (m_tools.ToolMode() == TOOL_LOUPE) {
        OnZoomOut();
    } else if (m_tools.ToolMode() == TOOL_SELECT) {
        if (TrackContextMenu(viewport()->mapToGlobal(mouse.viewPoint)) == ID_CONTEXT_COPY) CopyAsBitmap();
    }
}

bool CChildView::OnMouseWheel(Qt::KeyboardModifiers modifiers, int delta, QPoint viewPoint)
{
    if (modifiers != Qt::ControlModifier) return CPagrelo::OnMouseWheel(modifiers, delta, viewPoint);
    // Zooming by wheel belongs to the hand tool, and waits for the page.
    if (m_tools.ToolMode() != TOOL_HAND || IsBusy()) return true;
    if (delta > 0) {
        if (GetZoom() < 2.4f) OnZoomIn();
    } else if (GetZoom() > 0.3f) {
        OnZoomOut();
    }
    return true;
}

void CChildView::OnSetCursor()
{
    QWidget* image = viewport();
    if (GetPageCount() <= 0) {
        image->unsetCursor();
        return;
    }
    if (m_bPanning) {
        image->setCursor(m_hCursorGrab);
        return;
    }
    switch (m_tools.ToolMode()) {
        case TOOL_HAND:
            image->setCursor(m_hCursorHand);
            break;
        case TOOL_LOUPE:
            image->setCursor(m_hCursorLoupe);
            break;
        case TOOL_TEXT:
        case TOOL_SIGNATURE:
        case TOOL_PICTURE:
            image->setCursor(m_hCursorCross);
            break;
        case TOOL_SELECT:
            image->setCursor(m_hCursorIBeam);
            break;
        default:
            image->setCursor(m_hCursorArrow);
            break;
    }
}
