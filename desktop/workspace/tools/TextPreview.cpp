#include "TextPreview.h"

#include "ColorLabel.h"
#include "DocumentAuthor.h"
#include "IconResources.h"
#include "OverlayLook.h"
#include "PageMillimetres.h"
#include "ScreenUnits.h"
#include "TextPlacement.h"
#include "ViewSettings.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The longest face name a font takes.
constexpr int kMaxFaceLength = 31;
// The largest font the box draws, in pixels.
constexpr double kMaxFontPixels = 32767.0;
// Room kept right of the text for the accept icon, and below it for the frame.
constexpr int kIconRoom = 30;
constexpr int kFrameRoom = 3;

QTextBlockFormat LineStepFormat(double pixels)
{
    QTextBlockFormat format;
    format.setLineHeight(pixels, QTextBlockFormat::FixedHeight);
    format.setTopMargin(0);
    format.setBottomMargin(0);
    return format;
}

bool HasLineStep(const QTextBlockFormat& format, double pixels)
{
    return format.lineHeightType() == QTextBlockFormat::FixedHeight && format.lineHeight() == pixels &&
           format.topMargin() == 0 && format.bottomMargin() == 0;
}

}  // namespace

CTextPreview::CTextPreview(QWidget* parent, TextContent& content) : QWidget(parent), m_content(content)
{
    // Setting the edit up reports its empty text as typed.
    const QString typed = m_content.text;
    m_edit = new QTextEdit(this);
    m_edit->setAcceptRichText(false);
    m_edit->setFrameShape(QFrame::NoFrame);
    // Long lines break at the box's right edge, and are written so.
    m_edit->setLineWrapMode(QTextEdit::WidgetWidth);
    m_edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->setAutoFillBackground(false);
    m_edit->setTabChangesFocus(true);
    // The box takes the keyboard for its edit.
    setFocusProxy(m_edit);
    // The text starts at the edit's own edge: the edit is placed instead.
    m_edit->document()->setDocumentMargin(0);
    connect(m_edit->document(), &QTextDocument::contentsChanged, this, [this] {
        m_content.text = m_edit->toPlainText();
        ApplyLineStep();
    });

    m_btnAccept = quorvix::MakeOverlayButton(this, quorvix::IDI_ACCEPT, kBackground);
    connect(m_btnAccept, &CColorLabel::clicked, this, [this] { OnAccept(); });

    // The size of the box as first created; the Text tool then parks it.
    resize(176, 63);
    LoadFontSettings();
    // Text typed before the box was made shows in it.
    if (!typed.isEmpty()) m_edit->setPlainText(typed);
}

void CTextPreview::LoadFontSettings()
{
    // The defaults and the reading are the view's, so the box shows the size
    // the view hands to the library.
    quorvix::FontSetting font = quorvix::ViewSettings{}.m_font;
    quorvix::ReadFontSetting(quorvix::kTextFontValue, font);
    m_crText = font.color;
    font.face.truncate(kMaxFaceLength);

    m_nPointSize = font.points;
    m_font = QFont();
    // No style hint: a face the system lacks falls back as the library's
    // font matching falls back, to the system's default face.
    m_font.setFamily(font.face);
    m_font.setWeight(font.bold ? QFont::Bold : QFont::Normal);
    m_font.setItalic(font.italic);
    m_font.setUnderline(false);
    m_font.setStrikeOut(false);
    ApplyFont();
    ApplyColor();
}

void CTextPreview::SetText(const QString& text)
{
    m_edit->setPlainText(text);
}

QString CTextPreview::GetText() const
{
    return m_content.text;
}

void CTextPreview::SetZoom(float zoom)
{
    if (zoom == m_fZoom) return;
    m_fZoom = zoom;
    ApplyFont();
}

void CTextPreview::SetBoxEdges(int leftMm, int topMm)
{
    if (leftMm == m_nLeftMm && topMm == m_nTopMm) return;
    m_nLeftMm = leftMm;
    m_nTopMm = topMm;
    PlaceEdit();
}

double CTextPreview::PixelsPerPoint() const
{
    return quorvix::kLogPixels / quorvix::kPointsPerInch * m_fZoom;
}

QPointF CTextPreview::FirstBaseline() const
{
    return BaselineAt(m_nLeftMm, m_nTopMm, m_fZoom);
}

QPointF CTextPreview::BaselineAt(int leftMm, int topMm, double zoom) const
{
    // The library's own reckoning (whole points from the box's millimetres),
    // less where the box itself was placed (whole pixels).
    const double k = quorvix::kLogPixels / quorvix::kPointsPerInch * zoom;
    const double xPoints =
        quorvix::kTextLeftMarginPoints + std::trunc(leftMm * quorvix::kPointsPerInch * quorvix::kInchesPerMm);
    const double tPoints = std::trunc(topMm * quorvix::kPointsPerInch * quorvix::kInchesPerMm +
                                      m_nPointSize * quorvix::kFirstBaselinePerPointSize);
    return {xPoints * k - quorvix::MmToPixels(leftMm, zoom), tPoints * k - quorvix::MmToPixels(topMm, zoom)};
}

QFont CTextPreview::FontAt(double zoom) const
{
    // The written size at the page view's resolution, whatever resolution
    // the screen reports for points.
    const double pixelsPerPoint = quorvix::kLogPixels / quorvix::kPointsPerInch * zoom;
    const double pixels = std::clamp(std::abs(double(m_nPointSize)) * pixelsPerPoint, 1.0, kMaxFontPixels);
    const int dpi = m_edit->logicalDpiY() > 0 ? m_edit->logicalDpiY() : quorvix::kLogPixels;
    QFont font = m_font;
    font.setPointSizeF(pixels * quorvix::kPointsPerInch / dpi);
    return font;
}

QStringList CTextPreview::ShownLines(const quorvix::MmRect& rc) const
{
    QString text = GetText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The edit's width in the box as PlaceEdit gives it at 100 %.
    const QRect box = quorvix::MmRectToView(rc, 1.0, QPoint());
    const int x = static_cast<int>(std::lround(BaselineAt(rc.left, rc.top, 1.0).x()));
    const int width = box.width() - kIconRoom - x;
    if (width <= 0) return text.split(QLatin1Char('\n'));
    QTextDocument layout;
    layout.setDocumentMargin(0);
    layout.setDefaultFont(FontAt(1.0));
    QTextOption option = layout.defaultTextOption();
    option.setWrapMode(m_edit->wordWrapMode());
    layout.setDefaultTextOption(option);
    layout.setTextWidth(width);
    layout.setPlainText(text);
    layout.documentLayout()->documentSize();
    QStringList lines;
    for (QTextBlock block = layout.firstBlock(); block.isValid(); block = block.next()) {
        const QTextLayout* lineLayout = block.layout();
        if (!lineLayout || lineLayout->lineCount() == 0) {
            lines << QString();
            continue;
        }
        for (int i = 0; i < lineLayout->lineCount(); ++i) {
            const QTextLine line = lineLayout->lineAt(i);
            // The blank a line broke at stays behind, as the box shows it.
            QString part = block.text().mid(line.textStart(), line.textLength());
            while (i + 1 < lineLayout->lineCount() && !part.isEmpty() && part.back().isSpace()) part.chop(1);
            lines << part;
        }
    }
    return lines;
}

ToolEdit CTextPreview::MakeEdit(const ToolEditPlace& place)
{
    if (GetText().isEmpty()) return std::nullopt;
    // The library takes the line breaks of the system's edit controls.
    const QString text = ShownLines(place.rect).join(QStringLiteral("\r\n"));
    DocumentEdit edit;
    edit.m_kind = EditKind::Text;
    edit.m_write = [text, place](CSigningLibrary& library, const QString& input, const QString& output) {
        const quorvix::FontSetting& font = place.font;
        const quorvix::MmRect& rc = place.rect;
        return library.InsertText(input, output, rc.left, rc.top, rc.right, rc.bottom, font.face, font.points,
                                  font.bold ? 1 : 0, font.italic ? 1 : 0, font.color, place.page, text,
                                  quorvix::kDocumentAuthor);
    };
    return edit;
}

void CTextPreview::OnAccept()
{
    if (!m_onAccept) return;
    m_onAccept();
    // Text the view could not write stays in the box for another try.
    if (GetText().isEmpty()) hide();
}

void CTextPreview::ApplyFont()
{
    m_font = FontAt(m_fZoom);
    m_edit->setFont(m_font);
    m_edit->document()->setDefaultFont(m_font);

    // Where this font's first baseline lies with the written line step,
    // measured on a line of its own.
    const double step = quorvix::TextLineStepPoints(m_nPointSize) * PixelsPerPoint();
    QTextDocument probe;
    probe.setDocumentMargin(0);
    probe.setDefaultFont(m_font);
    probe.setPlainText(QStringLiteral("X"));
    QTextCursor(&probe).mergeBlockFormat(LineStepFormat(step));
    probe.documentLayout()->documentSize();
    const QTextBlock block = probe.firstBlock();
    const QTextLine line = block.layout() ? block.layout()->lineAt(0) : QTextLine();
    m_dBaselineInEdit = line.isValid() ? block.layout()->position().y() + line.y() + line.ascent() : 0;

    ApplyLineStep();
    PlaceEdit();
    m_edit->viewport()->update();
}

void CTextPreview::ApplyLineStep()
{
    if (m_bApplyingLineStep) return;
    const QScopedValueRollback<bool> guard(m_bApplyingLineStep, true);
    const double step = quorvix::TextLineStepPoints(m_nPointSize) * PixelsPerPoint();
    // Only lines without the step get it, so typing leaves no format change
    // in the edit's undo history.
    for (QTextBlock block = m_edit->document()->firstBlock(); block.isValid(); block = block.next())
        if (!HasLineStep(block.blockFormat(), step)) QTextCursor(block).mergeBlockFormat(LineStepFormat(step));
}

void CTextPreview::PlaceEdit()
{
    const QPointF baseline = FirstBaseline();
    const int x = static_cast<int>(std::lround(baseline.x()));
    const int y = static_cast<int>(std::lround(baseline.y() - m_dBaselineInEdit));
    const QRect client = rect();
    m_edit->setGeometry(x, y, std::max(0, client.width() - kIconRoom - x),
                        std::max(0, client.height() - kFrameRoom - y));
}

void CTextPreview::ApplyColor()
{
    QPalette palette = m_edit->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
        palette.setColor(group, QPalette::Text, quorvix::OverlayColor(m_crText));
    }
    m_edit->setPalette(palette);
}

void CTextPreview::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    quorvix::PaintOverlayFrame(painter, rect(), kBackground);
}

void CTextPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The user types as soon as the box is there.
    m_edit->setFocus(Qt::OtherFocusReason);
}

void CTextPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
    const QRect client = rect();
    m_btnAccept->setGeometry(client.right() + 1 - 27, 3, 24, 24);
    PlaceEdit();
}
