// The mail layer against a stand-in xdg-email that records how it was
// started and ends as told.
#include "MailClient.h"
#include "StandInPrograms.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

// Exit codes 0, 3 and 4 each start fine, so AttachFile returns true every time. Only 0 makes the
// callback report success.
TEST(MailClientTest, AttachesTheFileAndHearsHowTheMailProgramEnded)
{
    TestFolder folder;
    const QString file = folder.QPath("contract.pdf");
    // 3: xdg-email found no mail program set up on the desktop.
    for (const int exitCode : {0, 3, 4}) {
        SCOPED_TRACE(exitCode);
        StandInPrograms programs;
        programs.Add("xdg-email", exitCode);
        programs.LeadPath();
        mail::IMailClient& client = mail::IMailClient::Production();
        ASSERT_TRUE(client.IsAvailable());
        ProgramEnding ending;
        ASSERT_TRUE(client.AttachFile(file, ending.Callback()));
        // The mail program gets exactly two arguments: "--attach" and then the path unchanged.
        EXPECT_EQ(programs.WaitForArguments("xdg-email"), (QStringList{"--attach", file}));
        ASSERT_TRUE(ending.Wait());
        EXPECT_EQ(*ending.succeeded, exitCode == 0);
    }
}

// These names carry quoting and shell characters. Each path must reach xdg-email whole, as the
// single argument after "--attach", with nothing run.
TEST(MailClientTest, PassesAnAwkwardPathAsOneArgumentWithoutAShell)
{
    StandInPrograms programs;
    programs.Add("xdg-email");
    programs.LeadPath();
    TestFolder folder;
    for (const QString& name :
         {QStringLiteral("two words \"quoted\" 'single'.pdf"), QStringLiteral("x\"; touch touched; \".pdf"),
          QStringLiteral("$(touch touched) `touch touched` * ?.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = folder.QPath(name);
        ProgramEnding ending;
        ASSERT_TRUE(mail::IMailClient::Production().AttachFile(file, ending.Callback()));
        EXPECT_EQ(programs.WaitForArguments("xdg-email"), (QStringList{"--attach", file}));
        EXPECT_TRUE(ending.Wait());
        programs.Forget("xdg-email");
    }
    // A relative name that looks like an option still arrives as a file.
    ProgramEnding ending;
    // The relative name becomes an absolute path under the current directory, so it cannot be
    // mistaken for an option of xdg-email.
    ASSERT_TRUE(mail::IMailClient::Production().AttachFile("--help.pdf", ending.Callback()));
    EXPECT_EQ(programs.WaitForArguments("xdg-email"),
              (QStringList{"--attach", QDir::current().filePath("--help.pdf")}));
    EXPECT_TRUE(ending.Wait());
}

TEST(MailClientTest, WithoutXdgEmailNothingStarts)
{
    StandInPrograms programs;
    programs.OnlyPath();
    mail::IMailClient& client = mail::IMailClient::Production();
    EXPECT_FALSE(client.IsAvailable());
    ProgramEnding ending;
    EXPECT_FALSE(client.AttachFile("/tmp/tp.pdf", ending.Callback()));
    // Running pending events gives any queued callback its chance to fire. An empty succeeded
    // afterwards shows that a refused start never reports an ending.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ending.succeeded.has_value());
}

}  // namespace
