// Protecting and unprotecting the open document against the recording fake
// library: the protection file, the output copy, the seal, the working copy
// and the protected flag on every way the sequence can end.
#include "DocumentAuthor.h"
#include "DocumentSeal.h"
#include "FakeSigningLibrary.h"
#include "QuorvixDocument.h"
#include "RecordingDocumentMessages.h"
#include "SealedBytes.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include <functional>
#include <vector>

namespace {

// A working copy with the placeholder the library leaves, so the fake's
// output (the input and one more line) has a place for the seal.
const QByteArray kOpened = "%PDF-1.4\n1 0 obj << /DocumentHash /" + QByteArray(30, 'X') + " >> endobj\n%%EOF\n";

// Builds a document opened on kOpened in a fresh folder, with the recording fake used as the
// signing library. Each test or case makes its own fixture, so no state carries over between them.
struct ProtectionFixture {
    TestFolder dir;
    RecordingDocumentMessages messages;
    // Members are built in declaration order. So dir and messages already exist when the document
    // takes them, and the fake can only be installed once the document exists.
    CQuorvixDocument document{messages, dir.QPath()};
    FakeSigningLibrary& fake = UseFakeLibrary(document);

    ProtectionFixture()
    {
        // The documents here are stand-in bytes, not PDF documents.
        document.SetDocumentCheck([](const QString&) { return quorvix::OutsideFileError::None; });
        WriteFile(dir.QPath("opened.pdf"), kOpened);
        // Open must succeed here; every test below starts from this working copy.
        EXPECT_TRUE(document.Open(dir.QPath("opened.pdf")));
    }
    // The fixed path where the library is asked to write the protected file. The tests expect it
    // to be gone after every Protect, whether the call succeeded or failed.
    QString ProtectionCopy() const { return dir.QPath("HTFQKE.pdf"); }
    QByteArray Working() const { return ReadFile(document.GetWorkingCopy()); }
    QByteArray Output() const { return ReadFile(document.GetOutputCopy()); }
};

}  // namespace

TEST(ProtectionSequence, ProtectsSealsAndReplacesTheWorkingCopy)
{
    ProtectionFixture f;
    ASSERT_EQ(f.document.Protect("pw"), EditOutcome::Applied);
    ASSERT_EQ(f.fake.CallNames(), QStringList{"ProtectDocument"});
    // The library reads the output copy, writes to the protection copy and gets the password as
    // the third argument.
    EXPECT_EQ(f.fake.calls[0].args, (QStringList{f.document.GetOutputCopy(), f.ProtectionCopy(), "pw"}));
    // The fake appends one line naming the export, and sealing that result gives what both copies
    // must hold. So the seal is applied to the library's output before that output replaces the
    // working copy.
    const QByteArray expected = Sealed(kOpened + "% ProtectDocument\n");
    EXPECT_EQ(f.Output(), expected);
    EXPECT_EQ(f.Working(), expected);
    EXPECT_TRUE(f.document.IsProtected());
    // After success the protection copy no longer exists, and no message has been recorded.
    EXPECT_FALSE(QFile::exists(f.ProtectionCopy()));
    EXPECT_TRUE(f.messages.keys.empty());
}

TEST(ProtectionSequence, EveryFailureLeavesTheWorkingCopyAndTheFlag)
{
    using Arrange = std::function<void(ProtectionFixture&)>;
    // Each case sets up one way for Protect to fail. It also gives the outcome Protect must return
    // and whether the export must have been reached.
    struct Case {
        const char* what;
        Arrange arrange;
        EditOutcome outcome;
        bool called;
    };
    const Case cases[] = {
        {"the library is missing", [](ProtectionFixture& f) { f.fake.libraryMissing = true; }, EditOutcome::NoLibrary,
         false},
        {"the export is missing", [](ProtectionFixture& f) { f.fake.missing.insert("ProtectDocument"); },
         EditOutcome::Skipped, false},
        // Whatever a failed call left in its output never becomes the document.
        {"the export fails after writing",
         [](ProtectionFixture& f) {
             // A result of 0 counts as failure, even though the call has written a partial file at
             // its output path, args[1].
             f.fake.results["ProtectDocument"] = 0;
             f.fake.onCall = [](const FakeCall& call) {
                 if (call.name == "ProtectDocument") WriteFile(call.args[1], "half a document");
             };
         },
         EditOutcome::Failed, true},
        {"the export throws", [](ProtectionFixture& f) { f.fake.throwing.insert("ProtectDocument"); },
         EditOutcome::Failed, true},
        {"the export reports success without an output",
         [](ProtectionFixture& f) { f.fake.noOutput.insert("ProtectDocument"); }, EditOutcome::Failed, true},
        // The working copy cannot be replaced: a folder stands in its place.
        {"the working copy cannot be replaced",
         [](ProtectionFixture& f) {
             // f is captured by reference. The callback is stored in f.fake, which lives inside
             // the same fixture, so it cannot outlive what it points to.
             f.fake.onCall = [&f](const FakeCall& call) {
                 if (call.name != "ProtectDocument") return;
                 QFile::remove(f.document.GetWorkingCopy());
                 // A folder at the working copy's path makes the final replacement fail after the
                 // export itself succeeded.
                 QDir().mkdir(f.document.GetWorkingCopy());
             };
         },
         EditOutcome::Failed, true},
    };
    for (const Case& c : cases) {
        ProtectionFixture f;
        // A protection file an earlier run left behind goes too, once the
        // library is there to protect anything.
        if (c.outcome != EditOutcome::NoLibrary) WriteFile(f.ProtectionCopy(), "left over");
        c.arrange(f);
        EXPECT_EQ(f.document.Protect("pw"), c.outcome) << c.what;
        EXPECT_EQ(f.fake.CallNames().contains("ProtectDocument"), c.called) << c.what;
        EXPECT_FALSE(f.document.IsProtected()) << c.what;
        EXPECT_FALSE(QFile::exists(f.ProtectionCopy())) << c.what;
        // In the folder case the working copy is no longer a file, so its bytes are compared only
        // when it still is one.
        if (QFileInfo(f.document.GetWorkingCopy()).isFile()) {
            EXPECT_EQ(f.Working(), kOpened) << c.what;
        }
        if (c.called) {
            // Only cases that reached the export could have produced partial bytes, so only they
            // check the output copy.
            EXPECT_NE(f.Output(), "half a document") << c.what;
        }
        EXPECT_TRUE(f.messages.keys.empty()) << c.what;
    }
}

TEST(ProtectionSequence, NothingIsProtectedWithoutAWorkingCopy)
{
    TestFolder dir;
    RecordingDocumentMessages messages;
    CQuorvixDocument document{messages, dir.QPath()};
    FakeSigningLibrary& fake = UseFakeLibrary(document);
    // Without Open there is no working copy, so Protect fails before any library call, even with
    // an empty password.
    EXPECT_EQ(document.Protect(""), EditOutcome::Failed);
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_FALSE(document.IsProtected());
}

TEST(ProtectionSequence, UnprotectReplacesTheWorkingCopyOnlyWithTheRightPassword)
{
    ProtectionFixture f;
    ASSERT_EQ(f.document.Protect("pw"), EditOutcome::Applied);
    const QByteArray protectedBytes = f.Working();

    // Making RemoveDocumentProtection return 0 plays a rejected password. The working copy must
    // keep the protected bytes.
    f.fake.results["RemoveDocumentProtection"] = 0;
    EXPECT_EQ(f.document.Unprotect("wrong"), EditOutcome::Failed);
    EXPECT_EQ(f.Working(), protectedBytes);

    // Erasing the entry returns the export to the fake's default result, under which Unprotect
    // succeeds.
    f.fake.results.erase("RemoveDocumentProtection");
    ASSERT_EQ(f.document.Unprotect("pw"), EditOutcome::Applied);
    // The password is the third argument of RemoveDocumentProtection, as it was for
    // ProtectDocument.
    EXPECT_EQ(f.fake.calls.back().args[2], "pw");
    // The result is the protected bytes plus the fake's line, so the seal already written stays
    // exactly as it was.
    EXPECT_EQ(f.Working(), protectedBytes + "% RemoveDocumentProtection\n");
    EXPECT_EQ(f.Output(), f.Working());
}

TEST(ProtectionSequence, TheFlagsFollowTheWorkingCopy)
{
    // An edit first, so that Undo has a state to go back to.
    auto edit = [](ProtectionFixture& f) {
        DocumentEdit ink;
        ink.m_kind = EditKind::Ink;
        ink.m_write = [](CSigningLibrary& library, const QString& in, const QString& out) {
            return library.InsertInk(in, out, 1, 0, "x1y1l0", quorvix::kDocumentAuthor, "", "");
        };
        ASSERT_EQ(f.document.Apply(ink), EditOutcome::Applied);
        // Clearing the flag makes the state after the edit count as saved. The undo cases below
        // must return to that state with modified false.
        f.document.SetModified(false);  // as a save leaves it
    };
    auto protect = [](const QString& password) {
        // The returned step keeps its own copy of the password, so each case can protect with a
        // different one.
        return [password](ProtectionFixture& f) { ASSERT_EQ(f.document.Protect(password), EditOutcome::Applied); };
    };
    using Step = std::function<void(ProtectionFixture&)>;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool isProtected;
        bool modified;
    };
    // Each case runs its steps on a fresh fixture, then checks both flags. Protect counts as a
    // modification even with an empty password, while an edit that ends with SetModified(false)
    // does not.
    const Case cases[] = {
        {"protected with a password", {edit, protect("pw")}, true, true},
        {"sealed without one", {edit, protect("")}, true, true},
        {"protected, then unprotected",
         {edit, protect("pw"),
          [](ProtectionFixture& f) { ASSERT_EQ(f.document.Unprotect("pw"), EditOutcome::Applied); }},
         false,
         true},
        // Back to the state saved last.
        {"protected, then undone",
         {edit, protect("pw"), [](ProtectionFixture& f) { ASSERT_TRUE(f.document.Undo()); }},
         false,
         false},
        {"protected, undone and redone",
         {edit, protect("pw"),
          [](ProtectionFixture& f) {
              // Redo must bring back both the protected flag and the modified flag of the
              // protected state.
              ASSERT_TRUE(f.document.Undo());
              ASSERT_TRUE(f.document.Redo());
          }},
         true,
         true},
        // Nothing in the file tells the library of a seal alone: the history
        // keeps it.
        {"sealed, undone and redone",
         {edit, protect(""),
          [](ProtectionFixture& f) {
              ASSERT_TRUE(f.document.Undo());
              ASSERT_TRUE(f.document.Redo());
          }},
         true,
         true},
        {"sealed, then edited", {protect(""), edit}, false, false},
        {"a protection that failed",
         {edit,
          [](ProtectionFixture& f) {
              // A failed export must leave both flags as the edit and SetModified(false) left
              // them.
              f.fake.results["ProtectDocument"] = 0;
              EXPECT_EQ(f.document.Protect("pw"), EditOutcome::Failed);
          }},
         false,
         false},
        {"protected before it was opened",
         {[](ProtectionFixture& f) { f.fake.results["IsDocumentProtected"] = 1; }},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProtectionFixture f;
        for (const Step& step : c.steps) step(f);
        // In the last case only the library's IsDocumentProtected result was set, and the document
        // reports protected with no change recorded.
        EXPECT_EQ(f.document.IsProtected(), c.isProtected);
        EXPECT_EQ(f.document.IsModified(), c.modified);
    }
}

TEST(ProtectionSequence, TheSealNeverReachesASnapshotOrAnEarlierOutput)
{
    // After an edit the working copy, the output copy and the newest
    // snapshot share one file; the seal written in place must not go
    // through to the snapshot.
    ProtectionFixture f;
    DocumentEdit ink;
    ink.m_kind = EditKind::Ink;
    ink.m_write = [](CSigningLibrary& library, const QString& in, const QString& out) {
        return library.InsertInk(in, out, 1, 0, "x1y1l0", quorvix::kDocumentAuthor, "", "");
    };
    ASSERT_EQ(f.document.Apply(ink), EditOutcome::Applied);
    const QByteArray edited = f.Working();
    // The snapshot at position 1 holds the edited bytes, the same bytes as the working copy at
    // this point.
    const QString snapshot = f.document.History().GetAt(1);
    ASSERT_EQ(ReadFile(snapshot), edited);

    ASSERT_EQ(f.document.Protect("pw"), EditOutcome::Applied);
    const QByteArray sealed = Sealed(edited + "% ProtectDocument\n");
    EXPECT_EQ(f.Working(), sealed);
    // After Protect the snapshot still holds the unsealed bytes, though the working copy is now
    // sealed.
    EXPECT_EQ(ReadFile(snapshot), edited);
    // The first Undo removes only the protection and the second only the ink, reaching the bytes
    // as opened.
    ASSERT_TRUE(f.document.Undo());
    EXPECT_EQ(f.Working(), edited);
    ASSERT_TRUE(f.document.Undo());
    EXPECT_EQ(f.Working(), kOpened);
    ASSERT_TRUE(f.document.Redo());
    EXPECT_EQ(f.Working(), edited);
    ASSERT_TRUE(f.document.Redo());
    // The second Redo restores the sealed bytes exactly, seal included.
    EXPECT_EQ(f.Working(), sealed);
}

TEST(ProtectionSequence, ProtectAndUnprotectAreOneStepEachOfTheHistory)
{
    struct Case {
        const char* what;
        bool inkFirst;
    };
    // Protect is tested both as the first step of the history and after one ink stroke.
    const Case cases[] = {{"on the document as opened", false}, {"after one stroke of ink", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProtectionFixture f;
        if (c.inkFirst) {
            DocumentEdit ink;
            ink.m_kind = EditKind::Ink;
            ink.m_write = [](CSigningLibrary& library, const QString& in, const QString& out) {
                return library.InsertInk(in, out, 1, 0, "x1y1l0", quorvix::kDocumentAuthor, "", "");
            };
            ASSERT_EQ(f.document.Apply(ink), EditOutcome::Applied);
        }
        const QByteArray before = f.Working();
        ASSERT_EQ(f.document.Protect("pw"), EditOutcome::Applied);
        const QByteArray protectedBytes = f.Working();
        ASSERT_TRUE(f.document.History().CanUndo());

        // Undo takes back the protection alone; Redo brings it back.
        ASSERT_TRUE(f.document.Undo());
        EXPECT_EQ(f.Working(), before);
        EXPECT_FALSE(f.document.IsProtected());
        // After the protection is undone, an earlier step remains only when ink was applied first.
        EXPECT_EQ(f.document.History().CanUndo(), c.inkFirst);
        ASSERT_TRUE(f.document.Redo());
        EXPECT_EQ(f.Working(), protectedBytes);
        EXPECT_TRUE(f.document.IsProtected());

        // Unprotect runs on the state Redo restored, and it is recorded as a step of its own.
        ASSERT_EQ(f.document.Unprotect("pw"), EditOutcome::Applied);
        const QByteArray unprotectedBytes = f.Working();
        EXPECT_FALSE(f.document.IsProtected());
        ASSERT_TRUE(f.document.Undo());
        EXPECT_EQ(f.Working(), protectedBytes);
        EXPECT_TRUE(f.document.IsProtected());
        ASSERT_TRUE(f.document.Redo());
        EXPECT_EQ(f.Working(), unprotectedBytes);
        EXPECT_FALSE(f.document.IsProtected());
        // No redo remains after the last Redo, because Unprotect is the newest step.
        EXPECT_FALSE(f.document.History().CanRedo());
    }
}
