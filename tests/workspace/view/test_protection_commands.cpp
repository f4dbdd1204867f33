// The protection offer, Protect, Unprotect and Validate Signatures in the
// view, with the fake signing library, every question and the password
// dialog answered here; and the password dialog itself.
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
#include "PdfFixtures.h"
#include "ProgramFolder.h"
#include "QuorvixApp.h"
#include "ScopedInterfaceLanguage.h"
#include "SealedBytes.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>

#include <memory>
#include <optional>

namespace {

// A working copy with the placeholder the library leaves, so the fake's
// output (the input and one more line) has a place for the seal.
const QByteArray kDocument = "%PDF-1.4\n1 0 obj << /DocumentHash /" + QByteArray(30, 'X') + " >> endobj\n%%EOF\n";
// The same with a signature in it, as the fake writes one.
const QByteArray kSigned = kDocument + "% InsertInk\n";

QByteArray Sealed(const QByteArray& bytes)
{
    const SealOutcome outcome = SealInFile(bytes);
    EXPECT_TRUE(outcome.sealed);
    return outcome.bytes;
}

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
    void Type(std::optional<QString> typed)
    {
        dialogs.AnswerWith([typed](QDialog& dialog) {
            auto& password = dynamic_cast<CPasswordDlg&>(dialog);
            if (!typed) return int(QDialog::Rejected);
            password.PasswordEdit()->setText(*typed);
            password.accept();
            return password.result();
        });
    }
    // The message keys asked so far, by their English texts.
    QStringList Asked() const
    {
        QStringList keys;
        for (const win::MessageBoxRequest& request : boxes.Asked()) {
            for (const char* key : {"VD3", "VD4", "VD5", "VD6", "VD7", "VD8", "VD9", "PR1", "PR2"})
                if (request.text == view->GetLangString(key)) keys << key;
        }
        return keys;
    }
    QStringList Protections() const
    {
        QStringList passwords;
        for (const FakeCall& call : fake->calls)
            if (call.name == "ProtectDocument") passwords << call.args[2];
        return passwords;
    }
    QByteArray Working() const { return ReadFile(view->Document().GetWorkingCopy()); }

    TestFolder folder;
    QString path;
    std::unique_ptr<CChildView> view;
    FakeSigningLibrary* fake = nullptr;
    MessageBoxRecorder boxes{win::IDNO};
    ModalAnswerer dialogs;
};

}  // namespace

TEST_F(ProtectionCommandsTest, TheOfferProtectsASignedDocumentOnce)
{
    struct Case {
        const char* what;
        int answer;                    // to VD4
        std::optional<QString> typed;  // in the password dialog; none: Cancel
        QStringList asked;             // message keys
        int dialogs;                   // password dialogs shown
        QString password;              // given to ProtectDocument
    };
    const Case cases[] = {
        {"No seals without a password", win::IDNO, std::nullopt, {"VD4"}, 0, ""},
        {"Yes with a password", win::IDYES, "pw", {"VD4", "VD5"}, 1, "pw"},
        {"Yes then Cancel is No", win::IDYES, std::nullopt, {"VD4"}, 1, ""},
        {"Yes with blanks is No", win::IDYES, "   ", {"VD4"}, 1, ""},
    };
    for (const Case& c : cases) {
        Fresh();
        boxes.Clear();
        boxes.AnswerWith([&c](const win::MessageBoxRequest&) { return c.answer; });
        Type(c.typed);
        const std::size_t titlesBefore = dialogs.Titles().size();
        ASSERT_EQ(SignWithFake(view->Document()), EditOutcome::Applied);

        view->OfferProtection();
        EXPECT_EQ(Asked(), c.asked) << c.what;
        EXPECT_EQ(int(dialogs.Titles().size() - titlesBefore), c.dialogs) << c.what;
        EXPECT_EQ(Protections(), QStringList{c.password}) << c.what;
        EXPECT_TRUE(view->Document().IsProtected()) << c.what;
        EXPECT_EQ(Working(), Sealed(kSigned + "% ProtectDocument\n")) << c.what;
        EXPECT_EQ(ReadFile(view->Document().GetOutputCopy()), Working()) << c.what;

        // The next save asks nothing more.
        boxes.Clear();
        view->OfferProtection();
        EXPECT_TRUE(boxes.Asked().empty()) << c.what;
        EXPECT_EQ(Protections().size(), 1) << c.what;
    }
}

TEST_F(ProtectionCommandsTest, TheOfferIsNotMadeWhereItCannotProtect)
{
    // Unsigned: no offer.
    view->OfferProtection();
    EXPECT_TRUE(boxes.Asked().empty());

    // Without the library: no offer either. (A library not loaded yet,
    // since the signature loaded the first one.)
    ASSERT_EQ(SignWithFake(view->Document()), EditOutcome::Applied);
    fake = &UseFakeLibrary(view->Document());
    fake->libraryMissing = true;
    view->OfferProtection();
    EXPECT_TRUE(boxes.Asked().empty());

    // Without the export the question comes, and nothing is protected.
    fake->libraryMissing = false;
    fake->missing.insert("ProtectDocument");
    view->OfferProtection();
    EXPECT_EQ(Asked(), QStringList{"VD4"});
    EXPECT_FALSE(view->Document().IsProtected());
    EXPECT_EQ(Working(), kSigned);
}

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

TEST_F(ProtectionCommandsTest, ProtectAsksThePasswordAndProtects)
{
    Type("  pw  ");
    view->OnCmdMsg(ID_PROTECT_DOCUMENT);
    EXPECT_EQ(Asked(), QStringList{"VD5"});
    EXPECT_EQ(dialogs.Titles(), std::vector<QString>{"Set Password"});
    EXPECT_EQ(Protections(), QStringList{"pw"});
    EXPECT_TRUE(view->Document().IsProtected());
    EXPECT_EQ(Working(), Sealed(kDocument + "% ProtectDocument\n"));
    EXPECT_EQ(ReadFile(view->Document().GetOutputCopy()), Working());
}

TEST_F(ProtectionCommandsTest, ProtectEndsQuietlyWhereItCannotGoOnAndSaysWhenItFails)
{
    struct Case {
        const char* what;
        std::function<void(ProtectionCommandsTest&)> arrange;
        QStringList asked;
        int dialogs;
        bool isProtected = false;  // the library finds the working copy protected
    };
    const Case cases[] = {
        {"already protected",
         [](ProtectionCommandsTest& t) { t.fake->results["IsDocumentProtected"] = 1; },
         {"VD6"},
         0,
         true},
        {"blanks only", [](ProtectionCommandsTest& t) { t.Type("   "); }, {}, 1},
        {"Cancel in the dialog", [](ProtectionCommandsTest& t) { t.Type(std::nullopt); }, {}, 1},
        {"Cancel in the save prompt",
         [](ProtectionCommandsTest& t) {
             t.view->Document().SetModified(true);
             t.boxes.AnswerWith(win::IDCANCEL);
         },
         {"VD3"},
         0},
        {"no library", [](ProtectionCommandsTest& t) { t.fake->libraryMissing = true; }, {}, 0},
        // From here on a password was given, and the protection failed.
        {"the export fails", [](ProtectionCommandsTest& t) { t.fake->results["ProtectDocument"] = 0; }, {"PR1"}, 1},
        {"the export throws",
         [](ProtectionCommandsTest& t) { t.fake->throwing.insert("ProtectDocument"); },
         {"PR1"},
         1},
        {"the export is missing",
         [](ProtectionCommandsTest& t) { t.fake->missing.insert("ProtectDocument"); },
         {"PR1"},
         1},
        // The working copy cannot be replaced: a folder stands in its place.
        {"the working copy cannot be replaced",
         [](ProtectionCommandsTest& t) {
             t.fake->onCall = [&t](const FakeCall& call) {
                 if (call.name != "ProtectDocument") return;
                 QFile::remove(t.view->Document().GetWorkingCopy());
                 QDir().mkdir(t.view->Document().GetWorkingCopy());
             };
         },
         {"PR1"},
         1},
    };
    for (const Case& c : cases) {
        Fresh();
        boxes.Clear();
        boxes.AnswerWith(win::IDNO);
        Type("pw");
        const std::size_t titlesBefore = dialogs.Titles().size();
        c.arrange(*this);
        view->OnCmdMsg(ID_PROTECT_DOCUMENT);
        EXPECT_EQ(Asked(), c.asked) << c.what;
        EXPECT_EQ(int(dialogs.Titles().size() - titlesBefore), c.dialogs) << c.what;
        EXPECT_EQ(view->Document().IsProtected(), c.isProtected) << c.what;
        if (QFileInfo(view->Document().GetWorkingCopy()).isFile()) {
            EXPECT_EQ(Working(), kDocument) << c.what;
        }
        EXPECT_FALSE(view->Document().History().CanUndo()) << c.what;
    }

    // Without a document nothing is asked at all.
    CChildView empty;
    FakeSigningLibrary& emptyFake = UseFakeLibrary(empty.Document());
    boxes.Clear();
    const std::size_t titlesBefore = dialogs.Titles().size();
    empty.OnCmdMsg(ID_PROTECT_DOCUMENT);
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_EQ(dialogs.Titles().size(), titlesBefore);
    EXPECT_FALSE(emptyFake.CallNames().contains("ProtectDocument"));
}

TEST_F(ProtectionCommandsTest, ProtectAppliesPendingEditsOnYesInTheSavePrompt)
{
    view->Document().SetModified(true);
    boxes.AnswerWith(win::IDYES);
    Type(std::nullopt);
    view->OnCmdMsg(ID_PROTECT_DOCUMENT);
    EXPECT_EQ(Asked(), QStringList{"VD3"});
    EXPECT_EQ(dialogs.Titles().size(), 1u);
    // Nothing was pending in the tool windows, so nothing was written.
    EXPECT_TRUE(view->PromptSaveChanges());
    view->Document().SetModified(false);
    boxes.Clear();
    EXPECT_TRUE(view->PromptSaveChanges());
    EXPECT_TRUE(boxes.Asked().empty());
}

TEST_F(ProtectionCommandsTest, UnprotectTellsTheOutcomeOrLeavesTheDocument)
{
    // Not protected: VD7 and nothing more.
    view->OnCmdMsg(ID_UNPROTECT_DOCUMENT);
    EXPECT_EQ(Asked(), QStringList{"VD7"});
    EXPECT_TRUE(dialogs.Titles().empty());

    // Without IsDocumentProtected the password is asked at once; a wrong one
    // leaves the working copy byte for byte.
    boxes.Clear();
    fake->missing.insert("IsDocumentProtected");
    fake->results["RemoveDocumentProtection"] = 0;
    fake->results["GetSignaturesCount"] = -1;
    Type("wrong");
    view->OnCmdMsg(ID_UNPROTECT_DOCUMENT);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].text, view->GetLangString("VD50"));
    EXPECT_EQ(dialogs.Titles(), std::vector<QString>{"Enter Password"});
    EXPECT_EQ(Working(), kDocument);
    boxes.Clear();

    // Blanks only: nothing.
    Type("  ");
    view->OnCmdMsg(ID_UNPROTECT_DOCUMENT);
    EXPECT_EQ(fake->CallNames().count("RemoveDocumentProtection"), 1);

    // The right password: VD8, both copies the unprotected document, which
    // no longer counts as protected and is a change to save.
    fake->missing.clear();
    fake->results["IsDocumentProtected"] = 1;
    fake->results.erase("RemoveDocumentProtection");
    EXPECT_FALSE(view->Document().IsModified());
    Type("pw");
    view->OnCmdMsg(ID_UNPROTECT_DOCUMENT);
    EXPECT_EQ(Asked(), QStringList{"VD8"});
    EXPECT_EQ(Working(), kDocument + "% RemoveDocumentProtection\n");
    EXPECT_EQ(ReadFile(view->Document().GetOutputCopy()), Working());
    EXPECT_FALSE(view->Document().IsProtected());
    EXPECT_TRUE(view->Document().IsModified());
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
        // A protection or its removal is a change; Undo and Redo alone
        // leave the modified flag as they found it.
        bool changed = true;
    };
    const Step redo = [](CChildView& v, FakeSigningLibrary&) { v.OnCmdMsg(ID_EDIT_REDO); };
    const Case cases[] = {
        {"protect", false, {protect}, false},
        {"sign, protect", true, {protect}, false},
        {"sign, protect, unprotect", true, {protect, unprotect}, true},
        {"sign, protect, undo", true, {protect, undo}, true},
        {"sign, protect, undo, redo", true, {protect, undo, redo}, false},
        // The file would hold no signature: nothing to protect.
        {"sign, undo", true, {undo}, false, false},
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

TEST_F(ProtectionCommandsTest, ValidateReadsAProtectedDocumentWithItsPassword)
{
    fake->results["IsDocumentProtected"] = 1;
    fake->texts["GetSignatureDate"] = "14.12.2026";
    fake->texts["GetSignatureChecksum"] = "TAG";
    fake->results["IsSignatureValid"] = 1;
    // The fake counts two signatures only with the password.
    fake->onCall = [this](const FakeCall& call) {
        if (call.name == "GetSignaturesCount") fake->results["GetSignaturesCount"] = call.args[1] == "pw" ? 2 : -1;
    };
    Type(" pw ");
    view->OnCmdMsg(ID_VALIDATE_SIGNATURES);
    // The password asked for is the one the document has.
    EXPECT_EQ(dialogs.Titles(), std::vector<QString>{"Enter Password"});
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | win::MB_ICONINFORMATION);
    EXPECT_TRUE(boxes.Asked()[0].text.startsWith("Document contains 2 signatures:\n\nSignature 1:\nDate: 14.12.2026"));
    EXPECT_EQ(boxes.Asked()[0].text.count("Signature Data was not modified."), 2);

    // An unprotected document is read at once, without a password.
    boxes.Clear();
    fake->results["IsDocumentProtected"] = 0;
    const std::size_t titlesBefore = dialogs.Titles().size();
    view->OnCmdMsg(ID_VALIDATE_SIGNATURES);
    EXPECT_EQ(dialogs.Titles().size(), titlesBefore);
    EXPECT_EQ(Asked(), QStringList{"VD9"});

    // Without the library or the count nothing is shown.
    boxes.Clear();
    fake->missing.insert("GetSignaturesCount");
    view->OnCmdMsg(ID_VALIDATE_SIGNATURES);
    fake->libraryMissing = true;
    view->OnCmdMsg(ID_VALIDATE_SIGNATURES);
    EXPECT_TRUE(boxes.Asked().empty());
}

TEST_F(ProtectionCommandsTest, TheCommandsNeedADocumentWithPages)
{
    const UINT ids[] = {ID_PROTECT_DOCUMENT, ID_UNPROTECT_DOCUMENT, ID_VALIDATE_SIGNATURES};
    CChildView empty;
    for (UINT id : ids) {
        CCmdUI ui(id);
        EXPECT_TRUE(empty.OnUpdateCmdUI(ui)) << id;
        EXPECT_FALSE(ui.m_enabled.value_or(true)) << id;
    }
    const QString pdf = folder.QPath("pages.pdf");
    fixtures::WritePdf(pdf.toStdString(), {});
    CChildView shown;
    shown.OpenDocument(pdf);
    for (UINT id : ids) {
        CCmdUI ui(id);
        EXPECT_TRUE(shown.OnUpdateCmdUI(ui)) << id;
        EXPECT_TRUE(ui.m_enabled.value_or(false)) << id;
    }
}

TEST(PasswordDialog, DisplayPasswordShowsAndMasksTheText)
{
    CPasswordDlg dlg;
    dlg.OnInitDialog();
    dlg.PasswordEdit()->setText("secret");
    EXPECT_EQ(dlg.PasswordEdit()->echoMode(), QLineEdit::Password);
    dlg.DisplayPasswordBox()->click();
    EXPECT_EQ(dlg.PasswordEdit()->echoMode(), QLineEdit::Normal);
    dlg.DisplayPasswordBox()->click();
    EXPECT_EQ(dlg.PasswordEdit()->echoMode(), QLineEdit::Password);
    dlg.accept();
    EXPECT_EQ(dlg.GetPassword(), "secret");
}

TEST(PasswordDialog, TakesItsTextsFromTheLanguageFile)
{
    TestFolder folder;
    win::SetProgramFolderOverride(folder.QPath());
    WriteFile(folder.QPath("Deutsch.lng"), "[Dialogs]\nPD1=Kennwort festlegen\nPD2=Kennwort anzeigen\nPD3=\n");

    CPasswordDlg english;
    english.OnInitDialog();
    EXPECT_EQ(english.windowTitle(), "Set Password");
    EXPECT_EQ(english.DisplayPasswordBox()->text(), "Display Password");
    EXPECT_EQ(english.OkButton()->text(), "OK");
    EXPECT_EQ(english.CancelButton()->text(), "Cancel");

    CPasswordDlg german;
    {
        ScopedInterfaceLanguage language("Deutsch");
        german.OnInitDialog();
    }
    EXPECT_EQ(german.windowTitle(), "Kennwort festlegen");
    EXPECT_EQ(german.DisplayPasswordBox()->text(), "Kennwort anzeigen");
    // An empty or missing key keeps the English text rather than a blank button.
    EXPECT_EQ(german.OkButton()->text(), "OK");
    EXPECT_EQ(german.CancelButton()->text(), "Cancel");
    win::SetProgramFolderOverride({});
}

TEST(PasswordDialog, TheCaptionSaysWhatThePasswordIsFor)
{
    TestFolder folder;
    win::SetProgramFolderOverride(folder.QPath());
    ASSERT_TRUE(QFile::copy(QString::fromStdString(SourceDir()) + "/resources/languages/German.lng",
                            folder.QPath("German.lng")));
    using Purpose = CPasswordDlg::Purpose;
    struct Case {
        Purpose purpose;
        const char* language;
        QString caption;
    };
    const Case cases[] = {
        {Purpose::NewPassword, "English", "Set Password"},
        {Purpose::ExistingPassword, "English", "Enter Password"},
        {Purpose::NewPassword, "German", "Kennwort festlegen"},
        {Purpose::ExistingPassword, "German", "Kennwort eingeben"},
    };
    for (const Case& c : cases) {
        ScopedInterfaceLanguage language(c.language);
        CPasswordDlg dlg(nullptr, c.purpose);
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.windowTitle(), c.caption) << c.language;
    }
    win::SetProgramFolderOverride({});
}

// The signing library keeps at most 127 bytes of a password: the field takes
// no more, counted in UTF-8 and never splitting a character, whether the
// text is typed or pasted.
TEST(PasswordDialog, TakesNoMoreThanTheLibraryKeeps)
{
    const QString euro = QString::fromUtf8("\u20AC");      // 3 bytes
    const QString face = QString::fromUtf8("\U0001F600");  // 4 bytes, two UTF-16 units
    struct Case {
        const char* what;
        QString entered;
        QString kept;
    };
    const Case cases[] = {
        {"127 letters", QString(127, 'a'), QString(127, 'a')},
        {"130 letters", QString(130, 'a'), QString(127, 'a')},
        {"umlauts of two bytes", QString(100, QChar(0xE4)), QString(63, QChar(0xE4))},
        {"three-byte characters", euro.repeated(50), euro.repeated(42)},
        {"characters beyond the first plane", face.repeated(40), face.repeated(31)},
        {"a letter, then what no longer fits whole", QString(125, 'a') + euro, QString(125, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPasswordDlg pasted;
        pasted.OnInitDialog();
        pasted.PasswordEdit()->insert(c.entered);
        EXPECT_EQ(pasted.PasswordEdit()->text(), c.kept);
        EXPECT_LE(pasted.PasswordEdit()->text().toUtf8().size(), 127);

        CPasswordDlg typed;
        typed.OnInitDialog();
        for (qsizetype i = 0; i < c.entered.size(); ++i) {
            // A character beyond the first plane comes as one key of two units.
            const qsizetype units = c.entered.at(i).isHighSurrogate() ? 2 : 1;
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, c.entered.mid(i, units));
            QApplication::sendEvent(typed.PasswordEdit(), &key);
            i += units - 1;
        }
        EXPECT_EQ(typed.PasswordEdit()->text(), c.kept);
        typed.accept();
        EXPECT_EQ(typed.GetPassword(), c.kept);
    }
}
