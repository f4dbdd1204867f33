/*
 * Tests the main frame against a fake document view. They cover where the window opens, what it
 * stores in the settings on closing, the question about unsaved changes and what becomes of the
 * working copy, start-up from a command line, the key file search, the page box, the status panes
 * and the drawn window. Each test builds its frame through a FrameFixture and sets the fake view's
 * fields to the state it needs. It then calls the frame and reads those fields, the recorded
 * message boxes and the settings back.
 */
#include "FakeView.h"
#include "FrameParts.h"
#include "MainToolBar.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "Modal.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QSet>

#include <optional>

namespace {

// The default placement is derived from this rectangle, 50 pixels in from each edge.
QRect Screen()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// Each call opens its own QSettings on the same organization and application names, so it reaches
// the store the frame reads and writes.
void Store(const char* name, const QVariant& value)
{
    QSettings("Zelvoran", "Quorvix").setValue(name, value);
}

QVariant Stored(const char* name)
{
    return QSettings("Zelvoran", "Quorvix").value(name);
}

// Answers every message box with one button and remembers what was asked.
using AnswerBoxes = MessageBoxRecorder;

// expectDefaults says the stored rectangle must be rejected and the default one used instead.
struct PlacementCase {
    const char* name;
    std::optional<QRect> stored;  // left, top, right, bottom as a QRect(x, y, r - l, b - t)
    bool expectDefaults;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartPlacement : public ::testing::TestWithParam<PlacementCase> {};

// Values are stored before Build, which already places the window from them. On a 1920 by 1080
// screen the defaults are QRect(50, 50, 1820, 980). A zero width, a right edge left of the left
// one (Right 100 against Left 300) and a place on no screen all fall back to them. The window
// never opens maximized.
TEST_P(StartPlacement, OpensAtStoredOrDefaultPlace)
{
    const PlacementCase& c = GetParam();
    FrameFixture f;
    if (c.stored) {
        Store("Left", c.stored->left());
        Store("Top", c.stored->top());
        Store("Right", c.stored->left() + c.stored->width());
        Store("Bottom", c.stored->top() + c.stored->height());
    }
    CMainFrame& frame = f.Build();
    const QRect expected =
        c.expectDefaults ? QRect(50, 50, Screen().width() - 100, Screen().height() - 100) : *c.stored;
    EXPECT_EQ(QRect(frame.pos(), frame.size()), expected);
    EXPECT_FALSE(frame.isMaximized());
}

INSTANTIATE_TEST_SUITE_P(Cases, StartPlacement,
                         ::testing::Values(PlacementCase{"FirstStart", std::nullopt, true},
                                           PlacementCase{"Stored", QRect(100, 80, 500, 400), false},
                                           PlacementCase{"ZeroSize", QRect(100, 80, 0, 400), true},
                                           PlacementCase{"Inverted", QRect(300, 80, -200, 400), true},
                                           PlacementCase{"OffEveryScreen", QRect(20000, 20000, 500, 400), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Placement, StoredOnCloseOnlyWhenNeitherMaximizedNorMinimized)
{
    const QRect screen = Screen();
    struct Case {
        const char* name;
        Qt::WindowState state;
        QRect geometry;
        std::optional<std::array<int, 4>> stored;  // left, top, right, bottom
    };
    // On a 1920 wide screen, BeyondRightEdge opens at x 1860: Left is stored as 1820 and Right as
    // 1860 + 400 = 2260. The language id and name are written together with the placement and not
    // at all when maximized or minimized. The checks therefore need each fixture to start without
    // a Language value.
    const Case cases[] = {
        {"Normal", Qt::WindowNoState, QRect(120, 90, 400, 300), std::array{120, 90, 520, 390}},
        // The left edge is pulled back to screen width - 100; the right edge stays.
        {"BeyondRightEdge", Qt::WindowNoState, QRect(screen.width() - 60, 90, 400, 300),
         std::array{screen.width() - 100, 90, screen.width() + 340, 390}},
        {"Maximized", Qt::WindowMaximized, QRect(120, 90, 400, 300), std::nullopt},
        {"Minimized", Qt::WindowMinimized, QRect(120, 90, 400, 300), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f;
        // A marker: Left still reads 7 afterwards only if closing wrote nothing.
        Store("Left", 7);
        CMainFrame& frame = f.Build();
        frame.move(c.geometry.topLeft());
        frame.resize(c.geometry.size());
        frame.setWindowState(c.state);
        ASSERT_TRUE(frame.close());
        if (c.stored) {
            EXPECT_EQ(Stored("Left").toInt(), (*c.stored)[0]);
            EXPECT_EQ(Stored("Top").toInt(), (*c.stored)[1]);
            EXPECT_EQ(Stored("Right").toInt(), (*c.stored)[2]);
            EXPECT_EQ(Stored("Bottom").toInt(), (*c.stored)[3]);
            EXPECT_EQ(Stored("LangId").toInt(), 32900);
            EXPECT_EQ(Stored("Language").toString(), "English");
        } else {
            EXPECT_EQ(Stored("Left").toInt(), 7);
            EXPECT_FALSE(Stored("Language").isValid());
        }
    }
}

TEST(Close, AsksAboutChangesAndCancelKeepsRunning)
{
    struct Case {
        const char* name;
        bool modified;
        int ink;
        int signature;
        int answer;
        bool saveResult;
        bool asked;
        bool closes;
        int saves;
    };
    // Any of modified, ink strokes or signature strokes brings the question. Cancel keeps the
    // window, No closes without saving, and Yes saves once and closes only when the save succeeds.
    // In ModifiedYesSaveFailed the save returns false, so the window stays, no output copy is
    // deleted and the working copy survives ExitInstance.
    const Case cases[] = {
        {"Unmodified", false, 0, 0, win::IDCANCEL, true, false, true, 0},
        {"ModifiedCancel", true, 0, 0, win::IDCANCEL, true, true, false, 0},
        {"ModifiedNo", true, 0, 0, win::IDNO, true, true, true, 0},
        {"ModifiedYesSaved", true, 0, 0, win::IDYES, true, true, true, 1},
        {"ModifiedYesSaveFailed", true, 0, 0, win::IDYES, false, true, false, 1},
        {"InkStrokesOnly", false, 3, 0, win::IDCANCEL, true, true, false, 0},
        {"SignatureStrokesOnly", false, 0, 1, win::IDNO, true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f;
        CMainFrame& frame = f.Build();
        const QString workingCopy = f.folder.QPath("tp1412102200.pdf");
        // The file must exist, so whether it is still there after ExitInstance shows whether the
        // app deleted it.
        QFile(workingCopy).open(QIODevice::WriteOnly);
        f.view->m_workingCopy = workingCopy;
        f.view->m_modified = c.modified;
        f.view->m_inkStrokes = c.ink;
        f.view->m_signatureStrokes = c.signature;
        f.view->m_saveResult = c.saveResult;
        // Every message box is answered with c.answer while boxes lives.
        AnswerBoxes boxes(c.answer);

        EXPECT_EQ(frame.close(), c.closes);
        ASSERT_EQ(boxes.Asked().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.Asked()[0].caption, "Quorvix");
            EXPECT_EQ(boxes.Asked()[0].text, "The currently opened document has been modified.\nSave changes to it?");
            EXPECT_EQ(boxes.Asked()[0].flags, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
        }
        EXPECT_EQ(f.view->m_saves, c.saves);
        // A close deletes the output copy once and hands the working copy to the app rather than
        // deleting it itself.
        EXPECT_EQ(f.view->m_outputDeletes, c.closes ? 1 : 0);
        EXPECT_EQ(f.app.GetWorkingCopyToDelete(), c.closes ? workingCopy : QString());
        f.app.ExitInstance();
        // The working copy goes at exit, and only when the window closed.
        EXPECT_EQ(QFile::exists(workingCopy), !c.closes);
    }
}

TEST(Close, TheSessionsEndAsksAsClosingDoesAndAnEndWithoutQuestionsAsksNothing)
{
    FrameFixture f;
    CMainFrame& frame = f.Build();
    frame.show();
    f.view->m_modified = true;
    AnswerBoxes boxes(win::IDCANCEL);
    // A logout: Cancel calls it off, No lets it go on; the window stays
    // either way until the session ends it.
    EXPECT_FALSE(frame.OnCommitDataRequest());
    // AnswerWith changes the answer for later boxes, and both questions land in one list, hence
    // two entries.
    boxes.AnswerWith(win::IDNO);
    EXPECT_TRUE(frame.OnCommitDataRequest());
    ASSERT_EQ(boxes.Asked().size(), 2u);
    EXPECT_EQ(boxes.Asked()[1].text, "The currently opened document has been modified.\nSave changes to it?");
    EXPECT_TRUE(frame.isVisible());

    boxes.Clear();
    boxes.AnswerWith(win::IDCANCEL);
    // The close runs through the event loop, hence the wait. It asks and saves nothing despite the
    // modified document, though Cancel is set as the answer.
    frame.CloseWithoutQuestions();
    EXPECT_TRUE(WaitWithEvents([&] { return !frame.isVisible(); }));
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_EQ(f.view->m_saves, 0);
    // The normal close ran: the output copy went, the working copy is handed over.
    EXPECT_EQ(f.view->m_outputDeletes, 1);
}

TEST(StartUp, CommandLineNamesTheDocument)
{
    struct Case {
        QStringList args;
        QString path;
    };
    // The path is the first argument not starting with a dash. -p and --print are skipped, later
    // paths are ignored, and options alone give no path. A path with a space is one argument and
    // stays whole.
    const Case cases[] = {
        {{}, {}},
        {{"/home/u/a.pdf"}, "/home/u/a.pdf"},
        {{"-p", "/tmp/print job.pdf"}, "/tmp/print job.pdf"},
        {{"--print", "relative.pdf", "/second.pdf"}, "relative.pdf"},
        {{"/first.pdf", "/second.pdf"}, "/first.pdf"},
        {{"-x", "-y"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQuorvixApp::DocumentPathFromCommandLine(c.args), c.path) << c.args.join(' ').toStdString();

    FrameFixture f;
    // Only the first path is opened, once, and the main window is shown with the program's title.
    ASSERT_TRUE(f.app.InitInstance({"-p", "/tmp/job 1.pdf", "/tmp/other.pdf"}, f.Factory()));
    EXPECT_EQ(f.view->m_opened, std::vector<QString>{"/tmp/job 1.pdf"});
    EXPECT_TRUE(f.app.GetMainWnd()->isVisible());
    EXPECT_EQ(f.app.GetMainWnd()->windowTitle(), "Quorvix");
    f.app.ExitInstance();
}

TEST(StartUp, AFrameThatCannotBeBuiltEndsWithAnErrorBox)
{
    FrameFixture f;
    AnswerBoxes boxes(win::IDOK);
    // A factory that returns no view makes the build fail. Only the icon bits of the flags are
    // compared, so the buttons of the error box are left unchecked.
    EXPECT_FALSE(f.app.InitInstance({}, [](QWidget*, IViewHost&) -> IDocumentView* { return nullptr; }));
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].caption, "Quorvix");
    EXPECT_EQ(boxes.Asked()[0].flags & win::MB_ICONMASK, win::MB_ICONERROR);
    EXPECT_EQ(f.app.GetMainWnd(), nullptr);
}

TEST(KeyFile, FirstPrivateKeyOfTheRightSizeElsePublic)
{
    struct File {
        const char* name;
        int size;
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        const char* found;  // nullptr: none
    };
    // In FirstPrivateWrongSize a.pvk has 100 bytes, so private keys are given up although b.pvk
    // has 2048, and c.puk is taken. In OnlyFirstMatchCounts a.puk has 2047 bytes, so b.puk is
    // never tried and nothing is found.
    const Case cases[] = {
        {"None", {}, nullptr},
        {"PrivateBeforePublic", {{"key.pvk", 2048}, {"key.puk", 2048}}, "key.pvk"},
        {"PublicOnly", {{"key.puk", 2048}}, "key.puk"},
        {"FirstPrivateWrongSize", {{"a.pvk", 100}, {"b.pvk", 2048}, {"c.puk", 2048}}, "c.puk"},
        {"OnlyFirstMatchCounts", {{"a.puk", 2047}, {"b.puk", 2048}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f;
        for (const File& file : c.files) {
            QFile out(f.folder.QPath(file.name));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(file.size, 'k'));
        }
        // The key files are written into the fixture's folder before Build.
        CMainFrame& frame = f.Build();
        EXPECT_EQ(frame.GetKeyFilePath(), c.found ? f.folder.QPath(c.found) : QString());
    }
}

TEST(PageBox, AnswersThePageNumberRequest)
{
    FrameFixture f;
    CMainFrame& frame = f.Build();
    QLineEdit* box = PageBoxOf(frame);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->width(), 28);
    // It sits over a disabled, empty label that covers its place in the bar
    // (the separator, 30 wide and as high as the buttons), as high as a menu
    // bar and centred.
    const QWidget* place = box->parentWidget();
    const auto* label = place->findChild<QLabel*>(QStringLiteral("33779"));
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->isEnabled());
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_EQ(label->geometry(), place->rect());
    EXPECT_EQ(place->size(), QSize(30, 31));
    EXPECT_EQ(box->height(), frame.menuBar()->sizeHint().height());
    EXPECT_EQ(box->x(), 0);
    // For example, with a menu bar 21 high, y = (31 - 21) / 2 = 5.
    EXPECT_EQ(box->y(), (place->height() - box->height()) / 2);
    // The text is a one-based page turned into a zero-based index: "12" and "0012" give 11, while
    // empty text and "0" give -1. A number too large for an int is held at 2147483647, so the
    // result is 2147483646.
    const std::pair<const char*, int> cases[] = {
        {"", -1}, {"0", -1}, {"1", 0}, {"12", 11}, {"0012", 11}, {"99999999999999999999", 2147483646},
    };
    for (const auto& [text, page] : cases) {
        box->setText(text);
        GetPageNumberEvent request;
        // sendEvent delivers the request synchronously, so m_nResult is set when it returns.
        QCoreApplication::sendEvent(&frame, &request);
        EXPECT_EQ(request.m_nResult, page) << text;
    }
    // The box takes digits only, and the view's "-1" leaves it alone.
    box->clear();
    // Each character is inserted on its own and passes the box's check separately; "a" and "-" are
    // refused.
    for (QChar c : QString("4a-2")) box->insert(c);
    EXPECT_EQ(box->text(), "42");
    frame.SetPageEditText("7");
    frame.SetPageEditText("-1");
    EXPECT_EQ(box->text(), "7");
}

TEST(StatusBar, PanesStartAsTheyShouldAndTakeTheViewsTexts)
{
    FrameFixture f;
    CMainFrame& frame = f.Build();
    // Pane texts are compared spaces included: the page panes start as " 0 ", and a set text gets
    // one leading space, so "125%" becomes " 125%". An unknown id such as 12345 leaves the checked
    // panes as they were.
    EXPECT_EQ(StatusPaneText(frame, StatusPane::Page), " 0 ");
    EXPECT_EQ(StatusPaneText(frame, StatusPane::PageCount), " 0 ");
    // The zoom pane in the form the view gives it.
    EXPECT_EQ(StatusPaneText(frame, StatusPane::Zoom), " 100 %");
    EXPECT_EQ(StatusPaneText(frame, StatusPane::Message), "Ready");
    frame.SetStatusPaneText(ID_INDICATOR_ZOOM, "125%");
    frame.SetStatusPaneText(ID_INDICATOR_PAGE, "3");
    frame.SetStatusPaneText(12345, "ignored");
    EXPECT_EQ(StatusPaneText(frame, StatusPane::Zoom), " 125%");
    EXPECT_EQ(StatusPaneText(frame, StatusPane::Page), " 3");
}

}  // namespace

namespace {

TEST(MainWindow, RendersMenusToolbarsAndStatusBar)
{
    FrameFixture f;
    CMainFrame& frame = f.Build();
    frame.resize(900, 560);
    frame.show();
    // The view reports an undo it can do, and UpdateCommandStates passes that on to the commands
    // before the shot.
    f.view->m_canUndo = true;
    frame.UpdateCommandStates();
    frame.SetStatusPaneText(ID_INDICATOR_PAGE, "1");
    frame.SetStatusPaneText(ID_INDICATOR_PAGE_COUNT, "4");
    frame.SetPageEditText("1");
    QCoreApplication::processEvents();
    const QImage shot = frame.grab().toImage();
    // Kept for a person to look at.
    shot.save(QStringLiteral(QUORVIX_TEST_DIR "/shell-main-window.png"));
    QMenu* file = frame.menuBar()->actions()[0]->menu();
    // Emitting aboutToShow lets the menu's handlers update its items before it is drawn, as
    // opening it would.
    emit file->aboutToShow();
    file->adjustSize();
    file->grab().save(QStringLiteral(QUORVIX_TEST_DIR "/shell-file-menu.png"));

    // The toolbar buttons carry their drawn images: the zoom-in button holds
    // more than the button face.
    QAction* zoomIn = nullptr;
    for (QAction* a : ToolBarTitled(frame, "Toolbar")->actions())
        if (CCommandActions::IdOf(a) == ID_ZOOM_IN) zoomIn = a;
    ASSERT_TRUE(zoomIn);
    const QImage button = ToolBarTitled(frame, "Toolbar")->widgetForAction(zoomIn)->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < button.height(); ++y)
        for (int x = 0; x < button.width(); ++x) colours.insert(button.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
    EXPECT_TRUE(frame.menuBar()->isVisible());
    EXPECT_TRUE(ToolBarTitled(frame, "Edit Bar")->isVisible());
}

}  // namespace
