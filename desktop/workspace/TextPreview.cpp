#include "TextPreview.h"

#include "OverlayLook.h"
#include "SettingsStore.h"
#include "TextNumber.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QToolButton>

#include <cmath>
#include <cstdlib>

namespace {

// Every page pixel, millimetre and point is measured at this resolution.
constexpr int64_t kPixelsPerInch = 96;
constexpr int kMaxFaceLength = 31;

struct TextFont {
    QString face = QStringLiteral("Arial");
    int size = -13;
    bool bold = false;
    bool italic = false;
};

int32_t Number(const QString& field) { return quorvix::TextToLong(field.toStdString()); }

// The font specification "face,height,weight,italic" read into a point size:
// a text without a comma changes nothing; empty fields keep their default.
TextFont ReadTextFont(const QString& spec)
{
    TextFont font;
    if (!spec.contains(QLatin1Char(',')))
        return font;
    const QStringList fields = spec.split(QLatin1Char(','));
    const auto field = [&](int i) { return i < fields.size() ? fields[i].trimmed() : QString(); };
    if (!field(0).isEmpty())
        font.face = field(0).left(kMaxFaceLength);
    if (!field(1).isEmpty()) {
        const int64_t points = std::llabs(int64_t{Number(field(1))} * 72 / kPixelsPerInch) + 1;
        font.size = static_cast<int>(std::min<int64_t>(points, 32767));
    }
    if (!field(2).isEmpty())
        font.bold = Number(field(2)) == 700;
    // The italic flag is all the text behind the third comma.
    const QString rest = fields.size() > 3 ? QStringList(fields.mid(3)).join(QLatin1Char(',')).trimmed() : QString();
    if (!rest.isEmpty())
        font.italic = Number(rest) > 0;
    return font;
}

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

    m_btnAccept = quorvix::MakeOverlayButton(this, quorvix::kAcceptIcon);
    connect(m_btnAccept, &QToolButton::clicked, this, [this] { OnAccept(); });

    // The size of the box as first created; the Text tool then parks it.
    resize(176, 63);
    LoadFontSettings();
}

void CTextPreview::LoadFontSettings()
{
    m_crText = static_cast<uint32_t>(quorvix::CSettingsStore::ReadInt(QStringLiteral("FontColor"), 0));
    const QString spec = quorvix::CSettingsStore::ReadString(QStringLiteral("Font"), QStringLiteral("Arial,-13,400,0"));
    const TextFont font = ReadTextFont(spec);

    // The box shows the text four pixels taller than its point size, as its
    // font has always been built from the system's GUI font, whose height is a
    // character height.
    m_nBaseHeight = -(std::abs(font.size) + 4);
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

void CTextPreview::SetText(const QString& text) { m_edit->setPlainText(text); }

QString CTextPreview::GetText() const { return m_edit->toPlainText(); }

void CTextPreview::SetZoom(float zoom)
{
    m_fZoom = zoom;
    ApplyFont();
}

void CTextPreview::OnAccept()
{
    if (!m_onAccept)
        return;
    m_onAccept();
    hide();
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
