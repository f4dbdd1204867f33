#pragma once
// Rendered pages kept for reuse, bounded in bytes. The least recently used
// image goes first; the one being shown is never the victim because it was
// used last.
#include <QImage>

#include <cstdint>
#include <list>
#include <map>
#include <utility>

namespace pageview {

// A rendering is known by its page and its pixels per inch in thousandths,
// so two zooms that differ in the last float bit share an entry.
struct RenderKey {
    int page = -1;
    int64_t milliDpi = 0;
    auto operator<=>(const RenderKey&) const = default;
};
RenderKey KeyFor(int page, double dpi);

class PageCache {
public:
    explicit PageCache(int64_t maxBytes) : m_maxBytes(maxBytes) {}

    void Insert(const RenderKey& key, const QImage& image);
    // Null when absent; a hit counts as a use.
    QImage Find(const RenderKey& key);
    // Any rendering of the page, at whatever resolution, for a quick
    // stand-in while the right one is under way.
    QImage AnyOfPage(int page) const;
    bool Contains(const RenderKey& key) const { return m_entries.count(key) != 0; }
    // The rendering on screen: never evicted, whatever arrives after it.
    void Pin(const RenderKey& key) { m_pinned = key; }
    // Drops every rendering of the page.
    void RemovePage(int page);
    void Clear();
    int64_t Bytes() const { return m_bytes; }
    int64_t MaxBytes() const { return m_maxBytes; }

private:
    using Order = std::list<RenderKey>;
    struct Entry {
        QImage image;
        Order::iterator use;
    };
    void EvictBeyond(int64_t budget);

    int64_t m_maxBytes;
    int64_t m_bytes = 0;
    RenderKey m_pinned;
    Order m_order;  // front: used most recently
    std::map<RenderKey, Entry> m_entries;
};

}  // namespace pageview
