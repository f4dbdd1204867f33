#include "TessalyDlg.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "PadIcon.h"
#include "PadLayout.h"
#include "SocketEvent.h"

using quorvix::CStreamSocket;
using quorvix::InkPoint;

namespace {

// Colours of the pad, as COLORREF-free Qt colours.
const QColor kBackgroundColor(150, 180, 240);
const QColor kPadColor(250, 250, 220);
const QColor kFrameColor(220, 0, 0);

constexpr int kPadMargin = 10;
constexpr int kStatusGap = 8;  // between the "Clear" button and the status line
constexpr int kPaintedPadTop = 30;
constexpr int kInputAreaTop = 35;

QColor FromColorRef(uint32_t color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QPen StrokePen(uint32_t width, uint32_t color)
{
    return QPen(FromColorRef(color), qreal(width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawPoints(QPainter& painter, const std::vector<InkPoint>& points)
{
    if (points.size() == 1) {
        painter.drawPoint(points.front().x, points.front().y);
        return;
    }
    for (std::size_t i = 1; i < points.size(); ++i)
        painter.drawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

}  // namespace

CTessalyDlg::CTessalyDlg(const PadSettings& settings, QWidget* parent)
    : QDialog(parent), m_hIcon(LoadPadIcon(IDR_MAINFRAME))
{
    setWindowTitle("Tessaly");
    m_pClear = new QPushButton("Clear", this);
    m_pClear->setAutoDefault(false);
    m_pStatus = new QLabel(this);
    connect(m_pClear, &QPushButton::clicked, this, &CTessalyDlg::OnClear);
    resize(FromDialogUnits(TemplateForScreen(quorvix::Seam<IPadScreen>::Get().Size(*this)).size));
    OnSize();
    OnInitDialog(settings);
}

CTessalyDlg::~CTessalyDlg()
{
    OnDestroy();
}

void CTessalyDlg::OnInitDialog(const PadSettings& settings)
{
    // One icon holds the large and the small image; the window takes each
    // where it is wanted.
    setWindowIcon(m_hIcon);
    m_sockConn.SetSendTimeout(kSendTimeout);
    m_pListenSocket = std::make_unique<CPadSocket>(this);
    if (settings.bRestrictPeers) {
        if (settings.allowedPeers.empty()) m_pListenSocket->AdmitNobody();
        m_pListenSocket->SetAllowedPeers(settings.allowedPeers);
    }
    // Without a server the pad still draws; the status line says why nobody can connect.
    if (!settings.port) {
        m_listenState = QString("Not listening: \"%1\" is no port number").arg(settings.portText);
    } else if (!m_pListenSocket->Create(CStreamSocket::kTcp, 0) ||
               !m_pListenSocket->Listen(*settings.port, kBacklog, settings.listenAddress.toStdString())) {
        m_listenState =
            QString("Not listening on port %1 (error %2)").arg(*settings.port).arg(m_pListenSocket->GetLastError());
    } else if (settings.listenAddress.isEmpty()) {
        m_bListening = true;
        m_listenState = QString("Waiting on port %1").arg(m_pListenSocket->GetLocalPort());
    } else {
        m_bListening = true;
        m_listenState = QString("Waiting on %1:%2").arg(settings.listenAddress).arg(m_pListenSocket->GetLocalPort());
    }
    ShowLinkState();
}

void CTessalyDlg::OnDestroy()
{
    m_sockConn.Close();
    if (m_pListenSocket) m_pListenSocket->Close();
    m_strokes.RemoveAll();
}

QRect CTessalyDlg::PaintedPadRect() const
{
    return QRect(QPoint(kPadMargin, kPaintedPadTop), QPoint(width() - kPadMargin - 1, height() - kPadMargin - 1));
}

QRect CTessalyDlg::InputArea() const
{
    return QRect(QPoint(kPadMargin, kInputAreaTop), QPoint(width() - kPadMargin - 1, height() - kPadMargin - 1));
}

bool CTessalyDlg::IsInside(const QRect& area, const QPoint& p)
{
    return area.contains(p);
}

uint16_t CTessalyDlg::ListenPort() const
{
    return m_pListenSocket && m_pListenSocket->GetState() == CStreamSocket::kListening ? m_pListenSocket->GetLocalPort()
                                                                                       : 0;
}

QString CTessalyDlg::StatusText() const
{
    return m_pStatus->text();
}

bool CTessalyDlg::event(QEvent* e)
{
    if (e->type() == WM_SOCKET_EVENT) {
        OnSocketEvent(static_cast<CSocketEvent&>(*e));
        return true;
    }
    return QDialog::event(e);
}

void CTessalyDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackgroundColor);
    const QRect pad = PaintedPadRect();
    painter.fillRect(pad, kPadColor);
    // The outline runs along the pad's right and bottom values, just outside its fill.
    const int right = pad.right() + 1;
    const int bottom = pad.bottom() + 1;
    painter.setPen(QPen(kFrameColor, 1));
    const QPoint outline[] = {
        {pad.left(), pad.top()}, {right, pad.top()}, {right, bottom}, {pad.left(), bottom}, {pad.left(), pad.top()}};
    painter.drawPolyline(outline, 5);

    painter.setRenderHint(QPainter::Antialiasing);
    for (auto position = m_strokes.GetHeadPosition(); position;) {
        const quorvix::CStroke* stroke = m_strokes.GetNext(position);
        painter.setPen(StrokePen(stroke->m_nPenWidth, stroke->m_color));
        DrawPoints(painter, stroke->m_pointArray);
    }
    if (const quorvix::CStroke* stroke = m_capture.Current()) {
        painter.setPen(StrokePen(stroke->m_nPenWidth, stroke->m_color));
        DrawPoints(painter, stroke->m_pointArray);
    }
}

void CTessalyDlg::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    OnSize();
}

void CTessalyDlg::OnSize()
{
    // The screen, not the window, tells how the handheld is held; the pad's
    // rectangles follow the window by themselves.
    const PadDialogTemplate& layout = TemplateForScreen(quorvix::Seam<IPadScreen>::Get().Size(*this));
    const QRect clear = FromDialogUnits(layout.clear);
    m_pClear->setGeometry(clear);
    // A long address is cut at the pad's margin rather than widen the window.
    const int statusLeft = clear.right() + 1 + kStatusGap;
    m_pStatus->setGeometry(statusLeft, clear.top(), std::max(0, width() - kPadMargin - statusLeft), clear.height());
}

void CTessalyDlg::mousePressEvent(QMouseEvent* e)
{
    // Pens and touch screens arrive here too: Qt turns what the window does
    // not take itself into mouse events.
    if (e->button() == Qt::LeftButton) OnLButtonDown(e->position().toPoint());
    QDialog::mousePressEvent(e);
}

void CTessalyDlg::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() & Qt::LeftButton) OnMouseMove(e->position().toPoint());
    QDialog::mouseMoveEvent(e);
}

void CTessalyDlg::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) OnLButtonUp(e->position().toPoint());
    QDialog::mouseReleaseEvent(e);
}

void CTessalyDlg::OnLButtonDown(const QPoint& p)
{
    if (m_capture.PenDown(InkPoint{p.x(), p.y()})) UpdateSegment(p, p);
}

void CTessalyDlg::OnMouseMove(const QPoint& p)
{
    // A pen that leaves the area adds nothing; when it comes back, the next
    // segment runs from the last point inside.
    const InkPoint last = m_capture.LastPoint();
    if (m_capture.PenMove(InkPoint{p.x(), p.y()})) UpdateSegment(QPoint(last.x, last.y), p);
}

void CTessalyDlg::OnLButtonUp(const QPoint& p)
{
    // The pen-up point counts wherever it lies.
    const InkPoint last = m_capture.LastPoint();
    if (!m_capture.PenUp(InkPoint{p.x(), p.y()}, m_strokes)) return;
    UpdateSegment(QPoint(last.x, last.y), p);
    if (BuildInkText()) SendLine(m_strText + "\r\n");
}

bool CTessalyDlg::BuildInkText()
{
    // The desktop takes the pad's pixels at three quarters of their size, as
    // it takes screen pixels for points.
    quorvix::CStrokeList converted(10);
    for (auto position = m_strokes.GetHeadPosition(); position;) {
        const quorvix::CStroke* stroke = m_strokes.GetNext(position);
        quorvix::CStroke* copy = quorvix::AppendNewStroke(converted, stroke->m_nPenWidth, stroke->m_color);
        copy->m_pointArray.reserve(stroke->m_pointArray.size());
        for (const InkPoint& point : stroke->m_pointArray)
            copy->m_pointArray.push_back(InkPoint{quorvix::PixelToPoint(point.x), quorvix::PixelToPoint(point.y)});
    }
    m_strText = quorvix::WriteInkText(converted);
    return !m_strText.empty();
}

void CTessalyDlg::OnClear()
{
    m_strokes.RemoveAll();
    update();
    SendLine(std::string(quorvix::kClearInkText) + "\r\n");
}

void CTessalyDlg::OnSocketEvent(CSocketEvent& e)
{
    m_sockConn.SetOwner(this);
    if (e.IsAccept()) {
        m_sockConn.AcceptConnection(e.TakeSocket());
        // What was written for one desktop never goes to another: a caller
        // from another address gets an empty pad before any line is sent.
        // The same desktop reconnecting keeps what is on the pad.
        const std::string peer = m_sockConn.GetPeerAddress();
        if (!peer.empty() && peer != m_lastPeer) {
            if (!m_lastPeer.empty()) {
                m_strokes.RemoveAll();
                update();
            }
            m_lastPeer = peer;
        }
    }
    // Listening that ended on its own (not through a passing shortage, which
    // the socket rides out) must not leave the status line saying it waits.
    if (m_bListening && m_pListenSocket->GetState() != CStreamSocket::kListening) {
        m_bListening = false;
        m_listenState = QString("Not listening on port %1 (error %2)")
                            .arg(m_pListenSocket->GetLocalPort())
                            .arg(m_pListenSocket->GetLastError());
    }
    ShowLinkState();
}

void CTessalyDlg::SendLine(const std::string& line)
{
    // Without a connection the line is lost; the next pen-up sends the whole pad again.
    if (m_sockConn.SendString(line) >= 0 || m_sockConn.GetState() != CStreamSocket::kConnected) return;
    // A desktop that stopped reading (or a broken link) would get half a line
    // from here on: it is dropped and the pad waits for the next connection.
    m_sockConn.Close();
    ShowLinkState();
}

void CTessalyDlg::ShowLinkState()
{
    if (m_sockConn.GetState() == CStreamSocket::kConnected)
        m_pStatus->setText(QString("Connected: %1").arg(QString::fromStdString(m_sockConn.GetPeerAddress())));
    else
        m_pStatus->setText(m_listenState);
}

void CTessalyDlg::UpdateSegment(const QPoint& from, const QPoint& to)
{
    const int reach = int(kPenWidth) + 2;
    update(QRect(from, to).normalized().adjusted(-reach, -reach, reach, reach));
}
