#pragma once
// A PDF document read from its file as pages are needed, never whole. The
// file stays open, so replacing it by a rename underneath (the only way files
// here change) leaves this document reading what it opened. One object is
// shared by the view and its render worker: the renderer underneath serves
// one thread at a time, so every call that reaches it takes the document's
// lock, and what the view asks on every repaint (page count, page sizes) is
// kept aside once known.
#include "FileBytes.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace pageview {

// A word of page text and its box in points from the visible page's top left
// corner, y downwards.
struct PageWord {
    QString text;
    QRectF box;
    bool spaceAfter = false;
    bool endOfLine = false;
};

// The words as text in reading order: lines end in newlines, words on a line
// are parted by the spaces the page has. With a rectangle (top-left points),
// only the words touching it.
QString WordsText(const std::vector<PageWord>& words, const QRectF& within = QRectF());

class PageDocument;

// Loads the system's font configuration, which the renderer and the window's
// own text both read: done early on a thread of its own, neither waits for it.
void LoadFontConfiguration();

// What a file on disk holds for the view, told before it is shown: None for
// a document with at least one page that can be shown, else NotPdf,
// PasswordNeeded, Damaged or NoPage. Reads the file from disk (not into
// memory first), so a large document costs nothing more than its structure.
quorvix::OutsideFileError CheckDocumentFile(const QString& path);
// The same, and a readable file comes back in opened as the document to
// show, so the check's reading is the only one. The document keeps the file
// open, so it still reads what was checked after the file has been renamed.
quorvix::OutsideFileError CheckDocumentFile(const QString& path, std::unique_ptr<PageDocument>* opened);

class PageDocument {
public:
    // Largest file the view reads; a document beyond it is refused, not
    // half-read.
    static constexpr qint64 kMaxFileBytes = qint64(1) << 30;

    // Null with a reason when the bytes hold no readable document (broken,
    // empty, or locked by an open password).
    static std::unique_ptr<PageDocument> FromBytes(const QByteArray& bytes, QString* error = nullptr);
    // Reads only the file's cross-reference and catalogue now; pages are read
    // when asked for. The file stays open while the object lives.
    static std::unique_ptr<PageDocument> FromFile(const QString& path, QString* error = nullptr);

    ~PageDocument();
    PageDocument(const PageDocument&) = delete;
    PageDocument& operator=(const PageDocument&) = delete;

    int PageCount() const { return m_pageCount; }
    // Size of the page as it is seen: the CropBox, turned by the page's rotation.
    QSizeF PageSizePoints(int page) const;
    // The visible page at this many pixels per inch, or only the region of
    // it given in pixels at that resolution; null for a page that does not
    // exist.
    QImage Render(int page, double dpi, const QRect& region = QRect()) const;
    // A rendering made before the document is shown, for whoever shows it.
    void KeepRendering(int page, double dpi, const QImage& image);
    // That rendering, handed out once: null when none is kept for the page
    // at that resolution. Either way it is not kept any longer.
    QImage TakeKeptRendering(int page, double dpi);
    // Built from the words, so a CropBox off the MediaBox origin cuts nothing.
    QString PageText(int page) const;
    std::vector<PageWord> Words(int page) const;
    // Every occurrence on the page, case ignored, in top-left points.
    QList<QRectF> Find(int page, const QString& text) const;

private:
    friend quorvix::OutsideFileError CheckDocumentFile(const QString& path, std::unique_ptr<PageDocument>* opened);
    struct Impl;
    explicit PageDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
    int m_pageCount = 0;
    mutable std::mutex m_lock;  // held for every call into the renderer
    int m_keptPage = -1;        // under m_lock, like the rendering it holds
    double m_keptDpi = 0;
    QImage m_kept;
    mutable std::mutex m_sizesLock;
    mutable std::map<int, QSizeF> m_sizes;
};

}  // namespace pageview
