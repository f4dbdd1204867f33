#pragma once
// CTessalyDlg: the pad's one window. A pale pad that takes pen, touch and
// mouse strokes, a "Clear" button and a status line, laid out for the way the
// screen is turned; every finished stroke sends the ink text of the whole pad
// to the connected desktop program.
#include <QDialog>
#include <QIcon>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "InkText.h"
#include "PadSettings.h"
#include "PadSocket.h"
#include "Stroke.h"
#include "StrokeCapture.h"

class QLabel;
class QPushButton;

class CTessalyDlg : public QDialog {
    Q_OBJECT
public:
    // A desktop that stops reading holds a send no longer than this; then it
    // is dropped, so the pad never hangs on it.
    static constexpr std::chrono::milliseconds kSendTimeout{5000};
    static constexpr uint32_t kPenWidth = 2;
    static constexpr uint32_t kPenColor = 0;  // black, 0x00BBGGRR
    static constexpr int kBacklog = 2147483647;

    explicit CTessalyDlg(const PadSettings& settings = ReadPadSettings(), QWidget* parent = nullptr);
    ~CTessalyDlg() override;

    // The painted pad and the area that takes pen-downs and moves, in the
    // window's logical pixels; the right and bottom values lie outside.
    QRect PaintedPadRect() const;
    QRect InputArea() const;
    static bool IsInside(const QRect& area, const QPoint& p);

    bool BuildInkText();
    const std::string& InkText() const { return m_strText; }
    const quorvix::CStrokeList& Strokes() const { return m_strokes; }
    // The port the pad listens on; 0 when it does not listen.
    uint16_t ListenPort() const;
    QString StatusText() const;
    CPadSocket& ConnectionSocket() { return m_sockConn; }
    void SetSendTimeout(std::chrono::milliseconds timeout) { m_sockConn.SetSendTimeout(timeout); }

public slots:
    void OnClear();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void OnInitDialog(const PadSettings& settings);
    void OnSize();
    void OnLButtonDown(const QPoint& p);
    void OnMouseMove(const QPoint& p);
    void OnLButtonUp(const QPoint& p);
    void OnSocketEvent(class CSocketEvent& e);
    void OnDestroy();
    void SendLine(const std::string& line);
    void ShowLinkState();
    void UpdateSegment(const QPoint& from, const QPoint& to);

    quorvix::CStrokeList m_strokes{10};
    QIcon m_hIcon;
    // Pen-downs and moves count only inside the input area; the pen-up point anywhere.
    quorvix::CStrokeCapture m_capture{
        kPenWidth,
        kPenColor,
        {.inside = [this](quorvix::InkPoint p) { return IsInside(InputArea(), QPoint(p.x, p.y)); },
         .bDownInsideOnly = true}};
    std::unique_ptr<CPadSocket> m_pListenSocket;
    CPadSocket m_sockConn;
    std::string m_strText;
    QString m_listenState;  // what the status line says while nobody is connected
    bool m_bListening = false;
    std::string m_lastPeer;  // address of the desktop the pad last served
    QPushButton* m_pClear = nullptr;
    QLabel* m_pStatus = nullptr;
};
