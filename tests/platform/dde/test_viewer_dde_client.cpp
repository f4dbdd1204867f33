// The viewer hand-over against a stand-in xdg-open that records how it was
// started and ends as told.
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
        ProgramEnding ending;
        ASSERT_TRUE(client.OpenDocument(file, ending.Callback()));
        EXPECT_EQ(client.GetDocument(), file);
        EXPECT_EQ(programs.WaitForArguments("xdg-open"), QStringList{file});
        ASSERT_TRUE(ending.Wait());
        EXPECT_TRUE(*ending.succeeded);
        // Forget drops what was recorded for xdg-open, so the next round's WaitForArguments sees
        // only that round's start.
        programs.Forget("xdg-open");
    }
    // A relative name that looks like an option still arrives as a file.
    CViewerDdeClient client;
    ProgramEnding ending;
    // The relative name is handed over as an absolute path under the current directory, so
    // xdg-open gets a path, not something starting with "--".
    ASSERT_TRUE(client.OpenDocument("--help.pdf", ending.Callback()));
    EXPECT_EQ(programs.WaitForArguments("xdg-open"), QStringList{QDir::current().filePath("--help.pdf")});
    EXPECT_TRUE(ending.Wait());
}

TEST(ViewerDdeClientTest, AViewerThatIsNotSetUpIsHeardOf)
{
    // 3: xdg-open found no program set up for the file.
    StandInPrograms programs;
    programs.Add("xdg-open", 3);
    programs.LeadPath();
    CViewerDdeClient client;
    ProgramEnding ending;
    ASSERT_TRUE(client.OpenDocument("/tmp/tp.pdf", ending.Callback()));
    ASSERT_TRUE(ending.Wait());
    EXPECT_FALSE(*ending.succeeded);
}

TEST(ViewerDdeClientTest, AnEmptyPathOpensTheDocumentHandedOverBefore)
{
    StandInPrograms programs;
    programs.Add("xdg-open");
    programs.LeadPath();
    CViewerDdeClient client;
    ProgramEnding ending;
    // An empty path with no earlier document is refused, and xdg-open is never started.
    EXPECT_FALSE(client.OpenDocument("", ending.Callback()));
    EXPECT_FALSE(programs.WasStarted("xdg-open"));
    ASSERT_TRUE(client.OpenDocument("/tmp/first.pdf", ending.Callback()));
    ASSERT_EQ(programs.WaitForArguments("xdg-open"), QStringList{"/tmp/first.pdf"});
    ASSERT_TRUE(ending.Wait());
    programs.Forget("xdg-open");
    // Clearing the earlier outcome makes the next Wait depend on the second start, not the first.
    ending.succeeded.reset();
    // An empty path now reopens "/tmp/first.pdf", the document remembered from the earlier call.
    ASSERT_TRUE(client.OpenDocument("", ending.Callback()));
    EXPECT_EQ(programs.WaitForArguments("xdg-open"), QStringList{"/tmp/first.pdf"});
    EXPECT_TRUE(ending.Wait());
}

TEST(ViewerDdeClientTest, WithoutXdgOpenNothingStarts)
{
    StandInPrograms programs;
    // Nothing was added, so no xdg-open is reachable. IsReady is false, and OpenDocument refuses
    // even with an empty callback.
    programs.OnlyPath();
    CViewerDdeClient client;
    EXPECT_FALSE(client.IsReady());
    EXPECT_FALSE(client.OpenDocument("/tmp/tp.pdf", {}));
}

}  // namespace
