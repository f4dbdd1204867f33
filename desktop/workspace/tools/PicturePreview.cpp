#include "PicturePreview.h"

#include "BrowseDialog.h"
#include "ColorLabel.h"
#include "DocumentAuthor.h"
#include "IconResources.h"
#include "OverlayLook.h"
#include "PictureFile.h"
#include "TextNumber.h"
#include "ViewSettings.h"

#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>
#include <memory>

using namespace std::string_view_literals;

const std::string_view CPicturePreview::kFilter =
    "Bitmap Files (*.bmp)\0*.bmp\0"
    "CompuServe GIF Files (*.gif)\0*.gif\0"
    "JPEG 2000 Files (*.jp2)\0*.jp2\0"
    "JPEG 2000 Codestream Files (*.jpc)\0*.jpc\0"
    "JPEG Files (*.jpg)\0*.jpg\0"
    "PCX Files (*.pcx)\0*.pcx\0"
    "PGX (Grayscale) Files (*.pgx)\0*.pgx\0"
    "Portable Network Graphics Files (*.png)\0*.png\0"
    "PNM Files (*.pnm)\0*.pnm\0"
    "Sun Rasterfiles (*.ras)\0*.ras\0"
    "Targa Image Files (*.tga)\0*.tga\0"
    "Tag Image File Format (*.tif)\0*.tif\0"
    "All Files (*.*)\0*.*\0\0"sv;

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

CPicturePreview::CPicturePreview(QWidget* parent) : QWidget(parent)
{
    m_btnOpen = quorvix::MakeOverlayButton(this, quorvix::IDI_OPEN_PICTURE, kBackground);
    m_btnAccept = quorvix::MakeOverlayButton(this, quorvix::IDI_ACCEPT, kBackground);
    connect(m_btnOpen, &CColorLabel::clicked, this, [this] { OnOpenPicture(); });
    connect(m_btnAccept, &CColorLabel::clicked, this, [this] { OnAccept(); });
    setFocusPolicy(Qt::ClickFocus);
    resize(120, 86);
    LoadSettings();
}

void CPicturePreview::LoadSettings()
{
    const quorvix::ViewSettings settings = quorvix::ReadViewSettings({});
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

QString CPicturePreview::ExportPng(float zoom)
{
    m_strExportPath.clear();
    if (!HasPicture()) return {};
    QImage exported = m_image;
    if (m_bFitPicture) {
        const double z = zoom == 0.0f ? 1.0 : double(zoom);
        int w = width();
        if (w > kIconStrip) w -= kIconStrip;
        int h = height();
        if (m_bKeepRatio) h = int(std::trunc(Ratio(m_image) * w));
        // The box's size on screen at this zoom becomes the picture's size in
        // pixels at 100 %, which is what the insertion expects.
        exported =
            quorvix::ResamplePicture(m_image, QSize(int(std::trunc(w / z)), int(std::trunc(h / z))), m_nSizeMethod);
    }
    m_strExportPath = quorvix::WritePictureExport(exported);
    return m_strExportPath;
}

std::optional<DocumentEdit> CPicturePreview::MakeEdit(const ToolEditPlace& place)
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
    CBrowseDialog dialog(true, nullptr, nullptr, quorvix::OFN_FILEMUSTEXIST, kFilter, this);
    if (dialog.DoModal() != quorvix::kBrowseOk) return;
    ClearPicture();
    m_image = quorvix::ReadPictureFile(dialog.GetPathName());
    if (HasPicture())
        UpdatePicture();
    else
        update();
}

void CPicturePreview::OnAccept()
{
    if (!m_onAccept) return;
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
        if (m_bKeepRatio) bottom = int(std::trunc(Ratio(m_image) * (right - left)));
        painter.drawImage(QRect(left, top, right - left, bottom - top), m_image);
    } else {
        painter.setClipRect(QRect(left, top, right - left, bottom - top));
        painter.drawImage(QRect(left, top, m_image.width() - left, m_image.height() - top), m_image);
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
    // Enter and Escape end the box as they end a dialog; the picture stays.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            hide();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}
