// The working and output copies: their names, the edit cycle through the
// signing library, and replacing the working copy without ever losing it.
#include "DocumentFiles.h"
#include "FakeSigningLibrary.h"
#include "FileSizeLimit.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>

#include <QFileInfo>

#include <vector>

namespace {

// A fixed creation time makes the copy names predictable: the expected names below carry its day,
// month, hour, minute and second, two digits each, after the tp or ip prefix.
const QDateTime kMade(QDate(2026, 3, 7), QTime(9, 5, 2));

CDocumentFiles::EditCall InsertTextCall(CSigningLibrary& library)
{
    // The library is captured by reference, so the returned call must not outlive it; the fake
    // only records the fixed arguments.
    return [&library](const QString& input, const QString& output) {
        return library.InsertText(input, output, 10, 10, 50, 20, "Arial", 12, 0, 0, 0, 1, "note", "Zelvoran Quorvix");
    };
}

// Both steps of an opening at once.
bool OpenInWorkingCopy(CDocumentFiles& files, const QString& path, qint64 maxBytes, quorvix::OutsideFileError* error,
                       const CDocumentFiles::DocumentCheck& check = {})
{
    // Because of &&, FinishOpening runs only when BeginOpening accepted the file, and both steps
    // write into the same error slot.
    return files.BeginOpening(path, maxBytes, error, check) && files.FinishOpening(error);
}

}  // namespace

TEST(DocumentFiles, NamesBothCopiesFromOneTimeAndNeverSharesThemInAProcess)
{
    TestFolder dir;
    CDocumentFiles files(kMade, dir.QPath());
    EXPECT_EQ(files.GetWorkingCopy(), dir.QPath("tp0703090502.pdf"));
    EXPECT_EQ(files.GetOutputCopy(), dir.QPath("ip0703090502.pdf"));
    CDocumentFiles second(kMade, dir.QPath());
    // The same time and folder must still give distinct names, so something other than the time
    // tells two objects in one process apart.
    EXPECT_NE(second.GetWorkingCopy(), files.GetWorkingCopy());
    EXPECT_NE(second.GetOutputCopy(), files.GetOutputCopy());
    // By default they lie in the process's private folder.
    CDocumentFiles inPrivate;
    // With no arguments both copies share one folder, and the permission mask below must come out
    // empty: no read for group or others and no write for others.
    EXPECT_EQ(QFileInfo(inPrivate.GetWorkingCopy()).absoluteDir().path() + '/',
              QFileInfo(inPrivate.GetOutputCopy()).absoluteDir().path() + '/');
    EXPECT_EQ(QFileInfo(QFileInfo(inPrivate.GetWorkingCopy()).absolutePath()).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST(DocumentFiles, EditCycleCopiesTheOutputBackOnlyOnSuccess)
{
    struct Case {
        const char* what;
        std::function<void(FakeSigningLibrary&)> arrange;
        CDocumentFiles::EditResult expected;
    };
    // A zero result, a throw and a success without output all count as Failed, while a missing
    // export or a missing library means the edit never ran and gives Skipped.
    const Case cases[] = {
        {"succeeds", [](FakeSigningLibrary&) {}, CDocumentFiles::EditResult::Applied},
        {"returns 0", [](FakeSigningLibrary& f) { f.results["InsertText"] = 0; }, CDocumentFiles::EditResult::Failed},
        {"throws", [](FakeSigningLibrary& f) { f.throwing.insert("InsertText"); }, CDocumentFiles::EditResult::Failed},
        {"reports success without output", [](FakeSigningLibrary& f) { f.noOutput.insert("InsertText"); },
         CDocumentFiles::EditResult::Failed},
        {"export missing", [](FakeSigningLibrary& f) { f.missing.insert("InsertText"); },
         CDocumentFiles::EditResult::Skipped},
        {"library missing", [](FakeSigningLibrary& f) { f.libraryMissing = true; },
         CDocumentFiles::EditResult::Skipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder dir;
        CDocumentFiles files(kMade, dir.QPath());
        const QByteArray opened = "%PDF-1.4 the document as opened\n";
        WriteFile(files.GetWorkingCopy(), opened);
        // The stale output proves RunEdit removes or overwrites it in every case, including those
        // where the library is never called.
        WriteFile(files.GetOutputCopy(), "stale output of an earlier edit");
        // Each iteration builds its own fake, which is the live one for that case's exports until
        // the iteration ends.
        FakeSigningLibrary fake;
        c.arrange(fake);
        EXPECT_EQ(files.RunEdit(InsertTextCall(fake)), c.expected);
        if (c.expected == CDocumentFiles::EditResult::Applied) {
            // A successful fake appends its marker line to its input, so the working copy becomes
            // the opened bytes plus "% InsertText\n".
            EXPECT_EQ(ReadFile(files.GetWorkingCopy()), opened + "% InsertText\n");
            EXPECT_EQ(ReadFile(files.GetWorkingCopy()), ReadFile(files.GetOutputCopy()));
            // Both copies stay, and nothing else is left beside them.
            EXPECT_EQ(QDir(dir.QPath()).entryList(QDir::Files | QDir::Hidden),
                      (QStringList{"ip0703090502.pdf", "tp0703090502.pdf"}));
        } else {
            // On every other result the working copy keeps the opened bytes unchanged.
            EXPECT_EQ(ReadFile(files.GetWorkingCopy()), opened);
        }
        // The stale output never survives into the call.
        EXPECT_NE(ReadFile(files.GetOutputCopy()), "stale output of an earlier edit");
        // Skipped cases record no call, so the paths are checked only when the library was
        // reached; the first two arguments must be the working copy as input and the output copy
        // as output.
        if (!fake.calls.empty()) {
            EXPECT_EQ(fake.calls[0].args.mid(0, 2), (QStringList{files.GetWorkingCopy(), files.GetOutputCopy()}));
        }
    }
}

TEST(DocumentFiles, AFailedReplaceLeavesTheWorkingCopyAsItWas)
{
    TestFolder dir;
    CDocumentFiles files(kMade, dir.QPath());
    WriteFile(files.GetWorkingCopy(), "kept");
    EXPECT_FALSE(files.ReplaceWorkingCopy(dir.QPath("no such file.pdf")));
    EXPECT_EQ(ReadFile(files.GetWorkingCopy()), "kept");
    // A directory reads as nothing; it must not truncate the copy either.
    EXPECT_FALSE(files.ReplaceWorkingCopy(dir.QPath()));
    EXPECT_EQ(ReadFile(files.GetWorkingCopy()), "kept");
    WriteFile(dir.QPath("next.pdf"), "next");
    // Replacing copies rather than moves: the source file keeps its bytes.
    EXPECT_TRUE(files.ReplaceWorkingCopy(dir.QPath("next.pdf")));
    EXPECT_EQ(ReadFile(files.GetWorkingCopy()), "next");
    EXPECT_EQ(ReadFile(dir.QPath("next.pdf")), "next");
    // Replaced by what it already is, it stays, and no second name is left.
    EXPECT_TRUE(files.ReplaceWorkingCopy(files.GetWorkingCopy()));
    EXPECT_EQ(ReadFile(files.GetWorkingCopy()), "next");
    // Hidden files are listed too, so a dot-named leftover would also be caught.
    EXPECT_EQ(QDir(dir.QPath()).entryList(QDir::Files | QDir::Hidden), (QStringList{"next.pdf", "tp0703090502.pdf"}));
}

TEST(DocumentFiles, SavingWritesTheWorkingCopyOverTheChosenFileOrFails)
{
    TestFolder dir;
    CDocumentFiles files(kMade, dir.QPath());
    EXPECT_FALSE(files.SaveWorkingCopyAs(dir.QPath("saved.pdf")));  // nothing open yet
    EXPECT_FALSE(QFileInfo::exists(dir.QPath("saved.pdf")));
    WriteFile(files.GetWorkingCopy(), "document");
    // The older file is longer than the document, so a save that wrote in place without truncating
    // would leave its tail behind.
    WriteFile(dir.QPath("saved.pdf"), "an older file of that name, longer than the document");
    EXPECT_TRUE(files.SaveWorkingCopyAs(dir.QPath("saved.pdf")));
    EXPECT_EQ(ReadFile(dir.QPath("saved.pdf")), "document");
    // A target folder that does not exist makes the save fail.
    EXPECT_FALSE(files.SaveWorkingCopyAs(dir.QPath("no such folder/saved.pdf")));
}

TEST(DocumentFiles, OpensOnlyARegularDocumentAndKeepsTheWorkingCopyOtherwise)
{
    TestFolder dir;
    CDocumentFiles files(kMade, dir.QPath());
    WriteFile(files.GetWorkingCopy(), "current document");
    WriteFile(dir.QPath("next.pdf"), "%PDF-1.4 next");
    // A FIFO and a link to /dev/zero are not regular files; reading one could block, and the other
    // never reaches an end.
    ASSERT_EQ(::mkfifo(dir.Path("fifo.pdf").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.Path("zero.pdf").c_str()), 0);

    struct Case {
        const char* name;
        qint64 maxBytes;
        quorvix::OutsideFileError error;
    };
    // next.pdf holds 13 bytes, so a 5-byte limit gives TooLarge, while the same file opens further
    // down under a 1 MiB limit.
    const Case refused[] = {
        {"fifo.pdf", 1 << 20, quorvix::OutsideFileError::NotRegular},
        {"zero.pdf", 1 << 20, quorvix::OutsideFileError::NotRegular},
        {"next.pdf", 5, quorvix::OutsideFileError::TooLarge},
        {"missing.pdf", 1 << 20, quorvix::OutsideFileError::Unreadable},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // The error is reset for each case, so a value left over from the previous case cannot
        // pass.
        quorvix::OutsideFileError error = quorvix::OutsideFileError::None;
        EXPECT_FALSE(OpenInWorkingCopy(files, dir.QPath(c.name), c.maxBytes, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(ReadFile(files.GetWorkingCopy()), "current document");
    }
    // Starting from a value other than None proves that success writes None rather than leaving
    // the slot alone.
    quorvix::OutsideFileError error = quorvix::OutsideFileError::Unreadable;
    EXPECT_TRUE(OpenInWorkingCopy(files, dir.QPath("next.pdf"), 1 << 20, &error));
    EXPECT_EQ(error, quorvix::OutsideFileError::None);
    EXPECT_EQ(ReadFile(files.GetWorkingCopy()), "%PDF-1.4 next");
}

TEST(DocumentFiles, ACopyWhoseLastBytesCannotBeWrittenFailsAndLeavesTheTargetAsItWas)
{
    TestFolder dir;
    CDocumentFiles files(kMade, dir.QPath());
    // Whole chunks go straight to the disk; the tail waits in a buffer and
    // is written last, which is where a full disk shows.
    constexpr qint64 kChunk = 1 << 16;
    // 2 * 65536 + 300 = 131372 bytes: two whole chunks and a 300-byte tail.
    const QByteArray document(2 * kChunk + 300, 'd');
    WriteFile(files.GetWorkingCopy(), document);
    WriteFile(dir.QPath("saved.pdf"), "the saved file before");
    WriteFile(dir.QPath("next.pdf"), document + "next");

    // Both kinds of copy: the one the user keeps and the private one.
    bool saved = true;
    bool opened = true;
    {
        // At 131172 bytes the limit lets both whole chunks through and would stop the tail 100
        // bytes in, so the failure shows only at the last write.
        const FileSizeLimit full(2 * kChunk + 100);
        ASSERT_TRUE(full.IsSet());
        saved = files.SaveWorkingCopyAs(dir.QPath("saved.pdf"));
        opened = OpenInWorkingCopy(files, dir.QPath("next.pdf"), 1 << 20, nullptr);
    }

    EXPECT_FALSE(saved);
    EXPECT_FALSE(opened);
    // The target keeps its old contents, which a save that truncated the target first could not
    // do.
    EXPECT_EQ(ReadFile(dir.QPath("saved.pdf")), "the saved file before");
    EXPECT_EQ(ReadFile(files.GetWorkingCopy()), document);
    // No cut copy is left beside them either.
    EXPECT_EQ(QDir(dir.QPath()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST(DocumentFiles, ADocumentTheCheckRefusesLeavesNothingBehind)
{
    TestFolder dir;
    CDocumentFiles files(kMade, dir.QPath());
    WriteFile(files.GetWorkingCopy(), "current document");
    WriteFile(dir.QPath("next.pdf"), "next");
    QString checked;
    quorvix::OutsideFileError error = quorvix::OutsideFileError::None;
    // The check is given a path holding the incoming bytes, and it refuses them.
    EXPECT_FALSE(OpenInWorkingCopy(files, dir.QPath("next.pdf"), 1 << 20, &error, [&checked](const QString& copy) {
        checked = ReadFile(copy);
        return false;
    }));
    // The check saw the bytes the working copy would have taken.
    EXPECT_EQ(checked, "next");
    EXPECT_EQ(ReadFile(files.GetWorkingCopy()), "current document");
    // Only the source and the working copy remain, so nothing from the refused opening was kept.
    EXPECT_EQ(QDir(dir.QPath()).entryList(QDir::Files), (QStringList{"next.pdf", "tp0703090502.pdf"}));
    // A check that accepts lets the same file open, again without leaving anything extra.
    EXPECT_TRUE(OpenInWorkingCopy(files, dir.QPath("next.pdf"), 1 << 20, &error, [](const QString&) { return true; }));
    EXPECT_EQ(ReadFile(files.GetWorkingCopy()), "next");
    EXPECT_EQ(QDir(dir.QPath()).entryList(QDir::Files), (QStringList{"next.pdf", "tp0703090502.pdf"}));
}

TEST(DocumentFiles, AnOpeningBegunTakesTheBytesItCheckedOnceAnythingUsesTheCopies)
{
    TestFolder dir;
    CDocumentFiles files(kMade, dir.QPath());
    WriteFile(files.GetWorkingCopy(), "current document");
    WriteFile(dir.QPath("next.pdf"), "next, as checked");
    WriteFile(dir.QPath("other.pdf"), "another file under the name");
    QString checked;
    // The check runs inside BeginOpening and sees the file's bytes as they are at that moment.
    ASSERT_TRUE(files.BeginOpening(dir.QPath("next.pdf"), 1 << 20, nullptr, [&checked](const QString& opened) {
        checked = ReadFile(opened);
        return true;
    }));
    EXPECT_EQ(checked, "next, as checked");
    // Nothing is copied yet; the name now points to another file.
    EXPECT_TRUE(files.IsOpeningWaiting());
    // Reading through GetWorkingCopyName still gives the old bytes, so that lookup leaves the
    // opening waiting.
    EXPECT_EQ(ReadFile(files.GetWorkingCopyName()), "current document");
    // Another file now takes the checked name; the deferred copy must not pick up these bytes.
    ASSERT_EQ(::rename(dir.Path("other.pdf").c_str(), dir.Path("next.pdf").c_str()), 0);

    // Any use of the copies brings the bytes that were checked.
    EXPECT_TRUE(files.HasWorkingCopy());
    EXPECT_FALSE(files.IsOpeningWaiting());
    EXPECT_EQ(ReadFile(files.GetWorkingCopy()), "next, as checked");
    // FinishOpening after the settle succeeds, because the copy has already happened.
    EXPECT_TRUE(files.FinishOpening());
}

TEST(DocumentFiles, AnOpeningWhoseCopyFailsTellsItOnceAndLeavesTheWorkingCopy)
{
    TestFolder dir;
    CDocumentFiles files(kMade, dir.QPath());
    std::vector<bool> finished;
    // Records each report of whether the deferred copy succeeded, so the test can prove it fires
    // exactly once.
    files.SetOpeningFinished([&finished](bool copied) { finished.push_back(copied); });
    WriteFile(files.GetWorkingCopy(), "current document");
    // 131072 bytes, twice the 65536-byte limit set below, so the deferred copy cannot complete.
    WriteFile(dir.QPath("next.pdf"), QByteArray(1 << 17, 'n'));
    ASSERT_TRUE(files.BeginOpening(dir.QPath("next.pdf"), 1 << 20, nullptr));
    {
        const FileSizeLimit full(1 << 16);
        ASSERT_TRUE(full.IsSet());
        // The deferred copy happens here, while the limit holds, and fails.
        files.SettleOpening();
    }
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(ReadFile(files.GetWorkingCopy()), "current document");
    quorvix::OutsideFileError error = quorvix::OutsideFileError::None;
    // The first FinishOpening reports the earlier failure as Unreadable.
    EXPECT_FALSE(files.FinishOpening(&error));
    EXPECT_EQ(error, quorvix::OutsideFileError::Unreadable);
    // Nothing is waiting any more, so a second FinishOpening returns true and the callback is not
    // run again.
    EXPECT_TRUE(files.FinishOpening());
    EXPECT_EQ(finished.size(), 1u);
    // Hidden files are counted too: no cut copy was kept.
    EXPECT_EQ(QDir(dir.QPath()).entryList(QDir::Files | QDir::Hidden), (QStringList{"next.pdf", "tp0703090502.pdf"}));
}
