#pragma once
// The scrolling page view: shows one page of a PDF document at a time, at a
// zoom, centred when smaller than the view. The document view derives from it
// and overrides the hooks; everything else is reached through the operations
// below. How pages are read and rendered stays inside this layer.
#include "PageGeometry.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <map>
#include <memory>
#include <set>
#include <vector>

class QPainter;
class QPrinter;

namespace pageview {
class PageDocument;
class PageRenderer;
class PageCache;
class ViewHistory;
struct PageWord;
struct RenderKey;
struct RenderJob;
}  // namespace pageview

// What a mouse hook is told: the page point (1/72 inch from the visible page's
// lower left corner, y upwards; outside the page it runs negative or beyond
// the page size) and the point in the page image window, so no hook has to
// ask where the cursor is.
struct PageMouse {
    QPointF pagePoint;
    QPoint viewPoint;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
};

// The questions the page view asks the user. Tests put their own answers here.
// Where printing to a file first offers to write: <name>.pdf, without the
// name's own extension, in the user's documents folder (home without one).
QString SuggestedPrintFile(const QString& documentName);

class CPagreloDialogs {
public:
    virtual ~CPagreloDialogs() = default;
    // Where to save extracted text; empty to cancel.
    virtual QString AskSaveTextPath(QWidget* parent, const QString& suggestedName);
    // Lets the user set up the printer; false to cancel.
    virtual bool AskPrinter(QWidget* parent, QPrinter& printer);
};

class CPagrelo : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CPagrelo(QWidget* parent = nullptr);
    ~CPagrelo() override;

    // --- the document ---
    // Opens the file (pages are read as they are shown) and shows its first
    // page. A file that cannot be read leaves the view empty (page count 0)
    // and returns false.
    bool LoadFile(const QString& path);
    // Shows a document already opened, by a check of the file for instance,
    // so the file is not read twice; the path is what Redisplay reads again.
    bool LoadFile(const QString& path, std::shared_ptr<pageview::PageDocument> opened);
    // Every page may have changed.
    static constexpr int kAllPages = -1;
    // No page changed: the same document is read from the file's name now.
    static constexpr int kNoPage = -2;
    // Reads the shown file again (it has been replaced) on the worker and
    // repaints, keeping page, zoom and scroll where they still fit. Until the
    // new document is ready the view goes on showing the old one (IsBusy is
    // true meanwhile); renderings of pages other than the changed one are
    // kept when the page count stayed. When the file is missing the view keeps
    // what it showed and returns false; when it cannot be read, the same
    // happens later and GetLastError tells why.
    bool Redisplay(int changedPage = kAllPages);
    QString GetFilePath() const { return m_path; }
    // The file the user knows the document as: names of print jobs and of
    // files offered for its text come from it. The shown file, unless a view
    // that shows a private copy says otherwise.
    virtual QString GetDocumentName() const { return m_path; }
    // Number of pages; 0 without a document.
    int GetPageCount() const;
    // Zero-based current page.
    int GetPageNum() const { return m_page; }
    // True while the current page at the current zoom is still being rendered.
    bool IsBusy() const { return m_busy; }
    // True when no page is being rendered, neither shown nor ahead, and no
    // file is being read again.
    bool IsIdle() const;
    // Last reason LoadFile or Redisplay failed.
    QString GetLastError() const { return m_lastError; }

    // --- navigation (each move goes into the back/forward history) ---
    // Shows that page (clamped to the document) scrolled to its top.
    void GotoPage(int page);
    void PagePrev();
    void PageNext();
    void Back();
    void Forward();

    // --- zoom: 1.0 is 100 %, 96 pixels per inch ---
    void ZoomIn();
    void ZoomOut();
    void SetZoom(double zoom);
    float GetZoom() const { return static_cast<float>(m_zoom); }

    // --- scrolling, in view pixels ---
    QPoint GetScrollPosition() const;
    // Scrolls by this amount (clamped to the page).
    void SetScrollPosition(QPoint delta);

    // The window that shows the page image: overlays are its children. It does
    // not move its children when the page scrolls; the hooks place them.
    QWidget* GetImgHwnd() const;

    // --- geometry of the current page ---
    // Page, zoom, viewport and scroll as shown now.
    pageview::PageLayout Layout() const;
    QPointF ViewToPage(QPointF viewPoint) const { return Layout().ViewToPage(viewPoint); }
    QPointF PageToView(QPointF pagePoint) const { return Layout().PageToView(pagePoint); }

    // --- text ---
    // On: dragging the left button selects page text (Ctrl+C copies it).
    void AllowTextSelection(bool allow);
    bool IsTextSelectionAllowed() const { return m_allowSelection; }
    // Reads the words of every page now, so selection needs no pause later.
    void ExtractDocText();
    QString GetSelectedText() const;
    QString GetPageText(int page) const;
    // Pages joined by form feeds, as text extraction tools do.
    QString GetDocText() const;
    // Lets the user save the text of the current page or of the whole document.
    bool SavePageText();
    bool SaveDocText();

    // --- find (case ignored; wraps round at the end) ---
    // Shows the first occurrence in the document; false when there is none.
    bool FindTextA(const QString& text);
    bool FindNext();
    // Where the shown occurrence is, in top-left points of its page.
    QRectF GetFoundRect() const { return m_found; }

    // --- output ---
    enum class PrintResult { Printed, Cancelled, Failed };
    // Asks for a printer, then prints; Cancelled also without pages.
    PrintResult Print();
    // Prints every page in the printer's range, each fitted to the paper;
    // false when the printer did not take them all. A PDF file is written
    // beside its name and only then put in its place, so a print that fails
    // leaves no file of its own and a file of that name as it was.
    bool PrintTo(QPrinter& printer);
    // The current page as rendered at the current zoom.
    QImage PageBitmap();
    // Puts that image on the clipboard.
    bool CopyAsBitmap();

    // Ends rendering and the hooks before the window goes away.
    void StopWinProc();

    void SetDialogs(std::unique_ptr<CPagreloDialogs> dialogs);
    // Largest number of bytes of rendered pages kept.
    void SetCacheLimit(qint64 bytes);
    qint64 GetCacheLimit() const;
    qint64 GetCacheBytes() const;

    // --- hooks the document view overrides ---
    virtual void OnInitialUpdate() {}
    virtual void OnBusy(bool busy);
    virtual void OnPageCountChanged(int count);
    virtual void OnPageChanged(int page);
    // Before the view turns to another page on its own (keys, the wheel past
    // a page's end, a find on another page): false keeps the page. Page
    // changes asked for through GotoPage and its kin do not come here; their
    // callers decide first.
    virtual bool OnLeavingPage();
    // The base versions select text when selection is allowed.
    virtual void OnLButtonDown(const PageMouse& mouse);
    virtual void OnLButtonUp(const PageMouse& mouse);
    virtual void OnRButtonDown(const PageMouse& mouse);
    virtual void OnRButtonUp(const PageMouse& mouse);
    virtual void OnMouseMove(const PageMouse& mouse);
    // After the page is painted: the painter of the page image window, the
    // origin of the painter's coordinates (0, 0), the page rectangle in
    // window pixels, the page size in pixels at the zoom, the resolution in
    // pixels per inch (96 x zoom) and the zero-based page.
    virtual void OnPageDrawn(QPainter& painter, QPoint origin, const QRect& pageRect, QSize pageSize, QSizeF resolution,
                             int page);
    // Returns whether the wheel was used. The base scrolls, turns the page at
    // either end, and zooms with Ctrl.
    virtual bool OnMouseWheel(Qt::KeyboardModifiers modifiers, int delta, QPoint viewPoint);
    // A key let go anywhere in this view or its children (overlays included)
    // whose press came there too; releases of auto-repeat are left out. The
    // event goes on to its widget.
    virtual void OnKeyUp(int key, Qt::KeyboardModifiers modifiers);
    // After the view has been resized and laid out.
    virtual void OnSize(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearDocument();
    // What was learnt of the document shown: failed pages, words, selection
    // and find.
    void ForgetDocumentState();
    bool Adopt(std::shared_ptr<pageview::PageDocument> doc);
    void EnsureRenderer();
    void Reopened(std::shared_ptr<pageview::PageDocument> doc, const QString& error, bool latest);
    void ShowView(int page, double zoom, QPoint scroll);
    void MoveTo(int page, QPoint scroll);
    void UpdateScrollBars();
    void RequestRender();
    void Rendered(const pageview::RenderJob& job, const QImage& image);
    QRect VisibleRegion() const;
    void SetBusy(bool busy);
    double DevicePixelRatio() const;
    double RenderDpi(double zoom) const;
    PageMouse MouseAt(const QMouseEvent& event) const;
    const std::vector<pageview::PageWord>& WordsOf(int page) const;
    bool FindFrom(int page, int index);
    // Turns to a page on the view's own account, when the hook agrees.
    bool TurnToPage(int page);
    bool SaveText(const QString& text, const QString& suggestedName);
    QImage RenderNow(int page, double dpi);

    QString m_path;
    QString m_lastError;
    std::shared_ptr<pageview::PageDocument> m_doc;
    std::unique_ptr<pageview::PageRenderer> m_renderer;
    std::unique_ptr<pageview::PageCache> m_cache;
    std::unique_ptr<pageview::ViewHistory> m_history;
    std::unique_ptr<CPagreloDialogs> m_dialogs;
    mutable std::map<int, std::vector<pageview::PageWord>> m_words;  // pages read so far
    // A reading of the file under way, and what changed since the document shown.
    bool m_reloading = false;
    bool m_changedAll = false;
    std::set<int> m_changedPages;
    // The last rendering of a page whose rendering was dropped because it
    // changed, shown until the new one comes.
    int m_standInPage = -1;
    QImage m_standIn;
    std::vector<pageview::RenderKey> m_failed;
    // The part of a large page in view, rendered ahead of the whole page.
    int m_partPage = -1;
    qint64 m_partMilliDpi = 0;
    QRect m_partRegion;
    QImage m_partImage;
    int m_page = 0;
    double m_zoom = 1.0;
    bool m_busy = false;
    bool m_stopped = false;
    bool m_initialised = false;
    bool m_allowSelection = false;
    bool m_selecting = false;
    QPointF m_selectFrom;  // top-left points
    QRectF m_selection;    // top-left points of the current page
    QString m_findText;
    int m_findPage = -1;
    int m_findIndex = -1;
    QRectF m_found;
    // The last key event seen, to tell its passes through the parents from
    // a new one, and the keys pressed in this view and not yet let go.
    const QEvent* m_lastKeyEvent = nullptr;
    QEvent::Type m_lastKeyEventType = QEvent::None;
    int m_lastKeyEventKey = 0;
    ulong m_lastKeyEventTime = 0;
    QSet<int> m_keysDown;
};
