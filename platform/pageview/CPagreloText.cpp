// Text of the pages: selection, extraction, saving and find.
#include "CPagrelo.h"

#include "FileReplace.h"
#include "PageDocument.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace pageview;

// Each page's words are read from the document once and kept in m_words, so selection, extraction
// and find reuse them; a missing document or a page outside 0..PageCount()-1 gets a shared empty
// list that is never stored.
const std::vector<PageWord>& CPagrelo::WordsOf(int page) const
{
    static const std::vector<PageWord> none;
    if (!m_doc || page < 0 || page >= m_doc->PageCount()) return none;
    auto it = m_words.find(page);
    if (it == m_words.end()) it = m_words.emplace(page, m_doc->Words(page)).first;
    return it->second;
}

void CPagrelo::AllowTextSelection(bool allow)
{
    m_allowSelection = allow;
    // Switching selection off also ends a drag under way and drops the selected rectangle, so
    // GetSelectedText returns an empty string afterwards.
    if (!allow) {
        m_selecting = false;
        m_selection = QRectF();
    }
    viewport()->update();
}

void CPagrelo::ExtractDocText()
{
    // Only fills the word store for every page; the returned lists are discarded.
    for (int page = 0; page < GetPageCount(); ++page) WordsOf(page);
}

QString CPagrelo::GetSelectedText() const
{
    return m_selection.isNull() ? QString() : WordsText(WordsOf(m_page), m_selection);
}

QString CPagrelo::GetPageText(int page) const
{
    return WordsText(WordsOf(page));
}

QString CPagrelo::GetDocText() const
{
    QString text;
    for (int page = 0; page < GetPageCount(); ++page) {
        text += GetPageText(page);
        // A form feed follows every page, the last one included, so three pages give three page
        // breaks.
        text += QLatin1Char('\f');
    }
    return text;
}

bool CPagrelo::SaveText(const QString& text, const QString& suggestedName)
{
    const QString path = m_dialogs->AskSaveTextPath(this, suggestedName);
    // An empty path ends the save with false and nothing written.
    if (path.isEmpty()) return false;
    // A failed write leaves an older file as it was.
    return !quorvix::ReplaceFile(QFile::encodeName(path).toStdString(), text.toUtf8().toStdString());
}

bool CPagrelo::SavePageText()
{
    if (GetPageCount() <= 0) return false;
    const QString base = QFileInfo(GetDocumentName()).completeBaseName();
    // The suggested name counts pages from 1: page index 2 of report.pdf suggests report-3.txt.
    return SaveText(GetPageText(m_page), QStringLiteral("%1-%2.txt").arg(base).arg(m_page + 1));
}

bool CPagrelo::SaveDocText()
{
    if (GetPageCount() <= 0) return false;
    return SaveText(GetDocText(), QFileInfo(GetDocumentName()).completeBaseName() + QStringLiteral(".txt"));
}

bool CPagrelo::FindFrom(int page, int index)
{
    // Callers make sure count is above zero, since the modulo below divides by it.
    const int count = GetPageCount();
    // Every page once, starting at `page` from occurrence `index`, then
    // round to the pages before it.
    for (int step = 0; step <= count; ++step) {
        const int p = (page + step) % count;
        const QList<QRectF> hits = m_doc->Find(p, m_findText);
        const int first = step == 0 ? index : 0;
        // The last step comes back to the starting page and takes only the occurrences before
        // index: with 3 pages, page 1 and index 2, the pages visited are 1 (from hit 2), 2, 0,
        // then 1 again (hits 0 and 1).
        const int end = step == count ? std::min<int>(index, hits.size()) : hits.size();
        if (first < end) {
            // Kept on its page, the view finds nothing and the next search
            // starts where this one did.
            if (p != m_page && !TurnToPage(p)) return false;
            m_findPage = p;
            m_findIndex = first;
            m_found = hits[first];
            // Bring the occurrence into view, a little below the top edge.
            const QRectF box = Layout().TopLeftPointsToView(m_found);
            const QRect view = viewport()->rect();
            // Horizontal scroll goes to 20 pixels left of the box only when the box sticks out
            // left or right, and is otherwise set to 0; vertical scroll is set to the box top
            // minus a third of the viewport height.
            if (!view.contains(box.toAlignedRect()))
                SetScrollPosition(QPoint(box.left() < 0 || box.right() > view.width() ? int(box.left()) - 20 : 0,
                                         int(box.top()) - view.height() / 3));
            viewport()->update();
            return true;
        }
    }
    return false;
}

bool CPagrelo::FindTextA(const QString& text)
{
    m_findText = text;
    m_found = QRectF();
    m_findPage = m_findIndex = -1;
    if (text.isEmpty() || GetPageCount() <= 0) return false;
    const bool found = FindFrom(0, 0);
    // Repaints so that the highlight of an earlier search, cleared above, disappears.
    if (!found) viewport()->update();
    return found;
}

bool CPagrelo::FindNext()
{
    if (m_findText.isEmpty() || GetPageCount() <= 0) return false;
    // With no occurrence found yet, the search starts on the page in view; otherwise it resumes
    // one past the last occurrence, and FindFrom moves on to the next page when that index is past
    // the page's hits.
    if (m_findPage < 0) return FindFrom(m_page, 0);
    return FindFrom(m_findPage, m_findIndex + 1);
}
