#include "PageCache.h"

#include <cmath>

namespace pageview {

RenderKey KeyFor(int page, double dpi)
{
    return {page, static_cast<int64_t>(std::llround(dpi * 1000.0))};
}

void PageCache::Insert(const RenderKey& key, const QImage& image)
{
    if (image.isNull())
        return;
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
    if (it == m_entries.end())
        return {};
    m_order.splice(m_order.begin(), m_order, it->second.use);
    return it->second.image;
}

QImage PageCache::AnyOfPage(int page) const
{
    auto it = m_entries.lower_bound(RenderKey{page, INT64_MIN});
    if (it == m_entries.end() || it->first.page != page)
        return {};
    return it->second.image;
}

void PageCache::Clear()
{
    m_entries.clear();
    m_order.clear();
    m_bytes = 0;
}

void PageCache::EvictBeyond(int64_t budget)
{
    // The newest entry always stays, even when it alone is over the budget:
    // it is the page the user is looking at.
    while (m_bytes > budget && m_order.size() > 1) {
        auto it = m_entries.find(m_order.back());
        m_bytes -= it->second.image.sizeInBytes();
        m_entries.erase(it);
        m_order.pop_back();
    }
}

}  // namespace pageview
