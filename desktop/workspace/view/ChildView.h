#pragma once
// The one document view of the desktop program. On top of the page view it
// does what the mouse does in each tool mode, places the tool windows (ink,
// text, signature, picture) over the page after every paint, runs the page,
// zoom and tool commands, reads the settings, feeds the status bar and runs
// the view's timers. What the tool windows hold and the tool in force are the
// tool controller's (ToolController.h); the open document is
// CQuorvixDocument. Every other concern (opening and saving, protection and
// validation, hand-over, signature files, signing) is a command target of its
// own, chained after the view, working over the document, the controller, the
// signing process and the view's page area (PageArea.h).
#include "CPagrelo.h"
#include "DocumentCommands.h"
#include "DocumentView.h"
#include "HandOverCommands.h"
#include "PageArea.h"
#include "ProtectionCommands.h"
#include "QuorvixDocument.h"
#include "SignatureFileCommands.h"
#include "SigningCommands.h"
#include "SigningProcess.h"
#include "ToolController.h"
#include "ViewSettings.h"

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class IViewHost;
class QDialog;
class QMenu;
class QTimer;

class CChildView : public CPagrelo,
                   public IDocumentView,
                   private IDocumentMessages,
                   private IToolHost,
                   private IPageArea {
    Q_OBJECT
public:
    // Timers of the view, by id.
    static constexpr int IDT_PEN_RETRY = 1;
    static constexpr int IDT_ERASER_RETRY = 2;
    static constexpr int IDT_INK_REPOSITION = 4;

    // The context menu's one command.
    static constexpr UINT ID_CONTEXT_COPY = 32816;

    // host: the window the view sits in (the main frame), asked for its
    // status bar, page box, key file and closing question; none for a view
    // made alone.
    explicit CChildView(QWidget* parent = nullptr, IViewHost* host = nullptr);
    ~CChildView() override;

    // --- what the main frame asks of the view ---
    QWidget* GetWidget() override { return this; }
    void OnInitialUpdate() override;
    void OpenDocument(const QString& path) override { m_documentCommands.OpenDocument(path); }
    bool SaveOnClose() override { return m_documentCommands.SaveOnClose(); }
    bool IsModified() const override { return m_document.IsModified(); }
    bool HasPendingContent() const override { return m_tools.HasPendingContent(); }
    bool SettleToolWork() override { return m_tools.SettleBeforeDocumentCommand(); }
    QString GetWorkingCopyPath() const override { return m_document.GetWorkingCopy(); }
    void DeleteOutputCopy() override { m_document.DeleteOutputCopy(); }
    void ArmOverlayTimer() override;
    void StopWinProc() override { CPagrelo::StopWinProc(); }
    void OnDeviceText(const QString& text) override;

    // --- settings (ChildViewSettings.cpp) ---
    // Reads the settings the document commands use from the store.
    void LoadSettings();
    // The settings as last read (the tool controller's too).
    const quorvix::ViewSettings& Settings() const override { return m_settings; }

    // --- status bar (ChildView.cpp) ---
    // A message text of the language, by key (built-in English while English).
    QString GetLangString(const QString& key) const;

    // --- placement of the tool windows (ChildViewPlacement.cpp) ---
    // Where the ink window belongs: over the whole page as shown now. Every
    // placement of the ink window goes through this.
    QRect InkOverlayRect() const;

    // The open document: its copies, history, signing library and flags.
    // Every edit goes through its Apply; the view shows the result.
    CQuorvixDocument& Document() { return m_document; }
    // The tool windows and the tool in force.
    CToolController& Tools() { return m_tools; }

    // --- page view hooks ---
    // The page view shows the private working copy; the user knows the
    // document by the file they opened.
    QString GetDocumentName() const override;
    void OnPageCountChanged(int count) override;
    void OnPageChanged(int page) override;
    void OnBusy(bool busy) override;
    // The page view turns the page by itself: pending ink is applied to the
    // page it was drawn on or dropped, as the user answers, and the hand
    // tool follows; a failed apply keeps the page.
    bool OnLeavingPage() override;
    void OnLButtonDown(const PageMouse& mouse) override;
    void OnLButtonUp(const PageMouse& mouse) override;
    void OnRButtonDown(const PageMouse& mouse) override;
    void OnRButtonUp(const PageMouse& mouse) override;
    void OnMouseMove(const PageMouse& mouse) override;
    void OnPageDrawn(QPainter& painter, QPoint origin, const QRect& pageRect, QSize pageSize, QSizeF resolution,
                     int page) override;
    bool OnMouseWheel(Qt::KeyboardModifiers modifiers, int delta, QPoint viewPoint) override;
    void OnKeyUp(int key, Qt::KeyboardModifiers modifiers) override;
    void OnSize(QSize size) override;

private:
    // The tool modes, as the view's own code names them.
    using enum CToolController::Mode;

    // The view's own commands, joined into its map; the concerns' targets
    // follow it in the routing.
    void BuildCommandMap();
    static std::span<const CmdMapEntry<CChildView>> CoreCommandMap();
    static std::span<const CmdMapEntry<CChildView>> NavigationCommandMap();
    static std::span<const CmdMapEntry<CChildView>> PagesCommandMap();
    static std::span<const CmdMapEntry<CChildView>> ToolCommandMap();

    // --- commands that go straight to the page view (ChildView.cpp) ---
    // A print that did not come about is told: the printer or the disk
    // took not all of it.
    void OnPrint();
    // The text of the page or of every page, saved where the user says
    // (ChildViewPageText.cpp); a text that cannot be written is told.
    void OnSavePageText();
    void OnSaveDocText();
    void OnCopyAsBitmap() { CopyAsBitmap(); }
    void OnFindNext() { FindNext(); }
    // Enabled while the document has pages, never checked: the update handler
    // of every command that needs a document.
    void OnUpdateDocumentCommand(CCmdUI& cmdUI);
    void OnSettings();

    // --- status bar (ChildView.cpp) ---
    void SetStatusPane(UINT nPaneID, const QString& text);
    // The zoom pane: "%.0f %%" of the zoom.
    void UpdateZoomPane();
    // Message 1136: the zero-based page typed in the main toolbar's page box,
    // -1 when the box is empty or there is no host.
    int AskPageNumber();

    // --- timers (ChildViewTimers.cpp) ---
    // Each timer is a child QTimer of the view named "ViewTimer" and its id.
    void SetTimer(int nIDEvent, int elapseMs);
    void KillTimer(int nIDEvent);
    void OnTimer(int nIDEvent);

    // --- placement of the tool windows (ChildViewPlacement.cpp) ---
    // One line on standard error when the first rendered page is painted,
    // only while QUORVIX_REPORT_FIRST_PAGE is set.
    void ReportFirstPage() const;
    void PlaceInkOverlay();
    // The page height in millimetres as last drawn.
    double PageHeightMm() const;

    // --- navigation, zoom and view tools (ChildViewNavigation.cpp) ---
    // Every change of the zoom goes through here: the ink window settled
    // and closed first, then the zoom and its pane. False when the user
    // answered Cancel: the zoom stays.
    bool ChangeZoom(double zoom);
    void OnZoomIn();
    void OnZoomOut();
    void OnOriginalSize();
    void OnHandTool();
    void OnLoupe();
    void OnSelectTool();
    void OnCustomZoom();
    void OnEditFind();
    void OnUpdateZoomIn(CCmdUI& cmdUI);
    void OnUpdateZoomOut(CCmdUI& cmdUI);
    void OnUpdateOriginalSize(CCmdUI& cmdUI);
    void OnUpdateHandTool(CCmdUI& cmdUI);
    void OnUpdateLoupe(CCmdUI& cmdUI);
    void OnUpdateSelectTool(CCmdUI& cmdUI);
    // The context menu of the select tool, through its seam (ViewSeams.h);
    // returns the chosen command, 0 for none.
    UINT TrackContextMenu(QPoint globalPos);

    // --- page navigation (ChildViewPages.cpp) ---
    void OnFirstPage();
    void OnPreviousPage();
    void OnNextPage();
    void OnLastPage();
    void OnGotoPage();
    void OnPreviousView();
    void OnNextView();
    void OnUpdateFirstPrevPage(CCmdUI& cmdUI);
    void OnUpdateNextLastPage(CCmdUI& cmdUI);
    // Before the page view moves: every window's pending work asked about
    // for the page it lies on, then the hand tool, no rectangles, and every
    // window closed. False when the user answered Cancel.
    bool LeavePage();

    // --- the cursor (ChildViewMouse.cpp) ---
    // Sets the cursor of the page image window for the tool mode.
    void OnSetCursor();

    // --- editor tools (ChildViewTools.cpp) ---
    // Run again by the retry timers once the zoom reads exactly 1.0.
    void OnPen();
    void OnEraser();
    void OnText();
    void OnSignature();
    void OnPicture();
    void OnEraseAll();
    void OnCancelTool();
    void OnUpdatePen(CCmdUI& cmdUI);
    void OnUpdateEraser(CCmdUI& cmdUI);
    void OnUpdateText(CCmdUI& cmdUI);
    void OnUpdateSignature(CCmdUI& cmdUI);
    void OnUpdatePicture(CCmdUI& cmdUI);
    void OnUpdateSignNow(CCmdUI& cmdUI);
    void OnUpdateEraseAll(CCmdUI& cmdUI);
    void OnUpdateCancelTool(CCmdUI& cmdUI);
    // The Pen and Eraser retries wait for the zoom to reach 100 %; every other
    // tool command, Cancel, zooming and opening a document end the wait.
    void StopInkRetryTimers();

    // --- what the commands of the concerns ask of the page area ---
    int PageCount() const override { return GetPageCount(); }
    bool MoveToPage(int page) override;
    void RedisplayDocument() override { Redisplay(); }
    void RedisplayHistory() override;
    void ScrollIntoSight(const quorvix::MmRect& rc) override;
    bool ShowFile(const QString& file) override { return LoadFile(file); }
    bool ShowReading(const QString& file, std::shared_ptr<pageview::PageDocument> reading) override
    {
        return LoadFile(file, std::move(reading));
    }
    void ReadFileAgain() override { Redisplay(kNoPage); }
    void StopToolWaits() override { StopInkRetryTimers(); }
    void LeaveDocument() override { CloseToolWindowsOfDocument(); }

    void LoadCursors();
    QTimer& ViewTimer(int nIDEvent);
    // Hand, loupe and select (the controller's rules), with text selection
    // for Select; false when the user answered Cancel.
    bool SetViewTool(int toolMode);
    void UpdateToolCheck(CCmdUI& cmdUI, int toolMode);
    // Pen and Eraser: the ink window over the page at 100 %.
    void OpenInkOverlay(CToolController::InkMode mode);
    // Text, Signature and Picture.
    void OpenRectangleTool(ToolWindow window);
    // The page view asks the program's own chooser where text goes.
    void UseTextChooser();
    // Runs one of the page view's text saves and tells a failed write.
    void SaveText(bool (CPagrelo::*save)());
    // Another document takes the page: nothing of the old one stays in the
    // tool windows, and no drag or wait of the old one goes on.
    void CloseToolWindowsOfDocument();
    // Inside the page as last drawn, in page points.
    bool PagePointBoundsContain(QPointF pagePoint) const;
    void PlaceRectangleOverlays(int page);
    void DrawInkFrame(QPainter& painter, QPoint origin, const QRect& pageRect);
    // The ink overlay's strokes as it shows them, kept to be painted over
    // the page while the page is read and rendered again with the ink.
    void KeepAppliedInk(int page);
    void DrawAppliedInk(QPainter& painter, QPoint origin, const QRect& pageRect, int page);
    // Repaints the page without it, when there was some.
    void DropAppliedInk();

    // --- what the tool controller asks of the view ---
    QWidget& ToolWindowParent() override { return *GetImgHwnd(); }
    int ShownPage() const override { return GetPageNum(); }
    float ShownZoom() const override { return GetZoom(); }
    void ShowEditedPage(ToolWindow window, int page) override;
    quorvix::SignatureSigning Signing() override { return m_signing.Signing(); }

    // Cursors.
    QCursor m_hCursorGrab;
    QCursor m_hCursorHand;
    QCursor m_hCursorLoupe;
    QCursor m_hCursorPencil;
    QCursor m_hCursorCross;
    QCursor m_hCursorArrow;
    QCursor m_hCursorIBeam;

    // Mouse.
    QPoint m_ptDragStart;  // page image window position where a rectangle drag began
    QPointF m_ptPanStart;  // page point where a hand pan began
    QPoint m_ptDragLast;   // page image window position at the previous drag step
    bool m_bDragging = false;
    bool m_bPanning = false;

    // Ink just applied, over the page it went to at the zoom it was drawn
    // at, until that page is shown again from the document; null while none.
    QImage m_appliedInk;
    int m_nAppliedInkPage = -1;
    float m_fAppliedInkZoom = 0;

    // The page as last drawn.
    QSize m_szPage;             // page size in pixels
    QSizeF m_szPageResolution;  // pixels per inch (96 x zoom)
    int m_nLogPixelsX = quorvix::kLogPixels;

    // Settings.
    quorvix::ViewSettings m_settings;
    // The document's messages, in the interface language over the view.
    int ShowDocumentMessage(const QString& key, unsigned flags) override;
    void ShowLibraryWarning(const QString& text) override;
    bool m_bInitialUpdateDone = false;
    // Where the text chooser's last answer went; "" after a cancel. Shared
    // with the chooser, which the page view owns.
    std::shared_ptr<QString> m_pTextTarget = std::make_shared<QString>();

    // The open document (ChildViewDocument.cpp).
    CQuorvixDocument m_document;
    // The tool windows and the tool in force; after the document it edits,
    // and gone before the page image window its windows lie in.
    CToolController m_tools{*this, m_document, *this};

    // The signing process the view shows.
    quorvix::CSigningProcess m_signingProcess;

    // The concerns' command targets, chained after the view in this order,
    // over what the view owns above; gone before it.
    IViewHost* m_pHost = nullptr;
    ConcernParts m_parts{m_document, m_tools, m_signingProcess, *this, m_settings, *this, *this, m_pHost};
    CProtectionCommands m_protection{m_parts};
    CDocumentCommands m_documentCommands{m_parts, m_protection};
    CHandOverCommands m_handOver{m_parts, m_protection};
    CSignatureFileCommands m_signatureFiles{m_parts};
    CSigningCommands m_signing{m_parts};
};
