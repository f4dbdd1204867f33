#pragma once
// What the document view asks of the window it sits in: the status bar's
// panes, the toolbar's page box, the key file found beside the program and
// the closing question. The main frame answers; a view without one (a view
// made alone) asks nobody and goes on without.
#include "CommandIds.h"

#include <QEvent>
#include <QString>

class IViewHost {
public:
    virtual ~IViewHost() = default;

    // The text of the status pane with that id; no pane, nothing happens.
    virtual void SetStatusPaneText(UINT nPaneID, const QString& text) = 0;
    // The page box shows the current page ("-1" changes nothing).
    virtual void SetPageEditText(const QString& text) = 0;
    // Sizes the page box for a document of pageCount pages.
    virtual void FitPageEdit(int pageCount) = 0;
    // The key file found beside the program at start; "" without one.
    virtual const QString& GetKeyFilePath() const = 0;
    // The closing question about the view's unsaved work, in the interface
    // language; true when the caller may go on (see IDocumentView).
    virtual bool SaveModified() = 0;
};

namespace quorvix {
// What the status bar's zoom pane shows for a zoom (1.0 is 100 %), from the
// start and after every change alike.
inline QString ZoomPaneText(double zoom)
{
    return QString::asprintf("%.0f %%", zoom * 100.0);
}
}  // namespace quorvix

// Message 1136, sent to the host's window: it answers with the zero-based
// page typed in the page box, or -1.
class GetPageNumberEvent : public QEvent {
public:
    GetPageNumberEvent() : QEvent(static_cast<QEvent::Type>(WM_GET_PAGE_NUMBER)) {}
    int m_nResult = -1;
};
