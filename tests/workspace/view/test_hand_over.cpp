// E-Mail and the viewer hand-over as the user meets them in the main window,
// with the fake signing library, every box answered here, and recording
// stand-ins for the mail program and the viewer or none of either to be
// found. The hand-over target alone is tested with the concerns.
#include "FakeSigningLibrary.h"
#include "FrameWithView.h"
#include "HandOverRecorders.h"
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
    QByteArray Working() const { return ReadFile(view->Document().GetWorkingCopy()); }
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

TEST_F(HandOverTest, EmailAttachesACopyOfTheWorkingCopyAsItIsAfterTheOffer)
{
    view->OpenDocument(document);
    for (int answer : {win::IDYES, win::IDNO}) {
        SCOPED_TRACE(answer);
        view->Document().SetModified(true);
        ASSERT_EQ(SignWithFake(view->Document()), EditOutcome::Applied);
        promptAnswer = answer;
        const int promptsBefore = SavePrompts();
        mailer.received.clear();
        view->OnCmdMsg(ID_FILE_EMAIL);
        EXPECT_EQ(SavePrompts(), promptsBefore + 1);
        ASSERT_EQ(mailer.received.size(), 1u);
        const HandedOver& mailed = mailer.received[0];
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
    EXPECT_TRUE(viewer.received.empty());

    // The mail program reads the attachment when the user sends: later
    // edits and the end of the program leave it as it was mailed.
    const HandedOver mailed = mailer.received[0];
    ReplaceWorkingCopy(2);
    frame.reset();
    EXPECT_EQ(ReadFile(mailed.path), mailed.bytes);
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
