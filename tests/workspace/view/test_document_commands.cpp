// The view's document commands with the fake signing library: File Open,
// opening by name, the edit cycle, Undo and Redo, Save as PDF and the save
// at close, with every chooser and box answered here.
#include "BrowseDialog.h"
#include "ChildView.h"
#include "ChooserAnswerer.h"
#include "DocumentAuthor.h"
#include "DrawPreview.h"
#include "FakeSigningLibrary.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "PdfFixtures.h"
#include "PicturePreview.h"
#include "QuorvixApp.h"
#include "SettingsStore.h"
#include "SignaturePreview.h"
#include "Stroke.h"
#include "TestFolder.h"
#include "TextPreview.h"
#include "ViewTestSupport.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>

#include <functional>
#include <optional>
#include <vector>

using quorvix::BrowseRequest;
using quorvix::CSettingsStore;

namespace {

// Each test gets a fresh folder holding two PDFs, a view bound to the fake library, and answerers
// that record every chooser request and message box. The tests tell the two PDFs apart by page
// count: one after opening first, two after opening second.
class DocumentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears the settings before each test so values left by an earlier run, such as a save
        // path, cannot carry into this one. The failed-save test depends on this when it reads
        // "SavePath" back as "unset".
        QSettings("Zelvoran", "Quorvix").clear();
        first = folder.QPath("first.pdf");
        second = folder.QPath("second.pdf");
        fixtures::WritePdf(first.toStdString(), {});
        fixtures::FixtureSpec two;
        two.pages.resize(2);
        fixtures::WritePdf(second.toStdString(), two);
        // Kept as a pointer so each test can set results, mark exports as missing and read back
        // the recorded calls.
        fake = &UseFakeLibrary(view.Document());
        // These tests are about the copies and the history; the protection
        // guard stands aside, as it does when the library lacks its export.
        fake->missing.insert("IsDocumentProtected");
    }
    // Clears the settings again so that whatever this test wrote does not reach the next test.
    void TearDown() override { QSettings("Zelvoran", "Quorvix").clear(); }

    // The chooser lambda returns answer, so File Open picks path. The answer stays set afterwards,
    // so any later chooser in the same test gets the same path until it is changed.
    void Open(const QString& path)
    {
        answer = path;
        view.OnCmdMsg(ID_FILE_OPEN);
    }
    // One text edit through the document's edit path, the way the apply
    // commands make it.
    EditOutcome Edit()
    {
        DocumentEdit edit;
        edit.m_kind = EditKind::Text;
        // The callback gets the library and two paths. The undo test expects the first two
        // recorded arguments to be the working copy and then the output copy.
        edit.m_write = [](CSigningLibrary& library, const QString& in, const QString& out) {
            return library.InsertText(in, out, 10, 10, 60, 20, "Arial", 12, 0, 0, 0, 1, "note",
                                      quorvix::kDocumentAuthor);
        };
        // The view is redisplayed only after Applied. After Failed or Skipped the screen keeps
        // showing the working copy as it was.
        const EditOutcome result = view.Document().Apply(edit);
        if (result == EditOutcome::Applied) view.Redisplay();
        return result;
    }
    // Lets the view's update handler fill a CCmdUI for the command. An m_enabled left unset counts
    // as disabled, so a command the view never answers reads as false.
    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        view.OnUpdateCmdUI(ui);
        return ui.m_enabled.value_or(false);
    }
    // The working copy's bytes are how these tests measure what the document holds after each
    // command.
    QByteArray Working() { return ReadFile(view.Document().GetWorkingCopy()); }

    TestFolder folder;
    QString first, second;
    CChildView view;
    FakeSigningLibrary* fake = nullptr;
    std::optional<QString> answer;
    std::vector<BrowseRequest> asked;
    std::vector<win::MessageBoxRequest> boxes;
    int boxAnswer = win::IDOK;
    // The chooser and the box recorder are declared last so that the members their lambdas read
    // (answer, asked, boxes, boxAnswer) are built before them and destroyed after them.
    ChooserAnswerer chooser{[this](const BrowseRequest& request) {
        asked.push_back(request);
        return answer;
    }};
    MessageBoxRecorder boxRecorder{[this](const win::MessageBoxRequest& request) {
        boxes.push_back(request);
        return boxAnswer;
    }};
};

}  // namespace

TEST_F(DocumentCommandsTest, OpenEditUndoRedoRestoreTheBytes)
{
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    Open(second);
    // Makes the first document dirty in every way: signed, protected, text extracted and with the
    // text tool chosen. Opening over it must then reset each of these.
    ASSERT_EQ(SignWithFake(view.Document()), EditOutcome::Applied);
    ASSERT_EQ(view.Document().Protect(""), EditOutcome::Applied);
    view.Document().SetTextExtracted(true);
    view.OnCmdMsg(ID_TOOL_TEXT);
    // No declines the save question that opening over the modified document raises, so its edits
    // are dropped.
    boxAnswer = win::IDNO;
    // Cleared before the open, so the final count of one call also shows that opening, Undo and
    // Redo make no library calls of their own.
    fake->calls.clear();
    Open(first);
    EXPECT_EQ(view.Document().GetOriginalPath(), first);
    EXPECT_EQ(view.GetPageCount(), 1);
    EXPECT_FALSE(view.Document().IsModified() || view.Document().IsSigned() || view.Document().IsProtected() ||
                 view.Document().IsTextExtracted());
    EXPECT_EQ(view.Tools().ToolMode(), CToolController::TOOL_HAND);
    const QByteArray opened = ReadFile(first);
    EXPECT_EQ(Working(), opened);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));

    ASSERT_EQ(Edit(), EditOutcome::Applied);
    const QByteArray edited = Working();
    // The fake writes the output copy as its input plus a line naming the call. That is how one
    // InsertText becomes the opened bytes followed by "% InsertText\n".
    EXPECT_EQ(edited, opened + "% InsertText\n");
    // After an applied edit the working copy and the output copy hold the same bytes.
    EXPECT_EQ(edited, ReadFile(view.Document().GetOutputCopy()));
    EXPECT_TRUE(view.Document().IsModified());
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO));

    view.OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(Working(), opened);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_TRUE(Enabled(ID_EDIT_REDO));
    // Back to the document as opened: nothing to save.
    EXPECT_FALSE(view.Document().IsModified());
    view.OnCmdMsg(ID_EDIT_REDO);
    EXPECT_EQ(Working(), edited);
    EXPECT_TRUE(view.Document().IsModified());
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    // The library got the working copy in and the output copy out.
    ASSERT_EQ(fake->calls.size(), 1u);
    EXPECT_EQ(fake->calls[0].args.mid(0, 2),
              (QStringList{view.Document().GetWorkingCopy(), view.Document().GetOutputCopy()}));
}

TEST_F(DocumentCommandsTest, AFailedOrSkippedEditLeavesTheWorkingCopyAndRecordsNothing)
{
    Open(first);
    const QByteArray opened = Working();
    // A result of 0 makes the fake report that the write failed, so the edit comes back as Failed.
    fake->results["InsertText"] = 0;
    EXPECT_EQ(Edit(), EditOutcome::Failed);
    EXPECT_EQ(Working(), opened);
    // A failed text edit keeps its text for another try: no snapshot, not
    // modified.
    EXPECT_FALSE(view.Document().IsModified());
    // The one entry is the snapshot taken when the file was opened; neither the failed edit nor
    // the skipped one adds another.
    EXPECT_EQ(view.Document().History().GetSize(), 1);

    // With the export marked missing the edit comes back as Skipped, and no message box is shown
    // for it.
    fake->missing.insert("InsertText");
    EXPECT_EQ(Edit(), EditOutcome::Skipped);
    EXPECT_FALSE(view.Document().IsModified());
    EXPECT_EQ(view.Document().History().GetSize(), 1);
    EXPECT_EQ(Working(), opened);
    // Only the write that failed is told.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "The change could not be written into the document, which has been left as it was.\nThe temporary "
              "folder may be full.");
}

TEST_F(DocumentCommandsTest, OpeningStartsANewHistoryAndAFailedOpenKeepsTheDocument)
{
    // Captured before anything is opened, so the end of the test can check that the copies kept
    // the same names throughout.
    const QString workingCopy = view.Document().GetWorkingCopy();
    Open(first);
    // The edit's result is not checked here. What matters is that the next open throws away the
    // history the edit made.
    Edit();
    Open(second);
    EXPECT_EQ(view.GetPageCount(), 2);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_EQ(view.Document().History().GetSize(), 1);

    // By name (the command line): only the text flag goes, the others stay.
    ASSERT_EQ(SignWithFake(view.Document()), EditOutcome::Applied);
    view.Document().SetTextExtracted(true);
    // Opening by name, not through File Open: the modified and signed flags survive it, as the
    // checks below show.
    view.OpenDocument(first);
    EXPECT_EQ(view.GetPageCount(), 1);
    EXPECT_TRUE(view.Document().IsModified() && view.Document().IsSigned());
    EXPECT_FALSE(view.Document().IsTextExtracted());
    EXPECT_EQ(view.Document().History().GetSize(), 1);
    EXPECT_EQ(view.Document().GetOriginalPath(), first);

    // A file that cannot be read changes nothing: not the screen, not the
    // name, not the history.
    const QByteArray shown = Working();
    // A folder named like a PDF, so the open meets a path that exists but cannot be read as a
    // document.
    QDir().mkpath(folder.QPath("a folder.pdf"));
    // Each bad path is tried both through File Open and by name.
    for (const QString& bad : {folder.QPath("missing.pdf"), folder.QPath("a folder.pdf")}) {
        SCOPED_TRACE(bad.toStdString());
        Open(bad);
        view.OpenDocument(bad);
        EXPECT_EQ(Working(), shown);
        EXPECT_EQ(view.Document().GetOriginalPath(), first);
        EXPECT_EQ(view.GetPageCount(), 1);
        EXPECT_EQ(view.Document().History().GetSize(), 1);
    }
    // The copies keep their names for the life of the view.
    EXPECT_EQ(view.Document().GetWorkingCopy(), workingCopy);
    EXPECT_EQ(view.GetWorkingCopyPath(), workingCopy);
}
TEST_F(DocumentCommandsTest, AFailedSaveIsToldAndKeepsTheEditsAndTheProgramOpen)
{
    CQuorvixApp app;
    CChildView* framed = nullptr;
    // The frame builds the view through this factory. The lambda keeps a pointer to the view for
    // the test and attaches the fake library to it.
    CMainFrame frame([&](QWidget* parent, IViewHost& host) {
        framed = new CChildView(parent, &host);
        UseFakeLibrary(framed->Document());
        return framed;
    });
    frame.SetApplication(&app);
    ASSERT_TRUE(frame.OnCreate());
    frame.show();
    answer = first;
    framed->OnCmdMsg(ID_FILE_OPEN);
    // Marking the document modified, with no edit made, means closing has something to save while
    // the bytes on disk stay as they were opened.
    framed->Document().SetModified(true);
    const QString savedAs = framed->Document().GetOriginalPath();
    const QByteArray before = ReadFile(savedAs);

    // Save as into a folder that does not exist.
    answer = folder.QPath("gone/saved.pdf");
    framed->OnCmdMsg(ID_FILE_SAVE_AS_PDF);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Quorvix");
    EXPECT_TRUE(boxes[0].text.contains(folder.QPath("gone/saved.pdf")));
    EXPECT_EQ(boxes[0].flags & win::MB_ICONMASK, win::MB_ICONERROR);
    EXPECT_TRUE(framed->Document().IsModified());
    // The failed save leaves the save path unwritten. SetUp cleared the settings, so the read
    // falls back to its default.
    EXPECT_EQ(CSettingsStore::ReadString("SavePath", "unset"), "unset");

    // Closing: Yes to saving, the save fails, the program stays.
    boxes.clear();
    boxAnswer = win::IDYES;
    answer = folder.QPath("gone/saved.pdf");
    // close() returns false when the save fails, and the frame stays shown.
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    ASSERT_EQ(boxes.size(), 2u);  // the question, then the failure
    // Yes again, over the opened file: it is written and the program closes.
    boxes.clear();
    answer = savedAs;
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(ReadFile(savedAs), ReadFile(framed->Document().GetWorkingCopy()));
    // The saved file equals the opened one because only the flag was set and no edit changed the
    // bytes.
    EXPECT_EQ(ReadFile(savedAs), before);
    // The application is handed the working copy to delete later; the output copy is already gone
    // by then.
    EXPECT_EQ(app.GetWorkingCopyToDelete(), framed->Document().GetWorkingCopy());
    EXPECT_FALSE(QFile::exists(framed->Document().GetOutputCopy()));
}

TEST_F(DocumentCommandsTest, OpeningOverUnsavedWorkAsksAsClosingDoes)
{
    struct Case {
        const char* name;
        bool byName;
        int answer;
        std::optional<QString> saveAs;  // the save chooser's answer after Yes
        bool opens;
        bool saves;
    };
    const Case cases[] = {
        {"Yes saves, then opens", false, win::IDYES, "kept.pdf", true, true},
        {"No opens and lets the edits go", false, win::IDNO, {}, true, false},
        {"Cancel keeps everything", false, win::IDCANCEL, {}, false, false},
        {"Yes with the save cancelled keeps everything", false, win::IDYES, {}, false, false},
        {"by name, Cancel keeps everything", true, win::IDCANCEL, {}, false, false},
        {"by name, No opens", true, win::IDNO, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(first);
        ASSERT_EQ(Edit(), EditOutcome::Applied);
        const QByteArray edited = Working();
        QFile::remove(folder.QPath("kept.pdf"));
        // Open requests get second. Save requests get kept.pdf when the case gives a name, or no
        // answer, which leaves the save unmade.
        chooser.AnswerWith([&](const BrowseRequest& request) -> std::optional<QString> {
            if (request.kind == BrowseRequest::Kind::Open) return second;
            return c.saveAs ? std::optional<QString>(folder.QPath(*c.saveAs)) : std::nullopt;
        });
        boxes.clear();
        boxAnswer = c.answer;

        // The void cast gives both arms of the conditional the same type.
        c.byName ? view.OpenDocument(second) : void(view.OnCmdMsg(ID_FILE_OPEN));

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "The currently opened document has been modified.\nSave changes to it?");
        EXPECT_EQ(boxes[0].caption, "Quorvix");
        EXPECT_EQ(boxes[0].flags, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
        // A kept.pdf that was never written reads as the helper's "(unreadable)" marker.
        EXPECT_EQ(ReadFile(folder.QPath("kept.pdf")), c.saves ? edited : QByteArray("(unreadable)"));
        EXPECT_EQ(view.Document().GetOriginalPath(), c.opens ? second : first);
        EXPECT_EQ(view.GetPageCount(), c.opens ? 2 : 1);
        if (c.opens) {
            EXPECT_EQ(Working(), ReadFile(second));
        } else {
            // As it was: the edit, its history and its flag.
            EXPECT_EQ(Working(), edited);
            // Two history entries: the snapshot taken at opening and the one the edit added.
            EXPECT_EQ(view.Document().History().GetSize(), 2);
            EXPECT_TRUE(view.Document().IsModified());
            EXPECT_TRUE(Enabled(ID_EDIT_UNDO));
        }
        // Resets to No and the plain answerer. The next case's Open(first) over the edited
        // document then drops the edits without asking for a save name.
        boxAnswer = win::IDNO;
        chooser.AnswerWith([this](const BrowseRequest&) { return answer; });
    }
    // Nothing unsaved: nothing asked.
    Open(first);
    boxes.clear();
    Open(second);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(view.GetPageCount(), 2);
}

TEST_F(DocumentCommandsTest, AnotherDocumentTakesNothingFromTheToolWindows)
{
    // The tool buttons, of which exactly one shows pressed.
    const UINT tools[] = {ID_TOOL_HAND,   ID_TOOL_LOUPE, ID_TOOL_SELECT,    ID_TOOL_PEN,
                          ID_TOOL_ERASER, ID_TOOL_TEXT,  ID_TOOL_SIGNATURE, ID_TOOL_PICTURE};
    struct Case {
        const char* name;
        bool byName;
        bool handFirst;  // the hand tool chosen before the open
    };
    const Case cases[] = {
        {"File Open over the pen", false, false},
        {"File Open after Hand", false, true},
        {"by name over the pen", true, false},
        {"by name after Hand", true, true},
    };
    view.resize(800, 600);
    view.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(first);
        // Every window opened once with nothing in it, then given content:
        // a stroke of ink, typed text and a signature.
        view.OnCmdMsg(ID_TOOL_TEXT);
        view.OnCmdMsg(ID_TOOL_SIGNATURE);
        view.OnCmdMsg(ID_TOOL_PEN);
        // Each stroke gets two points, so the ink and signature windows hold something worth
        // asking about.
        quorvix::AppendNewStroke(view.Tools().Ink()->GetStrokes(), 2, 0)->m_pointArray = {{10, 10}, {60, 40}};
        view.Tools().Text()->SetText("typed");
        quorvix::AppendNewStroke(view.Tools().Signature()->GetStrokes(), 2, 0)->m_pointArray = {{5, 5}, {30, 20}};
        // Puts the text and signature windows on page 0 with their rectangles, as if the user had
        // placed them.
        view.Tools().SetOverlayPage(0);
        view.Tools().SetRect(ToolWindow::Text, {20, 20, 80, 40});
        view.Tools().SetRect(ToolWindow::Signature, {20, 60, 80, 90});
        boxAnswer = win::IDNO;
        // Choosing Hand first asks once for each of the three windows; answering No clears them
        // before the open.
        if (c.handFirst) {
            // The hand tool asks about each window itself, and No lets it go.
            boxes.clear();
            view.OnCmdMsg(ID_TOOL_HAND);
            EXPECT_EQ(boxes.size(), 3u);
        }
        boxes.clear();
        answer = second;

        c.byName ? view.OpenDocument(second) : void(view.OnCmdMsg(ID_FILE_OPEN));
        if (c.handFirst) {
            EXPECT_TRUE(boxes.empty());
        } else {
            // The signature by its own question, then the ink and the text
            // by the document's.
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[0].text, "The entered signature is not saved.\nDo you want to save it before continue?");
            EXPECT_EQ(boxes[1].text, "The currently opened document has been modified.\nSave changes to it?");
        }
        ASSERT_EQ(view.GetPageCount(), 2);

        EXPECT_EQ(InkStrokes(view), 0);
        EXPECT_EQ(SignatureStrokes(view), 0);
        EXPECT_TRUE(!view.Tools().Text() || view.Tools().Text()->GetText().isEmpty());
        // Counts the tool buttons the update handler marks as checked; exactly one must be.
        int pressed = 0;
        for (UINT id : tools) {
            CCmdUI ui(id);
            view.OnUpdateCmdUI(ui);
            pressed += ui.m_checked.value_or(false);
        }
        EXPECT_EQ(pressed, 1);
        EXPECT_EQ(view.Tools().ToolMode(), CToolController::TOOL_HAND);

        // Nothing of the old document is left to ask about or to write.
        boxes.clear();
        // Choosing the tools again raises no question and makes no library call. The working copy
        // still equals second, so nothing from the old document was written into it.
        fake->calls.clear();
        view.OnCmdMsg(ID_TOOL_TEXT);
        view.OnCmdMsg(ID_TOOL_SIGNATURE);
        view.OnCmdMsg(ID_TOOL_PEN);
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(fake->calls.empty());
        EXPECT_EQ(Working(), ReadFile(second));
        // The Cancel tool closes the windows before the next case opens first again.
        view.OnCmdMsg(ID_TOOL_CANCEL);
    }
}

TEST_F(DocumentCommandsTest, TypedTextAndAChosenPictureAreAskedAboutBeforeTheyGo)
{
    // A 40 by 20 red PNG in the test folder, for the picture chooser to return.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.QPath("red.png")));
    CQuorvixApp app;
    CChildView* framed = nullptr;
    CMainFrame frame([&](QWidget* parent, IViewHost& host) {
        framed = new CChildView(parent, &host);
        // The protection export is marked missing here as well, so the guard does not ask about
        // protection.
        UseFakeLibrary(framed->Document()).missing.insert("IsDocumentProtected");
        return framed;
    });
    frame.SetApplication(&app);
    ASSERT_TRUE(frame.OnCreate());
    frame.show();
    answer = first;
    framed->OnCmdMsg(ID_FILE_OPEN);
    ASSERT_FALSE(framed->Document().IsModified());

    struct Case {
        const char* name;
        std::function<void()> giveWork;
        std::function<bool()> workIsThere;
        std::function<void()> leave;  // closing the program or opening another document
        // A picture is asked about by its own question, the text by the
        // document's.
        QString question;
    };
    const Case cases[] = {
        {"text typed, then close",
         [&] {
             framed->OnCmdMsg(ID_TOOL_TEXT);
             framed->Tools().Text()->SetText("typed");
             framed->Tools().SetOverlayPage(0);
             framed->Tools().SetRect(ToolWindow::Text, {20, 20, 80, 40});
         },
         [&] { return framed->Tools().Text() && framed->Tools().Text()->GetText() == "typed"; },
         [&] { EXPECT_FALSE(frame.close()); }, "The currently opened document has been modified.\nSave changes to it?"},
        {"picture chosen, then open another",
         [&] {
             framed->OnCmdMsg(ID_TOOL_PICTURE);
             answer = folder.QPath("red.png");
             // The picture chooser reads answer, which at this point is red.png.
             framed->Tools().Picture()->OnOpenPicture();
             // The picture is read beside the window.
             WaitWithEvents([&] { return framed->Tools().Picture()->HasPicture(); });
             framed->Tools().SetOverlayPage(0);
             framed->Tools().SetRect(ToolWindow::Picture, {20, 20, 80, 40});
             // Set to second so that the leave step's File Open would pick second if the question
             // were not cancelled.
             answer = second;
         },
         [&] { return framed->Tools().Picture() && framed->Tools().Picture()->HasPicture(); },
         [&] { framed->OnCmdMsg(ID_FILE_OPEN); },
         "The entered picture is not saved.\nDo you want to save it before continue?"},
    };
    // Both cases run on the same frame in turn. The Cancel tool at the end of each case clears
    // that case's work before the next one starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.giveWork();
        ASSERT_TRUE(c.workIsThere());
        boxes.clear();
        // Cancel must keep both the work and the open document, whichever way the user tried to
        // leave.
        boxAnswer = win::IDCANCEL;
        c.leave();
        // The question, and Cancel keeps the work and the document.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.question);
        EXPECT_TRUE(c.workIsThere());
        EXPECT_TRUE(frame.isVisible());
        EXPECT_EQ(framed->Document().GetOriginalPath(), first);
        framed->OnCmdMsg(ID_TOOL_CANCEL);
    }
}
TEST_F(DocumentCommandsTest, BothSaveChoosersTakeANewNameAndAskBeforeReplacingAFile)
{
    Open(first);
    ASSERT_EQ(Edit(), EditOutcome::Applied);
    const QByteArray edited = Working();
    const QByteArray older = "an older file of that name";

    struct Case {
        const char* name;
        std::vector<QString> choices;  // the chooser's answers, in turn
        int replace;                   // the answer to the question, if asked
        bool asked;
        QString written;  // "" for none
    };
    const Case cases[] = {
        {"a new name is taken", {"new.pdf"}, win::IDNO, false, "new.pdf"},
        {"an existing name, confirmed", {"existing.pdf"}, win::IDYES, true, "existing.pdf"},
        {"an existing name, declined, then a new one", {"existing.pdf", "other.pdf"}, win::IDNO, true, "other.pdf"},
    };
    // Each case runs twice: once through Save as PDF and once through the save at close. The edit
    // made above stays in the working copy throughout.
    for (bool atClose : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (atClose ? " at close" : " in Save as PDF"));
            for (const char* name : {"new.pdf", "other.pdf"}) QFile::remove(folder.QPath(name));
            WriteFile(folder.QPath("existing.pdf"), older);
            size_t turn = 0;
            asked.clear();
            // Returns the case's choices in order and then no answer, which ends the chooser. turn
            // is reset for each case.
            chooser.AnswerWith([&](const BrowseRequest& request) -> std::optional<QString> {
                asked.push_back(request);
                if (turn >= c.choices.size()) return std::nullopt;
                return folder.QPath(c.choices[turn++]);
            });
            boxes.clear();
            boxAnswer = c.replace;

            // Here the save at close reports true, since a name is always found.
            if (atClose)
                EXPECT_TRUE(view.SaveOnClose());
            else
                view.OnCmdMsg(ID_FILE_SAVE_AS_PDF);

            // The replace question comes only for a name that already exists, whatever the answer
            // prepared for it.
            ASSERT_EQ(boxes.size(), c.asked ? 1u : 0u);
            if (c.asked) {
                EXPECT_EQ(boxes[0].caption, "Confirm Save As");
                EXPECT_EQ(boxes[0].text, "existing.pdf already exists.\nDo you want to replace it?");
                EXPECT_EQ(boxes[0].flags & win::MB_TYPEMASK, win::MB_YESNO);
            }
            // The chooser is shown once for each choice, because declining the replacement brings
            // it back.
            EXPECT_EQ(asked.size(), c.choices.size());
            // After No the chooser comes back where the user left it.
            if (c.choices.size() > 1) {
                EXPECT_EQ(asked[1].initialPath, folder.QPath(c.choices[0]));
            }
            // The file finally chosen holds the edited bytes.
            EXPECT_EQ(ReadFile(folder.QPath(c.written)), edited);
            if (c.written != "existing.pdf") {
                // When another name was written, existing.pdf keeps its older bytes.
                EXPECT_EQ(ReadFile(folder.QPath("existing.pdf")), older);
            }
        }
    }
    // c and turn end with the loop, so the answerer that read them is replaced with the plain one
    // before the fixture is torn down.
    chooser.AnswerWith([this](const BrowseRequest&) { return answer; });
}
