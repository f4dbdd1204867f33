// A replaced file holds either its old bytes or the whole new ones, and a
// failed replacement leaves nothing behind beside it.
#include "FileReplace.h"
#include "FileSizeLimit.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QRegularExpression>

#include <functional>
#include <string>

namespace {

const std::string kOld = "the old bytes";
const std::string kNew(4096, 'n');

QStringList Names(const std::string& folder)
{
    return QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The new bytes in pieces, as a streaming writer gives them.
std::error_code WriteInPieces(const quorvix::FileDescriptor& file)
{
    for (std::size_t done = 0; done < kNew.size(); done += 1000) {
        const std::size_t size = std::min<std::size_t>(1000, kNew.size() - done);
        if (!quorvix::WriteAll(file.Get(), kNew.data() + done, size)) return {errno, std::generic_category()};
    }
    return {};
}

}  // namespace

TEST(FileReplace, LeavesTheOldFileWholeUnlessTheNewOneIsWhole)
{
    struct Case {
        const char* what;
        std::string target;  // in the test's folder, unless absolute
        bool hasOld;         // the target holds kOld first
        bool streamed;       // written by a writer, else given as bytes
        rlim_t sizeLimit;    // 0: none
        bool writerFails;
        bool replaced;
    };
    const Case cases[] = {
        {"a new file", "new.txt", false, false, 0, false, true},
        {"an old file", "old.txt", true, false, 0, false, true},
        {"an old file, streamed", "old.txt", true, true, 0, false, true},
        {"a disk that fills up", "old.txt", true, false, 100, false, false},
        {"a disk that fills up, streamed", "old.txt", true, true, 100, false, false},
        {"a writer that fails", "old.txt", true, true, 0, true, false},
        {"a folder that is not there", "none/new.txt", false, false, 0, false, false},
        {"a folder that is a file", "file/new.txt", false, false, 0, false, false},
        // Nobody may make a file there, whoever runs the test.
        {"a folder nobody may write", "/proc/new.txt", false, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder dir;
        WriteFile(dir.Path("file"), "");
        const std::string target = c.target[0] == '/' ? c.target : dir.Path(c.target);
        if (c.hasOld) WriteFile(target, kOld);
        const QStringList before = Names(dir.Path());
        std::error_code error;
        {
            const FileSizeLimit limit(c.sizeLimit ? c.sizeLimit : RLIM_INFINITY);
            ASSERT_TRUE(limit.IsSet());
            if (!c.streamed) {
                error = quorvix::ReplaceFile(target, kNew);
            } else {
                error = quorvix::ReplaceFile(target, [&](const quorvix::FileDescriptor& file) {
                    return c.writerFails ? std::make_error_code(std::errc::operation_canceled) : WriteInPieces(file);
                });
            }
        }
        EXPECT_EQ(!error, c.replaced) << error.message();
        if (c.replaced) {
            EXPECT_EQ(ReadFile(target), kNew);
        } else if (c.hasOld) {
            EXPECT_EQ(ReadFile(target), kOld);
        }
        // Only the target itself is new, and only when it was replaced.
        QStringList expected = before;
        if (c.replaced && !c.hasOld) expected << QString::fromStdString(c.target);
        expected.sort();
        EXPECT_EQ(Names(dir.Path()), expected);
    }
}

TEST(FileReplace, KeepsTheOldFilesModeAndItsLink)
{
    TestFolder dir;
    WriteFile(dir.Path("kept.txt"), kOld);
    ASSERT_EQ(::chmod(dir.Path("kept.txt").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("kept.txt", dir.Path("link.txt").c_str()), 0);
    ASSERT_FALSE(quorvix::ReplaceFile(dir.Path("link.txt"), kNew));
    EXPECT_EQ(ReadFile(dir.Path("kept.txt")), kNew);
    struct stat info {};
    ASSERT_EQ(::lstat(dir.Path("link.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::stat(dir.Path("kept.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // A new file is made with the mode asked for, less the umask.
    const mode_t mask = ::umask(022);
    ASSERT_FALSE(quorvix::ReplaceFile(dir.Path("private.txt"), kNew, quorvix::Keep::Durable, 0600));
    ASSERT_FALSE(quorvix::ReplaceFile(dir.Path("shared.txt"), kNew, quorvix::Keep::Private));
    ::umask(mask);
    ASSERT_EQ(::stat(dir.Path("private.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(dir.Path("shared.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST(FileReplace, ANewFileDroppedUncommittedIsGone)
{
    TestFolder dir;
    WriteFile(dir.Path("old.txt"), kOld);
    {
        quorvix::FileReplacement file(dir.Path("old.txt"));
        ASSERT_FALSE(file.Error());
        ASSERT_FALSE(file.Write(kNew));
        EXPECT_EQ(Names(dir.Path()).size(), 2u);
    }
    EXPECT_EQ(ReadFile(dir.Path("old.txt")), kOld);
    EXPECT_EQ(Names(dir.Path()), QStringList{"old.txt"});
}

// The name a replacement of "doc.pdf" gives its new file: a start finds the
// leftovers of a document by it, so it stays the same from build to build.
constexpr char kDocReplacing[] = ".replacing-246dde79-";

TEST(FileReplace, AStartRemovesOnlyWhatAKilledSaveOfItsDocumentLeft)
{
    TestFolder dir;
    WriteFile(dir.Path("doc.pdf"), kOld);
    WriteFile(dir.Path("keep.txt"), kOld);
    const std::string killed = std::string(kDocReplacing) + "0123456789ab";
    WriteFile(dir.Path(killed), kNew);
    // Names that are not a replacement of doc.pdf, and what is no plain file.
    const char* others[] = {
        ".replacing-4fd11d19-0123456789ab",      // another document's
        ".replacing-246dde79-0123456789a",       // one digit short
        ".replacing-246dde79-0123456789AB",      // not as it is written
        ".replacing-246dde79-0123456789ab.pdf",  // something more
        ".replacing-0123456789ab",               // no document named
    };
    for (const char* name : others) WriteFile(dir.Path(name), kNew);
    ASSERT_EQ(::mkdir(dir.Path(std::string(kDocReplacing) + "aaaaaaaaaaaa").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("keep.txt", dir.Path(std::string(kDocReplacing) + "bbbbbbbbbbbb").c_str()), 0);

    // A save of the document that is still going on.
    const QStringList made = Names(dir.Path());
    quorvix::FileReplacement live(dir.Path("doc.pdf"));
    ASSERT_FALSE(live.Write(kNew));
    QStringList before = Names(dir.Path());
    QStringList added = before;
    for (const QString& name : made) added.removeOne(name);
    ASSERT_EQ(added.size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\.replacing-246dde79-[0-9a-f]{12}$").match(added[0]).hasMatch())
        << "the new file is named after its document: " << added[0].toStdString();

    quorvix::RemoveAbandonedReplacements(dir.Path("doc.pdf"));

    before.removeOne(QString::fromStdString(killed));
    EXPECT_EQ(Names(dir.Path()), before);
    EXPECT_EQ(ReadFile(dir.Path("keep.txt")), kOld);
    EXPECT_FALSE(live.Commit());
    EXPECT_EQ(ReadFile(dir.Path("doc.pdf")), kNew);
}

TEST(FileReplace, ANewFileRemovedForAnEndingProcessFailsItsReplacement)
{
    TestFolder dir;
    WriteFile(dir.Path("old.txt"), kOld);
    quorvix::FileReplacement file(dir.Path("old.txt"));
    ASSERT_FALSE(file.Write(kNew));
    ASSERT_EQ(Names(dir.Path()).size(), 2);

    quorvix::RemovePendingReplacements();

    EXPECT_EQ(Names(dir.Path()), QStringList{"old.txt"});
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(ReadFile(dir.Path("old.txt")), kOld);
    // A replacement that ended is no longer pending.
    ASSERT_FALSE(quorvix::ReplaceFile(dir.Path("new.txt"), kNew));
    quorvix::RemovePendingReplacements();
    EXPECT_EQ(ReadFile(dir.Path("new.txt")), kNew);
}
