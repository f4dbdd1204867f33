#pragma once
// The ink overlay: freehand ink drawn with the pen, removed stroke by stroke
// with the eraser. A borderless child of the page image window that the view
// lays over the whole page at 100 %, so its pixels are page pixels at 96 per
// inch. It paints no background: the page shows through around the ink.
#include "StrokeCapture.h"
#include "ToolContent.h"
#include "ToolWindow.h"

#include <QCursor>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>

class CDrawPreview : public QWidget, public IToolWindow {
    Q_OBJECT
public:
    enum Mode { kDrawMode = 0, kEraseMode = 1 };

    // Shows content and draws into it; the pen of new strokes comes from
    // settings.
    CDrawPreview(QWidget* parent, InkContent& content, const quorvix::ViewSettings& settings);
    ~CDrawPreview() override;

    // Takes the pen colour and width of new strokes from settings. Strokes
    // already drawn keep theirs.
    void LoadPenSettings(const quorvix::ViewSettings& settings);
    void ShowDrawMode();
    void ShowEraseMode();
    int GetMode() const { return m_nMode; }
    // Removes every stroke and repaints.
    void Clear();
    // The ink text of all strokes in page points.
    QString GetInkText();
    // Removes the oldest stroke whose box (widened by 1) holds the point.
    bool EraseStrokeAt(int x, int y);

    // The tool window: the strokes are its content, written as ink on the
    // page shown.
    QWidget& Widget() override { return *this; }
    void EmptyContent() override;
    ToolEdit MakeEdit(const ToolEditPlace& place) override;
    void ReloadSettings(const quorvix::ViewSettings& settings) override { LoadPenSettings(settings); }

    quorvix::CStrokeList& GetStrokes() { return m_content.strokes; }
    const quorvix::CStrokeList& GetStrokes() const { return m_content.strokes; }
    uint32_t GetPenColor() const { return m_crPen; }
    int GetPenWidth() const { return m_nPenWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Reshow();
    void UpdateSegment(QPoint from, QPoint to);
    void ApplyModeCursor();

    QString m_strInkText;
    InkContent& m_content;
    // Takes the pen of the settings at each press.
    quorvix::CStrokeCapture m_capture{2, 0};
    QCursor m_hCursorDraw;
    QCursor m_hCursorErase;
    uint32_t m_crPen = 0;
    int m_nPenWidth = 2;
    int m_nMode = kDrawMode;
};
