// The tool table: one entry per tool window over the page, and what the view
// does with any of them through it (settling a window before another tool,
// applying its edit, closing it, its rectangle). The tool commands, Cancel,
// the update handlers, the mouse and the placement all go through the table,
// so a new tool window is one more entry.
#include "ChildView.h"

#include "DrawPreview.h"
#include "MessageBox.h"
#include "Modal.h"
#include "PicturePreview.h"
#include "SignaturePreview.h"
#include "TextPreview.h"
#include "ViewSeams.h"

#include <cstdlib>
#include <utility>

namespace {

// No question was asked: nothing was pending.
constexpr int kNotAsked = 0;

// Questions before an edit is lost: Yes applies, No discards, Cancel ends
// the command.
int AskToSave(CChildView& view, const char* key)
{
    return quorvix::QuorvixMessageBox(&view, view.GetLangString(QString::fromLatin1(key)),
                                      win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
}

template <class Window>
void ReplaceWindow(Window*& slot, Window* window)
{
    if (slot != window) delete slot;
    slot = window;
}

}  // namespace

std::span<const CChildView::ToolWindowEntry> CChildView::ToolWindowTable()
{
    // The tool windows are children of the page image window; each one
    // created here is freed by destroy, or by Qt with its parent.
    static const ToolWindowEntry kTable[] = {
        {
            .window = ToolWindow::Ink,
            .toolMode = TOOL_INK,
            .rect = &CChildView::m_rcInkFrame,
            .question = "VD22",
            .overlay = [](const CChildView& v) -> QWidget* { return v.m_pInkOverlay; },
            .pending = [](const CChildView& v) { return v.m_pInkOverlay->GetStrokes().GetCount() > 0; },
            .answersYes = [](const CChildView& v) { return v.m_settings.m_bSaveInkAuto; },
            .apply = [](CChildView& v) { v.ApplyInk(); },
            .redisplayAfterApply = true,
            .tidiesOnlyDiscarded = true,
            .empty = [](CChildView& v) { v.m_pInkOverlay->GetStrokes().RemoveAll(); },
            .create =
                [](CChildView& v) {
                    v.m_pInkOverlay = new CDrawPreview(v.GetImgHwnd());
                    v.m_pInkOverlay->show();
                },
            .reloadSettings = [](CChildView& v) { v.m_pInkOverlay->LoadPenSettings(); },
            .reloadsOnOpen = false,
            .destroy = [](CChildView& v) { delete std::exchange(v.m_pInkOverlay, nullptr); },
        },
        {
            .window = ToolWindow::Text,
            .toolMode = TOOL_TEXT,
            .rect = &CChildView::m_rcText,
            .question = "VD19",
            .overlay = [](const CChildView& v) -> QWidget* { return v.m_pTextOverlay; },
            .pending = [](const CChildView& v) { return !v.m_pTextOverlay->GetText().isEmpty(); },
            .answersYes = nullptr,
            .apply = [](CChildView& v) { v.ApplyText(true); },
            .redisplayAfterApply = true,
            .tidiesOnlyDiscarded = false,
            .empty = [](CChildView& v) { v.m_pTextOverlay->SetText(QString()); },
            .create =
                [](CChildView& v) {
                    v.m_pTextOverlay = new CTextPreview(v.GetImgHwnd());
                    v.m_pTextOverlay->SetAcceptHandler([&v] {
                        const int page = v.EditPage() - 1;
                        v.ApplyToolWindow(ToolWindow::Text);
                        v.Redisplay(page);
                    });
                    ParkOverlay(v.m_pTextOverlay);
                    v.m_pTextOverlay->hide();
                },
            .reloadSettings = [](CChildView& v) { v.m_pTextOverlay->LoadFontSettings(); },
            .reloadsOnOpen = false,
            .destroy = [](CChildView& v) { delete std::exchange(v.m_pTextOverlay, nullptr); },
        },
        {
            .window = ToolWindow::Signature,
            .toolMode = TOOL_SIGNATURE,
            .rect = &CChildView::m_rcSignature,
            .question = "VD20",
            .overlay = [](const CChildView& v) -> QWidget* { return v.m_pSignatureOverlay; },
            .pending = [](const CChildView& v) { return v.m_pSignatureOverlay->GetStrokes().GetCount() > 0; },
            .answersYes = nullptr,
            .apply = [](CChildView& v) { v.ApplySignature(true); },
            .redisplayAfterApply = false,
            .tidiesOnlyDiscarded = false,
            .empty = [](CChildView& v) { v.m_pSignatureOverlay->GetStrokes().RemoveAll(); },
            .create = [](CChildView& v) { v.CreateSignatureOverlay(); },
            // The signature window takes no settings.
            .reloadSettings = nullptr,
            .reloadsOnOpen = false,
            .destroy = [](CChildView& v) { delete std::exchange(v.m_pSignatureOverlay, nullptr); },
        },
        {
            .window = ToolWindow::Picture,
            .toolMode = TOOL_PICTURE,
            .rect = &CChildView::m_rcPicture,
            .question = "VD21",
            .overlay = [](const CChildView& v) -> QWidget* { return v.m_pPictureOverlay; },
            .pending = [](const CChildView& v) { return v.m_pPictureOverlay->HasPicture(); },
            .answersYes = nullptr,
            .apply = [](CChildView& v) { v.ApplyPicture(); },
            .redisplayAfterApply = false,
            .tidiesOnlyDiscarded = false,
            .empty = [](CChildView& v) { v.m_pPictureOverlay->ClearPicture(); },
            .create =
                [](CChildView& v) {
                    v.m_pPictureOverlay = new CPicturePreview(v.GetImgHwnd());
                    v.m_pPictureOverlay->SetAcceptHandler([&v] { v.ApplyToolWindow(ToolWindow::Picture); });
                    ParkOverlay(v.m_pPictureOverlay);
                    v.m_pPictureOverlay->show();
                },
            .reloadSettings = [](CChildView& v) { v.m_pPictureOverlay->LoadSettings(); },
            .reloadsOnOpen = true,
            .destroy = [](CChildView& v) { delete std::exchange(v.m_pPictureOverlay, nullptr); },
        },
    };
    return kTable;
}

const CChildView::ToolWindowEntry& CChildView::EntryOf(ToolWindow window)
{
    for (const ToolWindowEntry& entry : ToolWindowTable())
        if (entry.window == window) return entry;
    // Every tool window has its entry.
    std::abort();
}

const CChildView::ToolWindowEntry* CChildView::RectangleToolEntry(int toolMode)
{
    // The ink overlay covers the whole page and has no rectangle to drag.
    if (toolMode == TOOL_INK) return nullptr;
    for (const ToolWindowEntry& entry : ToolWindowTable())
        if (entry.toolMode == toolMode) return &entry;
    return nullptr;
}

// ------------------------------------------------------------- state

QWidget* CChildView::ToolWindowOf(ToolWindow window) const
{
    return EntryOf(window).overlay(*this);
}

void CChildView::SetToolWindow(CDrawPreview* overlay)
{
    ReplaceWindow(m_pInkOverlay, overlay);
}

void CChildView::SetToolWindow(CTextPreview* overlay)
{
    ReplaceWindow(m_pTextOverlay, overlay);
}

void CChildView::SetToolWindow(CSignaturePreview* overlay)
{
    ReplaceWindow(m_pSignatureOverlay, overlay);
}

void CChildView::SetToolWindow(CPicturePreview* overlay)
{
    ReplaceWindow(m_pPictureOverlay, overlay);
}

quorvix::MmRect CChildView::ToolRect(ToolWindow window) const
{
    return this->*EntryOf(window).rect;
}

void CChildView::SetToolRect(ToolWindow window, const quorvix::MmRect& rc)
{
    this->*EntryOf(window).rect = rc;
}

void CChildView::EmptyToolRects()
{
    for (const ToolWindowEntry& entry : ToolWindowTable()) (this->*entry.rect).SetRectEmpty();
}

void CChildView::CloseToolWindow(ToolWindow window)
{
    EntryOf(window).destroy(*this);
}

void CChildView::CloseToolWindowsOfDocument()
{
    StopInkRetryTimers();
    for (const ToolWindowEntry& entry : ToolWindowTable()) entry.destroy(*this);
    EmptyToolRects();
    m_nOverlayPage = -1;
    m_bDragging = false;
    // Loupe and Select stay in force; a tool whose window went would leave
    // no tool button pressed.
    if (m_nToolMode != TOOL_LOUPE && m_nToolMode != TOOL_SELECT) m_nToolMode = TOOL_HAND;
    DropAppliedInk();
    OnSetCursor();
    viewport()->update();
}

// ------------------------------------------------------------- applying

bool CChildView::ApplyToolWindow(ToolWindow window)
{
    return quorvix::Seam<quorvix::IToolWindowApply>::Get().Apply(*this, window);
}

bool CChildView::ApplyToolWindowToDocument(ToolWindow window)
{
    // Each apply empties its window once the document holds the content; a
    // refused or failed apply leaves it as it was.
    const ToolWindowEntry& entry = EntryOf(window);
    entry.apply(*this);
    return !entry.overlay(*this) || !entry.pending(*this);
}

// ------------------------------------------------------------- settling
//
// A window's content is applied on Yes even while the window is hidden (a
// signature closed with Esc, ink hidden by the Hand tool): the user said Yes.
// When Yes could not apply it (a protected document, a failing export), the
// command ends there and the window keeps its content, as after Cancel.

bool CChildView::SettleToolWindow(ToolWindow window)
{
    const ToolWindowEntry& entry = EntryOf(window);
    if (!entry.overlay(*this)) return true;
    int answer = kNotAsked;
    if (entry.pending(*this)) {
        answer = entry.answersYes && entry.answersYes(*this) ? win::IDYES : AskToSave(*this, entry.question);
        if (answer == win::IDCANCEL) return false;
        if (answer == win::IDYES) {
            // Ink lies over the page shown, the other windows over the page
            // they were drawn on.
            const int page = window == ToolWindow::Ink ? GetPageNum() : EditPage() - 1;
            if (!ApplyToolWindow(window)) return false;
            if (entry.redisplayAfterApply) Redisplay(page);
        }
    }
    // Applying may have closed the window.
    QWidget* overlay = entry.overlay(*this);
    if (!overlay) return true;
    if (entry.tidiesOnlyDiscarded && answer != win::IDNO) {
        if (answer == kNotAsked) overlay->hide();
        return true;
    }
    overlay->hide();
    entry.empty(*this);
    ParkOverlay(overlay);
    return true;
}

bool CChildView::SettleOtherToolWindows(ToolWindow window)
{
    for (const ToolWindowEntry& entry : ToolWindowTable())
        if (entry.window != window && !SettleToolWindow(entry.window)) return false;
    return true;
}
