// E-Mail and the viewer hand-over with the fake signing library, recording
// stand-ins for the mail program and the viewer, and every box answered here.
#include "FakeSigningLibrary.h"
#include "FrameWithView.h"
#include "MailClient.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "PdfFixtures.h"
#include "StandInPrograms.h"
#include "TestFolder.h"
#include "ViewerDdeClient.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QSettings>

namespace {

// A hand-over as the outside program would see it at once: the path and what
// the file held when it was handed over.
struct HandedOver {
    QString path;
    QByteArray bytes;
};

class RecordingMail final : public mail::IMailClient {
public:
    bool IsAvailable() override { return available; }
    bool AttachFile(const QString& file, launch::Ended ended) override
    {
        attached.push_back({file, ReadFile(file)});
        ended(true);
        return true;
    }
    bool available = true;
    std::vector<HandedOver> attached;

private:
    quorvix::ScopedFake<mail::IMailClient> m_fake{*this};
};

// Records every request the viewer gets; opening is the only one there is.
class RecordingViewer final : public dde::IPdfViewer {
public:
    bool IsAvailable() override { return available; }
    bool Open(const QString& file, launch::Ended ended) override
    {
        opened.push_back({file, ReadFile(file)});
        ended(true);
        return true;
    }
    bool available = true;
    std::vector<HandedOver> opened;

private:
    quorvix::ScopedFake<dde::IPdfViewer> m_fake{*this};
};

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings("Zelvoran", "Quorvix").clear();
        document = folder.QPath("contract.pdf");
        fixtures::WritePdf(document.toStdString(), {});
        frame = MakeFrameWithView(app, view);
        Prepare(*view);
    }
    void TearDown() override
    {
        frame.reset();
        QSettings("Zelvoran", "Quorvix").clear();
    }

    void Prepare(CChildView& v)
    {
        FakeSigningLibrary& fake = UseFakeLibrary(v.Document());
        fake.missing.insert("IsDocumentProtected");
        v.Document().SetHandOverRoot(Root());
    }
    QString Root() const { return folder.QPath("cache/hand-over"); }
    // Hand-over folders made so far.
    int HandOverFolders() const { return QDir(Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); }
    QByteArray Working() const { return ReadFile(view->Document().GetWorkingCopy()); }
    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        view->OnUpdateCmdUI(ui);
        return ui.m_enabled.value_or(false);
    }
    bool IsSavePrompt(const win::MessageBoxRequest& request) const
    {
        return request.text == view->GetLangString("VD3");
    }
    int SavePrompts() const
    {
        return static_cast<int>(std::count_if(boxes.Asked().begin(), boxes.Asked().end(),
                                              [this](const auto& request) { return IsSavePrompt(request); }));
    }
    // Puts a document of pages pages in place of the working copy behind the
    // view's back: the page count then tells whether the view was redrawn.
    void ReplaceWorkingCopy(int pages)
    {
        fixtures::FixtureSpec spec;
        spec.pages.resize(pages);
        fixtures::WritePdf(view->Document().GetWorkingCopy().toStdString(), spec);
    }

    TestFolder folder;
    QString document;
    CQuorvixApp app;
    std::unique_ptr<CMainFrame> frame;
    CChildView* view = nullptr;
    int promptAnswer = win::IDNO;
    // The save prompt gets promptAnswer; any other question (the protection
    // offer) is declined.
    MessageBoxRecorder boxes{[this](const win::MessageBoxRequest& request) {
        if (IsSavePrompt(request)) return promptAnswer;
        return (request.flags & win::MB_TYPEMASK) == win::MB_OK ? win::IDOK : win::IDNO;
    }};
    RecordingMail mailer;
    RecordingViewer viewer;
};

TEST_F(HandOverTest, WithoutADocumentNothingAtAllHappens)
{
    EXPECT_FALSE(Enabled(ID_FILE_EMAIL));
    EXPECT_FALSE(Enabled(ID_VIEW_IN_ACROBAT));
    view->OnCmdMsg(ID_FILE_EMAIL);
    view->OnCmdMsg(ID_VIEW_IN_ACROBAT);
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_TRUE(mailer.attached.empty());
    EXPECT_TRUE(viewer.opened.empty());
    EXPECT_FALSE(QFileInfo::exists(Root()));

    view->OpenDocument(document);
    EXPECT_TRUE(Enabled(ID_FILE_EMAIL));
    EXPECT_TRUE(Enabled(ID_VIEW_IN_ACROBAT));
}

TEST_F(HandOverTest, EmailWithoutAMainWindowDoesNothingAtAll)
{
    CChildView bare;
    Prepare(bare);
    bare.OpenDocument(document);
    bare.Document().SetModified(true);
    bare.OnCmdMsg(ID_FILE_EMAIL);
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_TRUE(mailer.attached.empty());
    EXPECT_FALSE(QFileInfo::exists(Root()));
}

TEST_F(HandOverTest, CancelAtTheSavePromptHandsNothingOver)
{
    view->OpenDocument(document);
    view->Document().SetModified(true);
    ASSERT_EQ(SignWithFake(view->Document()), EditOutcome::Applied);
    const QByteArray before = Working();
    promptAnswer = win::IDCANCEL;
    for (UINT command : {ID_FILE_EMAIL, ID_VIEW_IN_ACROBAT}) {
        SCOPED_TRACE(command);
        boxes.Clear();
        view->OnCmdMsg(command);
        // The save prompt and nothing after it: no offer, no hand-over.
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].flags, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
        EXPECT_EQ(Working(), before);
        EXPECT_TRUE(view->Document().IsModified());
    }
    EXPECT_TRUE(mailer.attached.empty());
    EXPECT_TRUE(viewer.opened.empty());
    EXPECT_FALSE(QFileInfo::exists(Root()));
}

TEST_F(HandOverTest, EmailAttachesACopyOfTheWorkingCopyAsItIsAfterTheOffer)
{
    view->OpenDocument(document);
    for (int answer : {win::IDYES, win::IDNO}) {
        SCOPED_TRACE(answer);
        view->Document().SetModified(true);
        ASSERT_EQ(SignWithFake(view->Document()), EditOutcome::Applied);
        promptAnswer = answer;
        const int promptsBefore = SavePrompts();
        mailer.attached.clear();
        view->OnCmdMsg(ID_FILE_EMAIL);
        EXPECT_EQ(SavePrompts(), promptsBefore + 1);
        ASSERT_EQ(mailer.attached.size(), 1u);
        const HandedOver& mailed = mailer.attached[0];
        // Named as the document the user opened, but a file of its own.
        EXPECT_EQ(QFileInfo(mailed.path).fileName(), "contract.pdf");
        EXPECT_NE(mailed.path, view->Document().GetWorkingCopy());
        EXPECT_TRUE(mailed.path.startsWith(Root() + '/'));
        // Whatever the protection offer did to the working copy happened
        // before the copy was made.
        EXPECT_EQ(mailed.bytes, Working());
        EXPECT_EQ(ReadFile(mailed.path), Working());
        if (view->Document().IsProtected()) {
            EXPECT_TRUE(Working().contains("ProtectDocument"));
        }
    }
    EXPECT_TRUE(viewer.opened.empty());

    // The mail program reads the attachment when the user sends: later
    // edits and the end of the program leave it as it was mailed.
    const HandedOver mailed = mailer.attached[0];
    ReplaceWorkingCopy(2);
    frame.reset();
    EXPECT_EQ(ReadFile(mailed.path), mailed.bytes);
}

TEST_F(HandOverTest, ViewOpensOneCopyAndNeverClosesIt)
{
    view->OpenDocument(document);
    view->Document().SetModified(true);
    ASSERT_EQ(SignWithFake(view->Document()), EditOutcome::Applied);
    view->OnCmdMsg(ID_VIEW_IN_ACROBAT);
    EXPECT_EQ(SavePrompts(), 1);
    // One open, and no other request: nothing asks the viewer to close the
    // document or itself.
    ASSERT_EQ(viewer.opened.size(), 1u);
    const HandedOver opened = viewer.opened[0];
    EXPECT_EQ(QFileInfo(opened.path).fileName(), "contract.pdf");
    EXPECT_NE(opened.path, view->Document().GetWorkingCopy());
    EXPECT_EQ(opened.bytes, Working());
    EXPECT_TRUE(mailer.attached.empty());

    // Each hand-over has its own copy; the first stays as it was opened.
    ReplaceWorkingCopy(2);
    view->OnCmdMsg(ID_VIEW_IN_ACROBAT);
    ASSERT_EQ(viewer.opened.size(), 2u);
    EXPECT_NE(viewer.opened[1].path, opened.path);
    EXPECT_EQ(ReadFile(opened.path), opened.bytes);
    EXPECT_EQ(HandOverFolders(), 2);
}

TEST_F(HandOverTest, NoMailProgramOrViewerIsToldAndNoCopyIsMade)
{
    view->OpenDocument(document);
    mailer.available = false;
    viewer.available = false;
    ReplaceWorkingCopy(2);
    view->OnCmdMsg(ID_FILE_EMAIL);
    view->OnCmdMsg(ID_VIEW_IN_ACROBAT);
    EXPECT_TRUE(mailer.attached.empty());
    EXPECT_TRUE(viewer.opened.empty());
    ASSERT_EQ(boxes.Asked().size(), 2u);
    EXPECT_EQ(boxes.Asked()[0].text, view->GetLangString("VD53"));
    EXPECT_EQ(boxes.Asked()[1].text, view->GetLangString("VD54"));
    // No copy is made for nobody.
    EXPECT_FALSE(QFileInfo::exists(Root()));
    // E-Mail ends by redrawing the page view, which reads the file anew on
    // its worker.
    EXPECT_TRUE(WaitWithEvents([&] { return view->GetPageCount() == 2; })) << view->GetPageCount();

    // With the programs there but no place for the copy.
    boxes.Clear();
    mailer.available = viewer.available = true;
    WriteFile(folder.QPath("cache"), "not a folder");
    ReplaceWorkingCopy(3);
    view->OnCmdMsg(ID_FILE_EMAIL);
    view->OnCmdMsg(ID_VIEW_IN_ACROBAT);
    EXPECT_TRUE(mailer.attached.empty());
    EXPECT_TRUE(viewer.opened.empty());
    EXPECT_TRUE(WaitWithEvents([&] { return view->GetPageCount() == 3; })) << view->GetPageCount();
    EXPECT_TRUE(boxes.Asked().empty());
}

// The real layers, with neither xdg-email nor xdg-open to be found.
TEST_F(HandOverTest, WithNeitherProgramFoundEachCommandSaysSoAndTheViewIsRedrawn)
{
    StandInPrograms programs;
    programs.OnlyPath();
    // Let the production layers answer.
    quorvix::ScopedFake<mail::IMailClient> realMail(mail::IMailClient::Production());
    quorvix::ScopedFake<dde::IPdfViewer> realViewer(dde::IPdfViewer::Production());
    view->OpenDocument(document);
    ReplaceWorkingCopy(2);
    view->OnCmdMsg(ID_FILE_EMAIL);
    EXPECT_TRUE(WaitWithEvents([&] { return view->GetPageCount() == 2; })) << view->GetPageCount();
    view->OnCmdMsg(ID_VIEW_IN_ACROBAT);
    ASSERT_EQ(boxes.Asked().size(), 2u);
    EXPECT_EQ(boxes.Asked()[0].text, "The document cannot be mailed: no mail program is set up on this computer.");
    EXPECT_EQ(boxes.Asked()[1].text, "The document cannot be shown: no PDF viewer is set up on this computer.");
    EXPECT_FALSE(QFileInfo::exists(Root()));
}

}  // namespace
