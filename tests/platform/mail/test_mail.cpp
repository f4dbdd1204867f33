// The mail layer against a stand-in xdg-email that records how it was
// started.
#include "MailClient.h"
#include "StandInPrograms.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

TEST(MailClientTest, AttachesTheFileAndNothingElse)
{
    StandInPrograms programs;
    programs.Add("xdg-email");
    programs.LeadPath();
    TestFolder folder;
    const QString file = folder.QPath("tp141226093000.pdf");
    mail::IMailClient& client = mail::IMailClient::Production();
    ASSERT_TRUE(client.IsAvailable());
    ASSERT_TRUE(client.AttachFile(file));
    EXPECT_EQ(programs.WaitForArguments("xdg-email"), (QStringList{"--attach", file}));
}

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
        ASSERT_TRUE(mail::IMailClient::Production().AttachFile(file));
        EXPECT_EQ(programs.WaitForArguments("xdg-email"), (QStringList{"--attach", file}));
        programs.Forget("xdg-email");
    }
    // A relative name that looks like an option still arrives as a file.
    ASSERT_TRUE(mail::IMailClient::Production().AttachFile("--help.pdf"));
    EXPECT_EQ(programs.WaitForArguments("xdg-email"),
              (QStringList{"--attach", QDir::current().filePath("--help.pdf")}));
}

TEST(MailClientTest, WithoutXdgEmailNothingStarts)
{
    StandInPrograms programs;
    programs.OnlyPath();
    mail::IMailClient& client = mail::IMailClient::Production();
    EXPECT_FALSE(client.IsAvailable());
    EXPECT_FALSE(client.AttachFile("/tmp/tp.pdf"));
}

}  // namespace
