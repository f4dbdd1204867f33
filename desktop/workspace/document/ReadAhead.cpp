#include "ReadAhead.h"

#include "PageDocument.h"

#include <QFile>

#include <string>
#include <utility>

namespace quorvix {

namespace {

CReadAheadScope* g_scope = nullptr;

}  // namespace

CReadAheadScope::CReadAheadScope(int argc, char** argv, double dpi)
{
    g_scope = this;
    // The font configuration takes a while to load, and the window's text
    // needs it, as do pages whose fonts are not embedded; pages with their
    // own fonts render without it, so page 1 does not wait for it either.
    m_fonts = std::thread(pageview::LoadFontConfiguration);
    // As the application reads its arguments, before it has taken out its
    // own options: a name that turns out to be one of theirs is never asked
    // for, and its reading is dropped.
    std::string name;
    for (int i = 1; i < argc && name.empty(); ++i)
        if (argv[i][0] != '\0' && argv[i][0] != '-') name = argv[i];
    if (name.empty()) return;
    m_path = QString::fromLocal8Bit(name.c_str());
    m_thread = std::thread([this, name, dpi] {
        auto ahead = std::make_unique<ReadAhead>();
        ahead->file = OpenRegularFile(name, pageview::PageDocument::kMaxFileBytes);
        if (!ahead->file.IsOpen()) return;
        std::unique_ptr<pageview::PageDocument> reading;
        const QString opened = QFile::decodeName(DescriptorName(ahead->file.Get()).c_str());
        if (pageview::CheckDocumentFile(opened, &reading) != OutsideFileError::None || !reading) return;
        reading->KeepRendering(0, dpi, reading->Render(0, dpi));
        ahead->document = std::move(reading);
        m_result = std::move(ahead);
    });
}

CReadAheadScope::~CReadAheadScope()
{
    if (m_thread.joinable()) m_thread.join();
    m_fonts.join();
    if (g_scope == this) g_scope = nullptr;
}

std::unique_ptr<ReadAhead> CReadAheadScope::Take(const QString& path)
{
    if (m_thread.joinable()) m_thread.join();
    // Only the first opening can be of the named file.
    std::unique_ptr<ReadAhead> result = std::move(m_result);
    const bool same = path == std::exchange(m_path, QString());
    return same ? std::move(result) : nullptr;
}

std::unique_ptr<ReadAhead> TakeReadAhead(const QString& path)
{
    return g_scope ? g_scope->Take(path) : nullptr;
}

}  // namespace quorvix
