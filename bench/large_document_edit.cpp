// One ink edit of a document through the document view's own edit path, from
// the Apply to the page shown again, as the user waits for it. Run once per
// process by bench/large_document.sh, which compares it with qpdf doing the
// same kind of work. Prints "open-ms <n>", "applied-ms <n>" and
// "edit-ms <n>".
#include "ChildView.h"
#include "DrawPreview.h"
#include "PointerInput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

namespace {

// Lets the page view read, render and paint until it has nothing left to do.
bool Settle(CChildView& view)
{
    QElapsedTimer waited;
    waited.start();
    while (view.IsBusy() || !view.IsIdle()) {
        if (waited.elapsed() > 120'000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    view.viewport()->repaint();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DOCUMENT.pdf\n", argv[0]);
        return 2;
    }
    CChildView view;
    view.resize(1000, 1200);
    view.show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    if (!view.Document().Open(QString::fromLocal8Bit(argv[1])) || !view.ShowOpenedDocument()) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    if (!Settle(view)) return 1;
    std::printf("open-ms %lld\n", static_cast<long long>(timer.elapsed()));

    view.SetToolWindow(new CDrawPreview(view.GetImgHwnd()));
    CDrawPreview& ink = *view.InkOverlay();
    ink.setGeometry(view.InkOverlayRect());
    ink.show();
    ink.ShowDrawMode();
    testinput::Stroke(ink, {{100, 100}, {200, 140}, {300, 100}, {400, 160}});
    view.SetToolMode(CChildView::TOOL_INK);
    QApplication::processEvents();

    timer.restart();
    view.ApplyInk();
    const qint64 applied = timer.elapsed();
    if (!Settle(view)) return 1;
    const qint64 edit = timer.elapsed();
    if (!view.Document().IsModified()) {
        std::fprintf(stderr, "the ink was not applied\n");
        return 1;
    }
    // The part until the document is written, before the page is shown again.
    std::printf("applied-ms %lld\n", static_cast<long long>(applied));
    std::printf("edit-ms %lld\n", static_cast<long long>(edit));
    return 0;
}
