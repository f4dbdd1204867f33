// Signing the document: the signature with its text lines and time stamp,
// and the signature slots of a signing configuration.
#include "ChildView.h"

#include "MessageBox.h"
#include "Modal.h"
#include "SignaturePreview.h"
#include "SignatureWriter.h"
#include "TimeStamp.h"
#include "TimeStampTexts.h"

#include <ctime>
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

}  // namespace

std::span<const CmdMapEntry<CChildView>> CChildView::SigningCommandMap()
{
    return kSigningMap;
}

void CChildView::MakeTimeStampLines()
{
    const quorvix::TimeStampIdentity identity{m_settings.m_bInsertIdentificator, m_settings.m_strSignatureID};
    quorvix::TimeStampLines lines;
    if (m_settings.m_bUseSntp) {
        if (!m_pTimeStamp) m_pTimeStamp = std::make_unique<quorvix::CTimeStamp>();
        quorvix::TimeStampRequest request;
        request.m_strTimeServer = m_settings.m_strTimeServer;
        request.m_identity = identity;
        request.m_strLanguage = m_strLanguage;
        request.m_nPort = quorvix::TimeServerPort();
        lines = m_pTimeStamp->Take(this, request);
    } else {
        lines = quorvix::LocalClockLines(std::time(nullptr), identity);
    }
    m_strSigningHeader = lines.m_strSigningHeader;
    m_strTimeStampLine = lines.m_strTimeStampLine;
}

void CChildView::ApplySignature(bool bEvenHidden)
{
    CSignaturePreview* signature = m_tools.Signature();
    if (!signature || (!bEvenHidden && !signature->isVisible())) return;
    viewport()->repaint();
    const QString inkText = signature->GetInkText();
    if (inkText.isEmpty()) return;

    quorvix::SignatureRequest request;
    request.m_strInkText = inkText;
    request.m_strKeyFile = GetKeyFilePath();
    // The signature goes where its rectangle was drawn, whichever page shows now.
    request.m_nPage = m_tools.EditPage();
    request.m_rcSignature = m_tools.Rect(ToolWindow::Signature);
    request.m_lines.m_bInsertTimeStamp = m_settings.m_bInsertTimeStamp;
    request.m_lines.m_bInsertIdentificator = m_settings.m_bInsertIdentificator;
    request.m_lines.m_bInsertText = m_settings.m_bInsertText;
    request.m_lines.m_strSignatureID = m_settings.m_strSignatureID;
    request.m_lines.m_strSignatureText = m_settings.m_strSignatureText;
    request.m_lines.m_strSignFontFace = m_settings.m_signFont.face;
    request.m_lines.m_nSignFontSize = m_settings.m_signFont.points;
    request.m_lines.m_bSignFontBold = m_settings.m_signFont.bold;
    request.m_lines.m_bSignFontItalic = m_settings.m_signFont.italic;
    request.m_lines.m_crSignColor = m_settings.m_signFont.color;

    // The time stamp is taken only once the document has taken the
    // signature. A signature that did not go in changes nothing: the
    // document is not signed, the process stays on its slot and the window
    // keeps the strokes, so the user can try again (a protected document
    // has told the user why).
    const quorvix::SignatureOutcome outcome = quorvix::WriteSignature(
        m_document, request,
        [this](quorvix::SignatureRequest& stamped) {
            MakeTimeStampLines();
            stamped.m_strSigningHeader = m_strSigningHeader;
            stamped.m_strTimeStampLine = m_strTimeStampLine;
        },
        this);
    if (outcome != quorvix::SignatureOutcome::Signed) return;

    if (m_nCurrentSlot >= 0 && !m_slots.empty()) {
        ++m_nCurrentSlot;
        if (m_nCurrentSlot < static_cast<int>(m_slots.size()))
            SetTimer(IDT_NEXT_SIGNATURE_SLOT, kNextSlotDelayMs);
        else
            m_nCurrentSlot = -1;
    }

    if (m_tools.Signature()) {
        m_tools.Signature()->EmptyContent();
        ParkToolWindow(*m_tools.Signature());
    }
    m_tools.SetRect(ToolWindow::Signature, {});
    quorvix::PauseSigning(100);
    Redisplay();
}

void CChildView::BeginSigningProcess(std::vector<quorvix::SignatureSlot> signatureSlots)
{
    m_slots = std::move(signatureSlots);
    m_nCurrentSlot = m_slots.empty() ? -1 : 0;
}

void CChildView::PlaceSignatureSlot()
{
    PlaceSlot(false);
}

void CChildView::PlaceSlot(bool bScrollBelowSlot)
{
    if (m_nCurrentSlot < 0 || m_slots.empty() || m_nCurrentSlot >= static_cast<int>(m_slots.size())) return;
    OnSignature();
    if (!m_tools.Signature()) return;
    const quorvix::SignatureSlot slot = m_slots[static_cast<size_t>(m_nCurrentSlot)];
    const int overlayPage = m_tools.OverlayPage();
    m_tools.SetOverlayPage(slot.Page - 1);
    if (slot.Page < 1 || slot.Page > GetPageCount()) {
        quorvix::QuorvixMessageBox(this, GetLangString(QStringLiteral("VD17")), win::MB_OK | win::MB_ICONWARNING);
        m_slots.clear();
        m_nCurrentSlot = -1;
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
    if (bScrollBelowSlot) SetScrollPosition(QPoint(0, SaturatingAdd(SaturatingAdd(slot.TopMargin, slot.Height), 20)));
    // The slot's numbers come from a file: a wild one puts the window off
    // the page, it must not wrap round onto it.
    m_tools.SetRect(ToolWindow::Signature, {slot.LeftMargin, slot.TopMargin, SaturatingAdd(slot.LeftMargin, slot.Width),
                                            SaturatingAdd(slot.TopMargin, slot.Height)});
    // The next paint lays the signature window over the slot.
    viewport()->update();
}
