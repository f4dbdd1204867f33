#include "ViewerDdeClient.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace dde {

namespace {

// xdg-open follows the desktop's choice of program for the file's type.
const QString kOpener = QStringLiteral("xdg-open");

class XdgPdfViewer final : public IPdfViewer {
public:
    bool IsAvailable() override { return !QStandardPaths::findExecutable(kOpener).isEmpty(); }

    bool Open(const QString& file, launch::Ended ended) override
    {
        const QString opener = QStandardPaths::findExecutable(kOpener);
        if (opener.isEmpty() || file.isEmpty()) return false;
        // Started directly with an argument list: no shell sees the path.
        // An absolute path cannot pass for an option, whatever the name.
        // xdg-open ends with a failure when the desktop has no viewer set up
        // for the file, which only its exit tells.
        launch::StartWatched(opener, {QFileInfo(file).absoluteFilePath()}, std::move(ended));
        return true;
    }
};

}  // namespace

IPdfViewer& IPdfViewer::Production()
{
    static XdgPdfViewer viewer;
    return viewer;
}

}  // namespace dde

bool CViewerDdeClient::IsReady() const
{
    return quorvix::Seam<dde::IPdfViewer>::Get().IsAvailable();
}

bool CViewerDdeClient::OpenDocument(const QString& path, launch::Ended ended)
{
    if (!path.isEmpty()) m_strDocument = path;
    if (m_strDocument.isEmpty()) return false;
    return quorvix::Seam<dde::IPdfViewer>::Get().Open(m_strDocument, std::move(ended));
}
