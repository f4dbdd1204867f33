// Protection as the user meets it in the view, with the fake signing
// library and every question and the password dialog answered here: the
// offer on the way to a saved file, and Protect and Unprotect as changes of
// the document that Undo and Redo take back and bring back. The protection
// target alone is tested with the concerns.
#include "BrowseDialog.h"
#include "ChildView.h"
#include "ChooserAnswerer.h"
#include "DocumentSeal.h"
#include "FakeSigningLibrary.h"
#include "FrameParts.h"
#include "FrameWithView.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "ModalAnswerer.h"
#include "PasswordDlg.h"
#include "ProtectionAnswers.h"
#include "QuorvixApp.h"
#include "SealedBytes.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QSettings>

#include <memory>
#include <optional>

namespace {

// A working copy with the placeholder the library leaves, so the fake's
// output (the input and one more line) has a place for the seal.
const QByteArray kDocument = "%PDF-1.4\n1 0 obj << /DocumentHash /" + QByteArray(30, 'X') + " >> endobj\n%%EOF\n";
// The same with a signature in it, as the fake writes one.
const QByteArray kSigned = kDocument + "% InsertInk\n";

// The view in the main frame, with the fake library, on the stand-in document.
struct FramedDocument {
    explicit FramedDocument(const QString& path)
    {
        view->Document().SetDocumentCheck([](const QString&) { return quorvix::OutsideFileError::None; });
        frame->OpenDocumentInView(path);
    }
    CQuorvixApp app;
    CChildView* view = nullptr;
    std::unique_ptr<CMainFrame> frame = MakeFrameWithView(app, view);
    FakeSigningLibrary& library = UseFakeLibrary(view->Document());
};

class ProtectionCommandsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        QSettings("Zelvoran", "Quorvix").clear();
        Fresh();
    }
    // A new view on the document, which holds the placeholder.
    void Fresh()
    {
        path = folder.QPath("signed.pdf");
        WriteFile(path, kDocument);
        view = std::make_unique<CChildView>();
        fake = &UseFakeLibrary(view->Document());
        // The document is stand-in bytes with the placeholder, not a PDF
        // document the check would let in.
        view->Document().SetDocumentCheck([](const QString&) { return quorvix::OutsideFileError::None; });
        view->OpenDocument(path);
    }
    void TearDown() override { QSettings("Zelvoran", "Quorvix").clear(); }

    // The password dialog: typed text and OK, or Cancel when none.
    void Type(std::optional<QString> typed) { AnswerPassword(dialogs, std::move(typed)); }
    // The message keys asked so far, by their English texts.
    QStringList Asked() const { return AskedKeys(boxes, {"VD3", "VD4", "VD5", "PR2"}); }
    QByteArray Working() const { return ReadFile(view->Document().GetWorkingCopy()); }

    TestFolder folder;
    QString path;
    std::unique_ptr<CChildView> view;
    FakeSigningLibrary* fake = nullptr;
    MessageBoxRecorder boxes{win::IDNO};
    ModalAnswerer dialogs;
};

}  // namespace

// The user asked for the document to leave protected: when that fails it
// does not leave at all, and the user is told; declining protection still
// saves, whatever became of the seal.
TEST_F(ProtectionCommandsTest, AProtectionAskedForThatFailsStopsTheSaveAndSaysSo)
{
    struct Case {
        const char* what;
        int answer;                    // to VD4
        std::optional<QString> typed;  // none: Cancel
        QStringList asked;
        bool saved;
    };
    const Case cases[] = {
        {"Yes with a password", win::IDYES, "pw", {"VD4", "PR2"}, false},
        {"No", win::IDNO, std::nullopt, {"VD4"}, true},
        {"Yes then Cancel", win::IDYES, std::nullopt, {"VD4"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        boxes.Clear();
        boxes.AnswerWith([&c](const win::MessageBoxRequest&) { return c.answer; });
        Type(c.typed);
        ASSERT_EQ(SignWithFake(view->Document()), EditOutcome::Applied);
        fake->results["ProtectDocument"] = 0;
        const QString target = folder.QPath("saved.pdf");
        QFile::remove(target);
        ChooserAnswerer chooser(target);
        view->OnCmdMsg(ID_FILE_SAVE_AS_PDF);
        EXPECT_EQ(Asked(), c.asked);
        EXPECT_EQ(QFile::exists(target), c.saved);
        if (c.saved) {
            EXPECT_EQ(ReadFile(target), kSigned);
        }
        EXPECT_EQ(Working(), kSigned);
        EXPECT_FALSE(view->Document().IsProtected());
        EXPECT_EQ(view->Document().IsModified(), !c.saved);
    }
}

TEST_F(ProtectionCommandsTest, SaveAsPdfSavesTheSealedDocument)
{
    const QString target = folder.QPath("saved.pdf");
    ChooserAnswerer chooser(target);
    ASSERT_EQ(SignWithFake(view->Document()), EditOutcome::Applied);
    view->OnCmdMsg(ID_FILE_SAVE_AS_PDF);
    EXPECT_EQ(Asked(), QStringList{"VD4"});
    EXPECT_EQ(ReadFile(target), Sealed(kSigned + "% ProtectDocument\n"));
}

TEST_F(ProtectionCommandsTest, ProtectionIsAChangeAndItsFlagFollowsTheWorkingCopy)
{
    using Step = std::function<void(CChildView&, FakeSigningLibrary&)>;
    const Step protect = [this](CChildView& v, FakeSigningLibrary&) {
        Type("pw");
        v.OnCmdMsg(ID_PROTECT_DOCUMENT);
    };
    const Step unprotect = [this](CChildView& v, FakeSigningLibrary& f) {
        f.results["IsDocumentProtected"] = 1;
        Type("pw");
        v.OnCmdMsg(ID_UNPROTECT_DOCUMENT);
        f.results["IsDocumentProtected"] = 0;
    };
    const Step undo = [](CChildView& v, FakeSigningLibrary&) { v.OnCmdMsg(ID_EDIT_UNDO); };
    struct Case {
        const char* what;
        bool sign;
        std::vector<Step> steps;
        bool offered;  // Save as PDF offers protection
        // A protection or its removal is a change; Undo and Redo make one
        // exactly when they leave the state saved last.
        bool changed = true;
    };
    const Step redo = [](CChildView& v, FakeSigningLibrary&) { v.OnCmdMsg(ID_EDIT_REDO); };
    const Case cases[] = {
        {"protect", false, {protect}, false},
        {"sign, protect", true, {protect}, false},
        {"sign, protect, unprotect", true, {protect, unprotect}, true},
        {"sign, protect, undo", true, {protect, undo}, true, false},
        {"sign, protect, undo, redo", true, {protect, undo, redo}, false},
        // The file would hold no signature: nothing to protect.
        {"sign, undo", true, {undo}, false},
        {"sign, undo, redo", true, {undo, redo}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramedDocument framedDocument(path);
        CChildView* framed = framedDocument.view;
        CMainFrame* frame = framedDocument.frame.get();
        FakeSigningLibrary& library = framedDocument.library;
        if (c.sign) {
            ASSERT_EQ(SignWithFake(framed->Document()), EditOutcome::Applied);
        }
        framed->Document().SetModified(false);  // as saving leaves it
        boxes.AnswerWith(win::IDOK);
        for (const Step& step : c.steps) step(*framed, library);

        // The protection is a change: closing asks, and Cancel keeps the program.
        if (c.changed) {
            boxes.Clear();
            boxes.AnswerWith(win::IDCANCEL);
            EXPECT_FALSE(frame->close());
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked()[0].text, "The currently opened document has been modified.\nSave changes to it?");
        }

        boxes.Clear();
        boxes.AnswerWith(win::IDNO);
        QFile::remove(folder.QPath("saved.pdf"));
        ChooserAnswerer chooser(folder.QPath("saved.pdf"));
        framed->OnCmdMsg(ID_FILE_SAVE_AS_PDF);
        EXPECT_EQ(Asked(), c.offered ? QStringList{"VD4"} : QStringList{});
    }
}

// Protect and Unprotect are one step each of the history, as the user sees
// it in the frame: Undo is offered after them and takes back the protection
// alone, Redo brings it back.
TEST_F(ProtectionCommandsTest, UndoAndRedoTakeBackAndBringBackOneProtection)
{
    FramedDocument framedDocument(path);
    CChildView* framed = framedDocument.view;
    CMainFrame* frame = framedDocument.frame.get();
    FakeSigningLibrary& library = framedDocument.library;
    auto enabled = [&](UINT id) {
        frame->UpdateCommandStates();
        const std::vector<QAction*> actions = ActionsOf(*frame, id);
        return !actions.empty() && actions.front()->isEnabled();
    };
    auto working = [&] { return ReadFile(framed->Document().GetWorkingCopy()); };
    EXPECT_FALSE(enabled(ID_EDIT_UNDO));

    boxes.AnswerWith(win::IDOK);
    // The stand-in document has no page to show, which the commands need to
    // be enabled: the view is asked directly, Undo and Redo through the frame.
    Type("pw");
    framed->OnCmdMsg(ID_PROTECT_DOCUMENT);
    const QByteArray protectedBytes = Sealed(kDocument + "% ProtectDocument\n");
    ASSERT_EQ(working(), protectedBytes);
    ASSERT_TRUE(enabled(ID_EDIT_UNDO));

    frame->Dispatch(ID_EDIT_UNDO);
    EXPECT_EQ(working(), kDocument);
    EXPECT_FALSE(framed->Document().IsProtected());
    EXPECT_FALSE(enabled(ID_EDIT_UNDO));
    ASSERT_TRUE(enabled(ID_EDIT_REDO));
    frame->Dispatch(ID_EDIT_REDO);
    EXPECT_EQ(working(), protectedBytes);
    EXPECT_TRUE(framed->Document().IsProtected());

    // Unprotect is a step of its own too.
    library.results["IsDocumentProtected"] = 1;
    Type("pw");
    framed->OnCmdMsg(ID_UNPROTECT_DOCUMENT);
    library.results.erase("IsDocumentProtected");
    const QByteArray unprotectedBytes = protectedBytes + "% RemoveDocumentProtection\n";
    ASSERT_EQ(working(), unprotectedBytes);
    frame->Dispatch(ID_EDIT_UNDO);
    EXPECT_EQ(working(), protectedBytes);
    EXPECT_TRUE(framed->Document().IsProtected());
    frame->Dispatch(ID_EDIT_REDO);
    EXPECT_EQ(working(), unprotectedBytes);
    EXPECT_FALSE(framed->Document().IsProtected());
}
