// The hand-over target alone: E-Mail and the viewer hand-over over a
// document with the fake signing library, with the protection target beside
// it, recording stand-ins for the mail program and the viewer, and every
// box and the password dialog answered here.
#include "ConcernParts.h"
#include "FakeSigningLibrary.h"
#include "HandOverCommands.h"
#include "HandOverRecorders.h"
#include "LanguageTexts.h"
#include "MessageBoxRecorder.h"
#include "ModalAnswerer.h"
#include "PasswordDlg.h"
#include "PdfFixtures.h"
#include "ProtectionCommands.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>

#include <memory>

namespace {

class HandOverTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings("Zelvoran", "Quorvix").clear();
        document = folder.QPath("contract.pdf");
        fixtures::WritePdf(document.toStdString(), {});
        root = folder.QPath("cache/hand-over");
        Make();
        dialogs.AnswerWith([](QDialog& dialog) {
            auto& password = dynamic_cast<CPasswordDlg&>(dialog);
            password.PasswordEdit()->setText("pw");
            password.accept();
            return password.result();
        });
    }
    void TearDown() override
    {
        Gone();
        QSettings("Zelvoran", "Quorvix").clear();
    }

    // Both targets afresh over the document, opened unless told otherwise,
    // with the main window as host or without one.
    void Make(bool withHost = true, bool open = true)
    {
        Gone();
        bench = std::make_unique<ConcernBench>();
        fake = &UseFakeLibrary(bench->document);
        fake->missing.insert("IsDocumentProtected");
        bench->document.SetHandOverRoot(root);
        if (open) {
            EXPECT_TRUE(bench->document.Open(document));
        }
        protection = std::make_unique<CProtectionCommands>(bench->Parts(withHost));
        handOver = std::make_unique<CHandOverCommands>(bench->Parts(withHost), *protection);
    }
    // The targets and what they work over are gone, as when the program ends.
    void Gone()
    {
        handOver.reset();
        protection.reset();
        bench.reset();
    }
    // A signed document with edits not saved yet.
    void SignedAndModified()
    {
        ASSERT_EQ(SignWithFake(Document()), EditOutcome::Applied);
        Document().SetModified(true);
    }

    CQuorvixDocument& Document() { return bench->document; }
    QByteArray Working() { return ReadFile(Document().GetWorkingCopy()); }
    // Hand-over folders made so far.
    int HandOverFolders() const { return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); }
    // The message keys asked so far, by their English texts.
    QStringList Asked() const
    {
        QStringList keys;
        for (const win::MessageBoxRequest& request : boxes.Asked()) {
            for (const char* key : {"VD3", "VD4", "VD5", "PR2", "VD53", "VD54"})
                if (request.text == quorvix::BuiltInMessage(key)) keys << key;
        }
        return keys;
    }
    // What the program of command got.
    HandOverRecord& Receiver(UINT command)
    {
        return command == ID_FILE_EMAIL ? static_cast<HandOverRecord&>(mailer) : viewer;
    }
    HandOverRecord& Other(UINT command)
    {
        return Receiver(command == ID_FILE_EMAIL ? ID_VIEW_IN_ACROBAT : ID_FILE_EMAIL);
    }
    static QString NobodyKey(UINT command) { return command == ID_FILE_EMAIL ? "VD53" : "VD54"; }

    TestFolder folder;
    QString document;
    QString root;
    std::unique_ptr<ConcernBench> bench;
    std::unique_ptr<CProtectionCommands> protection;
    std::unique_ptr<CHandOverCommands> handOver;
    FakeSigningLibrary* fake = nullptr;
    int promptAnswer = win::IDNO;
    int offerAnswer = win::IDNO;
    // The save prompt gets promptAnswer, the protection offer offerAnswer.
    MessageBoxRecorder boxes{[this](const win::MessageBoxRequest& request) {
        if (request.text == quorvix::BuiltInMessage("VD3")) return promptAnswer;
        if (request.text == quorvix::BuiltInMessage("VD4")) return offerAnswer;
        return win::IDOK;
    }};
    ModalAnswerer dialogs;
    RecordingMail mailer;
    RecordingViewer viewer;
};

const UINT kCommands[] = {ID_FILE_EMAIL, ID_VIEW_IN_ACROBAT};

}  // namespace

TEST_F(HandOverTargetTest, WithoutADocumentNothingAtAllHappens)
{
    Make(true, false);
    bench->pages.pageCount = 0;
    for (UINT command : kCommands) {
        CCmdUI ui(command);
        EXPECT_TRUE(handOver->OnUpdateCmdUI(ui));
        EXPECT_FALSE(ui.m_enabled.value_or(true));
        handOver->OnCmdMsg(command);
    }
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_TRUE(mailer.received.empty());
    EXPECT_TRUE(viewer.received.empty());
    EXPECT_FALSE(QFileInfo::exists(root));

    bench->pages.pageCount = 1;
    for (UINT command : kCommands) {
        CCmdUI ui(command);
        handOver->OnUpdateCmdUI(ui);
        EXPECT_TRUE(ui.m_enabled.value_or(false));
    }
}

// Mail goes from the main window; a view made alone has none to mail from.
TEST_F(HandOverTargetTest, EmailWithoutAHostDoesNothingAtAll)
{
    Make(false);
    SignedAndModified();
    handOver->OnCmdMsg(ID_FILE_EMAIL);
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_TRUE(mailer.received.empty());
    EXPECT_EQ(bench->pages.redisplays, 0);
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST_F(HandOverTargetTest, CancelAtTheSavePromptHandsNothingOver)
{
    SignedAndModified();
    const QByteArray before = Working();
    promptAnswer = win::IDCANCEL;
    for (UINT command : kCommands) {
        SCOPED_TRACE(command);
        boxes.Clear();
        handOver->OnCmdMsg(command);
        // The save prompt and nothing after it: no offer, no hand-over.
        EXPECT_EQ(Asked(), QStringList{"VD3"});
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].flags, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
        EXPECT_EQ(Working(), before);
        EXPECT_TRUE(Document().IsModified());
    }
    EXPECT_TRUE(mailer.received.empty());
    EXPECT_TRUE(viewer.received.empty());
    EXPECT_FALSE(QFileInfo::exists(root));
}

// The save prompt comes first, then the protection offer; what leaves is a
// copy of the working copy as the offer left it, and a protection the user
// asked for that failed lets nothing leave.
TEST_F(HandOverTargetTest, TheOfferComesBeforeTheHandOverAndAFailedProtectionStopsIt)
{
    struct Case {
        const char* what;
        int offerAnswer;
        bool protectionFails;
        QStringList asked;
        bool handedOver;
    };
    const Case cases[] = {
        {"declined: sealed without a password", win::IDNO, false, {"VD3", "VD4"}, true},
        {"accepted: protected with the password", win::IDYES, false, {"VD3", "VD4", "VD5"}, true},
        {"accepted, and the protection fails", win::IDYES, true, {"VD3", "VD4", "PR2"}, false},
    };
    for (UINT command : kCommands) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << command << ' ' << c.what);
            Make();
            boxes.Clear();
            mailer.received.clear();
            viewer.received.clear();
            offerAnswer = c.offerAnswer;
            SignedAndModified();
            if (c.protectionFails) fake->results["ProtectDocument"] = 0;
            const int foldersBefore = HandOverFolders();

            handOver->OnCmdMsg(command);
            EXPECT_EQ(Asked(), c.asked);
            // The page is drawn again once, whatever became of the hand-over.
            EXPECT_EQ(bench->pages.redisplays, 1);
            HandOverRecord& receiver = Receiver(command);
            EXPECT_EQ(receiver.received.size(), c.handedOver ? 1u : 0u);
            EXPECT_TRUE(Other(command).received.empty());
            if (!c.handedOver) {
                EXPECT_FALSE(Working().contains("ProtectDocument"));
                EXPECT_EQ(HandOverFolders(), foldersBefore);
                continue;
            }
            const HandedOver& given = receiver.received[0];
            // Named as the document the user opened, but a file of its own.
            EXPECT_EQ(QFileInfo(given.path).fileName(), "contract.pdf");
            EXPECT_NE(given.path, Document().GetWorkingCopy());
            EXPECT_TRUE(given.path.startsWith(root + '/'));
            // What the offer did to the working copy happened before the copy
            // was made.
            EXPECT_TRUE(Working().contains("ProtectDocument"));
            EXPECT_EQ(given.bytes, Working());
        }
    }
}

// The programs read their copies when they please: each hand-over has one of
// its own, which later edits, later hand-overs and the end of the program
// leave as it was handed over.
TEST_F(HandOverTargetTest, EachHandOverHasACopyOfItsOwnThatOutlivesTheProgram)
{
    auto replaceWorkingCopy = [this](int pages) {
        fixtures::FixtureSpec spec;
        spec.pages.resize(pages);
        fixtures::WritePdf(Document().GetWorkingCopy().toStdString(), spec);
    };
    handOver->OnCmdMsg(ID_VIEW_IN_ACROBAT);
    replaceWorkingCopy(2);
    handOver->OnCmdMsg(ID_VIEW_IN_ACROBAT);
    ASSERT_EQ(viewer.received.size(), 2u);
    EXPECT_NE(viewer.received[1].path, viewer.received[0].path);
    EXPECT_EQ(viewer.received[1].bytes, Working());
    EXPECT_EQ(HandOverFolders(), 2);

    handOver->OnCmdMsg(ID_FILE_EMAIL);
    ASSERT_EQ(mailer.received.size(), 1u);
    replaceWorkingCopy(3);
    Gone();
    for (const HandedOver& given : {viewer.received[0], viewer.received[1], mailer.received[0]})
        EXPECT_EQ(ReadFile(given.path), given.bytes) << given.path.toStdString();
    EXPECT_NE(viewer.received[0].bytes, viewer.received[1].bytes);
}

// No program to take the document, or no place for its copy: nothing is
// handed over and no copy is left; a missing program is told. E-Mail draws
// the page again all the same, the viewer hand-over after its prompt.
TEST_F(HandOverTargetTest, NoProgramOrNoPlaceForTheCopyHandsNothingOver)
{
    struct Case {
        const char* what;
        bool programThere;
        bool placeForCopy;
    };
    const Case cases[] = {
        {"no program", false, true},
        {"no place for the copy", true, false},
    };
    for (UINT command : kCommands) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << command << ' ' << c.what);
            root = folder.QPath(c.placeForCopy ? "cache/hand-over" : "blocked/hand-over");
            if (!c.placeForCopy) WriteFile(folder.QPath("blocked"), "not a folder");
            Make();
            boxes.Clear();
            mailer.available = viewer.available = c.programThere;
            handOver->OnCmdMsg(command);
            EXPECT_TRUE(mailer.received.empty());
            EXPECT_TRUE(viewer.received.empty());
            EXPECT_EQ(Asked(), c.programThere ? QStringList{} : QStringList{NobodyKey(command)});
            EXPECT_EQ(bench->pages.redisplays, 1);
            EXPECT_EQ(HandOverFolders(), 0);
        }
    }
}

// The program may end without taking the document, long after the command:
// its copy goes then, and the user hears of it while the target is there to
// tell.
TEST_F(HandOverTargetTest, AHandOverNobodyTookRemovesItsCopyAndIsTold)
{
    struct Case {
        const char* what;
        bool taken;
        bool targetGone;
        bool told;
    };
    const Case cases[] = {
        {"taken", true, false, false},
        {"not taken", false, false, true},
        {"not taken, after the target went", false, true, false},
    };
    for (UINT command : kCommands) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << command << ' ' << c.what);
            Make();
            boxes.Clear();
            HandOverRecord& receiver = Receiver(command);
            receiver.received.clear();
            receiver.ends.clear();
            receiver.endsAtOnce = false;
            handOver->OnCmdMsg(command);
            ASSERT_EQ(receiver.ends.size(), 1u);
            const QString copy = receiver.received[0].path;
            EXPECT_TRUE(QFileInfo::exists(copy));
            if (c.targetGone) Gone();

            receiver.ends[0](c.taken);
            EXPECT_EQ(QFileInfo::exists(copy), c.taken);
            EXPECT_EQ(Asked(), c.told ? QStringList{NobodyKey(command)} : QStringList{});
        }
    }
}
