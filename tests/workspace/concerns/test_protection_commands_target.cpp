// The protection target alone: the offer made before a document leaves,
// Protect, Unprotect and Validate Signatures, over a document with the fake
// signing library, every question and the password dialog answered here;
// and the password dialog itself.
#include "ConcernParts.h"
#include "DocumentSeal.h"
#include "FakeSigningLibrary.h"
#include "LanguageTexts.h"
#include "MessageBoxRecorder.h"
#include "ModalAnswerer.h"
#include "PasswordDlg.h"
#include "ProgramFolder.h"
#include "ProtectionAnswers.h"
#include "ProtectionCommands.h"
#include "SealedBytes.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <functional>
#include <memory>
#include <optional>

namespace {

// A working copy with the placeholder the library leaves, so the fake's
// output (the input and one more line) has a place for the seal.
const QByteArray kDocument = "%PDF-1.4\n1 0 obj << /DocumentHash /" + QByteArray(30, 'X') + " >> endobj\n%%EOF\n";
// The same with a signature in it, as the fake writes one.
const QByteArray kSigned = kDocument + "% InsertInk\n";

class ProtectionTargetTest : public ::testing::Test {
public:
    void SetUp() override
    {
        QSettings("Zelvoran", "Quorvix").clear();
        Fresh();
    }
    void TearDown() override { QSettings("Zelvoran", "Quorvix").clear(); }

    // A new target over the document, which holds the placeholder; opened
    // unless told otherwise.
    void Fresh(bool open = true)
    {
        target.reset();
        bench = std::make_unique<ConcernBench>();
        fake = &UseFakeLibrary(bench->document);
        path = folder.QPath("signed.pdf");
        WriteFile(path, kDocument);
        // The document is stand-in bytes with the placeholder, not a PDF
        // document the check would let in.
        bench->document.SetDocumentCheck([](const QString&) { return quorvix::OutsideFileError::None; });
        if (open) {
            EXPECT_TRUE(bench->document.Open(path));
        }
        target = std::make_unique<CProtectionCommands>(bench->Parts());
    }

    // The password dialog: typed text and OK, or Cancel when none.
    void Type(std::optional<QString> typed) { AnswerPassword(dialogs, std::move(typed)); }
    // The message keys asked so far, by their English texts.
    QStringList Asked() const
    {
        return AskedKeys(boxes, {"VD3", "VD4", "VD5", "VD6", "VD7", "VD8", "VD9", "VD50", "VD51", "PR1", "PR2"});
    }
    QStringList Protections() const
    {
        QStringList passwords;
        for (const FakeCall& call : fake->calls)
            if (call.name == "ProtectDocument") passwords << call.args[2];
        return passwords;
    }
    CQuorvixDocument& Document() { return bench->document; }
    QByteArray Working() { return ReadFile(Document().GetWorkingCopy()); }

    TestFolder folder;
    QString path;
    std::unique_ptr<ConcernBench> bench;
    std::unique_ptr<CProtectionCommands> target;
    FakeSigningLibrary* fake = nullptr;
    MessageBoxRecorder boxes{win::IDNO};
    ModalAnswerer dialogs;
};

}  // namespace

// A signed document is offered protection once: declining, Cancel or a
// blank password still seal it without one. A password the library then
// does not take stops what was to let the document out, and says so.
TEST_F(ProtectionTargetTest, TheOfferProtectsASignedDocumentOnceOrStopsWhenAPasswordFails)
{
    struct Case {
        const char* what;
        int answer;                    // to VD4
        std::optional<QString> typed;  // in the password dialog; none: Cancel
        bool protectionFails;
        QStringList asked;  // message keys
        int dialogs;        // password dialogs shown
        QString password;   // given to ProtectDocument
        bool goesOn;        // what OfferProtection returns
    };
    const Case cases[] = {
        {"No seals without a password", win::IDNO, std::nullopt, false, {"VD4"}, 0, "", true},
        {"Yes with a password", win::IDYES, "pw", false, {"VD4", "VD5"}, 1, "pw", true},
        {"Yes then Cancel is No", win::IDYES, std::nullopt, false, {"VD4"}, 1, "", true},
        {"Yes with blanks is No", win::IDYES, "   ", false, {"VD4"}, 1, "", true},
        {"a password that fails", win::IDYES, "pw", true, {"VD4", "PR2"}, 1, "pw", false},
        {"No, and the seal fails", win::IDNO, std::nullopt, true, {"VD4"}, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        boxes.Clear();
        boxes.AnswerWith([&c](const win::MessageBoxRequest&) { return c.answer; });
        Type(c.typed);
        const std::size_t titlesBefore = dialogs.Titles().size();
        ASSERT_EQ(SignWithFake(Document()), EditOutcome::Applied);
        if (c.protectionFails) fake->results["ProtectDocument"] = 0;

        EXPECT_EQ(target->OfferProtection(), c.goesOn);
        EXPECT_EQ(Asked(), c.asked);
        EXPECT_EQ(int(dialogs.Titles().size() - titlesBefore), c.dialogs);
        EXPECT_EQ(Protections(), QStringList{c.password});
        EXPECT_EQ(Document().IsProtected(), !c.protectionFails);
        if (c.protectionFails) {
            EXPECT_EQ(Working(), kSigned);
            continue;
        }
        EXPECT_EQ(Working(), Sealed(kSigned + "% ProtectDocument\n"));
        EXPECT_EQ(ReadFile(Document().GetOutputCopy()), Working());

        // The next save asks nothing more.
        boxes.Clear();
        EXPECT_TRUE(target->OfferProtection());
        EXPECT_TRUE(boxes.Asked().empty());
        EXPECT_EQ(Protections().size(), 1);
    }
}

TEST_F(ProtectionTargetTest, TheOfferIsNotMadeWhereItCannotProtect)
{
    // Unsigned: no offer.
    EXPECT_TRUE(target->OfferProtection());
    EXPECT_TRUE(boxes.Asked().empty());

    // Without the library: no offer either. (A library not loaded yet,
    // since the signature loaded the first one.)
    ASSERT_EQ(SignWithFake(Document()), EditOutcome::Applied);
    fake = &UseFakeLibrary(Document());
    fake->libraryMissing = true;
    EXPECT_TRUE(target->OfferProtection());
    EXPECT_TRUE(boxes.Asked().empty());

    // Without the export the question comes, and nothing is protected.
    fake->libraryMissing = false;
    fake->missing.insert("ProtectDocument");
    EXPECT_TRUE(target->OfferProtection());
    EXPECT_EQ(Asked(), QStringList{"VD4"});
    EXPECT_FALSE(Document().IsProtected());
    EXPECT_EQ(Working(), kSigned);
}

TEST_F(ProtectionTargetTest, ProtectAsksThePasswordAndProtects)
{
    Type("  pw  ");
    target->OnCmdMsg(ID_PROTECT_DOCUMENT);
    EXPECT_EQ(Asked(), QStringList{"VD5"});
    EXPECT_EQ(dialogs.Titles(), std::vector<QString>{"Set Password"});
    EXPECT_EQ(Protections(), QStringList{"pw"});
    EXPECT_TRUE(Document().IsProtected());
    EXPECT_EQ(Working(), Sealed(kDocument + "% ProtectDocument\n"));
    EXPECT_EQ(ReadFile(Document().GetOutputCopy()), Working());
}

TEST_F(ProtectionTargetTest, ProtectEndsQuietlyWhereItCannotGoOnAndSaysWhenItFails)
{
    struct Case {
        const char* what;
        std::function<void(ProtectionTargetTest&)> arrange;
        QStringList asked;
        int dialogs;
        bool isProtected = false;  // the library finds the working copy protected
    };
    const Case cases[] = {
        {"already protected",
         [](ProtectionTargetTest& t) { t.fake->results["IsDocumentProtected"] = 1; },
         {"VD6"},
         0,
         true},
        {"blanks only", [](ProtectionTargetTest& t) { t.Type("   "); }, {}, 1},
        {"Cancel in the dialog", [](ProtectionTargetTest& t) { t.Type(std::nullopt); }, {}, 1},
        {"Cancel in the save prompt",
         [](ProtectionTargetTest& t) {
             t.Document().SetModified(true);
             t.boxes.AnswerWith(win::IDCANCEL);
         },
         {"VD3"},
         0},
        {"no library", [](ProtectionTargetTest& t) { t.fake->libraryMissing = true; }, {}, 0},
        // From here on a password was given, and the protection failed.
        {"the export fails", [](ProtectionTargetTest& t) { t.fake->results["ProtectDocument"] = 0; }, {"PR1"}, 1},
        {"the export throws", [](ProtectionTargetTest& t) { t.fake->throwing.insert("ProtectDocument"); }, {"PR1"}, 1},
        {"the export is missing",
         [](ProtectionTargetTest& t) { t.fake->missing.insert("ProtectDocument"); },
         {"PR1"},
         1},
        // The working copy cannot be replaced: a folder stands in its place.
        {"the working copy cannot be replaced",
         [](ProtectionTargetTest& t) {
             t.fake->onCall = [&t](const FakeCall& call) {
                 if (call.name != "ProtectDocument") return;
                 QFile::remove(t.Document().GetWorkingCopy());
                 QDir().mkdir(t.Document().GetWorkingCopy());
             };
         },
         {"PR1"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        boxes.Clear();
        boxes.AnswerWith(win::IDNO);
        Type("pw");
        const std::size_t titlesBefore = dialogs.Titles().size();
        c.arrange(*this);
        target->OnCmdMsg(ID_PROTECT_DOCUMENT);
        EXPECT_EQ(Asked(), c.asked);
        EXPECT_EQ(int(dialogs.Titles().size() - titlesBefore), c.dialogs);
        EXPECT_EQ(Document().IsProtected(), c.isProtected);
        if (QFileInfo(Document().GetWorkingCopy()).isFile()) {
            EXPECT_EQ(Working(), kDocument);
        }
        EXPECT_FALSE(Document().History().CanUndo());
    }

    // Without a document nothing is asked at all.
    Fresh(false);
    boxes.Clear();
    const std::size_t titlesBefore = dialogs.Titles().size();
    target->OnCmdMsg(ID_PROTECT_DOCUMENT);
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_EQ(dialogs.Titles().size(), titlesBefore);
    EXPECT_FALSE(fake->CallNames().contains("ProtectDocument"));
}

TEST_F(ProtectionTargetTest, ProtectAppliesPendingEditsOnYesInTheSavePrompt)
{
    Document().SetModified(true);
    boxes.AnswerWith(win::IDYES);
    Type(std::nullopt);
    target->OnCmdMsg(ID_PROTECT_DOCUMENT);
    EXPECT_EQ(Asked(), QStringList{"VD3"});
    EXPECT_EQ(dialogs.Titles().size(), 1u);
    // The page is drawn again after the question, whatever it wrote.
    EXPECT_EQ(bench->pages.redisplays, 1);
    // Nothing was pending in the tool windows, so nothing was written.
    EXPECT_TRUE(target->PromptSaveChanges());
    Document().SetModified(false);
    boxes.Clear();
    EXPECT_TRUE(target->PromptSaveChanges());
    EXPECT_TRUE(boxes.Asked().empty());
}

TEST_F(ProtectionTargetTest, UnprotectTellsTheOutcomeOrLeavesTheDocument)
{
    // Not protected: VD7 and nothing more.
    target->OnCmdMsg(ID_UNPROTECT_DOCUMENT);
    EXPECT_EQ(Asked(), QStringList{"VD7"});
    EXPECT_TRUE(dialogs.Titles().empty());

    // Without IsDocumentProtected the password is asked at once; a wrong one
    // (the document does not open with it) leaves the working copy byte for
    // byte.
    boxes.Clear();
    fake->missing.insert("IsDocumentProtected");
    fake->results["RemoveDocumentProtection"] = 0;
    fake->results["GetSignaturesCount"] = -1;
    Type("wrong");
    target->OnCmdMsg(ID_UNPROTECT_DOCUMENT);
    EXPECT_EQ(Asked(), QStringList{"VD50"});
    EXPECT_EQ(dialogs.Titles(), std::vector<QString>{"Enter Password"});
    EXPECT_EQ(Working(), kDocument);

    // A password the document opens with, and still no removal: the write
    // failed, which is told as such.
    boxes.Clear();
    fake->results["GetSignaturesCount"] = 2;
    Type("pw");
    target->OnCmdMsg(ID_UNPROTECT_DOCUMENT);
    EXPECT_EQ(Asked(), QStringList{"VD51"});
    EXPECT_EQ(Working(), kDocument);

    // Blanks only: nothing.
    boxes.Clear();
    Type("  ");
    target->OnCmdMsg(ID_UNPROTECT_DOCUMENT);
    EXPECT_EQ(fake->CallNames().count("RemoveDocumentProtection"), 2);
    EXPECT_TRUE(boxes.Asked().empty());

    // The right password: VD8, both copies the unprotected document, which
    // no longer counts as protected and is a change to save.
    fake->missing.clear();
    fake->results["IsDocumentProtected"] = 1;
    fake->results.erase("RemoveDocumentProtection");
    EXPECT_FALSE(Document().IsModified());
    Type("pw");
    target->OnCmdMsg(ID_UNPROTECT_DOCUMENT);
    EXPECT_EQ(Asked(), QStringList{"VD8"});
    EXPECT_EQ(Working(), kDocument + "% RemoveDocumentProtection\n");
    EXPECT_EQ(ReadFile(Document().GetOutputCopy()), Working());
    EXPECT_FALSE(Document().IsProtected());
    EXPECT_TRUE(Document().IsModified());
}

TEST_F(ProtectionTargetTest, ValidateReadsAProtectedDocumentWithItsPassword)
{
    fake->results["IsDocumentProtected"] = 1;
    fake->texts["GetSignatureDate"] = "14.12.2026";
    fake->texts["GetSignatureChecksum"] = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    fake->results["IsSignatureValid"] = 1;
    // The fake counts two signatures only with the password.
    fake->onCall = [this](const FakeCall& call) {
        if (call.name == "GetSignaturesCount") fake->results["GetSignaturesCount"] = call.args[1] == "pw" ? 2 : -1;
    };
    Type(" pw ");
    target->OnCmdMsg(ID_VALIDATE_SIGNATURES);
    // The password asked for is the one the document has.
    EXPECT_EQ(dialogs.Titles(), std::vector<QString>{"Enter Password"});
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | win::MB_ICONINFORMATION);
    EXPECT_TRUE(boxes.Asked()[0].text.startsWith("Document contains 2 signatures:\n\nSignature 1:\nDate: 14.12.2026"));
    EXPECT_EQ(boxes.Asked()[0].text.count("Signature Data was not modified."), 2);

    // A wrong password reads nothing: it is told, not a document without
    // signatures.
    boxes.Clear();
    Type("wrong");
    target->OnCmdMsg(ID_VALIDATE_SIGNATURES);
    EXPECT_EQ(Asked(), QStringList{"VD50"});

    // Cancel in the dialog ends the command.
    boxes.Clear();
    Type(std::nullopt);
    target->OnCmdMsg(ID_VALIDATE_SIGNATURES);
    EXPECT_TRUE(boxes.Asked().empty());

    // An unprotected document is read at once, without a password; one the
    // library cannot read is not said to hold no signature.
    boxes.Clear();
    fake->results["IsDocumentProtected"] = 0;
    const std::size_t titlesBefore = dialogs.Titles().size();
    target->OnCmdMsg(ID_VALIDATE_SIGNATURES);
    EXPECT_EQ(dialogs.Titles().size(), titlesBefore);
    EXPECT_EQ(AskedKeys(boxes, {"VD9", "VD68"}), QStringList{"VD68"});
    EXPECT_EQ(boxes.Asked().back().flags, win::MB_OK | win::MB_ICONWARNING);
    boxes.Clear();
    fake->onCall = nullptr;
    fake->results["GetSignaturesCount"] = 0;
    target->OnCmdMsg(ID_VALIDATE_SIGNATURES);
    EXPECT_EQ(Asked(), QStringList{"VD9"});

    // Without the library or the count nothing is shown.
    boxes.Clear();
    fake->missing.insert("GetSignaturesCount");
    target->OnCmdMsg(ID_VALIDATE_SIGNATURES);
    fake->libraryMissing = true;
    target->OnCmdMsg(ID_VALIDATE_SIGNATURES);
    EXPECT_TRUE(boxes.Asked().empty());
}

// Each signature is read with the key file the main window found at start;
// a view made alone has none to give.
TEST_F(ProtectionTargetTest, ValidateReadsEachSignatureWithTheHostsKeyFile)
{
    struct Case {
        bool withHost;
        QString keyFile;
    };
    for (const Case& c : {Case{true, "/keys/signing.key"}, Case{false, ""}}) {
        SCOPED_TRACE(c.withHost);
        Fresh();
        bench->host.keyFile = "/keys/signing.key";
        target = std::make_unique<CProtectionCommands>(bench->Parts(c.withHost));
        fake->results["GetSignaturesCount"] = 1;
        target->OnCmdMsg(ID_VALIDATE_SIGNATURES);
        int reads = 0;
        for (const FakeCall& call : fake->calls) {
            if (call.name != "GetSignatureDate" && call.name != "GetSignatureChecksum" &&
                call.name != "IsSignatureValid")
                continue;
            ++reads;
            EXPECT_EQ(call.args.value(3), c.keyFile) << call.name.toStdString();
        }
        EXPECT_EQ(reads, 3);
    }
}

TEST_F(ProtectionTargetTest, TheCommandsNeedADocumentWithPages)
{
    for (int pages : {0, 1}) {
        bench->pages.pageCount = pages;
        for (UINT id : {ID_PROTECT_DOCUMENT, ID_UNPROTECT_DOCUMENT, ID_VALIDATE_SIGNATURES}) {
            CCmdUI ui(id);
            EXPECT_TRUE(target->OnUpdateCmdUI(ui)) << id;
            EXPECT_EQ(ui.m_enabled.value_or(pages == 0), pages > 0) << id;
        }
    }
}

TEST(PasswordDialog, DisplayPasswordShowsAndMasksTheText)
{
    CPasswordDlg dlg{quorvix::Language(quorvix::kEnglish)};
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

// Every caller ends quietly on a password that is empty once trimmed, so OK
// and Enter take none: typed into the field as the user types.
TEST(PasswordDialog, OkWaitsForAPassword)
{
    CPasswordDlg dlg{quorvix::Language(quorvix::kEnglish)};
    dlg.show();
    QLineEdit& field = *dlg.PasswordEdit();
    auto press = [&field](int key, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&field, &event);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool okEnabled;
    };
    const Step steps[] = {
        {"empty", [] {}, false},
        {"a letter typed", [&] { press(Qt::Key_A, "a"); }, true},
        {"erased again", [&] { press(Qt::Key_Backspace); }, false},
        {"blanks only",
         [&] {
             press(Qt::Key_Space, " ");
             press(Qt::Key_Space, " ");
         },
         false},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(dlg.OkButton()->isEnabled(), s.okEnabled) << s.what;
        if (s.okEnabled) continue;
        // Enter in the field presses the default button, if it can.
        press(Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible()) << s.what;
        EXPECT_EQ(dlg.result(), QDialog::Rejected) << s.what;
    }

    field.clear();
    press(Qt::Key_P, "p");
    press(Qt::Key_W, "w");
    press(Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetPassword(), "pw");
}

TEST(PasswordDialog, TakesItsTextsFromTheLanguageFile)
{
    TestFolder folder;
    win::SetProgramFolderOverride(folder.QPath());
    WriteFile(folder.QPath("Deutsch.lng"), "[Dialogs]\nPD1=Kennwort festlegen\nPD2=Kennwort anzeigen\nPD3=\n");

    CPasswordDlg english{quorvix::Language(quorvix::kEnglish)};
    english.OnInitDialog();
    EXPECT_EQ(english.windowTitle(), "Set Password");
    EXPECT_EQ(english.DisplayPasswordBox()->text(), "Display Password");
    EXPECT_EQ(english.OkButton()->text(), "OK");
    EXPECT_EQ(english.CancelButton()->text(), "Cancel");

    CPasswordDlg german{quorvix::Language("Deutsch")};
    german.OnInitDialog();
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
        CPasswordDlg dlg(quorvix::Language(c.language), nullptr, c.purpose);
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
        CPasswordDlg pasted{quorvix::Language(quorvix::kEnglish)};
        pasted.OnInitDialog();
        pasted.PasswordEdit()->insert(c.entered);
        EXPECT_EQ(pasted.PasswordEdit()->text(), c.kept);
        EXPECT_LE(pasted.PasswordEdit()->text().toUtf8().size(), 127);

        CPasswordDlg typed{quorvix::Language(quorvix::kEnglish)};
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
