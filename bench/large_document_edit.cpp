// One ink edit of a document through the document view's own edit path, from
// the Apply to the page shown again, as the user waits for it. Run once per
// process by bench/large_document.sh, which compares it with qpdf doing the
// same kind of work. Prints "open-ms <n>", "applied-ms <n>" (the document
// written), "shown-ms <n>" (the first paint of the page after the Apply, once
// that paint shows the ink) and "edit-ms <n>" (the page rendered again from
// the document and the view idle).
#include "ChildView.h"
#include "DrawPreview.h"
#include "PointerInput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

namespace {

// Notes the first paint of a widget after it is armed.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
    void Arm() { m_painted = false; }
    bool Painted() const { return m_painted; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) m_painted = true;
        return false;
    }

private:
    bool m_painted = true;
};

// Some dark pixel near the point of the page image window.
bool DarkNear(const QImage& shown, QPoint at)
{
    for (int y = at.y() - 3; y <= at.y() + 3; ++y)
        for (int x = at.x() - 3; x <= at.x() + 3; ++x)
            if (shown.rect().contains(x, y) && shown.pixelColor(x, y).lightness() < 100) return true;
    return false;
}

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
    view.OpenDocument(QString::fromLocal8Bit(argv[1]));
    if (!Settle(view) || view.GetPageCount() <= 0) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    std::printf("open-ms %lld\n", static_cast<long long>(timer.elapsed()));
    // The signing library is read ahead once the page is on screen; a person
    // takes longer than that to draw. The wait only matters to a small
    // document, whose opening settles before the library is in memory.
    while (view.Document().SigningLibrary().IsLoadingAhead()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }

    view.OnCmdMsg(ID_TOOL_PEN);
    CDrawPreview& ink = *view.Tools().Ink();
    testinput::Stroke(ink, {{100, 100}, {200, 140}, {300, 100}, {400, 160}});
    QApplication::processEvents();

    // Where the stroke crosses x = 150 of the page.
    const QPoint onStroke = view.InkOverlayRect().topLeft() + QPoint(150, 120);
    PaintWatch watch(*view.GetImgHwnd());

    timer.restart();
    view.Tools().Apply(ToolWindow::Ink);
    const qint64 applied = timer.elapsed();
    watch.Arm();
    while (!watch.Painted()) {
        if (timer.elapsed() > 120'000) return 1;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const qint64 shown = timer.elapsed();
    // That paint must have shown the ink: looked at once the time is taken.
    if (!DarkNear(view.GetImgHwnd()->grab().toImage(), onStroke)) {
        std::fprintf(stderr, "the page shown after the Apply does not show the ink\n");
        return 1;
    }
    timer.restart();
    if (!Settle(view)) return 1;
    const qint64 edit = shown + timer.elapsed();
    if (!view.Document().IsModified() || !DarkNear(view.GetImgHwnd()->grab().toImage(), onStroke)) {
        std::fprintf(stderr, "the ink was not applied\n");
        return 1;
    }
    std::printf("applied-ms %lld\n", static_cast<long long>(applied));
    std::printf("shown-ms %lld\n", static_cast<long long>(shown));
    std::printf("edit-ms %lld\n", static_cast<long long>(edit));
    return 0;
}
