// Freeing a parsed input costs about a quarter of a rewrite of a long
// document: hundreds of thousands of small objects, each given back on its
// own. Nothing waits for it once the output is on disk, so a thread of its
// own gives them back while the caller goes on.
#include "KitState.h"

#include <mutex>
#include <system_error>
#include <thread>

namespace pdfkit {
namespace {

class DocumentRelease {
public:
    ~DocumentRelease()
    {
        // Unloading the library or ending the program waits for the last
        // document: its code must not go away under the thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_worker.joinable()) m_worker.join();
    }

    void Release(InputDocument document)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // One document at a time: a caller that rewrites faster than the
        // thread frees waits here instead of piling up parsed documents.
        if (m_worker.joinable()) m_worker.join();
        try {
            m_worker = std::thread([held = std::move(document)]() mutable {
                held.pages.clear();
                held.pdf.reset();
            });
        } catch (const std::system_error&) {
            // Without a thread the document is freed here, as it always could be.
        }
    }

private:
    std::mutex m_mutex;
    std::thread m_worker;
};

}  // namespace

void ReleaseDocument(InputDocument document)
{
    // A document another output still refers to is freed by whoever lets go
    // of it last; only one nothing else holds may be freed elsewhere, since
    // the objects of one document must not change on two threads at once.
    if (document.pdf.use_count() != 1) return;
    static DocumentRelease release;
    release.Release(std::move(document));
}

}  // namespace pdfkit
