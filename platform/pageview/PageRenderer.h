#pragma once
// Renders pages on one worker thread. The worker never touches a widget: each
// finished page is handed to a callback that runs on the thread that made the
// renderer (the GUI thread), through its event loop.
#include "PageCache.h"
#include "ScreenUnits.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRect>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pageview {

struct RenderJob {
    int page = -1;
    double dpi = quorvix::kLogPixels;
    // Empty: the whole page. Otherwise the part in view, in pixels at dpi,
    // shown while the whole page is still under way.
    QRect region;
    RenderKey Key() const { return KeyFor(page, dpi); }
    bool operator==(const RenderJob& other) const { return Key() == other.Key() && region == other.region; }
};

class PageRenderer {
public:
    using Done = std::function<void(const RenderJob&, const QImage&)>;

    // The worker opens its own copy of the document from the bytes (implicitly
    // shared, not copied).
    PageRenderer(const QByteArray& bytes, Done done);
    // Stops and joins the worker; a page still being rendered is finished and
    // dropped, and no callback runs after this returns.
    ~PageRenderer();
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;

    // Replaces every job still waiting: the first job is what the user looks
    // at, the rest are neighbours rendered ahead.
    void Request(std::vector<RenderJob> jobs);
    // True while a job waits or runs.
    bool Working() const;

private:
    void Run(QByteArray bytes);

    Done m_done;
    std::unique_ptr<QObject> m_receiver;  // lives on the GUI thread
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<RenderJob> m_jobs;
    bool m_running = false;
    RenderJob m_runningJob;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace pageview
