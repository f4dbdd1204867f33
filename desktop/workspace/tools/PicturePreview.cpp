#include "PicturePreview.h"

#include "ColorLabel.h"
#include "DocumentAuthor.h"
#include "IconResources.h"
#include "InterfaceLanguage.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "Modal.h"
#include "OverlayLook.h"
#include "PictureChooser.h"
#include "PictureFile.h"
#include "TextNumber.h"
#include "ViewSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>
#include <memory>

namespace {

// The icons sit in a strip this wide at the right of the box.
constexpr int kIconStrip = 30;

// A picture width of zero counts as one in every ratio.
double Ratio(const QImage& picture)
{
    return double(picture.height()) / std::max(1, picture.width());
}

// The PNG to insert is deleted however the insertion ends.
class TemporaryPicture {
public:
    explicit TemporaryPicture(QString path) : m_path(std::move(path)) {}
    ~TemporaryPicture()
    {
        if (!m_path.isEmpty()) QFile::remove(m_path);
    }
    TemporaryPicture(const TemporaryPicture&) = delete;
    TemporaryPicture& operator=(const TemporaryPicture&) = delete;
    const QString& Path() const { return m_path; }

private:
    QString m_path;
};

}  // namespace

CPicturePreview::CPicturePreview(QWidget* parent, PictureContent& content, const quorvix::ViewSettings& settings)
    : QWidget(parent),
      m_content(content),
      m_reading([this](const QString& path, const QImage& picture) { OnPictureRead(path, picture); })
{
    m_btnOpen = quorvix::MakeOverlayButton(this, quorvix::IDI_OPEN_PICTURE, kBackground);
    m_btnAccept = quorvix::MakeOverlayButton(this, quorvix::IDI_ACCEPT, kBackground);
    connect(m_btnOpen, &CColorLabel::clicked, this, [this] { OnOpenPicture(); });
    connect(m_btnAccept, &CColorLabel::clicked, this, [this] { OnAccept(); });
    setFocusPolicy(Qt::ClickFocus);
    resize(120, 86);
    LoadSettings(settings);
}

void CPicturePreview::LoadSettings(const quorvix::ViewSettings& settings)
{
    m_bFitPicture = settings.m_bFitPicture;
    m_bKeepRatio = settings.m_bKeepRatio;
    // The settings page stores the chosen line of its list ("0 - Bilinear").
    m_nSizeMethod = quorvix::TextToLong(settings.m_strSizeMethod.toStdString());
    if (HasPicture()) UpdatePicture();
}

void CPicturePreview::UpdatePicture()
{
    update();
}

void CPicturePreview::ClearPicture()
{
    // A picture still being read would come in after the box was emptied.
    StopReading();
    m_content.Clear();
    update();
}

QString CPicturePreview::ExportPng(float zoom)
{
    m_strExportPath.clear();
    if (!HasPicture()) return {};
    QImage exported = m_content.picture;
    if (m_bFitPicture) {
        const double z = zoom == 0.0f ? 1.0 : double(zoom);
        int w = width();
        if (w > kIconStrip) w -= kIconStrip;
        int h = height();
        if (m_bKeepRatio) h = int(std::trunc(Ratio(m_content.picture) * w));
        // The box's size on screen at this zoom becomes the picture's size in
        // pixels at 100 %, which is what the insertion expects.
        exported = quorvix::ResamplePicture(m_content.picture, QSize(int(std::trunc(w / z)), int(std::trunc(h / z))),
                                            m_nSizeMethod);
    }
    m_strExportPath = quorvix::WritePictureExport(exported);
    return m_strExportPath;
}

ToolEdit CPicturePreview::MakeEdit(const ToolEditPlace& place)
{
    auto png = std::make_shared<const TemporaryPicture>(ExportPng(place.zoom));
    if (png->Path().isEmpty()) return std::nullopt;
    // The insertion takes the picture's size in pixels at 100 %, as written.
    QImageReader reader(png->Path(), "png");
    const QSize size = reader.read().size();
    if (size.isEmpty()) return std::nullopt;
    DocumentEdit edit;
    edit.m_kind = EditKind::Picture;
    edit.m_write = [png, size, place](CSigningLibrary& library, const QString& input, const QString& output) {
        return library.InsertImage(input, output, png->Path(), 0, place.rect.left, place.rect.top, size.width(),
                                   size.height(), place.page, quorvix::kDocumentAuthor);
    };
    return edit;
}

void CPicturePreview::OnOpenPicture()
{
    const std::optional<QString> path = quorvix::ChoosePictureFile(this);
    if (!path) return;
    // The picture shown stays until the chosen one is read: a file that is
    // no picture must not take it away.
    m_reading.Start(*path);
    setCursor(Qt::BusyCursor);
}

void CPicturePreview::OnPictureRead(const QString& path, const QImage& picture)
{
    unsetCursor();
    if (picture.isNull()) {
        const QString text =
            quorvix::FillIn(quorvix::InterfaceMessage(QStringLiteral("PF1")), QFileInfo(path).fileName());
        quorvix::QuorvixMessageBox(this, text, win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    m_content.picture = picture;
    UpdatePicture();
}

void CPicturePreview::StopReading()
{
    if (!m_reading.IsReading()) return;
    m_reading.GiveUp();
    unsetCursor();
}

void CPicturePreview::OnAccept()
{
    if (!m_onAccept) return;
    // What is accepted is the picture shown.
    StopReading();
    m_onAccept();
    // A picture the view could not insert stays in the box for another try.
    if (!HasPicture()) hide();
}

void CPicturePreview::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    quorvix::PaintOverlayFrame(painter, rect(), kBackground);
    if (!HasPicture()) return;
    // The picture area, as edges: inside the frame, left of the icons.
    const int left = 1;
    const int top = 1;
    const int right = width() - kIconStrip;
    int bottom = height() - 1;
    painter.setOpacity(quorvix::kOverlayAlpha / 255.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_bFitPicture) {
        if (m_bKeepRatio) bottom = int(std::trunc(Ratio(m_content.picture) * (right - left)));
        painter.drawImage(QRect(left, top, right - left, bottom - top), m_content.picture);
    } else {
        painter.setClipRect(QRect(left, top, right - left, bottom - top));
        painter.drawImage(QRect(left, top, m_content.picture.width() - left, m_content.picture.height() - top),
                          m_content.picture);
    }
}

void CPicturePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
    const int x = rect().right() + 1 - 27;
    m_btnOpen->setGeometry(x, 3, 24, 24);
    m_btnAccept->setGeometry(x, 30, 24, 24);
}

void CPicturePreview::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape end the box as they end a dialog: it hides, and the
    // picture and its box stay the user's work, shown again by the Picture
    // tool and asked about before anything would lose it. While a picture is
    // read, Escape gives up the reading alone.
    switch (event->key()) {
        case Qt::Key_Escape:
            if (m_reading.IsReading()) {
                StopReading();
                return;
            }
            hide();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            hide();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}
