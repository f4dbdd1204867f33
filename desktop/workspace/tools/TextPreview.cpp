#include "TextPreview.h"

#include "ColorLabel.h"
#include "IconResources.h"
#include "OverlayLook.h"
#include "ViewSettings.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>

#include <cmath>
#include <cstdlib>

namespace {

// The longest face name a font takes.
constexpr int kMaxFaceLength = 31;

}  // namespace

CTextPreview::CTextPreview(QWidget* parent) : QWidget(parent)
{
    m_edit = new QPlainTextEdit(this);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->setAutoFillBackground(false);
    m_edit->setTabChangesFocus(true);

    m_btnAccept = quorvix::MakeOverlayButton(this, quorvix::IDI_ACCEPT, kBackground);
    connect(m_btnAccept, &CColorLabel::clicked, this, [this] { OnAccept(); });

    // The size of the box as first created; the Text tool then parks it.
    resize(176, 63);
    LoadFontSettings();
}

void CTextPreview::LoadFontSettings()
{
    // Unlike the view, the box starts from a height of -13 for a missing one.
    quorvix::FontSetting font{{QStringLiteral("Arial"), -13, false, false}, 0, {}};
    quorvix::ReadFontSetting(quorvix::kTextFontValue, font);
    m_crText = font.color;
    font.face.truncate(kMaxFaceLength);

    // The box shows the text four pixels taller than its point size, as its
    // font has always been built from the system's GUI font, whose height is a
    // character height.
    m_nBaseHeight = -static_cast<int>(std::min<int64_t>(std::abs(int64_t{font.points}) + 4, 32767));
    m_font = QFont();
    m_font.setFamily(font.face);
    m_font.setStyleHint(QFont::Serif);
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
    return m_edit->toPlainText();
}

void CTextPreview::SetZoom(float zoom)
{
    m_fZoom = zoom;
    ApplyFont();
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
    const double height = std::trunc(static_cast<double>(m_nBaseHeight) * m_fZoom);
    // A height of zero would mean "any size"; the smallest real one stands in.
    const double pixels = std::clamp(std::abs(height), 1.0, 32767.0);
    m_font.setPixelSize(static_cast<int>(pixels));
    m_edit->setFont(m_font);
    m_edit->document()->setDefaultFont(m_font);
    m_edit->viewport()->update();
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

void CTextPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
    const QRect client = rect();
    m_btnAccept->setGeometry(client.right() + 1 - 27, 3, 24, 24);
    m_edit->setGeometry(client.left() + 3, client.top() + 3, std::max(0, client.width() - 33),
                        std::max(0, client.height() - 6));
}
