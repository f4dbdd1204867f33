#pragma once
// Renders pages on one worker thread, and opens a replaced file there too,
// so neither holds up the window. The worker never touches a widget: each
// finished page and each opened document is handed to a callback that runs on
// the thread that made the renderer (the GUI thread), through its event loop.
#include "PageCache.h"
#include "ScreenUnits.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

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

class PageDocument;

class PageRenderer {
public:
    using Done = std::function<void(const RenderJob&, const QImage&)>;
    // The document opened for Reopen, null with the reason when it could not
    // be; latest is false while a later Reopen is still to be answered.
    using Opened = std::function<void(std::shared_ptr<PageDocument>, const QString& error, bool latest)>;

    // Renders from the document the view also reads (it locks its own calls).
    PageRenderer(std::shared_ptr<PageDocument> doc, Done done, Opened opened);
    // Stops and joins the worker; a page still being rendered is finished and
    // dropped, and no callback runs after this returns.
    ~PageRenderer();
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;

    // Replaces every job still waiting: the first job is what the user looks
    // at, the rest are neighbours rendered ahead.
    void Request(std::vector<RenderJob> jobs);
    // True while a job or an opening waits or runs.
    bool Working() const;
    // Opens the file on the worker, ahead of any page; a second call before
    // the first began replaces it.
    void Reopen(const QString& path);
    // Drops the opening asked for and any answer still to come: another file
    // is shown now.
    void ForgetReopen();
    // Renders from this document from now on. Pages of the one before still
    // under way are dropped, never handed on.
    void SetDocument(std::shared_ptr<PageDocument> doc);

private:
    void Run();

    Done m_done;
    Opened m_opened;
    std::shared_ptr<PageDocument> m_doc;
    quint64 m_generation = 0;  // counts documents; written only on the GUI thread
    QString m_reopenPath;
    quint64 m_reopenSerial = 0;
    quint64 m_reopensAsked = 0;  // written only on the GUI thread
    quint64 m_reopenEpoch = 0;   // likewise; answers of an older one are dropped
    quint64 m_reopenPathEpoch = 0;
    bool m_reopening = false;
    std::unique_ptr<QObject> m_receiver;  // lives on the GUI thread
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<RenderJob> m_jobs;
    bool m_running = false;
    RenderJob m_runningJob;
    quint64 m_runningGeneration = 0;
    // Finished but not yet handed on: asked for again meanwhile, they would
    // be rendered twice.
    std::vector<RenderJob> m_posted;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace pageview
