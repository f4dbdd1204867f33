// The document view on a generated three-page document: where the tool
// windows land, what the mouse does in each tool mode, the wheel, the cursor,
// the ink frame, the timers and the context menu.
#include "ChooserAnswerer.h"
#include "ColorLabel.h"
#include "DrawPreview.h"
#include "FakeSigningLibrary.h"
#include "MessageBoxRecorder.h"
#include "PicturePreview.h"
#include "SignaturePreview.h"
#include "SignatureWriter.h"
#include "Stroke.h"
#include "TextPreview.h"
#include "ViewFixture.h"
#include "ViewSeams.h"
#include "ViewTestSupport.h"

#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <cmath>

using pagefixture::kVisible;
using quorvix::MmRect;

namespace {

// Answers the context menu with one command and counts the menus shown.
struct MenuAnswer final : quorvix::IContextMenu {
    explicit MenuAnswer(UINT answer) : command(answer) {}
    unsigned Track(QMenu& menu, QPoint) override
    {
        ++shown;
        for (QAction* a : menu.actions()) texts << a->text();
        return command;
    }
    UINT command;
    int shown = 0;
    QStringList texts;
    quorvix::ScopedFake<quorvix::IContextMenu> fake{*this};
};

// Keeps a picture of the view for a person to look at, in the folder
// QUORVIX_SHOT_DIR names (nothing when unset).
void SaveShot(const QImage& image, const QString& name)
{
    const QString dir = qEnvironmentVariable("QUORVIX_SHOT_DIR");
    if (!dir.isEmpty()) image.save(dir + '/' + name);
}

}  // namespace

TEST_F(ViewTest, OverlayFollowsItsRectangleAcrossZoomsAndPages)
{
    view.OnCmdMsg(ID_TOOL_TEXT);

    // Drag a rectangle around the square of page 1.
    const QPointF from(130, 150), to(225, 220);  // top-left points
    Press(ViewOf(from));
    Drag(ViewOf((from + to) / 2));
    Drag(ViewOf(to));
    Release(ViewOf(to));
    Settle();
    EXPECT_EQ(view.Tools().OverlayPage(), 0);
    // Whole millimetres from the top left corner of the page as drawn.
    EXPECT_EQ(view.Tools().Rect(ToolWindow::Text), (MmRect{45, 53, 79, 78}));

    for (double zoom : {1.0, 2.0, 0.5}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        view.SetZoom(zoom);
        view.GotoPage(0);
        Settle();
        const QRect at = view.Tools().Text()->geometry();
        EXPECT_EQ(at, quorvix::MmRectToView(view.Tools().Rect(ToolWindow::Text), zoom, view.Layout().Origin()));
        EXPECT_EQ(view.Tools().Text()->GetZoom(), float(zoom));
        // Over the place it was drawn, within the whole millimetres kept.
        const double slack = 96 / 25.4 * zoom + 2;
        EXPECT_NEAR(at.left(), ViewOf(from).x(), slack);
        EXPECT_NEAR(at.top(), ViewOf(from).y(), slack);
        EXPECT_NEAR(at.left() + at.width(), ViewOf(to).x(), slack);
        EXPECT_NEAR(at.top() + at.height(), ViewOf(to).y(), slack);
        SaveShot(view.grab().toImage(), QString("text-rectangle-%1.png").arg(zoom));

        // Another page parks it out of sight without hiding it.
        view.GotoPage(1);
        Settle();
        EXPECT_EQ(view.Tools().Text()->geometry(), QRect(0, 0, 1, 1));
        EXPECT_TRUE(view.Tools().Text()->isVisible());
    }

    // Scrolled partly off the top, it keeps its full size at its page place.
    view.SetZoom(2.0);
    view.GotoPage(0);
    Settle();
    const QRect whole = view.Tools().Text()->geometry();
    view.SetScrollPosition(QPoint(0, whole.top() + whole.height() / 2));
    Settle();
    const QRect shifted = view.Tools().Text()->geometry();
    EXPECT_LT(shifted.top(), 0);
    EXPECT_EQ(shifted.size(), whole.size());
    EXPECT_EQ(shifted.top(),
              quorvix::MmRectToView(view.Tools().Rect(ToolWindow::Text), 2.0, view.Layout().Origin()).top());
}

TEST_F(ViewTest, SignatureWindowLearnsWhereItsRectangleLies)
{
    view.OnCmdMsg(ID_TOOL_SIGNATURE);
    view.Tools().SetRect(ToolWindow::Signature, {20, 30, 80, 50});
    view.Tools().SetOverlayPage(0);
    view.SetZoom(2.0);
    Settle();
    // Strokes go to the page from the rectangle's corner in page pixels at
    // 100 % (20 mm = 75.59 px, 30 mm = 113.39 px), the zoom undone, in points.
    CSignaturePreview& window = *view.Tools().Signature();
    window.ParseDeviceText(QStringLiteral("x0y0l0x10y10l0c0n2l0"));
    EXPECT_EQ(window.GetInkText(), QStringLiteral("x56y84l0x60y88l0c0n2l0"));
    EXPECT_EQ(view.Tools().Signature()->geometry(),
              quorvix::MmRectToView(view.Tools().Rect(ToolWindow::Signature), 2.0, view.Layout().Origin()));
}

TEST_F(ViewTest, MouseActsByToolMode)
{
    struct Case {
        const char* name;
        int tool;
        bool pans;            // left button down starts a pan that scrolls
        bool drawsRectangle;  // a drag sets the tool's rectangle
        double zoomAfterLeftClick;
        double zoomAfterRightClick;
    };
    const Case cases[] = {
        {"hand", CToolController::TOOL_HAND, true, false, 1.0, 1.0},
        {"loupe", CToolController::TOOL_LOUPE, false, false, 1.25, 1.0},
        {"text", CToolController::TOOL_TEXT, false, true, 1.0, 1.0},
        {"signature", CToolController::TOOL_SIGNATURE, false, true, 1.0, 1.0},
        {"select", CToolController::TOOL_SELECT, false, false, 1.0, 1.0},
        {"picture", CToolController::TOOL_PICTURE, false, true, 1.0, 1.0},
        {"ink", CToolController::TOOL_INK, false, false, 1.0, 1.0},
    };
    MenuAnswer menu(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.SetZoom(1.0);
        view.GotoPage(0);
        view.OnCmdMsg(ID_TOOL_CANCEL);
        view.Tools().SetOverlayPage(-1);
        ChooseTool(view, c.tool);
        view.SetScrollPosition(QPoint(0, 100));
        Settle();

        const QPoint start = ViewOf({200, 300});
        const QPoint end = ViewOf({300, 380});  // down and to the right
        Press(start);
        // A pan shows the closed hand; a drag has begun on the page pressed.
        EXPECT_EQ(view.viewport()->cursor().shape() == Qt::ClosedHandCursor, c.pans);
        Drag(end);
        EXPECT_EQ(view.Tools().OverlayPage() == 0, c.drawsRectangle);
        // The pan scrolls one step towards the pointer's side of the start.
        EXPECT_EQ(view.GetScrollPosition(), c.pans ? QPoint(0, 95) : QPoint(0, 100));
        Release(end);
        EXPECT_NE(view.viewport()->cursor().shape(), Qt::ClosedHandCursor);
        EXPECT_EQ(view.GetZoom(), float(c.zoomAfterLeftClick));

        const ToolWindow window = c.tool == CToolController::TOOL_TEXT        ? ToolWindow::Text
                                  : c.tool == CToolController::TOOL_SIGNATURE ? ToolWindow::Signature
                                                                              : ToolWindow::Picture;
        if (c.drawsRectangle) {
            EXPECT_EQ(view.Tools().Rect(window), (MmRect{70, 106, 105, 134}));
            EXPECT_EQ(view.Tools().OverlayPage(), 0);
            // Released, the drag is over: the button moving again changes nothing.
            Drag(ViewOf({400, 500}));
            EXPECT_EQ(view.Tools().Rect(window), (MmRect{70, 106, 105, 134}));
        } else {
            EXPECT_TRUE(view.Tools().Rect(ToolWindow::Text).IsRectEmpty() &&
                        view.Tools().Rect(ToolWindow::Signature).IsRectEmpty() &&
                        view.Tools().Rect(ToolWindow::Picture).IsRectEmpty());
            EXPECT_EQ(view.Tools().OverlayPage(), -1);
        }

        // The right button zooms the loupe out again; no other tool but
        // select reacts, and only select shows the menu.
        const int menusBefore = menu.shown;
        Click(end, Qt::RightButton);
        EXPECT_EQ(view.GetZoom(), float(c.zoomAfterRightClick));
        EXPECT_EQ(menu.shown - menusBefore, c.tool == CToolController::TOOL_SELECT ? 1 : 0);
    }
}

TEST_F(ViewTest, RectangleStartsOnlyOnThePageAndGrowsOnlyWhileDragged)
{
    view.OnCmdMsg(ID_TOOL_PICTURE);
    view.SetZoom(0.5);
    Settle();
    const QRect page = view.Layout().PageRect();
    // In the grey margin left of the page: no rectangle, no drag.
    Press(QPoint(page.left() - 20, page.center().y()));
    EXPECT_EQ(view.Tools().OverlayPage(), -1);
    Drag(page.center());
    Release(page.center());
    EXPECT_TRUE(view.Tools().Rect(ToolWindow::Picture).IsRectEmpty());
    EXPECT_EQ(view.Tools().Rect(ToolWindow::Picture), MmRect());

    // A drawn rectangle stays as it is when the button moves across the page
    // again without a new press.
    Press(ViewOf({100, 100}));
    Drag(ViewOf({200, 200}));
    Release(ViewOf({200, 200}));
    const MmRect drawn = view.Tools().Rect(ToolWindow::Picture);
    EXPECT_FALSE(drawn.IsRectEmpty());
    Drag(ViewOf({400, 500}));
    EXPECT_EQ(view.Tools().Rect(ToolWindow::Picture), drawn);
}

TEST_F(ViewTest, CtrlWheelZoomsOnlyTheHandToolWithinLimits)
{
    struct Case {
        int tool;
        double zoom;
        int delta;
        Qt::KeyboardModifiers modifiers;
        double expected;
    };
    const Case cases[] = {
        {CToolController::TOOL_HAND, 1.0, 120, Qt::ControlModifier, 1.25},
        {CToolController::TOOL_HAND, 1.0, -120, Qt::ControlModifier, 0.75},
        {CToolController::TOOL_HAND, 2.25, 120, Qt::ControlModifier, 2.5},
        {CToolController::TOOL_HAND, 2.5, 120, Qt::ControlModifier, 2.5},  // 2.4 or more: no further
        {CToolController::TOOL_HAND, 0.5, -120, Qt::ControlModifier, 0.25},
        {CToolController::TOOL_HAND, 0.25, -120, Qt::ControlModifier, 0.25},  // 0.3 or less: no further
        {CToolController::TOOL_LOUPE, 1.0, 120, Qt::ControlModifier, 1.0},
        {CToolController::TOOL_TEXT, 1.0, -120, Qt::ControlModifier, 1.0},
        {CToolController::TOOL_INK, 1.0, 120, Qt::ControlModifier, 1.0},
        // Ctrl with another key is no zoom: the page view scrolls.
        {CToolController::TOOL_HAND, 1.0, -120, Qt::ControlModifier | Qt::ShiftModifier, 1.0},
        {CToolController::TOOL_HAND, 1.0, -120, Qt::NoModifier, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << " zoom " << c.zoom << " delta " << c.delta);
        view.SetZoom(1.0);
        ChooseTool(view, c.tool);
        view.SetZoom(c.zoom);
        view.GotoPage(0);
        Settle();
        Wheel(c.delta, c.modifiers);
        EXPECT_EQ(view.GetZoom(), float(c.expected));
    }
    // Without Ctrl the wheel scrolls the page.
    view.SetZoom(1.0);
    view.GotoPage(0);
    Settle();
    Wheel(-120, Qt::NoModifier);
    EXPECT_GT(view.GetScrollPosition().y(), 0);
}

TEST_F(ViewTest, CursorShowsTheToolMode)
{
    struct Case {
        int tool;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {CToolController::TOOL_HAND, Qt::OpenHandCursor}, {CToolController::TOOL_LOUPE, Qt::BitmapCursor},
        {CToolController::TOOL_TEXT, Qt::CrossCursor},    {CToolController::TOOL_SIGNATURE, Qt::CrossCursor},
        {CToolController::TOOL_PICTURE, Qt::CrossCursor}, {CToolController::TOOL_SELECT, Qt::IBeamCursor},
        {CToolController::TOOL_INK, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        ChooseTool(view, c.tool);
        Hover(ViewOf({100, 100}));
        EXPECT_EQ(view.viewport()->cursor().shape(), c.shape) << c.tool;
    }
    // The closed hand while panning.
    view.OnCmdMsg(ID_TOOL_HAND);
    Press(ViewOf({100, 100}));
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ClosedHandCursor);
    Release(ViewOf({100, 100}));
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::OpenHandCursor);
}

TEST(ViewWithoutDocument, KeepsTheDefaultCursorAndIgnoresClicks)
{
    CChildView view;
    view.resize(600, 400);
    view.show();
    QApplication::processEvents();
    for (int tool : {CToolController::TOOL_HAND, CToolController::TOOL_LOUPE, CToolController::TOOL_TEXT}) {
        ChooseTool(view, tool);
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(300, 200), view.viewport()->mapToGlobal(QPointF(300, 200)),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &event);
        }
        EXPECT_FALSE(view.viewport()->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(view.Tools().OverlayPage(), -1);
        EXPECT_TRUE(view.Tools().Rect(ToolWindow::Text).IsRectEmpty());
        EXPECT_EQ(view.GetZoom(), 1.0f);
    }
}

TEST_F(ViewTest, DrawsTheInkFrameOnlyAtExactlyOneHundredPercent)
{
    const QColor frame(0, 0, 0xFF);
    for (double zoom : {1.0, 0.75, 0.5}) {
        view.SetZoom(zoom);
        Settle();
        const QSize drawn = view.InkOverlayRect().size();
        view.Tools().SetRect(ToolWindow::Ink, {0, 0, drawn.width(), drawn.height()});
        view.viewport()->repaint();
        const QImage shown = view.viewport()->grab().toImage();
        const QRect page = view.Layout().PageRect();
        // The frame's right edge runs just beside the page, on the grey.
        const QPoint edge(page.left() + drawn.width(), 200);
        ASSERT_TRUE(shown.rect().contains(edge)) << zoom;
        EXPECT_EQ(QColor(shown.pixel(edge)) == frame, zoom == 1.0) << zoom;
        if (zoom == 1.0) SaveShot(shown, "ink-frame.png");
    }
}

TEST_F(ViewTest, InkOverlayCoversThePageAfterTheFrameMoves)
{
    view.OnCmdMsg(ID_TOOL_PEN);
    ParkToolWindow(*view.Tools().Ink());
    view.ArmOverlayTimer();
    EXPECT_TRUE(IsViewTimerArmed(view, CChildView::IDT_INK_REPOSITION));
    WaitWithEvents([&] { return !IsViewTimerArmed(view, CChildView::IDT_INK_REPOSITION); });
    EXPECT_EQ(view.Tools().Ink()->geometry(), view.Layout().PageRect());

    // It follows the page as the page scrolls under it.
    view.SetScrollPosition(QPoint(0, 120));
    Settle();
    EXPECT_EQ(view.Tools().Ink()->geometry(), view.Layout().PageRect());
    EXPECT_EQ(view.Tools().Ink()->y(), -120);
}

TEST_F(ViewTest, TimersRetryAndPollAsArmed)
{
    // The pen waits for exactly 100 %.
    view.SetZoom(1.5);
    Settle();
    view.OnCmdMsg(ID_TOOL_PEN);
    view.SetZoom(1.5);
    FireViewTimer(view, CChildView::IDT_PEN_RETRY);
    EXPECT_TRUE(IsViewTimerArmed(view, CChildView::IDT_PEN_RETRY));
    view.SetZoom(1.0);
    FireViewTimer(view, CChildView::IDT_PEN_RETRY);
    EXPECT_FALSE(IsViewTimerArmed(view, CChildView::IDT_PEN_RETRY));
}

TEST_F(ViewTest, ContextMenuOfTheSelectToolCopiesThePage)
{
    QApplication::clipboard()->clear();
    view.OnCmdMsg(ID_TOOL_SELECT);
    {
        MenuAnswer menu(CChildView::ID_CONTEXT_COPY);
        Click(ViewOf({100, 100}), Qt::RightButton);
        EXPECT_EQ(menu.shown, 1);
        EXPECT_EQ(menu.texts, QStringList{"Copy"});
    }
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), view.PageBitmap().size());

    // Dismissed, nothing is copied.
    QApplication::clipboard()->clear();
    MenuAnswer dismissed(0);
    Click(ViewOf({100, 100}), Qt::RightButton);
    EXPECT_EQ(dismissed.shown, 1);
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
}

// The user signs, clicks beside the page, so that the view has the keyboard,
// and types a key: the window system hands it to the view's window, which
// passes it on to the view.
TEST_F(ViewTest, KeysTypedInTheViewActOnTheSignatureWindow)
{
    FakeSigningLibrary& fake = UseFakeLibrary(view.Document());
    ChangeViewSettings(view, {{"UseSntp", 0}, {"InsertTimeStamp", 0}});
    struct NoPause final : quorvix::ISigningPause {
        void Pause(int) override {}
    } noPause;
    const quorvix::ScopedFake<quorvix::ISigningPause> pauseFake(noPause);
    view.activateWindow();
    ASSERT_TRUE(WaitWithEvents([&] { return view.isActiveWindow(); }));
    struct Case {
        int key;
        bool shown;
        int strokes;
        int signs;
    };
    const Case cases[] = {
        {Qt::Key_Backspace, true, 0, 0},
        {Qt::Key_Return, false, 0, 1},
        // Hidden, the signature stays, to be asked about.
        {Qt::Key_Escape, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        view.OnCmdMsg(ID_TOOL_CANCEL);
        view.OnCmdMsg(ID_TOOL_SIGNATURE);
        Press(ViewOf({130, 150}));
        Drag(ViewOf({230, 220}));
        Release(ViewOf({230, 220}));
        Settle();
        CSignaturePreview* window = view.Tools().Signature();
        ASSERT_TRUE(window && window->isVisible());
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(window, QPoint(40, 30));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(40, 30));
        ASSERT_EQ(window->GetStrokes().GetCount(), 1);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, ViewOf({-20, 300}));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == &view || view.isAncestorOf(focus));
        ASSERT_FALSE(window->isAncestorOf(focus));
        fake.calls.clear();

        QTest::keyClick(view.windowHandle(), Qt::Key(c.key));
        EXPECT_EQ(window->isVisible(), c.shown);
        EXPECT_EQ(window->GetStrokes().GetCount(), c.strokes);
        EXPECT_EQ(fake.CallNames().count("InsertInk"), c.signs);
        EXPECT_EQ(view.Tools().HasPendingContent(ToolWindow::Signature), c.strokes > 0);
    }
    // Hidden, it takes no more keys from the view.
    QTest::keyClick(view.windowHandle(), Qt::Key_Backspace);
    EXPECT_EQ(view.Tools().Signature()->GetStrokes().GetCount(), 1);
}

// A text box, a signature or a picture on the page; one click beside it,
// without a drag, leaves it where it is, and what it holds is asked about
// when the tool changes. Escape in the picture box hides it and keeps the
// picture over its box, to be asked about all the same.
TEST_F(ViewTest, AClickBesideTheBoxKeepsWhatItHolds)
{
    UseFakeLibrary(view.Document());
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.QPath("red.png")));
    struct Case {
        UINT command;
        ToolWindow window;
        const char* question;
    };
    const Case cases[] = {
        {ID_TOOL_TEXT, ToolWindow::Text, "The entered text is not saved."},
        {ID_TOOL_SIGNATURE, ToolWindow::Signature, "The entered signature is not saved."},
        {ID_TOOL_PICTURE, ToolWindow::Picture, "The entered picture is not saved."},
    };
    auto place = [&](const Case& c) {
        view.OnCmdMsg(ID_TOOL_CANCEL);
        view.OnCmdMsg(c.command);
        Press(ViewOf({130, 150}));
        Drag(ViewOf({260, 240}));
        Release(ViewOf({260, 240}));
        Settle();
        IToolWindow* tool = view.Tools().Window(c.window);
        ASSERT_TRUE(tool && tool->Widget().isVisible());
        switch (c.window) {
            case ToolWindow::Text:
                QTest::keyClicks(view.Tools().Text()->GetEdit(), QStringLiteral("hello"));
                break;
            case ToolWindow::Signature:
                QTest::mousePress(view.Tools().Signature(), Qt::LeftButton, {}, QPoint(10, 10));
                QTest::mouseMove(view.Tools().Signature(), QPoint(40, 30));
                QTest::mouseRelease(view.Tools().Signature(), Qt::LeftButton, {}, QPoint(40, 30));
                break;
            case ToolWindow::Picture: {
                ChooserAnswerer chooser(folder.QPath("red.png"));
                QTest::mouseClick(view.Tools().Picture()->GetOpenButton(), Qt::LeftButton);
                ASSERT_TRUE(WaitWithEvents([&] { return view.Tools().Picture()->HasPicture(); }));
                break;
            }
            case ToolWindow::Ink:
                break;
        }
        ASSERT_TRUE(view.Tools().HasPendingContent(c.window));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        place(c);
        const MmRect box = view.Tools().Rect(c.window);
        const QRect at = view.Tools().Window(c.window)->Widget().geometry();
        Click(ViewOf({350, 450}));
        Settle();
        EXPECT_EQ(view.Tools().Rect(c.window), box);
        EXPECT_EQ(view.Tools().Window(c.window)->Widget().geometry(), at);
        EXPECT_TRUE(view.Tools().Window(c.window)->Widget().isVisible());
        EXPECT_TRUE(view.HasUnsavedWork());
        MessageBoxRecorder boxes(win::IDNO);
        view.OnCmdMsg(ID_TOOL_HAND);
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_TRUE(boxes.Asked()[0].text.startsWith(QString::fromLatin1(c.question)));
        EXPECT_FALSE(view.HasUnsavedWork());
    }

    // Escape in the picture box: out of sight, the picture is still work
    // over its box; Picture shows it there again, and the next tool asks.
    place(cases[2]);
    const MmRect box = view.Tools().Rect(ToolWindow::Picture);
    const QRect at = view.Tools().Picture()->geometry();
    QTest::keyClick(view.Tools().Picture(), Qt::Key_Escape);
    EXPECT_FALSE(view.Tools().Picture()->isVisible());
    EXPECT_TRUE(view.HasUnsavedWork());
    view.OnCmdMsg(ID_TOOL_PICTURE);
    Settle();
    EXPECT_TRUE(view.Tools().Picture()->isVisible());
    EXPECT_TRUE(view.Tools().Picture()->HasPicture());
    EXPECT_EQ(view.Tools().Rect(ToolWindow::Picture), box);
    EXPECT_EQ(view.Tools().Picture()->geometry(), at);
    QTest::keyClick(view.Tools().Picture(), Qt::Key_Return);
    EXPECT_FALSE(view.Tools().Picture()->isVisible());
    MessageBoxRecorder boxes(win::IDNO);
    view.OnCmdMsg(ID_TOOL_HAND);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_TRUE(boxes.Asked()[0].text.startsWith(QString::fromLatin1(cases[2].question)));
    EXPECT_FALSE(view.HasUnsavedWork());
}

TEST_F(ViewTest, OnlyKeysPressedInTheViewActOnTheSignatureWindowWhenLetGo)
{
    // The Enter that confirms a dialog (the chooser of Capture Signature to
    // a File, any message box) is pressed there and let go over the view once
    // the dialog has closed: it must not sign.
    FakeSigningLibrary& fake = UseFakeLibrary(view.Document());
    ChangeViewSettings(view, {{"UseSntp", 0}});
    struct NoPause final : quorvix::ISigningPause {
        void Pause(int) override {}
    } noPause;
    const quorvix::ScopedFake<quorvix::ISigningPause> pauseFake(noPause);
    QWidget dialog;
    auto send = [](QWidget* to, QEvent::Type type, int key) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    };
    struct Case {
        int key;
        bool hides;
        int strokesAfter;
        int signs;
    };
    const Case cases[] = {
        {Qt::Key_Return, true, 0, 1},
        {Qt::Key_Escape, true, 1, 0},
        {Qt::Key_Backspace, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        view.OnCmdMsg(ID_TOOL_SIGNATURE);
        view.Tools().SetRect(ToolWindow::Signature, {30, 40, 110, 80});
        CSignaturePreview* window = view.Tools().Signature();
        ASSERT_TRUE(window);
        window->GetStrokes().RemoveAll();
        quorvix::AppendNewStroke(window->GetStrokes(), 2, 0)->m_pointArray = {{10, 10}, {40, 20}};
        fake.calls.clear();

        send(&dialog, QEvent::KeyPress, c.key);
        send(view.viewport(), QEvent::KeyRelease, c.key);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->GetStrokes().GetCount(), 1);
        EXPECT_EQ(fake.CallNames().count("InsertInk"), 0);

        send(view.viewport(), QEvent::KeyPress, c.key);
        send(view.viewport(), QEvent::KeyRelease, c.key);
        ASSERT_EQ(view.Tools().Signature(), window);
        EXPECT_EQ(window->isVisible(), !c.hides);
        EXPECT_EQ(window->GetStrokes().GetCount(), c.strokesAfter);
        EXPECT_EQ(fake.CallNames().count("InsertInk"), c.signs);
    }
}

namespace {

// The press that starts a text box's rectangle gives the view the keyboard;
// once the box is placed, typing goes into it without another click.
TEST_F(ViewTest, TheTextBoxTakesTheKeyboardOnceDragged)
{
    view.activateWindow();
    ASSERT_TRUE(WaitWithEvents([&] { return view.isActiveWindow(); }));
    view.OnCmdMsg(ID_TOOL_TEXT);
    // The press goes to the view as a click does: the view takes the focus.
    view.viewport()->setFocus(Qt::MouseFocusReason);
    Press(ViewOf({200, 300}));
    Drag(ViewOf({400, 380}));
    Release(ViewOf({400, 380}));
    Settle();
    ASSERT_TRUE(view.Tools().Text() && view.Tools().Text()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), view.Tools().Text()->GetEdit());
}

}  // namespace
