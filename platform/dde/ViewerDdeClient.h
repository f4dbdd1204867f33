#pragma once
// Opening a PDF document in the user's PDF viewer. The viewer sits behind a
// seam, so tests record what would be opened. There is no command channel
// to a running viewer here: opening the file is the whole of DocOpen, and
// nothing is ever asked to close the document or the viewer.
#include "Seam.h"
#include "WatchedStart.h"

#include <QString>

namespace dde {

// Whoever opens the file: the desktop's chosen PDF viewer through xdg-open
// in production.
class IPdfViewer {
public:
    virtual ~IPdfViewer() = default;
    // True when there is a way to open a document at all.
    virtual bool IsAvailable() = 0;
    // Starts the viewer on file and returns at once; the viewer may read the
    // file later, so it must stay where it is. False when there is no way to
    // open it; ended is then never called. Otherwise ended is called once,
    // later: false when no viewer took the file (none is set up on the
    // desktop, or it failed), true when one did.
    virtual bool Open(const QString& file, launch::Ended ended) = 0;
    static IPdfViewer& Production();
};

}  // namespace dde

// One hand-over of a document to the viewer; lives for one command.
class CViewerDdeClient {
public:
    CViewerDdeClient() = default;
    virtual ~CViewerDdeClient() = default;
    CViewerDdeClient(const CViewerDdeClient&) = delete;
    CViewerDdeClient& operator=(const CViewerDdeClient&) = delete;

    // True when a document can be handed to a viewer.
    bool IsReady() const;
    // Opens path (or, for an empty path, the document handed over before) in
    // the viewer, as IPdfViewer::Open does.
    bool OpenDocument(const QString& path, launch::Ended ended);
    const QString& GetDocument() const { return m_strDocument; }

private:
    QString m_strDocument;
};
