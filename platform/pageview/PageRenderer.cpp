#include "PageRenderer.h"

#include "PageDocument.h"

#include <QMetaObject>

namespace pageview {

PageRenderer::PageRenderer(const QByteArray& bytes, Done done)
    : m_done(std::move(done)), m_receiver(std::make_unique<QObject>())
{
    m_thread = std::thread([this, bytes] { Run(bytes); });
}

PageRenderer::~PageRenderer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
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
        m_jobs.clear();
        // The page under way comes anyway: asking again would render it twice.
        for (const RenderJob& job : jobs)
            if (!(m_running && job == m_runningJob)) m_jobs.push_back(job);
    }
    m_wake.notify_all();
}

bool PageRenderer::Working() const
{
    std::lock_guard lock(m_mutex);
    return m_running || !m_jobs.empty();
}

void PageRenderer::Run(QByteArray bytes)
{
    const auto doc = PageDocument::FromBytes(bytes);
    for (;;) {
        RenderJob job;
        {
            std::unique_lock lock(m_mutex);
            m_running = false;
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop) return;
            job = m_jobs.front();
            m_jobs.pop_front();
            m_running = true;
            m_runningJob = job;
        }
        QImage image = doc ? doc->Render(job.page, job.dpi, job.region) : QImage();
        QObject* receiver = m_receiver.get();
        QMetaObject::invokeMethod(
            receiver, [this, job, image = std::move(image)] { m_done(job, image); }, Qt::QueuedConnection);
    }
}

}  // namespace pageview
