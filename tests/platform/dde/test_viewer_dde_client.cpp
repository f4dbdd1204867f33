// The viewer hand-over against a stand-in xdg-open that records how it was
// started.
#include "StandInPrograms.h"
#include "ViewerDdeClient.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

TEST(ViewerDdeClientTest, OpensTheDocumentAsOneArgumentWithoutAShell)
{
    StandInPrograms programs;
    programs.Add("xdg-open");
    programs.LeadPath();
    TestFolder folder;
    for (const QString& name :
         {QStringLiteral("tp141226093000.pdf"), QStringLiteral("two words \"quoted\" 'single'.pdf"),
          QStringLiteral("x\"; touch touched; \".pdf"), QStringLiteral("$(touch touched) `touch touched` * ?.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = folder.QPath(name);
        CViewerDdeClient client;
        ASSERT_TRUE(client.IsReady());
        ASSERT_TRUE(client.OpenDocument(file));
        EXPECT_EQ(client.GetDocument(), file);
        EXPECT_EQ(programs.WaitForArguments("xdg-open"), QStringList{file});
        programs.Forget("xdg-open");
    }
    // A relative name that looks like an option still arrives as a file.
    CViewerDdeClient client;
    ASSERT_TRUE(client.OpenDocument("--help.pdf"));
    EXPECT_EQ(programs.WaitForArguments("xdg-open"), QStringList{QDir::current().filePath("--help.pdf")});
}

TEST(ViewerDdeClientTest, AnEmptyPathOpensTheDocumentHandedOverBefore)
{
    StandInPrograms programs;
    programs.Add("xdg-open");
    programs.LeadPath();
    CViewerDdeClient client;
    EXPECT_FALSE(client.OpenDocument(""));
    EXPECT_FALSE(programs.WasStarted("xdg-open"));
    ASSERT_TRUE(client.OpenDocument("/tmp/first.pdf"));
    ASSERT_EQ(programs.WaitForArguments("xdg-open"), QStringList{"/tmp/first.pdf"});
    programs.Forget("xdg-open");
    ASSERT_TRUE(client.OpenDocument(""));
    EXPECT_EQ(programs.WaitForArguments("xdg-open"), QStringList{"/tmp/first.pdf"});
}

TEST(ViewerDdeClientTest, WithoutXdgOpenNothingStarts)
{
    StandInPrograms programs;
    programs.OnlyPath();
    CViewerDdeClient client;
    EXPECT_FALSE(client.IsReady());
    EXPECT_FALSE(client.OpenDocument("/tmp/tp.pdf"));
}

}  // namespace
