// Signing the document: the signature with its text lines and time stamp,
// and the signature slots of a signing configuration.
#include "ChildView.h"

#include "MessageBox.h"
#include "Modal.h"
#include "SignaturePreview.h"
#include "SignatureWriter.h"
#include "TimeStamp.h"
#include "TimeStampTexts.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

constexpr CmdMapEntry<CChildView> kSigningMap[] = {
    ON_COMMAND(ID_LOAD_SIGNATURE_CONFIG, &CChildView::OnLoadSignatureConfiguration),
    ON_UPDATE_COMMAND_UI(ID_LOAD_SIGNATURE_CONFIG, &CChildView::OnUpdateDocumentCommand),
    ON_COMMAND(ID_SIGN_NOW, &CChildView::OnSignNow),
    ON_COMMAND(ID_CAPTURE_SIGNATURE_TO_FILE, &CChildView::OnCaptureSignatureToFile),
    ON_UPDATE_COMMAND_UI(ID_CAPTURE_SIGNATURE_TO_FILE, &CChildView::OnUpdateCaptureSignatureToFile),
    ON_COMMAND(ID_LOAD_SIGNATURE_FROM_FILE, &CChildView::OnLoadSignatureFromFile),
    ON_UPDATE_COMMAND_UI(ID_LOAD_SIGNATURE_FROM_FILE, &CChildView::OnUpdateLoadSignatureFromFile),
};

// Pause between two signatures of a signing process.
constexpr int kNextSlotDelayMs = 1500;

// Room kept between a slot scrolled into sight and the edge of the view,
// where the view has room for it.
constexpr int kSlotMarginPx = 12;

// How far to scroll along one axis so that a span starting at `start` of
// `length` pixels lies within `room` pixels from 0. A span longer than the
// room shows its start, or its end where `endWins` (the window's marks
// stand at its top right).
int ScrollToShow(int start, int length, int room, bool endWins = false)
{
    const int margin = std::clamp((room - length) / 2, 0, kSlotMarginPx);
    int by = 0;
    if (start + length + margin > room) by = start + length + margin - room;
    if (start - by < margin && !(endWins && length > room)) by = start - margin;
    return by;
}

}  // namespace

std::span<const CmdMapEntry<CChildView>> CChildView::SigningCommandMap()
{
    return kSigningMap;
}

quorvix::TimeStampLines CChildView::MakeTimeStampLines()
{
    const quorvix::TimeStampIdentity identity{m_settings.m_bInsertIdentificator, m_settings.m_strSignatureID};
    if (!m_settings.m_bUseSntp) return quorvix::LocalClockLines(quorvix::SigningTime(), identity);
    if (!m_pTimeStamp) m_pTimeStamp = std::make_unique<quorvix::CTimeStamp>();
    quorvix::TimeStampRequest request;
    request.m_strTimeServer = m_settings.m_strTimeServer;
    request.m_identity = identity;
    request.m_nPort = quorvix::TimeServerPort();
    return m_pTimeStamp->Take(this, request);
}

quorvix::SignatureSigning CChildView::Signing()
{
    quorvix::SignatureSigning signing;
    signing.m_strKeyFile = GetKeyFilePath();
    quorvix::SignatureLineSettings& lines = signing.m_lines;
    lines.m_bInsertTimeStamp = m_settings.m_bInsertTimeStamp;
    lines.m_bInsertIdentificator = m_settings.m_bInsertIdentificator;
    lines.m_bInsertText = m_settings.m_bInsertText;
    lines.m_strSignatureID = m_settings.m_strSignatureID;
    lines.m_strSignatureText = m_settings.m_strSignatureText;
    lines.m_strSignFontFace = m_settings.m_signFont.face;
    lines.m_nSignFontSize = m_settings.m_signFont.points;
    lines.m_bSignFontBold = m_settings.m_signFont.bold;
    lines.m_bSignFontItalic = m_settings.m_signFont.italic;
    lines.m_crSignColor = m_settings.m_signFont.color;
    // The time stamp is taken only once the document has taken the
    // signature; the view may be gone by the time a stray edit runs.
    signing.m_stamp = [view = QPointer<CChildView>(this)](quorvix::SignatureRequest& stamped) {
        if (!view) return;
        const quorvix::TimeStampLines lines = view->MakeTimeStampLines();
        stamped.m_strSigningHeader = lines.m_strSigningHeader;
        stamped.m_strTimeStampLine = lines.m_strTimeStampLine;
    };
    signing.m_warn = [view = QPointer<CChildView>(this)](const QString& text) {
        quorvix::QuorvixMessageBox(view, text, win::MB_OK | win::MB_ICONWARNING);
    };
    signing.m_textOf = [view = QPointer<CChildView>(this)](const QString& key) {
        return view ? view->GetLangString(key) : quorvix::BuiltInMessage(key);
    };
    return signing;
}

void CChildView::ApplySignature(bool bEvenHidden)
{
    m_tools.Apply(ToolWindow::Signature, bEvenHidden);
}

void CChildView::OnSignatureWritten()
{
    // A signature that did not go in changes nothing: the process stays on
    // its slot and the window keeps the strokes, so the user can try again.
    if (m_signingProcess.Next()) SetTimer(IDT_NEXT_SIGNATURE_SLOT, kNextSlotDelayMs);
    quorvix::PauseSigning(100);
}

void CChildView::PlaceSignatureSlot()
{
    if (!m_signingProcess.Current()) return;
    OnSignature();
    // Settling the tool windows may have signed the pending place already;
    // the copy stays as it is whatever the questions below change.
    const quorvix::SignatureSlot* pending = m_signingProcess.Current();
    if (!m_tools.Signature() || !pending) return;
    const quorvix::SignatureSlot slot = *pending;
    const int overlayPage = m_tools.OverlayPage();
    m_tools.SetOverlayPage(slot.Page - 1);
    if (!m_signingProcess.IsCurrentPageIn(GetPageCount())) {
        quorvix::QuorvixMessageBox(this, GetLangString(QStringLiteral("VD17")), win::MB_OK | win::MB_ICONWARNING);
        m_signingProcess.Drop();
        return;
    }
    // Ink still over the page (the user kept it at the Signature tool's
    // question) belongs to this page: it is offered as any page move offers
    // it, and a refused or failed apply keeps ink, page and slot for another try.
    if (slot.Page - 1 != GetPageNum() && !OnLeavingPage()) {
        m_tools.SetOverlayPage(overlayPage);
        return;
    }
    GotoPage(slot.Page - 1);
    using quorvix::SaturatingAdd;
    // The slot's numbers come from a file: a wild one puts the window off
    // the page, it must not wrap round onto it.
    const quorvix::MmRect rc{slot.LeftMargin, slot.TopMargin, SaturatingAdd(slot.LeftMargin, slot.Width),
                             SaturatingAdd(slot.TopMargin, slot.Height)};
    m_tools.SetRect(ToolWindow::Signature, rc);
    // The user signs where the window shows: the whole of it, its marks
    // included, is brought into sight, wherever on the page the slot lies.
    const QRect at = quorvix::MmRectToView(rc, GetZoom(), Layout().Origin(), m_nLogPixelsX);
    const QSize room = viewport()->size();
    SetScrollPosition(
        QPoint(ScrollToShow(at.x(), at.width(), room.width(), true), ScrollToShow(at.y(), at.height(), room.height())));
    // The next paint lays the signature window over the slot.
    viewport()->update();
}
