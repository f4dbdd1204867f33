// Hand-over copies: each in a new private folder under the file's own name,
// and the start-up pruning of the folders a week old.
#include "HandOverCopy.h"
#include "TestFolder.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

namespace {

// Sets a file's or folder's modification time to seconds ago.
void Age(const QString& path, qint64 seconds)
{
    const qint64 when = QDateTime::currentSecsSinceEpoch() - seconds;
    const timeval times[2] = {{static_cast<time_t>(when), 0}, {static_cast<time_t>(when), 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0) << path.toStdString();
}

constexpr qint64 kDay = 24 * 60 * 60;

TEST(HandOverCopyTest, CopiesIntoANewPrivateFolderUnderTheFilesOwnName)
{
    TestFolder folder;
    const QString source = folder.QPath("tp141226093000.pdf");
    WriteFile(source, "%PDF-1.4 first\n");
    const QString root = folder.QPath("cache/quorvix/hand-over");

    const QString first = quorvix::MakeHandOverCopy(source, root);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(QFileInfo(first).fileName(), "tp141226093000.pdf");
    EXPECT_EQ(QFileInfo(first).absolutePath().section('/', 0, -2), root);
    EXPECT_EQ(ReadFile(first), "%PDF-1.4 first\n");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(first).absolutePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // A later hand-over of the same name never replaces a copy a program
    // may not have read yet.
    WriteFile(source, "%PDF-1.4 second\n");
    const QString second = quorvix::MakeHandOverCopy(source, root);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(QFileInfo(second).absolutePath(), QFileInfo(first).absolutePath());
    EXPECT_EQ(ReadFile(first), "%PDF-1.4 first\n");
    EXPECT_EQ(ReadFile(second), "%PDF-1.4 second\n");
}

TEST(HandOverCopyTest, NoCopyLeavesNothingBehind)
{
    TestFolder folder;
    const QString root = folder.QPath("hand-over");
    QDir().mkpath(folder.QPath("a folder.pdf"));
    for (const QString& source : {folder.QPath("missing.pdf"), folder.QPath("a folder.pdf"), QString()}) {
        SCOPED_TRACE(source.toStdString());
        EXPECT_EQ(quorvix::MakeHandOverCopy(source, root), "");
        EXPECT_TRUE(QDir(root).isEmpty());
    }
    // No cache folder to put it in.
    WriteFile(folder.QPath("tp.pdf"), "%PDF-1.4\n");
    EXPECT_EQ(quorvix::MakeHandOverCopy(folder.QPath("tp.pdf"), QString()), "");
}

TEST(HandOverCopyTest, PruningRemovesFoldersAWeekOldAndNothingElse)
{
    TestFolder folder;
    const QString root = folder.QPath("hand-over");
    WriteFile(folder.QPath("tp.pdf"), "%PDF-1.4\n");
    const QString old = QFileInfo(quorvix::MakeHandOverCopy(folder.QPath("tp.pdf"), root)).absolutePath();
    const QString recent = QFileInfo(quorvix::MakeHandOverCopy(folder.QPath("tp.pdf"), root)).absolutePath();
    ASSERT_FALSE(old.isEmpty() || recent.isEmpty());
    // Anything else below the root is not ours to remove, however old.
    QDir().mkpath(root + "/other");
    WriteFile(root + "/notes.txt", "keep");
    WriteFile(root + "/copy-file", "keep");
    Age(old, 8 * kDay);
    Age(recent, 6 * kDay);
    Age(root + "/other", 30 * kDay);
    Age(root + "/notes.txt", 30 * kDay);
    Age(root + "/copy-file", 30 * kDay);

    quorvix::PruneHandOverFolders(QDateTime::currentDateTime(), root);
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(recent + "/tp.pdf"));
    EXPECT_TRUE(QFileInfo::exists(root + "/other"));
    EXPECT_EQ(ReadFile(root + "/notes.txt"), "keep");
    EXPECT_EQ(ReadFile(root + "/copy-file"), "keep");

    // A root that does not exist yet is no error.
    quorvix::PruneHandOverFolders(QDateTime::currentDateTime(), folder.QPath("none"));
    EXPECT_FALSE(QFileInfo::exists(folder.QPath("none")));
}

}  // namespace
