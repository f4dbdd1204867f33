/*
 * Runs one worker thread that takes page jobs and file reopenings from state guarded by m_mutex
 * and posts each result to m_receiver, so the callbacks run on the GUI thread. m_generation,
 * raised by SetDocument, tags each job, and results of an older document are dropped on arrival.
 * m_posted lists results sent but not yet delivered, so Request does not queue them again.
 * Reopenings are served before pages and carry a serial and an epoch that tell stale answers
 * apart.
 */
#include "PageRenderer.h"

#include "PageDocument.h"

#include <QMetaObject>

#include <algorithm>

#include <utility>

namespace pageview {

PageRenderer::PageRenderer(std::shared_ptr<PageDocument> doc, Done done, Opened opened)
    : m_done(std::move(done)),
      m_opened(std::move(opened)),
      m_doc(std::move(doc)),
      m_receiver(std::make_unique<QObject>())
{
    // The thread starts in the body, after every member it reads has been set up.
    m_thread = std::thread([this] { Run(); });
}

PageRenderer::~PageRenderer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
        m_reopenPath.clear();
    }
    m_wake.notify_all();
    m_thread.join();
    // Results posted but not yet delivered die with their receiver.
    m_receiver.reset();
}

void PageRenderer::Request(std::vector<RenderJob> jobs)
{
    {
        std::lock_guard lock(m_mutex);
        // Waiting jobs are dropped even when the new list is empty, so an empty call cancels all
        // of them.
        m_jobs.clear();
        // The page under way comes anyway: asking again would render it twice.
        const bool current = m_running && m_runningGeneration == m_generation;
        for (const RenderJob& job : jobs) {
            const bool posted = std::find(m_posted.begin(), m_posted.end(), job) != m_posted.end();
            if (!(current && job == m_runningJob) && !posted) m_jobs.push_back(job);
        }
    }
    m_wake.notify_all();
}

bool PageRenderer::Working() const
{
    std::lock_guard lock(m_mutex);
    return m_running || m_reopening || !m_jobs.empty() || !m_reopenPath.isEmpty();
}

void PageRenderer::Reopen(const QString& path)
{
    {
        std::lock_guard lock(m_mutex);
        m_reopenPath = path;
        m_reopenSerial = ++m_reopensAsked;
        m_reopenPathEpoch = m_reopenEpoch;
    }
    m_wake.notify_all();
}

void PageRenderer::ForgetReopen()
{
    std::lock_guard lock(m_mutex);
    m_reopenPath.clear();
    ++m_reopenEpoch;
}

void PageRenderer::SetDocument(std::shared_ptr<PageDocument> doc)
{
    std::lock_guard lock(m_mutex);
    m_doc = std::move(doc);
    ++m_generation;
    m_jobs.clear();
    m_posted.clear();
}

void PageRenderer::Run()
{
    QObject* receiver = m_receiver.get();
    for (;;) {
        RenderJob job;
        QString reopen;
        quint64 serial = 0;
        quint64 epoch = 0;
        std::shared_ptr<PageDocument> doc;
        quint64 generation = 0;
        {
            std::unique_lock lock(m_mutex);
            m_running = m_reopening = false;
            // m_running and m_reopening are cleared before waiting, so Working turns false once
            // nothing is queued.
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty() || !m_reopenPath.isEmpty(); });
            if (m_stop) return;
            if (!m_reopenPath.isEmpty()) {
                reopen = std::exchange(m_reopenPath, QString());
                serial = m_reopenSerial;
                epoch = m_reopenPathEpoch;
                m_reopening = true;
            } else {
                job = m_jobs.front();
                m_jobs.pop_front();
                m_running = true;
                m_runningJob = job;
                m_runningGeneration = m_generation;
                // The document is copied under the lock, so it stays alive through the rendering
                // even if SetDocument replaces it meanwhile.
                doc = m_doc;
                generation = m_generation;
            }
        }
        if (!reopen.isEmpty()) {
            QString error;
            std::shared_ptr<PageDocument> opened = PageDocument::FromFile(reopen, &error);
            QMetaObject::invokeMethod(
                receiver,
                [this, opened = std::move(opened), error, serial, epoch] {
                    // This runs on the GUI thread, where m_reopenEpoch and m_reopensAsked are
                    // written: an epoch raised by ForgetReopen drops the answer, and latest is
                    // false when a later Reopen raised the count.
                    if (epoch == m_reopenEpoch) m_opened(opened, error, serial == m_reopensAsked);
                },
                Qt::QueuedConnection);
            continue;
        }
        QImage image = doc ? doc->Render(job.page, job.dpi, job.region) : QImage();
        {
            std::lock_guard lock(m_mutex);
            // Only a result of the current document is recorded as posted; SetDocument has already
            // emptied the list for older ones.
            if (generation == m_generation) m_posted.push_back(job);
        }
        // A page of a document replaced meanwhile would show the old content
        // under the new one's name.
        QMetaObject::invokeMethod(
            receiver,
            [this, job, generation, image = std::move(image)] {
                if (generation != m_generation) return;
                {
                    std::lock_guard lock(m_mutex);
                    // Removed before m_done runs, so a Request made from inside the callback can
                    // ask for the same job again.
                    if (auto it = std::find(m_posted.begin(), m_posted.end(), job); it != m_posted.end())
                        m_posted.erase(it);
                }
                m_done(job, image);
            },
            Qt::QueuedConnection);
    }
}

}  // namespace pageview
