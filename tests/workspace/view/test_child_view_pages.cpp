// Moving through the document and looking at it: page commands and what
// they close, their states, custom zoom and find.
#include "ChooserAnswerer.h"
#include "DrawPreview.h"
#include "FakeSigningLibrary.h"
#include "FileSizeLimit.h"
#include "FindDlg.h"
#include "FrameParts.h"
#include "FrameWithView.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "Modal.h"
#include "ModalAnswerer.h"
#include "PicturePreview.h"
#include "ProgramFolder.h"
#include "SignaturePreview.h"
#include "Stroke.h"
#include "TextPreview.h"
#include "ViewFixture.h"
#include "ViewTestSupport.h"
#include "ZoomDlg.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>

#include <functional>
#include <optional>

namespace {

// Keeps the names the view offers for its output and cancels every dialog.
class NameRecordingDialogs : public CPagreloDialogs {
public:
    QStringList& m_asked;
    explicit NameRecordingDialogs(QStringList& asked) : m_asked(asked) {}
    QString AskSaveTextPath(QWidget*, const QString& suggestedName) override
    {
        m_asked << suggestedName;
        return {};
    }
    bool AskPrinter(QWidget*, QPrinter& printer) override
    {
        m_asked << printer.docName();
        return false;
    }
};

class PagesTest : public ViewTest {
protected:
    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(view.OnUpdateCmdUI(ui)) << id;
        return ui.m_enabled.value_or(false);
    }
};

// Answers every message box and remembers what was asked.
using AnswerBoxes = MessageBoxRecorder;

// Answers a modal dialog as a user would: types into it and presses a button.
using AnswerDialog = ModalAnswerer;

TEST_F(PagesTest, PageCommandsMoveAndCloseThePageToolWindows)
{
    struct Case {
        UINT command;
        int from;
        int expected;
    };
    const Case cases[] = {
        {ID_GOTO_FIRST_PAGE, 2, 0}, {ID_GOTO_PREV_PAGE, 2, 1}, {ID_GOTO_NEXT_PAGE, 0, 1},
        {ID_GOTO_LAST_PAGE, 0, 2},  {ID_PREVIOUS_VIEW, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        view.GotoPage(0);
        view.GotoPage(c.from);  // Previous View goes back to page 0
        view.OnCmdMsg(ID_TOOL_TEXT);
        view.OnCmdMsg(ID_TOOL_PICTURE);
        view.OnCmdMsg(ID_TOOL_SIGNATURE);
        view.Tools().SetRect(ToolWindow::Signature, {10, 10, 50, 30});
        EXPECT_TRUE(view.OnCmdMsg(c.command));
        EXPECT_EQ(view.GetPageNum(), c.expected);
        EXPECT_EQ(view.Tools().ToolMode(), CToolController::TOOL_HAND);
        EXPECT_TRUE(view.Tools().Rect(ToolWindow::Signature).IsRectEmpty());
        EXPECT_EQ(view.Tools().Text(), nullptr);
        EXPECT_EQ(view.Tools().Signature(), nullptr);
        // The picture window does not follow the user to another page.
        EXPECT_EQ(view.Tools().Picture(), nullptr);
    }
    // Next View returns to where Previous View left.
    view.OnCmdMsg(ID_NEXT_VIEW);
    EXPECT_EQ(view.GetPageNum(), 2);
}

TEST_F(PagesTest, GoToTakesThePageBoxAndDoesNothingWhenItIsEmpty)
{
    // No frame, so no page box: nothing moves and nothing closes.
    view.OnCmdMsg(ID_TOOL_TEXT);
    view.OnCmdMsg(ID_GOTO_PAGE);
    EXPECT_EQ(view.GetPageNum(), 0);
    EXPECT_EQ(view.Tools().ToolMode(), CToolController::TOOL_TEXT);
    EXPECT_NE(view.Tools().Text(), nullptr);
}

// Enter in the page box: a Go to that moves nowhere (an empty box, the page
// shown, a number past the last page while it shows) asks nothing and keeps
// the typed text and its tool; one that moves asks about the text first.
class PageBoxTest : public FramedViewTest {
protected:
    TestFolder folder;
};

TEST_F(PageBoxTest, AGoToThatMovesNowhereAsksNothingAndKeepsTheTypedText)
{
    const QString three = folder.QPath("three.pdf");
    ASSERT_TRUE(pagefixture::WriteThreePages(three));
    CChildView& v = Build(three);
    QLineEdit* box = PageBoxOf(*frame);
    struct Case {
        int from;
        const char* typed;
        bool asks;
        int shown;
    };
    const Case cases[] = {{0, "", false, 0}, {1, "2", false, 1}, {2, "9", false, 2}, {0, "2", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.typed << "\" from " << c.from);
        v.OnCmdMsg(ID_TOOL_CANCEL);
        v.GotoPage(c.from);
        v.OnCmdMsg(ID_TOOL_TEXT);
        v.Tools().StartRectangle(ToolWindow::Text, {20, 20}, c.from);
        v.Tools().GrowRectangle(ToolWindow::Text, {80, 40});
        v.Tools().Text()->SetText("typed");
        AnswerBoxes boxes(win::IDNO);
        box->setText(QString::fromLatin1(c.typed));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);

        EXPECT_EQ(v.GetPageNum(), c.shown);
        EXPECT_EQ(box->text(), QString::number(c.shown + 1));
        if (c.asks) {
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked()[0].text, "The entered text is not saved.\nDo you want to save it before continue?");
            EXPECT_FALSE(v.Tools().HasPendingContent());
            EXPECT_EQ(v.Tools().ToolMode(), CToolController::TOOL_HAND);
            continue;
        }
        EXPECT_TRUE(boxes.Asked().empty());
        EXPECT_TRUE(v.Tools().HasPendingContent(ToolWindow::Text));
        EXPECT_EQ(v.Tools().ToolMode(), CToolController::TOOL_TEXT);
    }
}

// How the user answers the ink question, and how the export fares on Yes.
enum class InkAnswer { Yes, No, Cancel, YesButInsertFails, YesButProtected };

class PageInkTest : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        fake = &UseFakeLibrary(view.Document());
        fake->onCall = [this](const FakeCall& call) {
            if (call.name == "InsertInk") pageAtInsert = view.GetPageNum();
        };
    }

    // Page 1 shown from its top, with a stroke in the ink window (hidden, as
    // the view tools leave it, or shown in the pen's mode) and text typed in
    // the text window, which the pen left hidden.
    void InkOnFirstPage(bool hidden)
    {
        view.OnCmdMsg(ID_TOOL_CANCEL);
        view.GotoPage(0);
        Settle();
        view.OnCmdMsg(ID_TOOL_TEXT);
        view.OnCmdMsg(ID_TOOL_PEN);
        quorvix::AppendNewStroke(view.Tools().Ink()->GetStrokes(), 2, 0)->m_pointArray = {{10, 10}, {60, 40}};
        if (hidden) view.Tools().Ink()->hide();
        view.Tools().Text()->SetText("typed");
        fake->calls.clear();
        pageAtInsert = -1;
    }

    int Answer(InkAnswer answer)
    {
        fake->results["InsertInk"] = answer == InkAnswer::YesButInsertFails ? 0 : 1;
        fake->results["IsDocumentProtected"] = answer == InkAnswer::YesButProtected ? 1 : 0;
        if (answer == InkAnswer::Cancel) return win::IDCANCEL;
        return answer == InkAnswer::No ? win::IDNO : win::IDYES;
    }

    static bool Kept(InkAnswer answer)
    {
        return answer == InkAnswer::Cancel || answer == InkAnswer::YesButInsertFails ||
               answer == InkAnswer::YesButProtected;
    }
    // The ink question, and the protection message after it when Yes met a
    // protected document.
    // The question, and after a Yes that cannot write, why.
    static size_t Boxes(InkAnswer answer)
    {
        return answer == InkAnswer::YesButProtected || answer == InkAnswer::YesButInsertFails ? 2 : 1;
    }
    static int InsertInkCallsFor(InkAnswer answer)
    {
        return answer == InkAnswer::No || answer == InkAnswer::Cancel || answer == InkAnswer::YesButProtected ? 0 : 1;
    }

    int InsertInkCalls() const { return int(fake->CallNames().count("InsertInk")); }

    FakeSigningLibrary* fake = nullptr;
    int pageAtInsert = -1;
};

}  // namespace

TEST_F(PageInkTest, PageCommandsApplyOrDropInkShownOrHiddenAndKeepItWhenYesFails)
{
    for (bool hidden : {false, true}) {
        for (InkAnswer answer : {InkAnswer::Yes, InkAnswer::No, InkAnswer::Cancel, InkAnswer::YesButInsertFails,
                                 InkAnswer::YesButProtected}) {
            SCOPED_TRACE(testing::Message() << "hidden " << hidden << " answer " << int(answer));
            InkOnFirstPage(hidden);
            const int toolMode = view.Tools().ToolMode();
            AnswerBoxes boxes(Answer(answer));
            EXPECT_TRUE(view.OnCmdMsg(ID_GOTO_NEXT_PAGE));
            ASSERT_EQ(boxes.Asked().size(), Boxes(answer));
            EXPECT_EQ(boxes.Asked()[0].text,
                      "Current page has been modified.\nDo you want to save changes before continue?");
            EXPECT_EQ(boxes.Asked()[0].caption, "Quorvix");
            EXPECT_EQ(boxes.Asked()[0].flags, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
            EXPECT_EQ(InsertInkCalls(), InsertInkCallsFor(answer));
            if (Kept(answer)) {
                // Nothing is lost and nothing moves: the user can try again.
                EXPECT_EQ(view.GetPageNum(), 0);
                ASSERT_NE(view.Tools().Ink(), nullptr);
                EXPECT_EQ(InkStrokes(view), 1);
                EXPECT_EQ(view.Tools().ToolMode(), toolMode);
                ASSERT_NE(view.Tools().Text(), nullptr);
                EXPECT_EQ(view.Tools().Text()->GetText(), "typed");
                continue;
            }
            if (answer == InkAnswer::Yes) {
                // Written on the page it was drawn on, before the move.
                EXPECT_EQ(fake->calls.back().args[2], "1");
                EXPECT_EQ(pageAtInsert, 0);
            }
            EXPECT_EQ(view.GetPageNum(), 1);
            EXPECT_EQ(view.Tools().Ink(), nullptr);
            EXPECT_EQ(view.Tools().Text(), nullptr);
            EXPECT_EQ(view.Tools().ToolMode(), CToolController::TOOL_HAND);
        }
    }
}

TEST_F(PageInkTest, ThePageViewsOwnMovesSettleTheInkOfThePageLeft)
{
    struct Move {
        const char* name;
        std::function<void()> run;
        int page;
    };
    const Move moves[] = {
        {"PageDown",
         [this] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
             QApplication::sendEvent(&view, &key);
         },
         1},
        {"Ctrl+End",
         [this] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
             QApplication::sendEvent(&view, &key);
         },
         2},
        {"wheel past the page's end",
         [this] {
             view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
             Wheel(-120, Qt::NoModifier);
         },
         1},
        {"find on another page", [this] { view.FindTextA("Charlie"); }, 2},
    };
    for (const Move& move : moves) {
        for (InkAnswer answer : {InkAnswer::Yes, InkAnswer::No, InkAnswer::Cancel, InkAnswer::YesButInsertFails,
                                 InkAnswer::YesButProtected}) {
            SCOPED_TRACE(testing::Message() << move.name << " answer " << int(answer));
            InkOnFirstPage(false);
            AnswerBoxes boxes(Answer(answer));
            move.run();
            ASSERT_EQ(boxes.Asked().size(), Boxes(answer));
            EXPECT_EQ(InsertInkCalls(), InsertInkCallsFor(answer));
            // The text window keeps to its own page whatever happens.
            ASSERT_NE(view.Tools().Text(), nullptr);
            EXPECT_EQ(view.Tools().Text()->GetText(), "typed");
            if (Kept(answer)) {
                EXPECT_EQ(view.GetPageNum(), 0);
                EXPECT_EQ(InkStrokes(view), 1);
                EXPECT_EQ(view.Tools().ToolMode(), CToolController::TOOL_INK);
                continue;
            }
            if (answer == InkAnswer::Yes) {
                EXPECT_EQ(fake->calls.back().args[2], "1");
                EXPECT_EQ(pageAtInsert, 0);
            }
            EXPECT_EQ(view.GetPageNum(), move.page);
            EXPECT_EQ(view.Tools().Ink(), nullptr);
            EXPECT_EQ(view.Tools().ToolMode(), CToolController::TOOL_HAND);
        }
        // Without ink the view moves as it always did, without a question.
        view.OnCmdMsg(ID_TOOL_CANCEL);
        view.GotoPage(0);
        Settle();
        AnswerBoxes boxes(win::IDYES);
        move.run();
        EXPECT_TRUE(boxes.Asked().empty()) << move.name;
        EXPECT_EQ(view.GetPageNum(), move.page) << move.name;
    }
}

TEST_F(PagesTest, PageAndZoomCommandsAreEnabledWhereTheyCanAct)
{
    struct Case {
        int page;
        double zoom;
        bool firstPrev, nextLast, zoomIn, zoomOut, original;
    };
    const Case cases[] = {
        {0, 1.0, false, true, true, true, false},
        {1, 2.5, true, true, false, true, true},
        {2, 0.5, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " zoom " << c.zoom);
        view.SetZoom(c.zoom);
        view.GotoPage(c.page);
        Settle();
        EXPECT_EQ(Enabled(ID_GOTO_FIRST_PAGE), c.firstPrev);
        EXPECT_EQ(Enabled(ID_GOTO_PREV_PAGE), c.firstPrev);
        EXPECT_EQ(Enabled(ID_GOTO_NEXT_PAGE), c.nextLast);
        EXPECT_EQ(Enabled(ID_GOTO_LAST_PAGE), c.nextLast);
        EXPECT_EQ(Enabled(ID_ZOOM_IN), c.zoomIn);
        EXPECT_EQ(Enabled(ID_ZOOM_OUT), c.zoomOut);
        EXPECT_EQ(Enabled(ID_ZOOM_ORIGINAL), c.original);
    }
    // While the page is still being rendered, no page command.
    view.GotoPage(1);
    view.SetZoom(1.75);
    ASSERT_TRUE(view.IsBusy());
    EXPECT_FALSE(Enabled(ID_GOTO_FIRST_PAGE));
    EXPECT_FALSE(Enabled(ID_GOTO_NEXT_PAGE));
}

TEST_F(PagesTest, CustomZoomTakesThreeDigitsFromTwentyOneToTwoHundredSixty)
{
    struct Case {
        const char* typed;
        float expected;
    };
    const Case cases[] = {{"999", 2.6f}, {"20", 0.75f}, {"21", 0.21f}, {"150", 1.5f}, {"", 0.75f}, {"abc", 0.75f}};
    for (const Case& c : cases) {
        view.SetZoom(0.75);
        QString preset;
        AnswerDialog answer([&](QDialog& dialog) {
            auto& zoom = dynamic_cast<CZoomDlg&>(dialog);
            zoom.OnInitDialog();
            preset = zoom.ZoomEdit()->text();
            zoom.ZoomEdit()->setText(QString::fromLatin1(c.typed));
            zoom.accept();
            return zoom.result();
        });
        view.OnCmdMsg(ID_CUSTOM_ZOOM);
        EXPECT_EQ(preset, "75") << c.typed;
        EXPECT_FLOAT_EQ(view.GetZoom(), c.expected) << c.typed;
    }
    // Cancel leaves the zoom.
    AnswerDialog cancel([](QDialog&) { return int(QDialog::Rejected); });
    view.OnCmdMsg(ID_CUSTOM_ZOOM);
    EXPECT_FLOAT_EQ(view.GetZoom(), 0.75f);
}

TEST_F(PagesTest, FindShowsTheFirstOccurrence)
{
    for (const char* typed : {"", "Charlie"}) {
        AnswerDialog answer([&](QDialog& dialog) {
            auto& find = dynamic_cast<CFindDlg&>(dialog);
            find.TextEdit()->setText(QString::fromLatin1(typed));
            find.accept();
            return find.result();
        });
        view.OnCmdMsg(ID_EDIT_FIND);
    }
    EXPECT_EQ(view.GetPageNum(), 2);
    EXPECT_FALSE(view.GetFoundRect().isNull());
}

TEST(FindDialog, TakesItsTextsFromTheLanguageFile)
{
    TestFolder folder;
    win::SetProgramFolderOverride(folder.QPath());
    QFile file(folder.QPath("Deutsch.lng"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Dialogs]\nFD1=Suchen\nFD2=\n");
    file.close();

    CFindDlg english{quorvix::Language(quorvix::kEnglish)};
    english.OnInitDialog();
    EXPECT_EQ(english.windowTitle(), "Find");
    EXPECT_EQ(english.FindButton()->text(), "Find");

    CFindDlg german{quorvix::Language("Deutsch")};
    german.OnInitDialog();
    EXPECT_EQ(german.windowTitle(), "Suchen");
    // An empty or missing key keeps the English text rather than a blank button.
    EXPECT_EQ(german.FindButton()->text(), "Find");
    EXPECT_EQ(german.CancelButton()->text(), "Cancel");

    // A language whose file does not load stays English.
    CFindDlg missing{quorvix::Language("Klingon")};
    missing.OnInitDialog();
    EXPECT_EQ(missing.CancelButton()->text(), "Cancel");
    win::SetProgramFolderOverride({});
}

TEST_F(PagesTest, ViewToolsClearRectanglesAndCloseTheTextWindow)
{
    struct Case {
        UINT command;
        int tool;
        bool selection;
    };
    const Case cases[] = {
        {ID_TOOL_SELECT, CToolController::TOOL_SELECT, true},
        {ID_TOOL_HAND, CToolController::TOOL_HAND, false},
        {ID_TOOL_LOUPE, CToolController::TOOL_LOUPE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        view.OnCmdMsg(ID_TOOL_TEXT);
        view.OnCmdMsg(ID_TOOL_PEN);
        view.Tools().SetRect(ToolWindow::Text, {1, 1, 5, 5});
        view.Tools().SetRect(ToolWindow::Ink, {0, 0, 10, 10});
        EXPECT_TRUE(view.OnCmdMsg(c.command));
        EXPECT_EQ(view.Tools().ToolMode(), c.tool);
        EXPECT_EQ(view.IsTextSelectionAllowed(), c.selection);
        EXPECT_TRUE(view.Tools().Rect(ToolWindow::Text).IsRectEmpty() &&
                    view.Tools().Rect(ToolWindow::Ink).IsRectEmpty());
        EXPECT_EQ(view.Tools().Text(), nullptr);
        // The ink stays, hidden, for a later Pen to show again.
        ASSERT_NE(view.Tools().Ink(), nullptr);
        EXPECT_FALSE(view.Tools().Ink()->isVisible());
        EXPECT_TRUE(view.Document().IsTextExtracted());
        CCmdUI check(c.command);
        view.OnUpdateCmdUI(check);
        EXPECT_TRUE(check.m_checked.value_or(false));
    }
}

// The view shows a private copy; what it prints and offers to save is named
// after the document the user opened.
TEST_F(PagesTest, PrintJobAndTextFilesAreNamedAfterTheOpenedDocument)
{
    QStringList asked;
    view.SetDialogs(std::make_unique<NameRecordingDialogs>(asked));
    view.GotoPage(1);
    view.OnCmdMsg(ID_FILE_PRINT);
    view.OnCmdMsg(ID_EXTRACT_PAGE_TEXT);
    view.OnCmdMsg(ID_EXTRACT_ALL_TEXT);
    EXPECT_EQ(asked, (QStringList{"three.pdf", "three-2.txt", "three.txt"}));
    EXPECT_NE(view.GetFilePath(), path) << "the view shows a copy";
}

// The text of a page or of the document: the chooser starts where the
// program's other choosers start, the folder chosen is where the next one
// starts, and a text that could not be written is told, naming the file.
TEST_F(PagesTest, PageTextIsSavedWhereTheUserSaysOrTheFailureIsTold)
{
    AnswerBoxes boxes(win::IDOK);
    const QString chosenFolder = folder.QPath("texts");
    ASSERT_TRUE(QDir().mkpath(chosenFolder));
    ChooserAnswerer chooser(chosenFolder + "/page.txt");
    const QString startFolder = quorvix::DefaultStartFolder();
    view.OnCmdMsg(ID_EXTRACT_PAGE_TEXT);
    ASSERT_EQ(chooser.Asked().size(), 1u);
    EXPECT_EQ(chooser.Asked()[0].kind, quorvix::BrowseRequest::Kind::Save);
    EXPECT_EQ(chooser.Asked()[0].initialFolder, startFolder);
    EXPECT_EQ(chooser.Asked()[0].initialPath, "three-1.txt");
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_EQ(ReadFile(chosenFolder + "/page.txt"), view.GetPageText(0).toUtf8());

    struct Case {
        const char* what;
        UINT command;
        QString target;
        bool diskFull;
    };
    const Case cases[] = {
        {"a full disk", ID_EXTRACT_ALL_TEXT, chosenFolder + "/all.txt", true},
        {"a folder that does not exist", ID_EXTRACT_PAGE_TEXT, folder.QPath("gone/page.txt"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        chooser.AnswerWith(c.target);
        {
            std::optional<FileSizeLimit> limit;
            if (c.diskFull) {
                limit.emplace(4);
                ASSERT_TRUE(limit->IsSet());
            }
            view.OnCmdMsg(c.command);
        }
        EXPECT_EQ(chooser.Asked().back().initialFolder, chosenFolder);
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].text, "The text could not be saved as\n" + c.target);
        EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | win::MB_ICONERROR);
        EXPECT_FALSE(QFile::exists(c.target));
    }

    // Cancel says nothing.
    boxes.Clear();
    chooser.AnswerWith(std::nullopt);
    view.OnCmdMsg(ID_EXTRACT_ALL_TEXT);
    EXPECT_TRUE(boxes.Asked().empty());
}
