/*
 * Keeps rendered page images under a byte budget, ordered by use in a list whose front is the most
 * recent. Each map entry holds its image and its own position in that list, so a hit or a removal
 * updates both without searching. Insert adds an image, then EvictBeyond trims from the oldest
 * end.
 */
#include "PageCache.h"

#include <cmath>

namespace pageview {

RenderKey KeyFor(int page, double dpi)
{
    // The resolution is rounded to thousandths: 96.0 and 96.0004 both give 96000.
    return {page, static_cast<int64_t>(std::llround(dpi * 1000.0))};
}

void PageCache::Insert(const RenderKey& key, const QImage& image)
{
    if (image.isNull()) return;
    // Replacing a key first subtracts the old image's bytes and list position, so m_bytes stays
    // the sum of the images held.
    if (auto it = m_entries.find(key); it != m_entries.end()) {
        m_bytes -= it->second.image.sizeInBytes();
        m_order.erase(it->second.use);
        m_entries.erase(it);
    }
    m_order.push_front(key);
    m_entries[key] = {image, m_order.begin()};
    m_bytes += image.sizeInBytes();
    EvictBeyond(m_maxBytes);
}

QImage PageCache::Find(const RenderKey& key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return {};
    // splice moves the node to the front without invalidating the iterator stored in the entry.
    m_order.splice(m_order.begin(), m_order, it->second.use);
    return it->second.image;
}

QImage PageCache::AnyOfPage(int page) const
{
    // Keys order by page, then by milliDpi, so INT64_MIN finds the page's first key: the lowest
    // resolution held comes back, and the use order is left alone.
    auto it = m_entries.lower_bound(RenderKey{page, INT64_MIN});
    if (it == m_entries.end() || it->first.page != page) return {};
    return it->second.image;
}

void PageCache::RemovePage(int page)
{
    auto it = m_entries.lower_bound(RenderKey{page, INT64_MIN});
    while (it != m_entries.end() && it->first.page == page) {
        m_bytes -= it->second.image.sizeInBytes();
        m_order.erase(it->second.use);
        it = m_entries.erase(it);
    }
}

void PageCache::Clear()
{
    m_entries.clear();
    m_order.clear();
    m_bytes = 0;
}

void PageCache::EvictBeyond(int64_t budget)
{
    // Oldest first. The newest entry always stays, even when it alone is over
    // the budget, and so does the pinned one: both are what the user sees.
    auto victim = m_order.end();
    while (m_bytes > budget && victim != m_order.begin()) {
        --victim;
        if (victim == m_order.begin()) break;
        if (*victim == m_pinned) continue;
        auto it = m_entries.find(*victim);
        m_bytes -= it->second.image.sizeInBytes();
        m_entries.erase(it);
        victim = m_order.erase(victim);
    }
}

}  // namespace pageview
