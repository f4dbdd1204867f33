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
    // Unloading the library or ending the program waits for the last
    // document: neither its code nor qpdf's may go away under the thread.
    ~DocumentRelease() { Wait(); }

    void Wait()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_worker.joinable()) m_worker.join();
    }

    void Release(InputDocument document)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_worker.joinable()) m_worker.join();
        try {
            m_worker = std::thread([held = std::move(document)]() mutable {
                held.tree.reset();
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

// qpdf makes what it needs for freeing a document on first use and destroys
// it when the program ends, in the reverse order of making. Freeing a small
// document here first makes those before the release below, so they outlive
// its wait for the thread.
bool FreeOneDocument()
{
    QPDF pdf;
    pdf.emptyPDF();
    pdf.getRoot();
    return true;
}

DocumentRelease& Releases()
{
    [[maybe_unused]] static const bool freedOne = FreeOneDocument();
    static DocumentRelease release;
    return release;
}

}  // namespace

void ReleaseDocument(InputDocument document)
{
    // A document another output still refers to is freed by whoever lets go
    // of it last; only one nothing else holds may be freed elsewhere, since
    // the objects of one document must not change on two threads at once.
    if (document.pdf.use_count() != 1) return;
    Releases().Release(std::move(document));
}

void WaitForReleasedDocuments()
{
    Releases().Wait();
}

}  // namespace pdfkit
