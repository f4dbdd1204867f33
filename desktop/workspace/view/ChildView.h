#pragma once
// The one document view of the desktop program. On top of the page view it
// does what the mouse does in each tool mode, places the tool windows (ink,
// text, signature, picture) over the page after every paint, reads the
// settings the document commands use, feeds the status bar and runs the
// view's timers. What the tool windows hold and the tool in force are the
// tool controller's (ToolController.h); the open document is
// CQuorvixDocument. The commands live in files of their own, one concern
// each; their tables are joined into one command map.
#include "CPagrelo.h"
#include "DocumentView.h"
#include "PageMillimetres.h"
#include "PasswordDlg.h"
#include "QuorvixDocument.h"
#include "SigningProcess.h"
#include "TimeStamp.h"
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

class CChildView : public CPagrelo, public IDocumentView, private IDocumentMessages, private IToolHost {
    Q_OBJECT
public:
    // Timers of the view, by id.
    static constexpr int IDT_PEN_RETRY = 1;
    static constexpr int IDT_ERASER_RETRY = 2;
    static constexpr int IDT_INK_REPOSITION = 4;
    static constexpr int IDT_NEXT_SIGNATURE_SLOT = 5;

    // The context menu's one command.
    static constexpr UINT ID_CONTEXT_COPY = 32816;

    explicit CChildView(QWidget* parent = nullptr);
    ~CChildView() override;

    // --- what the main frame asks of the view ---
    QWidget* GetWidget() override { return this; }
    void OnInitialUpdate() override;
    void OpenDocument(const QString& path) override;
    bool SaveOnClose() override;
    bool IsModified() const override { return m_document.IsModified(); }
    bool HasPendingContent() const override { return m_tools.HasPendingContent(); }
    QString GetWorkingCopyPath() const override { return m_document.GetWorkingCopy(); }
    void DeleteOutputCopy() override;
    void ArmOverlayTimer() override;
    void StopWinProc() override { CPagrelo::StopWinProc(); }
    void OnDeviceText(const QString& text) override;

    // --- commands that go straight to the page view (ChildView.cpp) ---
    void OnPrint() { Print(); }
    // The text of the page or of every page, saved where the user says
    // (ChildViewPageText.cpp); a text that cannot be written is told.
    void OnSavePageText();
    void OnSaveDocText();
    void OnCopyAsBitmap() { CopyAsBitmap(); }
    void OnFindNext() { FindNext(); }
    // Enabled while the document has pages, never checked: the update handler
    // of every command that needs a document.
    void OnUpdateDocumentCommand(CCmdUI& cmdUI);

    // --- settings (ChildViewSettings.cpp) ---
    // Reads the settings the document commands use from the store.
    void LoadSettings();
    // The settings as last read (the tool controller's too).
    const quorvix::ViewSettings& Settings() const override { return m_settings; }
    void OnSettings();

    // --- status bar (ChildView.cpp) ---
    // The window the view sits in, when that window hosts a view (the main
    // frame); null when it has none.
    IViewHost* GetViewHost() const;
    void SetStatusPane(UINT nPaneID, const QString& text);
    // The zoom pane: "%.0f %%" of the zoom.
    void UpdateZoomPane();
    // Message 1136: the zero-based page typed in the main toolbar's page box,
    // -1 when the box is empty or there is no host.
    int AskPageNumber();
    // A message text of the language, by key (built-in English while English).
    QString GetLangString(const QString& key) const;

    // --- timers (ChildViewTimers.cpp) ---
    // Each timer is a child QTimer of the view named "ViewTimer" and its id.
    void SetTimer(int nIDEvent, int elapseMs);
    void KillTimer(int nIDEvent);
    void OnTimer(int nIDEvent);

    // --- placement of the tool windows (ChildViewPlacement.cpp) ---
    // Where the ink window belongs: over the whole page as shown now. Every
    // placement of the ink window goes through this.
    QRect InkOverlayRect() const;
    // One line on standard error when the first rendered page is painted,
    // only while QUORVIX_REPORT_FIRST_PAGE is set.
    void ReportFirstPage() const;
    void PlaceInkOverlay();
    // The page height in millimetres as last drawn.
    double PageHeightMm() const;

    // --- navigation, zoom and view tools (ChildViewNavigation.cpp) ---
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
    // window closed.
    // With askPageNumber, first takes the page typed in the page box and
    // returns false (nothing closed) when the box is empty.
    bool LeavePage(bool askPageNumber = false, int* pPage = nullptr);

    // --- the cursor (ChildViewMouse.cpp) ---
    // Sets the cursor of the page image window for the tool mode.
    void OnSetCursor();

    // --- the document: opening, saving, undo and redo (ChildViewDocument.cpp) ---
    void OnFileOpen();
    void OnFileSaveAsPdf();
    // Before another document replaces this one: the closing question
    // (the frame's, in the interface language); false when the user
    // cancelled or the save did not happen.
    bool SaveModifiedBeforeOpening();
    // Shows the working copy of a document just opened, through the reading
    // its check made when there is one; false when it cannot be shown.
    bool ShowOpenedDocument();
    // Brings the opened document's bytes into the working copy once it is
    // shown; closes it with the reason when they cannot be copied.
    void FinishOpening();
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI& cmdUI);
    void OnUpdateEditRedo(CCmdUI& cmdUI);
    // The open document: its copies, history, signing library and flags.
    // Every edit goes through its Apply; the view shows the result.
    CQuorvixDocument& Document() { return m_document; }
    // The key file the host found at start-up; "" without one.
    QString GetKeyFilePath() const;
    // Offered before every save, and before mailing or showing a document
    // elsewhere: a signed document that is not protected yet may be protected
    // now, with a password or without one (ChildViewProtection.cpp). False
    // when the user asked for a password and the protection failed: the user
    // has been told, and the command must not let the document out.
    bool OfferProtection();
    // Asks whether pending edits go into the document first (ChildViewSavePrompt.cpp):
    // Yes writes what every tool window holds, No leaves it there. False
    // when the user chose Cancel or what Yes was to write could not be
    // written, which ends the command; the caller redraws the page.
    bool PromptSaveChanges();

    // --- handing the document to the mail program and the PDF viewer (ChildViewHandOver.cpp) ---
    void OnFileEmail();
    void OnViewInAcrobat();

    // --- protection and the signature report (ChildViewProtection.cpp,
    // ChildViewValidation.cpp) ---
    void OnProtectDocument();
    void OnUnprotectDocument();
    void OnValidateSignatures();
    // The password dialog in the view's language, captioned for what the
    // password is for; the typed password trimmed at both ends, none after
    // Cancel.
    std::optional<QString> AskPassword(CPasswordDlg::Purpose purpose);

    // --- editor tools (ChildViewTools.cpp) ---
    // The tool windows and the tool in force.
    CToolController& Tools() { return m_tools; }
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

    // --- signing (ChildViewSigning.cpp) ---
    // The signature window's Accept: its strokes written by the signing
    // road over its rectangle, a hidden window's only when bEvenHidden.
    void ApplySignature(bool bEvenHidden = false);
    // Shows the signing process's pending place: its page, and the
    // signature window over it, scrolled into sight. Run by the next-slot
    // timer, and by the commands that start or continue a process.
    void PlaceSignatureSlot();
    // The signing process the view shows.
    quorvix::CSigningProcess& SigningProcess() { return m_signingProcess; }
    const quorvix::CSigningProcess& SigningProcess() const { return m_signingProcess; }

    // --- the signing process (ChildViewSigningProcess.cpp) ---
    // Reads the slots of a configuration file the user picks and shows the
    // first.
    void OnLoadSignatureConfiguration();
    // Starts the process of "signatures.xml" beside the program, shows its
    // first slot again, or asks how to go on with one under way.
    void OnSignNow();

    // --- signature files (ChildViewSignatureFiles.cpp) ---
    void OnCaptureSignatureToFile();
    void OnLoadSignatureFromFile();
    void OnUpdateCaptureSignatureToFile(CCmdUI& cmdUI);
    void OnUpdateLoadSignatureFromFile(CCmdUI& cmdUI);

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

    // The commands of every concern, joined into the view's map.
    void BuildCommandMap();
    static std::span<const CmdMapEntry<CChildView>> CoreCommandMap();
    static std::span<const CmdMapEntry<CChildView>> NavigationCommandMap();
    static std::span<const CmdMapEntry<CChildView>> PagesCommandMap();
    static std::span<const CmdMapEntry<CChildView>> DocumentCommandMap();
    static std::span<const CmdMapEntry<CChildView>> ToolCommandMap();
    static std::span<const CmdMapEntry<CChildView>> SigningCommandMap();
    static std::span<const CmdMapEntry<CChildView>> HandOverCommandMap();
    static std::span<const CmdMapEntry<CChildView>> ProtectionCommandMap();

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
    // Writing the ink and the text windows' content, as saving and the save
    // prompt do.
    void ApplyInk();
    void ApplyText();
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
    quorvix::SignatureSigning Signing() override;
    void ToolGivenUp() override;
    // A signature went in: the signing process goes on to its next place.
    void OnSignatureWritten();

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
    // Both saves, Save as PDF and the save on close, go the same way: the
    // pending ink and text into the document, the protection offer, then the
    // working copy copied to the file the user chose; a failed copy is told.
    enum class SaveResult { NoWorkingCopy, Saved, Failed };
    SaveResult SaveDocumentAs(const QString& path);
    // What the mail program's or viewer's end does: a hand-over nobody took
    // is told under messageKey, and its copy goes.
    std::function<void(bool)> HandOverEnded(const QString& copy, const QString& messageKey);
    // Tells the user why a file named as a document was not opened, where
    // the reason is one the user cannot see for themselves.
    void ShowOpenRefusal(const QString& path);
    // The header and the time-stamp line of a signature made now.
    quorvix::TimeStampLines MakeTimeStampLines();
    // Begins the process of a configuration file; false, with the process as
    // it was, when the file cannot be opened.
    bool ReadSignatureConfiguration(const QString& path);

    bool m_bInitialUpdateDone = false;
    // Where the text chooser's last answer went; "" after a cancel. Shared
    // with the chooser, which the page view owns.
    std::shared_ptr<QString> m_pTextTarget = std::make_shared<QString>();
    // The document shown was opened from its reading; its working copy
    // follows its first paint.
    bool m_bOpeningToFinish = false;

    // The open document (ChildViewDocument.cpp).
    CQuorvixDocument m_document;
    // The tool windows and the tool in force; after the document it edits,
    // and gone before the page image window its windows lie in.
    CToolController m_tools{*this, m_document, *this};

    // Signing (ChildViewSigning.cpp): the process the view shows, and the
    // time stamp with its worker and wait dialog.
    quorvix::CSigningProcess m_signingProcess;
    std::unique_ptr<quorvix::CTimeStamp> m_pTimeStamp;
};
