// Applying the ink, text and picture of the tool windows to the document.
// Each goes through the document's one edit path (CQuorvixDocument::Apply);
// what is left here is the tool windows' side. An edit the document refuses
// or whose export fails leaves the tool window with its content, so the user
// can try again.
#include "ChildView.h"

#include "DrawPreview.h"
#include "PicturePreview.h"
#include "TextPreview.h"

#include <QFile>
#include <QImageReader>

namespace {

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

int CChildView::EditPage() const
{
    return (m_nOverlayPage >= 0 ? m_nOverlayPage : GetPageNum()) + 1;
}

void CChildView::ApplyInk()
{
    if (!m_pInkOverlay) return;
    m_document.LoadSigningLibrary();
    const QString inkText = m_pInkOverlay->GetInkText();
    if (inkText.isEmpty() || !m_document.SigningLibrary().IsLoaded()) return;

    // The ink lies over the current page: changing pages closes the overlay.
    const int page = GetPageNum() + 1;
    DocumentEdit edit;
    edit.m_kind = EditKind::Ink;
    edit.m_write = [&](CSigningLibrary& library, const QString& input, const QString& output) {
        return library.InsertInk(input, output, page, 0, inkText, kSigningAuthor, QString(), QString());
    };
    const EditOutcome outcome = m_document.Apply(edit);
    if (outcome != EditOutcome::Applied && outcome != EditOutcome::Skipped) return;
    // Until the page is rendered again from the document, the rendering
    // from before the edit stays on screen: the ink stays over it as the
    // overlay showed it, so it never goes away in between.
    if (outcome == EditOutcome::Applied && Redisplay(page - 1) && IsBusy()) KeepAppliedInk(page - 1);
    delete m_pInkOverlay;
    m_pInkOverlay = nullptr;
    m_nToolMode = TOOL_HAND;
    m_rcInkFrame.SetRectEmpty();
}

void CChildView::ApplyText(bool bEvenHidden)
{
    if (!m_pTextOverlay || (!bEvenHidden && !m_pTextOverlay->isVisible())) return;
    QString text = m_pTextOverlay->GetText();
    if (text.isEmpty()) return;

    // The library takes the line breaks of the system's edit controls.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const quorvix::MmRect rc = m_rcText;
    const int page = EditPage();
    DocumentEdit edit;
    edit.m_kind = EditKind::Text;
    edit.m_write = [&](CSigningLibrary& library, const QString& input, const QString& output) {
        const quorvix::FontSetting& font = m_settings.m_font;
        return library.InsertText(input, output, rc.left, rc.top, rc.right, rc.bottom, font.face, font.points,
                                  font.bold ? 1 : 0, font.italic ? 1 : 0, font.color, page, text, kSigningAuthor);
    };
    const EditOutcome outcome = m_document.Apply(edit);
    if (outcome != EditOutcome::Applied && outcome != EditOutcome::Skipped) return;
    if (outcome == EditOutcome::Applied) Redisplay(page - 1);
    m_pTextOverlay->SetText(QString());
    m_rcText.SetRectEmpty();
    ParkOverlay(m_pTextOverlay);
}

void CChildView::ApplyPicture()
{
    // A picture hidden by Enter or Escape is still the user's to apply.
    if (!m_pPictureOverlay || !m_pPictureOverlay->HasPicture()) return;
    const TemporaryPicture png(m_pPictureOverlay->ExportPng(GetZoom()));
    if (png.Path().isEmpty()) return;
    // The insertion takes the picture's size in pixels at 100 %, as written.
    QImageReader reader(png.Path(), "png");
    const QImage picture = reader.read();
    if (picture.isNull()) return;

    const quorvix::MmRect rc = m_rcPicture;
    const int page = EditPage();
    DocumentEdit edit;
    edit.m_kind = EditKind::Picture;
    edit.m_write = [&](CSigningLibrary& library, const QString& input, const QString& output) {
        return library.InsertImage(input, output, png.Path(), 0, rc.left, rc.top, picture.width(), picture.height(),
                                   page, kSigningAuthor);
    };
    const EditOutcome outcome = m_document.Apply(edit);
    if (outcome != EditOutcome::Applied && outcome != EditOutcome::Skipped) return;
    m_pPictureOverlay->ClearPicture();
    m_rcPicture.SetRectEmpty();
    ParkOverlay(m_pPictureOverlay);
    Redisplay(page - 1);
}
