#pragma once
// The signature window: a small window without caption that the Signature tool
// lays over the rectangle marked on the page. Its strokes come from the mouse
// or a pen tablet, from the handheld pad (as ink text) or from a signature
// file; it writes them as ink text in page points for the document and as raw
// window pixels for signature files. A column of three icon buttons on its
// right accepts, closes and clears it.
#include "StrokeCapture.h"
#include "ToolContent.h"
#include "ToolWindow.h"

#include <QCursor>
#include <QPen>
#include <QPoint>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CColorLabel;

class CSignaturePreview : public QWidget, public IToolWindow {
    Q_OBJECT
public:
    // Control ids of the icon buttons.
    static constexpr int IDC_ACCEPT = 1001;
    static constexpr int IDC_CLOSE = 1002;
    static constexpr int IDC_CLEAR = 1004;
    // Width of the icon column at the right, outside the drawing area.
    static constexpr int kIconColumn = 30;

    // Shows content and draws into it.
    CSignaturePreview(QWidget* parent, SignatureContent& content);
    ~CSignaturePreview() override;

    // The top left corner of the window's rectangle in page pixels at 100 %,
    // the zoom the page was last drawn at, and the window's size over its
    // rectangle at that zoom.
    void SetPlacement(int xOffset, int yOffset, float scale, QSize extent);
    // Ink text for the document: page points of the strokes as the window
    // shows them, cut at its edges.
    QString GetInkText();
    // Ink text for signature files: every stroke the window holds, in its
    // pixels unchanged, so a file loaded into a larger window shows more.
    QString GetRawInkText() const;
    // Replaces the strokes with those of ink text ("<CLEAR>" removes them,
    // blank text changes nothing).
    void ParseDeviceText(QString text);

    // What Accept runs (the tool controller writes the signature); without
    // one, Accept does nothing at all.
    void SetAcceptHandler(std::function<void()> handler) { m_onAccept = std::move(handler); }
    // Accept hides the window, unless the signature is still there because
    // it could not be written.
    void OnAccept();
    // The close icon hides the window; the strokes stay.
    void OnClose();
    void Clear();
    // Esc closes, Enter accepts, Backspace clears, only while the window is
    // visible; true when the key was one of them. The window's own key
    // releases come here only when their press came to the window too.
    bool HandleKeyUp(int key);

    // The tool window: the strokes are its content, written by the signing
    // road, with the time stamp, the sealed record and the lines below the
    // box, as the window shows them over its rectangle.
    QWidget& Widget() override { return *this; }
    // Only what shows is pending: strokes wholly outside the window would
    // write nothing.
    bool HasPendingContent() const { return m_content.HoldsContent(); }
    void EmptyContent() override;
    ToolEdit MakeEdit(const ToolEditPlace& place) override;

    quorvix::CStrokeList& GetStrokes() { return m_content.strokes; }
    const quorvix::CStrokeList& GetStrokes() const { return m_content.strokes; }
    CColorLabel* Button(int id) const;
    QRect DrawingArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void PenDown(QPoint p);
    void PenMove(QPoint p);
    void PenUp(QPoint p);
    void UpdateSegment(QPoint from, QPoint to);
    void Reshow();

    QString m_strInkText;
    // The strokes and where the view last placed the window.
    SignatureContent& m_content;
    CColorLabel* m_btnClear = nullptr;
    CColorLabel* m_btnAccept = nullptr;
    CColorLabel* m_btnClose = nullptr;
    // Black strokes 2 pixels wide; moves count only inside the drawing area.
    quorvix::CStrokeCapture m_capture;
    QPen m_penFrame;
    QCursor m_hCursorDraw;
    std::function<void()> m_onAccept;
    // Keys pressed while the window had the focus and not yet let go.
    QSet<int> m_keysDown;
};
