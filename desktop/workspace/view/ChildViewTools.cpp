// The editor tools: pen, eraser, text, signature, picture, erase all and
// cancel, and the tool windows they open. Choosing a tool first settles the
// pending edits of the other tools' windows, one question each.
#include "ChildView.h"

#include "DrawPreview.h"
#include "MessageBox.h"
#include "Modal.h"
#include "PicturePreview.h"
#include "SignaturePreview.h"
#include "TextPreview.h"

namespace {

constexpr CmdMapEntry<CChildView> kToolMap[] = {
    ON_COMMAND(ID_TOOL_PEN, &CChildView::OnPen),
    ON_UPDATE_COMMAND_UI(ID_TOOL_PEN, &CChildView::OnUpdatePen),
    ON_COMMAND(ID_TOOL_ERASER, &CChildView::OnEraser),
    ON_UPDATE_COMMAND_UI(ID_TOOL_ERASER, &CChildView::OnUpdateEraser),
    ON_COMMAND(ID_TOOL_TEXT, &CChildView::OnText),
    ON_UPDATE_COMMAND_UI(ID_TOOL_TEXT, &CChildView::OnUpdateText),
    ON_COMMAND(ID_TOOL_SIGNATURE, &CChildView::OnSignature),
    ON_UPDATE_COMMAND_UI(ID_TOOL_SIGNATURE, &CChildView::OnUpdateSignature),
    ON_COMMAND(ID_TOOL_PICTURE, &CChildView::OnPicture),
    ON_UPDATE_COMMAND_UI(ID_TOOL_PICTURE, &CChildView::OnUpdatePicture),
    ON_UPDATE_COMMAND_UI(ID_SIGN_NOW, &CChildView::OnUpdateSignNow),
    ON_COMMAND(ID_ERASE_ALL, &CChildView::OnEraseAll),
    ON_UPDATE_COMMAND_UI(ID_ERASE_ALL, &CChildView::OnUpdateEraseAll),
    ON_COMMAND(ID_TOOL_CANCEL, &CChildView::OnCancelTool),
    ON_UPDATE_COMMAND_UI(ID_TOOL_CANCEL, &CChildView::OnUpdateCancelTool),
};

// Questions before an edit is lost: Yes applies, No discards, Cancel ends
// the command.
int AskToSave(CChildView& view, const char* key)
{
    return quorvix::QuorvixMessageBox(&view, view.GetLangString(QString::fromLatin1(key)),
                                      win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
}

bool IsShown(const QWidget* window)
{
    return window && window->isVisible();
}

}  // namespace

std::span<const CmdMapEntry<CChildView>> CChildView::ToolCommandMap()
{
    return kToolMap;
}

int CChildView::InkStrokeCount() const
{
    return m_pInkOverlay ? m_pInkOverlay->GetStrokes().GetCount() : 0;
}

int CChildView::SignatureStrokeCount() const
{
    return m_pSignatureOverlay ? m_pSignatureOverlay->GetStrokes().GetCount() : 0;
}

void CChildView::StopInkRetryTimers()
{
    KillTimer(IDT_PEN_RETRY);
    KillTimer(IDT_ERASER_RETRY);
}

bool CChildView::ApplyToolWindow(ToolWindow window)
{
    // Each apply empties its window once the document holds the content; a
    // refused or failed apply leaves it as it was.
    switch (window) {
        case ToolWindow::Ink:
            ApplyInk();
            return !m_pInkOverlay || m_pInkOverlay->GetStrokes().GetCount() == 0;
        case ToolWindow::Text:
            ApplyText(true);
            return !m_pTextOverlay || m_pTextOverlay->GetText().isEmpty();
        case ToolWindow::Signature:
            ApplySignature(true);
            return !m_pSignatureOverlay || m_pSignatureOverlay->GetStrokes().GetCount() == 0;
        case ToolWindow::Picture:
            ApplyPicture();
            return !m_pPictureOverlay || !m_pPictureOverlay->HasPicture();
    }
    return false;
}

// ------------------------------------------------------------- settling
//
// A window's content is applied on Yes even while the window is hidden (a
// signature closed with Esc, ink hidden by the Hand tool): the user said Yes.
// When Yes could not apply it (a protected document, a failing export), the
// command ends there and the window keeps its content, as after Cancel.

bool CChildView::SettleInkOverlay()
{
    if (!m_pInkOverlay) return true;
    if (m_pInkOverlay->GetStrokes().GetCount() == 0) {
        m_pInkOverlay->hide();
        return true;
    }
    const int answer = m_bSaveInkAuto ? win::IDYES : AskToSave(*this, "VD22");
    if (answer == win::IDCANCEL) return false;
    if (answer == win::IDYES) {
        if (!ApplyToolWindow(ToolWindow::Ink)) return false;
        Redisplay();
    } else if (m_pInkOverlay) {
        m_pInkOverlay->hide();
        m_pInkOverlay->GetStrokes().RemoveAll();
        ParkOverlay(m_pInkOverlay);
    }
    return true;
}

bool CChildView::SettleTextOverlay()
{
    if (!m_pTextOverlay) return true;
    if (!m_pTextOverlay->GetText().isEmpty()) {
        const int answer = AskToSave(*this, "VD19");
        if (answer == win::IDCANCEL) return false;
        if (answer == win::IDYES) {
            if (!ApplyToolWindow(ToolWindow::Text)) return false;
            Redisplay();
        }
    }
    if (m_pTextOverlay) {
        m_pTextOverlay->hide();
        m_pTextOverlay->SetText(QString());
        ParkOverlay(m_pTextOverlay);
    }
    return true;
}

bool CChildView::SettleSignatureOverlay()
{
    if (!m_pSignatureOverlay) return true;
    if (m_pSignatureOverlay->GetStrokes().GetCount() > 0) {
        const int answer = AskToSave(*this, "VD20");
        if (answer == win::IDCANCEL) return false;
        if (answer == win::IDYES && !ApplyToolWindow(ToolWindow::Signature)) return false;
    }
    if (m_pSignatureOverlay) {
        m_pSignatureOverlay->hide();
        m_pSignatureOverlay->GetStrokes().RemoveAll();
        ParkOverlay(m_pSignatureOverlay);
    }
    return true;
}

bool CChildView::SettlePictureOverlay()
{
    if (!m_pPictureOverlay) return true;
    if (m_pPictureOverlay->HasPicture()) {
        const int answer = AskToSave(*this, "VD21");
        if (answer == win::IDCANCEL) return false;
        if (answer == win::IDYES && !ApplyToolWindow(ToolWindow::Picture)) return false;
    }
    if (m_pPictureOverlay) {
        m_pPictureOverlay->hide();
        m_pPictureOverlay->ClearPicture();
        ParkOverlay(m_pPictureOverlay);
    }
    return true;
}

// ---------------------------------------------------------- pen, eraser

void CChildView::OpenInkOverlay(InkTool tool)
{
    StopInkRetryTimers();
    // The ink overlay's points become page points without regard to the
    // zoom, so inking starts only at exactly 100 %; the retry timer runs the
    // command again once the zoom reads 1.0.
    if (GetZoom() != 1.0f) {
        OnOriginalSize();
        SetTimer(tool == InkTool::Pen ? IDT_PEN_RETRY : IDT_ERASER_RETRY, 1000);
        return;
    }
    if (!SettleTextOverlay() || !SettleSignatureOverlay() || !SettlePictureOverlay()) return;

    // An existing ink overlay keeps its strokes: switching between Pen and
    // Eraser loses no ink.
    if (!m_pInkOverlay) {
        m_pInkOverlay = new CDrawPreview(GetImgHwnd());  // owned by the page image window
        m_pInkOverlay->show();
    }
    m_rcInkFrame = quorvix::MmRect{0, 0, m_szPage.width(), m_szPage.height()};
    PlaceInkOverlay();
    if (tool == InkTool::Pen)
        m_pInkOverlay->ShowDrawMode();
    else
        m_pInkOverlay->ShowEraseMode();
    m_nToolMode = TOOL_INK;
    m_rcSignature.SetRectEmpty();
    m_rcPicture.SetRectEmpty();
    m_rcText.SetRectEmpty();
    OnSetCursor();
    // The page repaints with the ink frame; the eraser leaves that to the
    // next paint.
    if (tool == InkTool::Pen) viewport()->update();
}

void CChildView::OnPen()
{
    OpenInkOverlay(InkTool::Pen);
}

void CChildView::OnEraser()
{
    OpenInkOverlay(InkTool::Eraser);
}

// ------------------------------------------- text, signature, picture
//
// The text, signature and picture windows paint themselves at the tool
// windows' alpha, so the page shows through them without a further step.

void CChildView::OnText()
{
    StopInkRetryTimers();
    if (!SettleInkOverlay() || !SettleSignatureOverlay() || !SettlePictureOverlay()) return;
    if (!m_pTextOverlay) {
        m_pTextOverlay = new CTextPreview(GetImgHwnd());  // owned by the page image window
        m_pTextOverlay->SetAcceptHandler([this] {
            ApplyToolWindow(ToolWindow::Text);
            Redisplay();
        });
        ParkOverlay(m_pTextOverlay);
        m_pTextOverlay->hide();
    }
    m_pTextOverlay->show();
    m_pTextOverlay->raise();
    m_rcSignature.SetRectEmpty();
    m_rcPicture.SetRectEmpty();
    m_rcText.SetRectEmpty();
    m_rcInkFrame.SetRectEmpty();
    m_nToolMode = TOOL_TEXT;
    OnSetCursor();
}

CSignaturePreview* CChildView::CreateSignatureOverlay()
{
    if (!m_pSignatureOverlay) {
        m_pSignatureOverlay = new CSignaturePreview(GetImgHwnd());  // owned by the page image window
        m_pSignatureOverlay->SetAcceptHandler([this] { ApplyToolWindow(ToolWindow::Signature); });
        ParkOverlay(m_pSignatureOverlay);
        m_pSignatureOverlay->show();
    }
    return m_pSignatureOverlay;
}

void CChildView::OnSignature()
{
    StopInkRetryTimers();
    if (!SettleInkOverlay() || !SettleTextOverlay() || !SettlePictureOverlay()) return;
    CreateSignatureOverlay()->show();
    m_pSignatureOverlay->raise();
    m_rcSignature.SetRectEmpty();
    m_rcPicture.SetRectEmpty();
    m_rcText.SetRectEmpty();
    m_rcInkFrame.SetRectEmpty();
    m_nToolMode = TOOL_SIGNATURE;
    OnSetCursor();
}

void CChildView::OnPicture()
{
    StopInkRetryTimers();
    if (!SettleInkOverlay() || !SettleTextOverlay() || !SettleSignatureOverlay()) return;
    if (!m_pPictureOverlay) {
        m_pPictureOverlay = new CPicturePreview(GetImgHwnd());  // owned by the page image window
        m_pPictureOverlay->SetAcceptHandler([this] { ApplyToolWindow(ToolWindow::Picture); });
        ParkOverlay(m_pPictureOverlay);
        m_pPictureOverlay->show();
    }
    m_pPictureOverlay->LoadSettings();
    m_pPictureOverlay->show();
    m_pPictureOverlay->raise();
    m_rcSignature.SetRectEmpty();
    m_rcPicture.SetRectEmpty();
    m_rcText.SetRectEmpty();
    m_rcInkFrame.SetRectEmpty();
    m_nToolMode = TOOL_PICTURE;
    OnSetCursor();
}

// ------------------------------------------------- erase all, cancel

void CChildView::OnEraseAll()
{
    if (m_pInkOverlay) m_pInkOverlay->Clear();
}

void CChildView::OnCancelTool()
{
    StopInkRetryTimers();
    // Pending edits go without a question. Without any window the tool in
    // force (Select, Loupe, ...) stays.
    if (m_pInkOverlay) {
        delete m_pInkOverlay;
        m_pInkOverlay = nullptr;
        m_nToolMode = TOOL_HAND;
        m_rcInkFrame.SetRectEmpty();
    }
    if (m_pTextOverlay) {
        delete m_pTextOverlay;
        m_pTextOverlay = nullptr;
        m_nToolMode = TOOL_HAND;
        m_rcText.SetRectEmpty();
    }
    if (m_pSignatureOverlay) {
        delete m_pSignatureOverlay;
        m_pSignatureOverlay = nullptr;
        m_nToolMode = TOOL_HAND;
        m_rcSignature.SetRectEmpty();
    }
    if (m_pPictureOverlay) {
        delete m_pPictureOverlay;
        m_pPictureOverlay = nullptr;
        m_nToolMode = TOOL_HAND;
        m_rcPicture.SetRectEmpty();
    }
    OnSetCursor();
    viewport()->update();
}

// --------------------------------------------------------------- updates

namespace {

// Without pages every tool item is disabled and unchecked.
bool NoPages(const CChildView& view, CCmdUI& cmdUI)
{
    if (view.GetPageCount() > 0) return false;
    cmdUI.Enable(false);
    cmdUI.SetCheck(0);
    return true;
}

}  // namespace

void CChildView::OnUpdatePen(CCmdUI& cmdUI)
{
    if (NoPages(*this, cmdUI)) return;
    cmdUI.Enable(true);
    cmdUI.SetCheck(IsShown(m_pInkOverlay) && m_pInkOverlay->GetMode() == CDrawPreview::kDrawMode);
}

void CChildView::OnUpdateEraser(CCmdUI& cmdUI)
{
    if (NoPages(*this, cmdUI)) return;
    cmdUI.Enable(true);
    cmdUI.SetCheck(IsShown(m_pInkOverlay) && m_pInkOverlay->GetMode() == CDrawPreview::kEraseMode);
}

void CChildView::OnUpdateText(CCmdUI& cmdUI)
{
    if (NoPages(*this, cmdUI)) return;
    cmdUI.Enable(true);
    cmdUI.SetCheck(IsShown(m_pTextOverlay));
}

void CChildView::OnUpdateSignature(CCmdUI& cmdUI)
{
    if (NoPages(*this, cmdUI)) return;
    cmdUI.Enable(true);
    cmdUI.SetCheck(IsShown(m_pSignatureOverlay));
}

void CChildView::OnUpdatePicture(CCmdUI& cmdUI)
{
    if (NoPages(*this, cmdUI)) return;
    cmdUI.Enable(true);
    cmdUI.SetCheck(IsShown(m_pPictureOverlay));
}

void CChildView::OnUpdateSignNow(CCmdUI& cmdUI)
{
    if (NoPages(*this, cmdUI)) return;
    cmdUI.Enable(true);
    cmdUI.SetCheck(0);
}

void CChildView::OnUpdateEraseAll(CCmdUI& cmdUI)
{
    if (NoPages(*this, cmdUI)) return;
    cmdUI.Enable(IsShown(m_pInkOverlay) && m_pInkOverlay->GetStrokes().GetCount() > 0);
    cmdUI.SetCheck(0);
}

void CChildView::OnUpdateCancelTool(CCmdUI& cmdUI)
{
    if (NoPages(*this, cmdUI)) return;
    cmdUI.Enable(IsShown(m_pInkOverlay) || IsShown(m_pTextOverlay) || IsShown(m_pSignatureOverlay) ||
                 IsShown(m_pPictureOverlay));
    cmdUI.SetCheck(0);
}
