#include "SignaturePreview.h"

#include "ColorLabel.h"
#include "IconResources.h"
#include "InkText.h"
#include "OverlayInkText.h"
#include "PageMillimetres.h"
#include "SignatureWriter.h"
#include "StrokePainter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTabletEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>

using quorvix::CStroke;
using quorvix::InkPoint;

namespace {

// Strokes written in the window are black and 2 pixels wide.
constexpr uint32_t kSignaturePenWidth = 2;
constexpr uint32_t kSignatureColor = 0;
constexpr uint32_t kWhite = 0xFFFFFF;
// The window's first size: 80 x 74 dialog units of an 8-point dialog font.
constexpr QSize kInitialSize(120, 120);
constexpr int kButtonSide = 24;
// Tool windows over the page let it show through at this alpha.
constexpr int kWindowAlpha = 178;

}  // namespace

CSignaturePreview::CSignaturePreview(QWidget* parent, SignatureContent& content)
    : QWidget(parent),
      m_content(content),
      m_capture(kSignaturePenWidth, kSignatureColor,
                {.inside =
                     [this](InkPoint p) {
                         // QRect::contains holds the left and top edges but not the right and bottom.
                         return DrawingArea().contains(QPoint(p.x, p.y));
                     }}),
      m_hCursorDraw(quorvix::LoadCursorResource(quorvix::IDC_PEN))
{
    setWindowTitle(QStringLiteral("SignaturePreview"));
    setAutoFillBackground(false);
    // Key releases reach the window once the user has clicked into it.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(m_hCursorDraw);

    auto makeButton = [this](int id, int icon) {
        auto* button = new CColorLabel(this);
        button->setObjectName(QString::number(id));
        button->SetColor(kWhite);
        button->SetIcon(icon);
        return button;
    };
    m_btnClear = makeButton(IDC_CLEAR, quorvix::IDI_CLEAR);
    m_btnAccept = makeButton(IDC_ACCEPT, quorvix::IDI_ACCEPT);
    m_btnClose = makeButton(IDC_CLOSE, quorvix::IDI_CLOSE);
    connect(m_btnAccept, &CColorLabel::clicked, this, &CSignaturePreview::OnAccept);
    connect(m_btnClose, &CColorLabel::clicked, this, &CSignaturePreview::OnClose);
    connect(m_btnClear, &CColorLabel::clicked, this, &CSignaturePreview::Clear);

    m_penFrame = QPen(QBrush(Qt::black), 1, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin);
    resize(kInitialSize);
    QResizeEvent layout(size(), size());
    resizeEvent(&layout);
}

CSignaturePreview::~CSignaturePreview()
{
    m_capture.Cancel();
}

void CSignaturePreview::SetPlacement(int xOffset, int yOffset, float scale, QSize extent)
{
    m_content.offsetX = xOffset;
    m_content.offsetY = yOffset;
    m_content.scale = scale;
    m_content.placed = SignatureContent::Extent{extent.width(), extent.height()};
}

void CSignaturePreview::EmptyContent()
{
    m_content.Clear();
    update();
}

QString CSignaturePreview::GetInkText()
{
    // The signature goes into the document as the window shows it. The
    // pad's points and a signature file's are taken as window pixels and may
    // run past the window's edges, where the window shows nothing of them, so
    // the strokes are cut at its edges: nothing lands outside the rectangle
    // on the page. They are cut here, each time the text is made, and not
    // when they arrive: the window waits parked at 1 x 1 until its rectangle
    // is marked and changes size with every zoom, so only now is its size
    // over the rectangle the one the user sees. The strokes themselves stay
    // whole, so a larger window shows and writes more of them.
    quorvix::CStrokeList shown;
    m_content.ShownStrokes(shown);
    // Undo the zoom the strokes were drawn at, then move them to the
    // rectangle's place on the page and turn page pixels into points.
    const float scale = m_content.scale;
    const double offsetX = m_content.offsetX;
    const double offsetY = m_content.offsetY;
    auto unzoom = [scale](int32_t v) { return scale != 0 ? std::trunc(double(float(v) / scale)) : double(v); };
    m_strInkText = quorvix::WriteMappedInkText(shown, [&](InkPoint p) {
        return InkPoint{quorvix::TruncToInt32((unzoom(p.x) + offsetX) * quorvix::kPixelToPoint),
                        quorvix::TruncToInt32((unzoom(p.y) + offsetY) * quorvix::kPixelToPoint)};
    });
    return m_strInkText;
}

QString CSignaturePreview::GetRawInkText() const
{
    return QString::fromLatin1(quorvix::WriteInkText(m_content.strokes));
}

void CSignaturePreview::ParseDeviceText(QString text)
{
    const QByteArray bytes = text.toUtf8();
    const quorvix::InkTextAction action =
        quorvix::ReadInkText(std::string_view(bytes.constData(), std::size_t(bytes.size())), m_content.strokes);
    if (action != quorvix::InkTextAction::Unchanged) Reshow();
}

void CSignaturePreview::OnAccept()
{
    if (!m_onAccept) return;
    m_onAccept();
    // A signature that could not be written stays in sight for another try.
    if (!HasPendingContent()) hide();
}

void CSignaturePreview::OnClose()
{
    // Hidden, the strokes stay the user's work: choosing Signature again
    // shows them, and anything that would lose them asks first.
    m_capture.Cancel();
    hide();
}

ToolEdit CSignaturePreview::MakeEdit(const ToolEditPlace& place)
{
    // No box on the page, no place for the signature or its lines.
    if (place.rect.IsRectEmpty()) return std::nullopt;
    // The ink is mapped from the rectangle the lines go under, never from
    // wherever the window last stood.
    const QRect box = quorvix::MmRectToView(place.rect, place.zoom, QPoint());
    SetPlacement(quorvix::MmToPixels(place.rect.left, 1.0), quorvix::MmToPixels(place.rect.top, 1.0), place.zoom,
                 box.size());
    quorvix::SignatureRequest request;
    request.m_strInkText = GetInkText();
    if (request.m_strInkText.isEmpty()) return std::nullopt;
    request.m_strKeyFile = place.signing.m_strKeyFile;
    request.m_nPage = place.page;
    request.m_rcSignature = place.rect;
    request.m_lines = place.signing.m_lines;
    std::optional<DocumentEdit> edit = quorvix::MakeSignatureEdit(std::move(request), place.signing.m_stamp,
                                                                  place.signing.m_warn, place.signing.m_textOf);
    if (edit) return std::move(*edit);
    // No key file to seal it with: the refusal has said why and that the
    // strokes are kept.
    return place.signing.m_warn ? ToolEdit::Told() : ToolEdit(std::nullopt);
}

void CSignaturePreview::Clear()
{
    m_content.strokes.RemoveAll();
    Reshow();
}

bool CSignaturePreview::HandleKeyUp(int key)
{
    if (!isVisible()) return false;
    switch (key) {
        case Qt::Key_Escape:
            OnClose();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OnAccept();
            return true;
        case Qt::Key_Backspace:
            Clear();
            return true;
        default:
            return false;
    }
}

CColorLabel* CSignaturePreview::Button(int id) const
{
    switch (id) {
        case IDC_ACCEPT:
            return m_btnAccept;
        case IDC_CLOSE:
            return m_btnClose;
        case IDC_CLEAR:
            return m_btnClear;
        default:
            return nullptr;
    }
}

QRect CSignaturePreview::DrawingArea() const
{
    return QRect(0, 0, std::max(0, width() - kIconColumn), height());
}

void CSignaturePreview::Reshow()
{
    show();
    update();
}

void CSignaturePreview::UpdateSegment(QPoint from, QPoint to)
{
    const int margin = int(kSignaturePenWidth) + 2;
    update(QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin));
}

void CSignaturePreview::PenDown(QPoint p)
{
    // A stroke that never got its release is dropped here.
    m_capture.PenDown({p.x(), p.y()});
    UpdateSegment(p, p);
}

void CSignaturePreview::PenMove(QPoint p)
{
    const InkPoint last = m_capture.LastPoint();
    if (m_capture.PenMove({p.x(), p.y()})) UpdateSegment(QPoint(last.x, last.y), p);
}

void CSignaturePreview::PenUp(QPoint p)
{
    if (!m_capture.IsCapturing()) return;
    const InkPoint last = m_capture.LastPoint();
    UpdateSegment(QPoint(last.x, last.y), p);
    // The release point is kept even outside the drawing area.
    m_capture.PenUp({p.x(), p.y()}, m_content.strokes);
}

void CSignaturePreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    PenDown(event->position().toPoint());
    event->accept();
}

void CSignaturePreview::mouseMoveEvent(QMouseEvent* event)
{
    PenMove(event->position().toPoint());
    event->accept();
}

void CSignaturePreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    PenUp(event->position().toPoint());
    event->accept();
}

void CSignaturePreview::tabletEvent(QTabletEvent* event)
{
    // Taken here, so the system does not send the same point again as a
    // mouse event.
    const QPoint p = event->position().toPoint();
    switch (event->type()) {
        case QEvent::TabletPress:
            if (event->button() == Qt::LeftButton) PenDown(p);
            break;
        case QEvent::TabletMove:
            PenMove(p);
            break;
        case QEvent::TabletRelease:
            PenUp(p);
            break;
        default:
            break;
    }
    event->accept();
}

void CSignaturePreview::keyPressEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat()) m_keysDown.insert(event->key());
    QWidget::keyPressEvent(event);
}

void CSignaturePreview::keyReleaseEvent(QKeyEvent* event)
{
    // A release acts only after its own press came here: the Enter that
    // confirmed a dialog is let go over this window once the dialog has
    // closed, and must not sign. A held key repeats its release; only the
    // last one counts.
    if (!event->isAutoRepeat() && m_keysDown.remove(event->key()) && HandleKeyUp(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void CSignaturePreview::focusOutEvent(QFocusEvent* event)
{
    // Keys let go elsewhere never come back here as releases.
    m_keysDown.clear();
    QWidget::focusOutEvent(event);
}

void CSignaturePreview::hideEvent(QHideEvent* event)
{
    // Hiding takes the mouse away; the unfinished stroke waits for the next
    // press, which drops it.
    m_capture.LoseCapture();
    m_keysDown.clear();
    QWidget::hideEvent(event);
}

void CSignaturePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
    const int x = width() - 27;
    m_btnAccept->setGeometry(x, 3, kButtonSide, kButtonSide);
    m_btnClose->setGeometry(x, 30, kButtonSide, kButtonSide);
    m_btnClear->setGeometry(x, 57, kButtonSide, kButtonSide);
}

void CSignaturePreview::paintEvent(QPaintEvent*)
{
    // The whole window is drawn first and then laid over the page at the
    // tool windows' alpha, so the page shows through paper and ink alike.
    QPixmap content(size());
    content.fill(Qt::white);
    {
        QPainter painter(&content);
        painter.setPen(m_penFrame);
        const int right = width() - 1;
        const int bottom = height() - 1;
        painter.drawPolyline(
            QPolygon({QPoint(0, 0), QPoint(right, 0), QPoint(right, bottom), QPoint(0, bottom), QPoint(0, 0)}));
        for (auto position = m_content.strokes.GetHeadPosition(); position;)
            quorvix::DrawStroke(painter, *m_content.strokes.GetNext(position), 0, 0, 1.0);
        if (const CStroke* stroke = m_capture.Current()) quorvix::DrawStroke(painter, *stroke, 0, 0, 1.0);
    }
    QPainter painter(this);
    painter.setOpacity(kWindowAlpha / 255.0);
    painter.drawPixmap(0, 0, content);
}
