/*
 * Wraps a Poppler document: loads it from memory or from a path after size and readability checks,
 * refuses a locked one, and serves page sizes, renderings, words and search hits. Every call into
 * Poppler holds m_lock, while known page sizes sit in m_sizes under the separate m_sizesLock, so a
 * repaint asking a known size does not wait for a rendering in progress. CheckDocumentFile sorts a
 * file by how far loading gets and can hand over the document it opened.
 */
#include "PageDocument.h"

#include <poppler-qt6.h>

#include <fontconfig/fontconfig.h>

#include <QFileInfo>

#include <utility>

namespace pageview {

struct PageDocument::Impl {
    QByteArray bytes;  // only for a document made from bytes: the renderer reads them in place
    std::unique_ptr<Poppler::Document> doc;

    // Null for a missing document or a page index outside its range, so callers test one pointer.
    std::unique_ptr<Poppler::Page> Page(int page) const
    {
        if (!doc || page < 0 || page >= doc->numPages()) return nullptr;
        return doc->page(page);
    }
};

// d is declared before m_pageCount, so it is moved in before the count is read; the factories only
// get here after Prepare accepted a non-null document.
PageDocument::PageDocument(std::unique_ptr<Impl> impl) : d(std::move(impl)), m_pageCount(d->doc->numPages()) {}
PageDocument::~PageDocument() = default;

void LoadFontConfiguration()
{
    FcInit();
}

static void SetError(QString* error, const QString& text)
{
    if (error) *error = text;
}

// Locked documents are refused; the hints are those of every rendering.
static bool Prepare(Poppler::Document* doc, QString* error)
{
    if (!doc) {
        SetError(error, QStringLiteral("the file is not a readable PDF document"));
        return false;
    }
    if (doc->isLocked()) {
        SetError(error, QStringLiteral("the document is locked by a password"));
        return false;
    }
    doc->setRenderHint(Poppler::Document::Antialiasing);
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    doc->setRenderHint(Poppler::Document::TextHinting);
    return true;
}

std::unique_ptr<PageDocument> PageDocument::FromBytes(const QByteArray& bytes, QString* error)
{
    if (bytes.isEmpty()) {
        SetError(error, QStringLiteral("the file is empty"));
        return nullptr;
    }
    if (bytes.size() > kMaxFileBytes) {
        SetError(error, QStringLiteral("the file is larger than the view reads"));
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->bytes = bytes;
    // Loaded from impl->bytes rather than from the argument, so the data read in place belongs to
    // this object.
    impl->doc = Poppler::Document::loadFromData(impl->bytes);
    if (!Prepare(impl->doc.get(), error)) return nullptr;
    return std::unique_ptr<PageDocument>(new PageDocument(std::move(impl)));
}

std::unique_ptr<PageDocument> PageDocument::FromFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        SetError(error, QStringLiteral("cannot open %1").arg(path));
        return nullptr;
    }
    if (info.size() == 0) {
        SetError(error, QStringLiteral("the file is empty"));
        return nullptr;
    }
    if (info.size() > kMaxFileBytes) {
        SetError(error, QStringLiteral("%1 is larger than the view reads").arg(path));
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->doc = Poppler::Document::load(path);
    if (!Prepare(impl->doc.get(), error)) return nullptr;
    return std::unique_ptr<PageDocument>(new PageDocument(std::move(impl)));
}

quorvix::OutsideFileError CheckDocumentFile(const QString& path)
{
    return CheckDocumentFile(path, nullptr);
}

quorvix::OutsideFileError CheckDocumentFile(const QString& path, std::unique_ptr<PageDocument>* opened)
{
    // Cleared first, so every outcome but None leaves opened null.
    if (opened) opened->reset();
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    if (!doc) {
        // The header may follow some leading bytes; a file without one
        // anywhere near its start was never a PDF document.
        QFile file(path);
        // A file that cannot be opened gives an empty head and so counts as NotPdf.
        const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(1024) : QByteArray();
        return head.contains("%PDF-") ? quorvix::OutsideFileError::Damaged : quorvix::OutsideFileError::NotPdf;
    }
    if (doc->isLocked()) return quorvix::OutsideFileError::PasswordNeeded;
    // One page that has a size is enough; the others show as they can.
    bool shown = false;
    // Stops at the first page whose size is not empty; a document with no pages gives NoPage.
    for (int i = 0; i < doc->numPages() && !shown; ++i) {
        const std::unique_ptr<Poppler::Page> page = doc->page(i);
        shown = page && !page->pageSizeF().isEmpty();
    }
    if (!shown) return quorvix::OutsideFileError::NoPage;
    if (opened) {
        auto impl = std::make_unique<PageDocument::Impl>();
        impl->doc = std::move(doc);
        if (Prepare(impl->doc.get(), nullptr)) opened->reset(new PageDocument(std::move(impl)));
    }
    return quorvix::OutsideFileError::None;
}

QSizeF PageDocument::PageSizePoints(int page) const
{
    {
        std::lock_guard sizes(m_sizesLock);
        if (auto it = m_sizes.find(page); it != m_sizes.end()) return it->second;
    }
    QSizeF size;
    {
        std::lock_guard lock(m_lock);
        const auto p = d->Page(page);
        // A missing page returns an empty size and is not stored, so it is asked again next time.
        if (!p) return {};
        size = p->pageSizeF();
    }
    std::lock_guard sizes(m_sizesLock);
    m_sizes[page] = size;
    return size;
}

void PageDocument::KeepRendering(int page, double dpi, const QImage& image)
{
    std::lock_guard lock(m_lock);
    // A null image keeps nothing: the page becomes -1, so no later take matches.
    m_keptPage = image.isNull() ? -1 : page;
    m_keptDpi = dpi;
    m_kept = image;
}

QImage PageDocument::TakeKeptRendering(int page, double dpi)
{
    std::lock_guard lock(m_lock);
    // The resolution must match exactly, unlike the cache's thousandths; matched or not, the kept
    // image is released.
    const bool asked = page == m_keptPage && dpi == m_keptDpi;
    m_keptPage = -1;
    QImage kept = std::exchange(m_kept, QImage());
    return asked ? kept : QImage();
}

QImage PageDocument::Render(int page, double dpi, const QRect& region) const
{
    std::lock_guard lock(m_lock);
    const auto p = d->Page(page);
    if (!p) return {};
    {
        // The page is at hand: its size comes free, before the rendering,
        // so the view can lay the page out without waiting for it.
        std::lock_guard sizes(m_sizesLock);
        // emplace leaves a size already stored untouched.
        m_sizes.emplace(page, p->pageSizeF());
    }
    if (region.isEmpty()) return p->renderToImage(dpi, dpi);
    return p->renderToImage(dpi, dpi, region.x(), region.y(), region.width(), region.height());
}

QString PageDocument::PageText(int page) const
{
    return WordsText(Words(page));
}

std::vector<PageWord> PageDocument::Words(int page) const
{
    std::vector<PageWord> words;
    std::lock_guard lock(m_lock);
    const auto p = d->Page(page);
    if (!p) return words;
    for (const auto& box : p->textList())
        words.push_back({box->text(), box->boundingBox(), box->hasSpaceAfter(), box->nextWord() == nullptr});
    return words;
}

QString WordsText(const std::vector<PageWord>& words, const QRectF& within)
{
    QString text;
    const PageWord* previous = nullptr;
    for (const PageWord& word : words) {
        // A default QRectF is null, so passing no rectangle keeps every word.
        if (!within.isNull() && !word.box.intersects(within)) continue;
        // The separator comes from the last word kept: words a (space after), b (line end) and c
        // give a, a space, b, a newline, then c.
        if (previous) {
            if (previous->endOfLine)
                text += QLatin1Char('\n');
            else if (previous->spaceAfter)
                text += QLatin1Char(' ');
        }
        text += word.text;
        previous = &word;
    }
    return text;
}

QList<QRectF> PageDocument::Find(int page, const QString& text) const
{
    // An empty search returns at once, without taking the lock.
    if (text.isEmpty()) return {};
    std::lock_guard lock(m_lock);
    const auto p = d->Page(page);
    if (!p) return {};
    return p->search(text, Poppler::Page::IgnoreCase);
}

}  // namespace pageview
