// The page view driven headless on a generated three-page document: what it
// shows, finds, extracts, copies and prints, and how it follows a file that
// is replaced underneath it.
#include "CPagrelo.h"
#include "FileSizeLimit.h"
#include "PageDocument.h"
#include "PageFixture.h"
#include "PdfFixtures.h"
#include "ScreenUnits.h"
#include "TestFolder.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>

#include <limits>
#include <vector>

using pagefixture::kVisible;
using pagefixture::kWords;

namespace {

// Answers the view's questions without showing a dialog.
struct Answers {
    QString textPath;
    QString pdfPath;
};

class FakeDialogs : public CPagreloDialogs {
public:
    explicit FakeDialogs(const Answers& answers) : m_answers(answers) {}
    QString AskSaveTextPath(QWidget*, const QString&) override { return m_answers.textPath; }
    bool AskPrinter(QWidget*, QPrinter& printer) override
    {
        if (m_answers.pdfPath.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_answers.pdfPath);
        printer.setFullPage(true);
        return true;
    }

private:
    const Answers& m_answers;
};

// Records what the hooks are told.
class RecordingView : public CPagrelo {
public:
    struct Drawn {
        QRect pageRect;
        QSize pageSize;
        QSizeF resolution;
        int page = -1;
    };
    std::vector<int> counts, pages;
    std::vector<PageMouse> downs;
    std::vector<int> keyUps;
    Drawn drawn;

    void OnPageCountChanged(int count) override { counts.push_back(count); }
    void OnPageChanged(int page) override { pages.push_back(page); }
    void OnLButtonDown(const PageMouse& mouse) override
    {
        downs.push_back(mouse);
        CPagrelo::OnLButtonDown(mouse);
    }
    void OnKeyUp(int key, Qt::KeyboardModifiers) override { keyUps.push_back(key); }
    void OnPageDrawn(QPainter&, QPoint, const QRect& pageRect, QSize pageSize, QSizeF resolution, int page) override
    {
        drawn = {pageRect, pageSize, resolution, page};
    }
};

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.QPath("three.pdf");
        ASSERT_TRUE(pagefixture::WriteThreePages(path));
        view.SetDialogs(std::make_unique<FakeDialogs>(answers));
        view.resize(1000, 800);
        view.show();
        ASSERT_TRUE(view.LoadFile(path)) << view.GetLastError().toStdString();
        Settle();
    }

    // Lets the worker finish the shown page and the view paint it.
    void Settle() { ASSERT_TRUE(SettleView(view)); }

    QImage Shown() { return view.viewport()->grab().toImage(); }

    // Where a top-left point of the shown page lies in the view.
    QPoint ViewOf(QPointF topLeftPoint)
    {
        const QSizeF size = view.Layout().pagePoints;
        return view.PageToView({topLeftPoint.x(), size.height() - topLeftPoint.y()}).toPoint();
    }

    static bool Dark(QRgb pixel) { return qGray(pixel) < 60; }
    static bool White(QRgb pixel) { return qGray(pixel) > 240; }

    TestFolder folder;
    Answers answers;
    QString path;
    RecordingView view;
};

TEST_F(PageViewTest, ShowsEachPageAsSeenWithCropAndRotationAtEveryZoom)
{
    EXPECT_EQ(view.GetPageCount(), 3);
    EXPECT_EQ(view.counts, std::vector<int>{3});
    for (double zoom : {0.5, 1.0, 2.0}) {
        view.SetZoom(zoom);
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(testing::Message() << "page " << page << " zoom " << zoom);
            view.GotoPage(page);
            Settle();
            EXPECT_EQ(view.Layout().pagePoints, kVisible[page].size);
            // Scroll the square into view when the page is larger than the view.
            const QPoint square = ViewOf(kVisible[page].squareCentre);
            view.SetScrollPosition(square - QPoint(200, 200));
            Settle();
            const QImage shown = Shown();
            const QPoint at = ViewOf(kVisible[page].squareCentre);
            EXPECT_TRUE(Dark(shown.pixel(at))) << at.x() << "," << at.y();
            // Just outside the square the page is blank.
            const int clear = int(40 * zoom);
            EXPECT_TRUE(White(shown.pixel(at + QPoint(-clear, -clear))));
            EXPECT_EQ(view.drawn.page, page);
            EXPECT_EQ(view.drawn.resolution, QSizeF(96 * zoom, 96 * zoom));
            EXPECT_EQ(view.drawn.pageSize, view.Layout().PagePixels());
            EXPECT_EQ(view.drawn.pageRect, view.Layout().PageRect());
        }
    }
}

TEST_F(PageViewTest, RendersAPartOfAPageExactlyAsThatPartOfTheWholePage)
{
    // What a large page shows first must line up with the whole page that follows.
    const auto doc = pageview::PageDocument::FromFile(path);
    ASSERT_TRUE(doc);
    for (int page = 0; page < 3; ++page) {
        const QImage whole = doc->Render(page, 144);
        // Around the square, which sits at (150, 100) in the region.
        const QRect region((kVisible[page].squareCentre * 2).toPoint() - QPoint(150, 100), QSize(300, 200));
        const QImage part = doc->Render(page, 144, region);
        ASSERT_EQ(part.size(), region.size());
        int differing = 0;
        for (int y = 0; y < region.height(); y += 3)
            for (int x = 0; x < region.width(); x += 3)
                differing += qAbs(qGray(part.pixel(x, y)) - qGray(whole.pixel(region.topLeft() + QPoint(x, y)))) > 40;
        EXPECT_LT(differing, 20) << "page " << page;  // antialiased edges may differ a little
        // The region holds ink on every page, so the comparison is not of blank paper.
        EXPECT_LT(qGray(part.pixel(150, 100)), 60);
        EXPECT_GT(qGray(part.pixel(5, 5)), 240);
    }
}

TEST_F(PageViewTest, CentresASmallPageOnTheBackground)
{
    view.SetZoom(0.5);
    Settle();
    const QRect page = view.Layout().PageRect();
    EXPECT_EQ(page.left(), (view.viewport()->width() - page.width()) / 2);
    EXPECT_EQ(page.top(), (view.viewport()->height() - page.height()) / 2);
    const QImage shown = Shown();
    EXPECT_FALSE(White(shown.pixel(page.left() - 5, page.center().y())));
    EXPECT_TRUE(White(shown.pixel(page.left() + 5, page.center().y())));
}

TEST_F(PageViewTest, KeepsTheShownPageWhenTheCacheHasNoRoomForNeighbours)
{
    view.SetZoom(2.0);
    const QSize pixels = view.Layout().PagePixels() * view.viewport()->devicePixelRatioF();
    view.SetCacheLimit(qint64(pixels.width()) * pixels.height() * 4 * 3 / 2);
    for (int page : {1, 0, 1}) {
        view.GotoPage(page);
        Settle();
        WaitWithEvents([&] { return view.IsIdle(); });  // let the neighbours arrive too
        QApplication::processEvents();
        view.viewport()->repaint();  // a repaint finds the page still there
        EXPECT_FALSE(view.IsBusy()) << page;
    }
}

TEST_F(PageViewTest, NavigatesWithinTheDocumentAndThroughItsHistory)
{
    view.GotoPage(2);
    view.PagePrev();
    EXPECT_EQ(view.GetPageNum(), 1);
    view.Back();
    EXPECT_EQ(view.GetPageNum(), 2);
    view.Back();
    EXPECT_EQ(view.GetPageNum(), 0);
    view.Forward();
    EXPECT_EQ(view.GetPageNum(), 2);
    view.GotoPage(99);
    EXPECT_EQ(view.GetPageNum(), 2);
    view.PageNext();
    EXPECT_EQ(view.GetPageNum(), 2);
    view.GotoPage(-4);
    EXPECT_EQ(view.GetPageNum(), 0);
    EXPECT_EQ(view.pages, (std::vector<int>{0, 2, 1, 2, 0, 2, 0}));
}

TEST_F(PageViewTest, ScrollsByAnAmountAndGoingToAPageReturnsToItsTop)
{
    view.SetZoom(2.0);
    // Overlays on the page image stay put while it scrolls: their owner places them.
    QWidget overlay(view.GetImgHwnd());
    overlay.setGeometry(10, 10, 50, 50);
    const QPoint start = view.GetScrollPosition();
    view.SetScrollPosition({30, 100});
    view.SetScrollPosition({0, 50});
    EXPECT_EQ(view.GetScrollPosition(), start + QPoint(30, 150));
    QApplication::processEvents();
    EXPECT_EQ(overlay.geometry(), QRect(10, 10, 50, 50));
    view.SetScrollPosition({-1000, 100000});
    EXPECT_EQ(view.GetScrollPosition(), QPoint(0, view.verticalScrollBar()->maximum()));
    view.GotoPage(1);
    EXPECT_EQ(view.GetScrollPosition(), QPoint(0, 0));
}

TEST_F(PageViewTest, ZoomsInQuarterStepsThatCompareExactly)
{
    view.ZoomIn();
    EXPECT_EQ(view.GetZoom(), 1.25f);
    view.SetZoom(2.6);
    view.ZoomOut();
    EXPECT_EQ(view.GetZoom(), 2.5f);
    view.SetZoom(1.0);
    EXPECT_EQ(view.GetZoom(), 1.0f);
    // Ctrl and the wheel zoom in the page view itself.
    EXPECT_TRUE(view.OnMouseWheel(Qt::ControlModifier, 120, {}));
    EXPECT_EQ(view.GetZoom(), 1.25f);
}

TEST_F(PageViewTest, WheelScrollsThePageThenTurnsItAtEitherEnd)
{
    view.SetZoom(1.0);
    ASSERT_GT(view.verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(view.OnMouseWheel(Qt::NoModifier, -120, {}));
    EXPECT_EQ(view.GetPageNum(), 0);
    EXPECT_GT(view.GetScrollPosition().y(), 0);
    view.SetScrollPosition({0, 100000});
    view.OnMouseWheel(Qt::NoModifier, -120, {});
    EXPECT_EQ(view.GetPageNum(), 1);
    EXPECT_EQ(view.GetScrollPosition().y(), 0);
    view.OnMouseWheel(Qt::NoModifier, 120, {});  // back up, landing at the bottom
    EXPECT_EQ(view.GetPageNum(), 0);
    EXPECT_EQ(view.GetScrollPosition().y(), view.verticalScrollBar()->maximum());
}

TEST_F(PageViewTest, StopsRenderingAndCallingHooksWhenTheWindowProcessingEnds)
{
    view.StopWinProc();
    view.GotoPage(2);
    view.SetZoom(2.0);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&view, &up);
    EXPECT_EQ(view.pages, std::vector<int>{0});
    EXPECT_TRUE(view.keyUps.empty());
    EXPECT_FALSE(view.IsBusy());
    EXPECT_TRUE(view.IsIdle());
}

TEST_F(PageViewTest, MouseHooksGetThePagePointAndTheViewPoint)
{
    const QPoint at = ViewOf({100, 142});  // 100 pt right, 700 pt up from the lower left
    QMouseEvent press(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    ASSERT_EQ(view.downs.size(), 1u);
    EXPECT_NEAR(view.downs[0].pagePoint.x(), 100, 1);
    EXPECT_NEAR(view.downs[0].pagePoint.y(), 700, 1);
    EXPECT_EQ(view.downs[0].viewPoint, at);
    EXPECT_TRUE(view.downs[0].buttons & Qt::LeftButton);
}

TEST_F(PageViewTest, FindsEachOccurrenceInTurnAndWrapsRound)
{
    EXPECT_FALSE(view.FindTextA("zebra"));
    ASSERT_TRUE(view.FindTextA("APPLE"));
    std::vector<int> pages{view.GetPageNum()};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(view.FindNext());
        pages.push_back(view.GetPageNum());
    }
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 0}));
    // The found word is where the text was drawn: baseline at 300 pt.
    const QRectF found = view.GetFoundRect();
    EXPECT_NEAR(found.bottom(), 300, 8);
    EXPECT_GT(found.left(), 150);
    Settle();
    const QImage shown = Shown();
    const QRect box = view.Layout().TopLeftPointsToView(found).toAlignedRect();
    EXPECT_NE(shown.pixel(box.center()), qRgb(255, 255, 255));  // highlighted or ink
}

TEST_F(PageViewTest, ExtractsAndSavesTheTextOfAPageAndOfTheDocument)
{
    EXPECT_EQ(view.GetPageText(1).simplified(), kWords[1]);
    const QString all = view.GetDocText();
    EXPECT_EQ(all.count(QLatin1Char('\f')), 3);
    for (const QString& words : kWords) EXPECT_TRUE(all.contains(words)) << words.toStdString();

    answers.textPath = folder.QPath("page.txt");
    view.GotoPage(2);
    ASSERT_TRUE(view.SavePageText());
    QFile page(answers.textPath);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(page.readAll()).simplified(), kWords[2]);

    answers.textPath = folder.QPath("all.txt");
    ASSERT_TRUE(view.SaveDocText());
    QFile doc(answers.textPath);
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(doc.readAll()), all);

    answers.textPath.clear();  // the user cancels
    EXPECT_FALSE(view.SavePageText());
}

TEST_F(PageViewTest, TextThatCannotBeWrittenWholeIsNotSavedAndLeavesTheOldFile)
{
    answers.textPath = folder.QPath("all.txt");
    WriteFile(answers.textPath, "the text saved before");
    bool saved = true;
    {
        const FileSizeLimit full(8);
        ASSERT_TRUE(full.IsSet());
        saved = view.SaveDocText();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(answers.textPath), "the text saved before");
    // No cut copy is left beside it either.
    EXPECT_EQ(QDir(folder.QPath()).entryList(QDir::Files | QDir::Hidden), (QStringList{"all.txt", "three.pdf"}));
}

TEST_F(PageViewTest, DraggingSelectsTextOnlyWhileSelectionIsAllowed)
{
    auto drag = [&](QPointF fromPt, QPointF toPt) {
        const QPoint from = ViewOf(fromPt), to = ViewOf(toPt);
        QMouseEvent press(QEvent::MouseButtonPress, from, view.viewport()->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, to, view.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, to, view.viewport()->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        for (QMouseEvent* event : {&press, &move, &release}) QApplication::sendEvent(view.viewport(), event);
    };
    drag({140, 270}, {400, 310});
    EXPECT_TRUE(view.GetSelectedText().isEmpty());
    view.AllowTextSelection(true);
    view.ExtractDocText();
    drag({140, 270}, {400, 310});
    EXPECT_EQ(view.GetSelectedText(), kWords[0]);
    drag({140, 270}, {170, 310});
    EXPECT_EQ(view.GetSelectedText(), "Alpha");
}

TEST_F(PageViewTest, CopiesTheShownPageAsABitmap)
{
    view.SetZoom(0.5);
    view.GotoPage(1);
    Settle();
    ASSERT_TRUE(view.CopyAsBitmap());
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    const double dpr = view.viewport()->devicePixelRatioF();
    EXPECT_NEAR(copied.width(), view.Layout().PagePixels().width() * dpr, 1.5);
    EXPECT_NEAR(copied.height(), view.Layout().PagePixels().height() * dpr, 1.5);
    const double k = 96 * 0.5 * dpr / 72;
    EXPECT_TRUE(Dark(copied.pixel((kVisible[1].squareCentre * k).toPoint())));
    EXPECT_TRUE(White(copied.pixel(QPoint(5, 5))));
}

// Printing to a file first offers the document's name in the documents
// folder, never a path made from where the view's file lies.
TEST(PrintFileSuggestion, IsTheDocumentsNameInTheDocumentsFolder)
{
    TestFolder home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.QPath().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.QPath(".config").toUtf8());
    // Without a documents folder the home folder takes its place.
    EXPECT_EQ(SuggestedPrintFile("/tmp/private/Lease 2024.v2.pdf"), home.QPath("Lease 2024.v2.pdf"));
    ASSERT_TRUE(QDir(home.QPath()).mkpath("Documents"));
    EXPECT_EQ(SuggestedPrintFile("/tmp/private/Lease 2024.v2.pdf"), home.QPath("Documents/Lease 2024.v2.pdf"));
    EXPECT_EQ(SuggestedPrintFile("notes"), home.QPath("Documents/notes.pdf"));
    EXPECT_EQ(SuggestedPrintFile(""), home.QPath("Documents/print.pdf"));

    // The real dialog shows it in its file field.
    QPrinter printer;
    printer.setDocName("Lease.pdf");
    class Peek : public CPagreloDialogs {
    } dialogs;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->findChild<QLineEdit*>("filename");
        EXPECT_NE(field, nullptr);
        if (field) {
            EXPECT_EQ(field->text(), SuggestedPrintFile("Lease.pdf"));
        }
        dialog->reject();
    });
    EXPECT_FALSE(dialogs.AskPrinter(nullptr, printer));
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// A print to a file the disk cannot take (here: a file-size limit, as a
// full disk) is a failure: no file of the print's own is left behind, and a
// file of that name keeps its bytes.
TEST_F(PageViewTest, APrintTheDiskCannotTakeFailsAndLeavesOnlyWhatWasThere)
{
    const QStringList before = QDir(folder.QPath()).entryList(QDir::Files | QDir::Hidden);
    struct Case {
        const char* what;
        QString target;
        QByteArray existing;  // empty: no file of that name
    };
    const Case cases[] = {
        {"a new file", folder.QPath("printed.pdf"), {}},
        {"over a file the user has", folder.QPath("kept.pdf"), "the user's own bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.existing.isEmpty()) WriteFile(c.target, c.existing);
        answers.pdfPath = c.target;
        {
            FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.IsSet());
            EXPECT_EQ(view.Print(), CPagrelo::PrintResult::Failed);
        }
        if (c.existing.isEmpty()) {
            EXPECT_FALSE(QFile::exists(c.target));
        } else {
            EXPECT_EQ(ReadFile(c.target), c.existing);
            QFile::remove(c.target);
        }
        EXPECT_EQ(QDir(folder.QPath()).entryList(QDir::Files | QDir::Hidden), before);
    }
    // A folder that is not there takes nothing either.
    answers.pdfPath = folder.QPath("gone/printed.pdf");
    EXPECT_EQ(view.Print(), CPagrelo::PrintResult::Failed);
}

TEST_F(PageViewTest, PrintsEveryPageToAPdfFileThroughThePrinter)
{
    using Result = CPagrelo::PrintResult;
    EXPECT_EQ(view.Print(), Result::Cancelled);  // the user cancels the printer dialog
    answers.pdfPath = folder.QPath("printed.pdf");
    // A file of that name is replaced once the print is complete.
    WriteFile(answers.pdfPath, "an older file");
    ASSERT_EQ(view.Print(), Result::Printed);
    EXPECT_EQ(fixtures::QpdfCheck(answers.pdfPath.toStdString()), "");
    QString error;
    const auto printed = pageview::PageDocument::FromFile(answers.pdfPath, &error);
    ASSERT_TRUE(printed) << error.toStdString();
    ASSERT_EQ(printed->PageCount(), 3);
    // Page 1 fills the A4 sheet, so its square is where it was drawn.
    const QImage first = printed->Render(0, 72);
    EXPECT_TRUE(Dark(first.pixel(175, 175)));
    EXPECT_TRUE(White(first.pixel(120, 120)));
}

TEST_F(PageViewTest, FollowsAFileReplacedUnderneathOnlyWhenAskedToRedisplay)
{
    const QString replacement = folder.QPath("new.pdf");
    ASSERT_TRUE(pagefixture::WritePlain(replacement, {"Delta one", "Echo two"}));
    view.GotoPage(2);
    // Replaced the way the workspace does it: a new file renamed over the old.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(replacement, path));
    EXPECT_EQ(view.GetPageText(0).simplified(), kWords[0]);  // still the file it opened
    Settle();

    ASSERT_TRUE(view.Redisplay());
    // The old document stays on show until the new one is read.
    EXPECT_TRUE(view.IsBusy());
    EXPECT_EQ(view.GetPageCount(), 3);
    Settle();
    EXPECT_EQ(view.GetPageCount(), 2);
    EXPECT_EQ(view.GetPageNum(), 1);
    EXPECT_EQ(view.counts.back(), 2);
    EXPECT_EQ(view.GetPageText(0).simplified(), "Delta one");
    EXPECT_EQ(view.drawn.page, 1);

    // A file missing for a moment leaves the view as it was.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(view.Redisplay());
    EXPECT_EQ(view.GetPageCount(), 2);

    // Another document opened while the file is being read again stays.
    ASSERT_TRUE(pagefixture::WritePlain(path, {"Foxtrot one"}));
    const QString other = folder.QPath("other.pdf");
    ASSERT_TRUE(pagefixture::WriteThreePages(other));
    ASSERT_TRUE(view.Redisplay());
    ASSERT_TRUE(view.LoadFile(other));
    Settle();
    EXPECT_TRUE(WaitWithEvents([&] { return view.IsIdle(); }));
    EXPECT_EQ(view.GetPageCount(), 3);
    EXPECT_EQ(view.GetPageText(0).simplified(), kWords[0]);
}

TEST_F(PageViewTest, ShowsADocumentOpenedElsewhereAndReadsItsPathAgain)
{
    const QString checked = folder.QPath("checked.pdf");
    ASSERT_TRUE(pagefixture::WritePlain(checked, {"Golf one", "Golf two"}));
    std::shared_ptr<pageview::PageDocument> opened = pageview::PageDocument::FromFile(checked);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(view.LoadFile(path, opened));
    Settle();
    EXPECT_EQ(view.GetPageCount(), 2);
    EXPECT_EQ(view.GetFilePath(), path);
    EXPECT_EQ(view.GetPageText(1).simplified(), "Golf two");
    ASSERT_TRUE(view.Redisplay());
    Settle();
    EXPECT_EQ(view.GetPageCount(), 3);
    EXPECT_FALSE(view.LoadFile(path, nullptr));
    EXPECT_EQ(view.GetPageCount(), 0);
}

TEST_F(PageViewTest, AFirstPageRenderedBeforeShowingIsShownWithoutWaitingForTheWorker)
{
    const QString checked = folder.QPath("checked.pdf");
    ASSERT_TRUE(pagefixture::WritePlain(checked, {"Golf one", "Golf two"}));
    std::shared_ptr<pageview::PageDocument> opened = pageview::PageDocument::FromFile(checked);
    ASSERT_TRUE(opened);
    const double dpi = quorvix::kLogPixels * view.viewport()->devicePixelRatioF();
    // A marked stand-in tells the kept rendering from one made afresh.
    QImage kept = opened->Render(0, dpi);
    kept.setPixel(0, 0, qRgb(255, 0, 0));
    opened->KeepRendering(0, dpi, kept);
    ASSERT_TRUE(view.LoadFile(checked, opened));
    EXPECT_FALSE(view.IsBusy());
    EXPECT_EQ(view.PageBitmap(), kept);
    // Handed out once: a rendering at another resolution is not taken.
    opened->KeepRendering(0, dpi * 2, kept);
    EXPECT_TRUE(opened->TakeKeptRendering(0, dpi).isNull());
    EXPECT_TRUE(opened->TakeKeptRendering(0, dpi * 2).isNull());
}

TEST_F(PageViewTest, AnEditedPageIsRenderedAgainWhereTheViewWasAndTheOthersAreKept)
{
    view.SetZoom(2.0);
    view.GotoPage(1);
    view.SetScrollPosition({120, 300});
    Settle();
    WaitWithEvents([&] { return view.IsIdle(); });  // the neighbours are rendered ahead too
    const QPoint scroll = view.GetScrollPosition();
    // Page 2's CropBox starts 100 points in: the square lands at (100, 262)
    // to (180, 342) from its visible top left corner.
    const QPoint mark = ViewOf({140, 300});
    ASSERT_TRUE(White(Shown().pixel(mark)));

    const QString edited = folder.QPath("edited.pdf");
    ASSERT_TRUE(pagefixture::WriteMarked(path, edited, 1, {200, 400}));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(edited, path));
    ASSERT_TRUE(view.Redisplay(1));
    // Until the page is rendered anew the old rendering stays on show.
    EXPECT_TRUE(view.IsBusy());
    view.viewport()->repaint();
    EXPECT_TRUE(White(Shown().pixel(mark)));
    EXPECT_TRUE(Dark(Shown().pixel(ViewOf(kVisible[1].squareCentre))));
    Settle();

    EXPECT_EQ(view.GetPageNum(), 1);
    EXPECT_EQ(view.GetZoom(), 2.0f);
    EXPECT_EQ(view.GetScrollPosition(), scroll);
    EXPECT_TRUE(Dark(Shown().pixel(mark)));
    EXPECT_EQ(view.drawn.page, 1);
    // The page after it was not touched: it shows at once, from before.
    view.PageNext();
    EXPECT_FALSE(view.IsBusy());
}

TEST_F(PageViewTest, ReportsKeyReleasesOfItsChildrenOnceAndSkipsAutoRepeat)
{
    QWidget overlay(view.GetImgHwnd());
    QWidget elsewhere;
    auto send = [](QWidget& to, QEvent::Type type, int key, bool autoRepeat = false) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&to, &event);
    };
    send(overlay, QEvent::KeyPress, Qt::Key_Escape);
    send(overlay, QEvent::KeyRelease, Qt::Key_Escape);
    send(overlay, QEvent::KeyPress, Qt::Key_Return);
    send(overlay, QEvent::KeyRelease, Qt::Key_Return, true);
    send(elsewhere, QEvent::KeyPress, Qt::Key_Backspace);
    send(elsewhere, QEvent::KeyRelease, Qt::Key_Backspace);
    EXPECT_EQ(view.keyUps, std::vector<int>{Qt::Key_Escape});
}

TEST_F(PageViewTest, ReportsOnlyReleasesWhosePressCameHere)
{
    // The Enter that confirms a dialog is pressed in the dialog and let go
    // over the view once the dialog has closed.
    QWidget overlay(view.GetImgHwnd());
    QWidget dialog;
    auto send = [](QWidget& to, QEvent::Type type, int key) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(&to, &event);
    };
    for (int key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Backspace}) {
        SCOPED_TRACE(key);
        view.keyUps.clear();
        send(view, QEvent::KeyRelease, key);
        send(dialog, QEvent::KeyPress, key);
        send(overlay, QEvent::KeyRelease, key);
        // Pressed here and let go in the dialog: the next release here has
        // no press of its own either.
        send(overlay, QEvent::KeyPress, key);
        send(dialog, QEvent::KeyRelease, key);
        send(overlay, QEvent::KeyRelease, key);
        EXPECT_TRUE(view.keyUps.empty());
        // A press and its release in the view still count.
        send(overlay, QEvent::KeyPress, key);
        send(view, QEvent::KeyRelease, key);
        EXPECT_EQ(view.keyUps, std::vector<int>{key});
    }
}

struct BrokenFile {
    const char* name;
    QByteArray bytes;
};

class BrokenFiles : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFiles, LeaveTheViewEmptyWithAReason)
{
    TestFolder folder;
    QString path = folder.QPath("broken.pdf");
    if (GetParam().bytes != "<missing>") {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().bytes);
    }
    RecordingView view;
    view.resize(400, 300);
    EXPECT_FALSE(view.LoadFile(path));
    EXPECT_EQ(view.GetPageCount(), 0);
    EXPECT_FALSE(view.GetLastError().isEmpty());
    EXPECT_EQ(view.counts, std::vector<int>{0});
    // Every operation is harmless without pages.
    view.GotoPage(1);
    view.PageNext();
    view.ZoomIn();
    EXPECT_FALSE(view.FindTextA("x"));
    EXPECT_FALSE(view.CopyAsBitmap());
    EXPECT_EQ(view.Print(), CPagrelo::PrintResult::Cancelled);
    EXPECT_FALSE(view.IsBusy());
    view.grab();
}

INSTANTIATE_TEST_SUITE_P(PageView, BrokenFiles,
                         ::testing::Values(BrokenFile{"Missing", "<missing>"}, BrokenFile{"Empty", ""},
                                           BrokenFile{"NotPdf", "hello, world\n"},
                                           BrokenFile{"HeaderOnly", "%PDF-1.7\n%%EOF\n"},
                                           BrokenFile{"Truncated", "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Page trees deep enough to run a walk by recursion out of stack, one whose
// nodes are also kids of its top and one that holds itself: the view shows
// the page at the bottom of each.
TEST(DamagedPageTreeTest, DeepSharedAndLoopingTreesShowTheirPage)
{
    TestFolder folder;
    const QString path = folder.QPath("tree.pdf");
    using fixtures::PageTreeShape;
    for (PageTreeShape shape : {PageTreeShape::Chain, PageTreeShape::Ladder, PageTreeShape::Loop}) {
        SCOPED_TRACE(static_cast<int>(shape));
        fixtures::WriteDeepPageTree(path.toStdString(), 30000, shape);
        RecordingView view;
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(view.LoadFile(path)) << view.GetLastError().toStdString();
        ASSERT_TRUE(SettleView(view));
        EXPECT_EQ(view.GetPageCount(), 1);
        EXPECT_EQ(view.Layout().pagePoints, QSizeF(595, 842));
        EXPECT_EQ(view.drawn.page, 0);
    }
}

// A page box of [-2^31 -2^31 2^31-1 2^31-1] points opens and is laid out at
// sizes that stop at the int range; the view settles, whatever the renderer
// makes of a page that large.
TEST(AbsurdPageTest, APageBoxBeyondTheIntRangeIsShownWithoutOverflow)
{
    TestFolder folder;
    const QString path = folder.QPath("huge.pdf");
    ASSERT_TRUE(pagefixture::WriteBlankPage(path, "[-2147483648 -2147483648 2147483647 2147483647]"));
    RecordingView view;
    view.resize(1000, 800);
    view.show();
    ASSERT_TRUE(view.LoadFile(path)) << view.GetLastError().toStdString();
    constexpr int kMax = std::numeric_limits<int>::max();
    for (double zoom : {1.0, 4.0}) {
        SCOPED_TRACE(zoom);
        view.SetZoom(zoom);
        ASSERT_TRUE(SettleView(view));
        EXPECT_EQ(view.GetPageCount(), 1);
        EXPECT_EQ(view.Layout().PagePixels(), QSize(kMax, kMax));
        EXPECT_EQ(view.drawn.pageSize, QSize(kMax, kMax));
        EXPECT_FALSE(view.IsBusy());
    }
}

// A long document opens at its first page without reading the others, and
// the last page, of a size of its own, is reached whole.
TEST(LargeDocumentTest, OpensAtPageOneAndScrollsToTheEndOfTheLastPageAtItsOwnSize)
{
    TestFolder folder;
    const QString path = folder.QPath("long.pdf");
    constexpr int kPages = 3000;
    ASSERT_TRUE(pagefixture::WriteManyPages(path, kPages));
    RecordingView view;
    view.resize(1000, 800);
    view.show();
    ASSERT_TRUE(view.LoadFile(path)) << view.GetLastError().toStdString();
    ASSERT_TRUE(SettleView(view));
    EXPECT_EQ(view.GetPageCount(), kPages);
    EXPECT_EQ(view.counts, std::vector<int>{kPages});
    EXPECT_EQ(view.drawn.page, 0);
    EXPECT_EQ(view.Layout().pagePoints, pagefixture::kManySizes[0]);
    const QImage first = view.viewport()->grab().toImage();
    EXPECT_LT(qGray(first.pixel(view.PageToView({125, 800 - 125}).toPoint())), 60);

    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(&view, &end);
    QScrollBar* bar = view.verticalScrollBar();
    for (int i = 0; i < 200 && bar->value() < bar->maximum(); ++i) {
        QWheelEvent wheel(QPointF(500, 400), view.mapToGlobal(QPointF(500, 400)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
    }
    ASSERT_TRUE(SettleView(view));
    EXPECT_EQ(view.GetPageNum(), kPages - 1);
    EXPECT_EQ(view.Layout().pagePoints, pagefixture::kManyLastSize);
    const QSize pixels = view.Layout().PagePixels();
    EXPECT_EQ(pixels, QSize(400, 1600));
    EXPECT_EQ(bar->value(), pixels.height() - view.viewport()->height());
    EXPECT_EQ(view.drawn.pageSize, pixels);
    // The square near its foot is in view.
    const QImage last = view.viewport()->grab().toImage();
    EXPECT_LT(qGray(last.pixel(view.PageToView({125, 125}).toPoint())), 60);
}

}  // namespace
