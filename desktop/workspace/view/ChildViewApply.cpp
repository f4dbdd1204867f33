// Applying the ink, text and picture of the tool windows to the working copy.
// Each edit runs one cycle: the protection guard, the export writing the
// output copy from the working copy, the output copied back on success, a
// snapshot for Undo and the modified flag. An export that fails leaves the
// tool window with its content, so the user can try again.
#include "ChildView.h"

#include "DrawPreview.h"
#include "MessageBox.h"
#include "Modal.h"
#include "PicturePreview.h"
#include "TextPreview.h"

#include <QFile>
#include <QImageReader>

namespace {

constexpr std::span<const CmdMapEntry<CChildView>> kApplyMap{};

// Every edit is signed with the program's name.
const QString kAuthor = QStringLiteral("Zelvoran Quorvix");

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

std::span<const CmdMapEntry<CChildView>> CChildView::ApplyCommandMap()
{
    return kApplyMap;
}

bool CChildView::PassProtectionGuard()
{
    const SigningInt isProtected = SigningLibrary().IsDocumentProtected(m_strWorkingCopy);
    if (!isProtected || *isProtected == 0) return true;
    quorvix::QuorvixMessageBox(this, GetLangString(QStringLiteral("VD23")), win::MB_OK | win::MB_ICONINFORMATION);
    return false;
}

int CChildView::EditPage() const
{
    return (m_nOverlayPage >= 0 ? m_nOverlayPage : GetPageNum()) + 1;
}

void CChildView::ApplyInk()
{
    if (!m_pInkOverlay) return;
    LoadSigningLibrary();
    const QString inkText = m_pInkOverlay->GetInkText();
    if (inkText.isEmpty() || !SigningLibrary().IsLoaded()) return;
    if (!PassProtectionGuard()) return;

    // The ink lies over the current page: changing pages closes the overlay.
    const int page = GetPageNum() + 1;
    const auto result = RunEditCycle([&](const QString& input, const QString& output) {
        return SigningLibrary().InsertInk(input, output, page, 0, inkText, kAuthor, QString(), QString());
    });
    if (result == CDocumentFiles::EditResult::Failed) return;
    if (result == CDocumentFiles::EditResult::Applied) RecordEdit();
    delete m_pInkOverlay;
    m_pInkOverlay = nullptr;
    m_nToolMode = TOOL_HAND;
    m_rcInkFrame.SetRectEmpty();
}

void CChildView::ApplyText(bool bEvenHidden)
{
    if (!m_pTextOverlay || (!bEvenHidden && !m_pTextOverlay->isVisible())) return;
    QString text = m_pTextOverlay->GetText();
    if (text.isEmpty() || !LoadSigningLibrary()) return;
    if (!PassProtectionGuard()) return;

    // The library takes the line breaks of the system's edit controls.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const quorvix::MmRect rc = m_rcText;
    const int page = EditPage();
    const auto result = RunEditCycle([&](const QString& input, const QString& output) {
        const quorvix::FontSetting& font = m_settings.m_font;
        return SigningLibrary().InsertText(input, output, rc.left, rc.top, rc.right, rc.bottom, font.face, font.points,
                                           font.bold ? 1 : 0, font.italic ? 1 : 0, font.color, page, text, kAuthor);
    });
    if (result == CDocumentFiles::EditResult::Failed) return;
    if (result == CDocumentFiles::EditResult::Applied) {
        // The Select tool extracts the page text again.
        m_bTextExtracted = false;
        RecordEdit();
    }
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
    if (picture.isNull() || !LoadSigningLibrary()) return;
    if (!PassProtectionGuard()) return;

    const quorvix::MmRect rc = m_rcPicture;
    const int page = EditPage();
    const auto result = RunEditCycle([&](const QString& input, const QString& output) {
        return SigningLibrary().InsertImage(input, output, png.Path(), 0, rc.left, rc.top, picture.width(),
                                            picture.height(), page, kAuthor);
    });
    if (result == CDocumentFiles::EditResult::Failed) return;
    if (result == CDocumentFiles::EditResult::Applied) m_bModified = true;
    // Even without its export the picture's road keeps a snapshot.
    m_history.Push(m_strWorkingCopy);
    m_pPictureOverlay->ClearPicture();
    m_rcPicture.SetRectEmpty();
    ParkOverlay(m_pPictureOverlay);
    Redisplay();
}
