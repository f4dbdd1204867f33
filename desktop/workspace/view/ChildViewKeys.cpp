// Key releases while the signature window shows: Esc, Enter and Backspace
// reach it from the view too, so the user need not click into it first.
#include "ChildView.h"

#include "SignaturePreview.h"

#include <QApplication>

void CChildView::OnKeyUp(int key, Qt::KeyboardModifiers)
{
    CSignaturePreview* signature = m_tools.Signature();
    if (!signature || !signature->isVisible()) return;
    // The window handles its own keys while it has the focus; each release
    // is acted on once.
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == signature || signature->isAncestorOf(focus))) return;
    switch (key) {
        case Qt::Key_Escape:
            signature->OnClose();
            setFocus();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            signature->OnAccept();
            setFocus();
            break;
        case Qt::Key_Backspace:
            signature->Clear();
            setFocus();
            break;
        default:
            break;
    }
}
