#pragma once
// A document named on the command line is read while the program builds its
// window: opened and checked as an opening would, with its first page
// rendered at the size the view starts at. The window then shows it at once;
// its working copy follows once it is on screen.
#include "FileBytes.h"

#include <QString>

#include <memory>
#include <thread>

namespace pageview {
class PageDocument;
}

namespace quorvix {

// What was read ahead of one file: the file opened once, and the page view's
// reading of it (a kept rendering of the first page inside).
struct ReadAhead {
    FileDescriptor file;
    std::shared_ptr<pageview::PageDocument> document;
};

// Starts reading the first argument that is no option, for the life of the
// object; made before the application so the reading runs beside its start.
// There is one at a time.
class CReadAheadScope {
public:
    // The view starts at 100 %: its pages are rendered at dpi.
    CReadAheadScope(int argc, char** argv, double dpi);
    // Waits for a reading still under way; what nobody took goes.
    ~CReadAheadScope();
    CReadAheadScope(const CReadAheadScope&) = delete;
    CReadAheadScope& operator=(const CReadAheadScope&) = delete;

    // The reading of path, once: null when none was started for that very
    // name, or the file could not be shown (the opening then finds out again
    // and says why).
    std::unique_ptr<ReadAhead> Take(const QString& path);

private:
    QString m_path;
    std::unique_ptr<ReadAhead> m_result;
    std::thread m_fonts;  // loads the font configuration
    std::thread m_thread;
};

// The live scope's reading of path, as CReadAheadScope::Take; null without one.
std::unique_ptr<ReadAhead> TakeReadAhead(const QString& path);

}  // namespace quorvix
