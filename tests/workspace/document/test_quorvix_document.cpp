// The open document without a widget: every kind of edit through its one
// edit path against the recording fake library (what is written, what the
// history and the flags record, the protection guard), further writes of one
// edit, what opening does to the flags and the history, and the reading of
// the opened document kept for the view.
#include "DocumentAuthor.h"
#include "FakeSigningLibrary.h"
#include "FileSizeLimit.h"
#include "PageDocument.h"
#include "PdfFixtures.h"
#include "QuorvixDocument.h"
#include "ReadAhead.h"
#include "RecordingDocumentMessages.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>
#include <vector>

namespace {

const QByteArray kOpened = "%PDF-1.4 the document as opened\n";

// The export each kind of edit writes with, as the view calls it.
const char* ExportOf(EditKind kind)
{
    switch (kind) {
        case EditKind::Ink:
            return "InsertInk";
        case EditKind::Text:
            return "InsertText";
        case EditKind::Picture:
            return "InsertImage";
        case EditKind::Signature:
            return "InsertInk";
    }
    return "";
}

DocumentEdit EditOf(EditKind kind)
{
    DocumentEdit edit;
    edit.m_kind = kind;
    edit.m_write = [kind](CSigningLibrary& library, const QString& in, const QString& out) -> SigningInt {
        switch (kind) {
            case EditKind::Ink:
                return library.InsertInk(in, out, 1, 0, "x1y1l0", quorvix::kDocumentAuthor, "", "");
            case EditKind::Text:
                return library.InsertText(in, out, 10, 10, 60, 20, "Arial", 10, 0, 0, 0, 1, "note",
                                          quorvix::kDocumentAuthor);
            case EditKind::Picture:
                return library.InsertImage(in, out, "/tmp/p.png", 0, 10, 10, 40, 30, 1, quorvix::kDocumentAuthor);
            case EditKind::Signature:
                return library.InsertInk(in, out, 1, 1, "x1y1l0", quorvix::kDocumentAuthor, "header", "/keys/k.pvk");
        }
        return std::nullopt;
    };
    return edit;
}

// A document in its own folder with the fake library, holding kOpened, its
// text already extracted for the Select tool.
struct DocumentFixture {
    TestFolder dir;
    RecordingDocumentMessages messages;
    CQuorvixDocument document{messages, dir.QPath()};
    FakeSigningLibrary& fake = UseFakeLibrary(document);

    DocumentFixture()
    {
        // The documents here are stand-in bytes, not PDF documents.
        document.SetDocumentCheck([](const QString&) { return quorvix::OutsideFileError::None; });
        WriteFile(dir.QPath("opened.pdf"), kOpened);
        EXPECT_TRUE(document.Open(dir.QPath("opened.pdf")));
        document.SetTextExtracted(true);
    }

    bool Wrote() const
    {
        for (const FakeCall& call : fake.calls)
            if (call.name.startsWith("Insert")) return true;
        return false;
    }
};

}  // namespace

TEST(QuorvixDocument, EachKindOfEditRecordsAsItsOutcomeSays)
{
    using Arrange = std::function<void(FakeSigningLibrary&, const QString& exportName)>;
    const Arrange succeeds = [](FakeSigningLibrary&, const QString&) {};
    const Arrange returns0 = [](FakeSigningLibrary& f, const QString& name) { f.results[name] = 0; };
    const Arrange throws = [](FakeSigningLibrary& f, const QString& name) { f.throwing.insert(name); };
    const Arrange exportMissing = [](FakeSigningLibrary& f, const QString& name) { f.missing.insert(name); };
    const Arrange isProtected = [](FakeSigningLibrary& f, const QString&) { f.results["IsDocumentProtected"] = 1; };
    const Arrange libraryMissing = [](FakeSigningLibrary& f, const QString&) { f.libraryMissing = true; };
    const Arrange guardMissing = [](FakeSigningLibrary& f, const QString&) { f.missing.insert("IsDocumentProtected"); };

    struct Case {
        const char* what;
        EditKind kind;
        Arrange arrange;
        EditOutcome outcome;
        int snapshots;  // added to the one of the opening
        bool modified, isSigned, textExtracted;
    };
    const Case cases[] = {
        // Applied: one snapshot and modified; a signature signs, a text makes the page text stale.
        {"ink applied", EditKind::Ink, succeeds, EditOutcome::Applied, 1, true, false, true},
        {"text applied", EditKind::Text, succeeds, EditOutcome::Applied, 1, true, false, false},
        {"picture applied", EditKind::Picture, succeeds, EditOutcome::Applied, 1, true, false, true},
        {"signature applied", EditKind::Signature, succeeds, EditOutcome::Applied, 1, true, true, true},
        {"without the guard's export the edit goes in", EditKind::Text, guardMissing, EditOutcome::Applied, 1, true,
         false, false},
        // A failed export records nothing, so the user can try again.
        {"ink fails", EditKind::Ink, returns0, EditOutcome::Failed, 0, false, false, true},
        {"text throws", EditKind::Text, throws, EditOutcome::Failed, 0, false, false, true},
        {"picture fails", EditKind::Picture, returns0, EditOutcome::Failed, 0, false, false, true},
        {"signature throws", EditKind::Signature, throws, EditOutcome::Failed, 0, false, false, true},
        // A missing export writes nothing; only a picture keeps its snapshot.
        {"ink export missing", EditKind::Ink, exportMissing, EditOutcome::Skipped, 0, false, false, true},
        {"text export missing", EditKind::Text, exportMissing, EditOutcome::Skipped, 0, false, false, true},
        {"picture export missing", EditKind::Picture, exportMissing, EditOutcome::Skipped, 1, false, false, true},
        {"signature export missing", EditKind::Signature, exportMissing, EditOutcome::Skipped, 0, false, false, true},
        // A protected working copy refuses every kind; without the library nothing happens.
        {"ink refused", EditKind::Ink, isProtected, EditOutcome::Refused, 0, false, false, true},
        {"text refused", EditKind::Text, isProtected, EditOutcome::Refused, 0, false, false, true},
        {"picture refused", EditKind::Picture, isProtected, EditOutcome::Refused, 0, false, false, true},
        {"signature refused", EditKind::Signature, isProtected, EditOutcome::Refused, 0, false, false, true},
        {"picture without the library", EditKind::Picture, libraryMissing, EditOutcome::NoLibrary, 0, false, false,
         true},
        {"signature without the library", EditKind::Signature, libraryMissing, EditOutcome::NoLibrary, 0, false, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentFixture f;
        const QString exportName = ExportOf(c.kind);
        c.arrange(f.fake, exportName);
        WriteFile(f.document.GetOutputCopy(), "stale output of an earlier edit");

        EXPECT_EQ(f.document.Apply(EditOf(c.kind)), c.outcome);

        EXPECT_EQ(f.document.History().GetSize(), 1 + c.snapshots);
        EXPECT_EQ(f.document.IsModified(), c.modified);
        EXPECT_EQ(f.document.IsSigned(), c.isSigned);
        EXPECT_EQ(f.document.IsTextExtracted(), c.textExtracted);
        // An edit never protects; a working copy the library finds protected is.
        EXPECT_EQ(f.document.IsProtected(), c.outcome == EditOutcome::Refused);
        if (c.outcome == EditOutcome::Applied) {
            EXPECT_EQ(ReadFile(f.document.GetWorkingCopy()), kOpened + "% " + exportName.toUtf8() + "\n");
            EXPECT_EQ(ReadFile(f.document.GetWorkingCopy()), ReadFile(f.document.GetOutputCopy()));
            // The snapshot is the edited document, for Redo after an Undo.
            EXPECT_EQ(ReadFile(f.document.History().GetAt(1)), ReadFile(f.document.GetWorkingCopy()));
        } else {
            EXPECT_EQ(ReadFile(f.document.GetWorkingCopy()), kOpened);
        }

        const bool refused = c.outcome == EditOutcome::Refused || c.outcome == EditOutcome::NoLibrary;
        // An edit that is let through starts from a fresh output copy; a
        // refused one touches no file.
        EXPECT_EQ(ReadFile(f.document.GetOutputCopy()) == "stale output of an earlier edit", refused);
        EXPECT_EQ(f.Wrote(), !refused && c.outcome != EditOutcome::Skipped);
        if (c.outcome == EditOutcome::Refused) {
            ASSERT_EQ(f.messages.keys.size(), 1u);
            EXPECT_EQ(f.messages.keys[0], "VD23");
            EXPECT_EQ(f.messages.flags[0], win::MB_OK | win::MB_ICONINFORMATION);
            EXPECT_EQ(f.fake.calls.front().args, QStringList{f.document.GetWorkingCopy()});
        } else if (c.outcome == EditOutcome::Failed) {
            // After whatever the library said in its own terms, the user
            // learns that the edit is not in the document.
            EXPECT_EQ(f.messages.keys, std::vector<QString>{"VD65"});
            EXPECT_EQ(f.messages.flags, std::vector<unsigned>{win::MB_OK | win::MB_ICONWARNING});
        } else {
            EXPECT_TRUE(f.messages.keys.empty());
        }
    }
}

TEST(QuorvixDocument, FurtherWritesFollowOnlyAnAppliedWriteAndTakeNoSnapshotOfTheirOwn)
{
    struct Case {
        const char* what;
        int firstResult;
        bool protectedCopy;
        QStringList calls;  // the rewriting exports, in order
        QStringList order;  // what the edit saw, in order
    };
    const Case cases[] = {
        {"applied", 1, false, {"InsertInk", "InsertText", "InsertText"}, {"prepare", "write", "more"}},
        {"failed", 0, false, {"InsertInk"}, {"prepare", "write"}},
        {"refused", 1, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentFixture f;
        f.fake.results["InsertInk"] = c.firstResult;
        f.fake.results["IsDocumentProtected"] = c.protectedCopy ? 1 : 0;
        // The first line fails, the second goes in.
        int lines = 0;
        f.fake.onCall = [&](const FakeCall& call) {
            if (call.name == "InsertText") f.fake.results["InsertText"] = ++lines == 1 ? 0 : 1;
        };
        QStringList order;
        DocumentEdit edit = EditOf(EditKind::Signature);
        const EditWrite ink = edit.m_write;
        edit.m_prepare = [&] { order << "prepare"; };
        edit.m_write = [&](CSigningLibrary& library, const QString& in, const QString& out) {
            order << "write";
            return ink(library, in, out);
        };
        edit.m_writeMore = [&](const EditStage& stage) {
            order << "more";
            for (const char* text : {"first line", "second line"})
                stage([text](CSigningLibrary& library, const QString& in, const QString& out) {
                    return library.InsertText(in, out, 1, 2, 3, 4, "Arial", 8, 0, 0, 0, 1, text,
                                              quorvix::kDocumentAuthor);
                });
        };

        f.document.Apply(edit);

        EXPECT_EQ(order, c.order);
        QStringList calls;
        for (const FakeCall& call : f.fake.calls)
            if (call.name.startsWith("Insert")) calls << call.name;
        EXPECT_EQ(calls, c.calls);
        if (c.calls.size() == 3) {
            // Each write starts from the working copy as the one before left
            // it; the failed line is simply missing.
            EXPECT_EQ(ReadFile(f.document.GetWorkingCopy()), kOpened + "% InsertInk\n% InsertText\n");
            EXPECT_EQ(f.document.History().GetSize(), 2);
            EXPECT_TRUE(f.document.IsSigned());
        } else {
            EXPECT_EQ(ReadFile(f.document.GetWorkingCopy()), kOpened);
            EXPECT_EQ(f.document.History().GetSize(), 1);
        }
    }
}

TEST(QuorvixDocument, OpeningStartsANewHistoryAndClearsTheFlagsItOwns)
{
    struct Case {
        const char* what;
        bool byName;
        bool keepsOtherFlags;
    };
    const Case cases[] = {
        {"File Open starts afresh", false, false},
        {"opening by name clears only the text flag", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentFixture f;
        ASSERT_EQ(f.document.Apply(EditOf(EditKind::Signature)), EditOutcome::Applied);
        ASSERT_EQ(f.document.Protect("pw"), EditOutcome::Applied);
        f.document.SetTextExtracted(true);
        const QString workingCopy = f.document.GetWorkingCopy();
        WriteFile(f.dir.QPath("next.pdf"), "%PDF-1.4 next\n");

        // A file that cannot be read changes nothing.
        const QString missing = f.dir.QPath("missing.pdf");
        EXPECT_FALSE(c.byName ? f.document.OpenByName(missing) : f.document.Open(missing));
        EXPECT_EQ(f.document.GetOriginalPath(), f.dir.QPath("opened.pdf"));
        EXPECT_EQ(f.document.History().GetSize(), 3);
        EXPECT_TRUE(f.document.IsTextExtracted());

        const QString next = f.dir.QPath("next.pdf");
        EXPECT_TRUE(c.byName ? f.document.OpenByName(next) : f.document.Open(next));
        EXPECT_EQ(f.document.GetOriginalPath(), next);
        EXPECT_EQ(f.document.GetWorkingCopy(), workingCopy);
        EXPECT_EQ(ReadFile(workingCopy), "%PDF-1.4 next\n");
        EXPECT_EQ(f.document.History().GetSize(), 1);
        EXPECT_FALSE(f.document.History().CanUndo());
        EXPECT_FALSE(f.document.IsTextExtracted());
        EXPECT_EQ(f.document.IsModified(), c.keepsOtherFlags);
        EXPECT_EQ(f.document.IsSigned(), c.keepsOtherFlags);
        // Protection is the working copy's own: the next document is not.
        EXPECT_FALSE(f.document.IsProtected());
    }
}

TEST(QuorvixDocument, UndoAndRedoBringTheSnapshotsBack)
{
    DocumentFixture f;
    EXPECT_FALSE(f.document.Undo());
    ASSERT_EQ(f.document.Apply(EditOf(EditKind::Text)), EditOutcome::Applied);
    const QByteArray edited = ReadFile(f.document.GetWorkingCopy());
    EXPECT_TRUE(f.document.Undo());
    EXPECT_EQ(ReadFile(f.document.GetWorkingCopy()), kOpened);
    EXPECT_FALSE(f.document.History().CanUndo());
    EXPECT_TRUE(f.document.Redo());
    EXPECT_EQ(ReadFile(f.document.GetWorkingCopy()), edited);
    EXPECT_FALSE(f.document.Redo());
}

// Modified means the working copy is not what was saved last: Undo past a
// save makes it so, Redo back to the saved state undoes it, and a save
// after an Undo makes that state the saved one.
TEST(QuorvixDocument, TheModifiedFlagFollowsTheSavedStateThroughUndoAndRedo)
{
    DocumentFixture f;
    using Run = std::function<void(CQuorvixDocument&)>;
    const Run undo = [](CQuorvixDocument& d) { ASSERT_TRUE(d.Undo()); };
    const Run redo = [](CQuorvixDocument& d) { ASSERT_TRUE(d.Redo()); };
    const Run save = [](CQuorvixDocument& d) { d.SetModified(false); };
    const Run ink = [](CQuorvixDocument& d) { ASSERT_EQ(d.Apply(EditOf(EditKind::Ink)), EditOutcome::Applied); };
    struct Step {
        const char* what;
        Run run;
        bool modified;
    };
    const Step steps[] = {
        {"ink", ink, true},
        {"undo to the document as opened", undo, false},
        {"redo the ink", redo, true},
        {"save with the ink", save, false},
        {"undo past the save", undo, true},
        {"redo back to the saved state", redo, false},
        {"more ink", ink, true},
        {"back to the saved state", undo, false},
        {"back to the opened state", undo, true},
        {"save after an undo", save, false},
        {"redo to the ink saved before", redo, true},
        {"all the way back", [](CQuorvixDocument& d) { ASSERT_TRUE(d.UndoToOldest()); }, false},
        // The picture keeps a snapshot without its export: nothing changed.
        {"a picture without its export",
         [](CQuorvixDocument& d) {
             dynamic_cast<FakeSigningLibrary&>(d.SigningLibrary()).missing.insert("InsertImage");
             ASSERT_EQ(d.Apply(EditOf(EditKind::Picture)), EditOutcome::Skipped);
         },
         false},
        // The history is a time line: Undo goes to the ink undone last.
        {"undo across it", undo, true},
        {"redo it", redo, false},
        {"a protection", [](CQuorvixDocument& d) { ASSERT_EQ(d.Protect(""), EditOutcome::Applied); }, true},
        {"told modified by a command", [](CQuorvixDocument& d) { d.SetModified(true); }, true},
        {"then no state is the saved one", undo, true},
    };
    EXPECT_FALSE(f.document.IsModified());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run(f.document);
        EXPECT_EQ(f.document.IsModified(), step.modified);
    }
}

// "Signed" is what the working copy holds now: a signature undone is not in
// it, and the offer to protect a signed document must not be made for it.
TEST(QuorvixDocument, TheSignedFlagFollowsTheWorkingCopyThroughUndoAndRedo)
{
    DocumentFixture f;
    ASSERT_EQ(f.document.Apply(EditOf(EditKind::Ink)), EditOutcome::Applied);
    ASSERT_EQ(f.document.Apply(EditOf(EditKind::Signature)), EditOutcome::Applied);
    ASSERT_EQ(f.document.Apply(EditOf(EditKind::Text)), EditOutcome::Applied);
    EXPECT_TRUE(f.document.IsSigned());

    struct Step {
        const char* what;
        std::function<bool(CQuorvixDocument&)> run;
        bool isSigned;
    };
    const Step steps[] = {
        {"undo the text", [](CQuorvixDocument& d) { return d.Undo(); }, true},
        {"undo the signature", [](CQuorvixDocument& d) { return d.Undo(); }, false},
        {"redo the signature", [](CQuorvixDocument& d) { return d.Redo(); }, true},
        {"back to the document as opened", [](CQuorvixDocument& d) { return d.UndoToOldest(); }, false},
        {"redo the ink", [](CQuorvixDocument& d) { return d.Redo(); }, false},
        {"redo the signature again", [](CQuorvixDocument& d) { return d.Redo(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(step.run(f.document));
        EXPECT_EQ(f.document.IsSigned(), step.isSigned);
    }
    // An undone signature followed by another edit leaves that edit unsigned.
    ASSERT_TRUE(f.document.Undo());
    ASSERT_EQ(f.document.Apply(EditOf(EditKind::Picture)), EditOutcome::Applied);
    EXPECT_FALSE(f.document.IsSigned());
}

TEST(QuorvixDocument, UndoAndRedoRestoreEveryStateExactlyAfterFurtherEdits)
{
    DocumentFixture f;
    auto working = [&] { return ReadFile(f.document.GetWorkingCopy()); };
    // Each edit of the fake appends a line, so every state differs.
    std::vector<QByteArray> states{working()};
    for (EditKind kind : {EditKind::Ink, EditKind::Text, EditKind::Picture}) {
        ASSERT_EQ(f.document.Apply(EditOf(kind)), EditOutcome::Applied);
        states.push_back(working());
    }
    // Back two states, then a further edit: the history is a time line, and
    // no snapshot has followed the working copy since it was taken.
    ASSERT_TRUE(f.document.Undo());
    ASSERT_TRUE(f.document.Undo());
    EXPECT_EQ(working(), states[1]);
    ASSERT_EQ(f.document.Apply(EditOf(EditKind::Ink)), EditOutcome::Applied);
    states.push_back(working());
    EXPECT_NE(states[4], states[2]);
    const int expectedBack[] = {3, 2, 1, 0};
    for (int state : expectedBack) {
        ASSERT_TRUE(f.document.Undo());
        EXPECT_EQ(working(), states[state]) << state;
    }
    for (int state = 1; state <= 4; ++state) {
        ASSERT_TRUE(f.document.Redo());
        EXPECT_EQ(working(), states[state]) << state;
    }
}

TEST(QuorvixDocument, UndoToOldestGoesBackToTheOpenedDocumentOnlyWhenItCan)
{
    DocumentFixture f;
    EXPECT_FALSE(f.document.UndoToOldest());
    for (int i = 0; i < 3; ++i) ASSERT_EQ(f.document.Apply(EditOf(EditKind::Ink)), EditOutcome::Applied);
    const QByteArray edited = ReadFile(f.document.GetWorkingCopy());

    // The oldest snapshot gone: the working copy and the history stay.
    const QString oldest = f.document.History().GetAt(0);
    const QByteArray kept = ReadFile(oldest);
    ASSERT_TRUE(QFile::remove(oldest));
    EXPECT_FALSE(f.document.UndoToOldest());
    EXPECT_EQ(ReadFile(f.document.GetWorkingCopy()), edited);
    EXPECT_EQ(f.document.History().GetCursor(), 3);

    WriteFile(oldest, kept);
    EXPECT_TRUE(f.document.UndoToOldest());
    EXPECT_EQ(ReadFile(f.document.GetWorkingCopy()), kOpened);
    EXPECT_EQ(f.document.History().GetCursor(), 0);
    EXPECT_TRUE(f.document.History().CanRedo());
}

TEST(QuorvixDocument, OpeningKeepsTheCheckedReadingForTheViewAndItStaysWithTheDocumentAsOpened)
{
    TestFolder dir;
    RecordingDocumentMessages messages;
    CQuorvixDocument document(messages, dir.QPath());
    fixtures::FixtureSpec three;
    three.pages = std::vector<fixtures::FixturePage>(3);
    three.pages[2].media = {0, 0, 300, 400};
    fixtures::WritePdf(dir.Path("three.pdf"), three);
    fixtures::WritePdf(dir.Path("one.pdf"), fixtures::FixtureSpec{});

    ASSERT_TRUE(document.Open(dir.QPath("three.pdf")));
    const std::shared_ptr<pageview::PageDocument> opened = document.TakeOpenedDocument();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(document.TakeOpenedDocument());
    // The checked copy became the working copy by a rename; an edit then
    // renames another file over it. The reading goes on with what it checked.
    ASSERT_TRUE(quorvix::CopyFileReplacing(dir.QPath("one.pdf"), document.GetWorkingCopy()));
    EXPECT_EQ(opened->PageCount(), 3);
    EXPECT_EQ(opened->PageSizePoints(2), QSizeF(300, 400));
    const QImage last = opened->Render(2, 72);
    ASSERT_FALSE(last.isNull());
    EXPECT_EQ(last.size(), QSize(300, 400));

    // An opening that fails, or that another check decided, leaves none.
    ASSERT_TRUE(document.Open(dir.QPath("three.pdf")));
    WriteFile(dir.QPath("notes.pdf"), "Meeting notes, not a PDF document at all.\n");
    EXPECT_FALSE(document.Open(dir.QPath("notes.pdf")));
    EXPECT_EQ(document.GetOpenError(), quorvix::OutsideFileError::NotPdf);
    EXPECT_FALSE(document.TakeOpenedDocument());
    document.SetDocumentCheck([](const QString&) { return quorvix::OutsideFileError::None; });
    ASSERT_TRUE(document.OpenByName(dir.QPath("three.pdf")));
    EXPECT_FALSE(document.TakeOpenedDocument());
}

TEST(QuorvixDocument, AnOpeningCopiedAfterShowingNeverMixesWithTheDocumentBefore)
{
    DocumentFixture f;
    ASSERT_EQ(f.document.Apply(EditOf(EditKind::Ink)), EditOutcome::Applied);
    WriteFile(f.dir.QPath("next.pdf"), "%PDF-1.4 next\n");
    ASSERT_TRUE(f.document.Open(f.dir.QPath("next.pdf"), CQuorvixDocument::OpeningCopy::AfterShowing));
    EXPECT_TRUE(f.document.IsOpeningWaiting());
    EXPECT_EQ(f.document.GetOriginalPath(), f.dir.QPath("next.pdf"));

    // Undo before the copy is made must not bring the document before back
    // into the new one's working copy.
    EXPECT_FALSE(f.document.Undo());
    EXPECT_FALSE(f.document.IsOpeningWaiting());
    EXPECT_EQ(ReadFile(f.document.GetWorkingCopy()), "%PDF-1.4 next\n");
    EXPECT_EQ(f.document.History().GetSize(), 1);
    EXPECT_TRUE(f.document.FinishOpening());

    // An edit before the copy works on the new document as opened.
    ASSERT_TRUE(f.document.Open(f.dir.QPath("opened.pdf"), CQuorvixDocument::OpeningCopy::AfterShowing));
    ASSERT_EQ(f.document.Apply(EditOf(EditKind::Text)), EditOutcome::Applied);
    EXPECT_EQ(f.document.History().GetSize(), 2);
    EXPECT_TRUE(f.document.Undo());
    EXPECT_EQ(ReadFile(f.document.GetWorkingCopy()), kOpened);
}

TEST(QuorvixDocument, ADocumentShownWhoseCopyFailsIsClosed)
{
    DocumentFixture f;
    WriteFile(f.dir.QPath("next.pdf"), QByteArray(1 << 17, 'n'));
    ASSERT_TRUE(f.document.OpenByName(f.dir.QPath("next.pdf"), CQuorvixDocument::OpeningCopy::AfterShowing));
    bool finished = true;
    {
        const FileSizeLimit full(1 << 16);
        ASSERT_TRUE(full.IsSet());
        finished = f.document.FinishOpening();
    }
    EXPECT_FALSE(finished);
    EXPECT_EQ(f.document.GetOpenError(), quorvix::OutsideFileError::Unreadable);
    // Neither the document before nor a part of the new one stays to be
    // worked on.
    EXPECT_FALSE(f.document.HasWorkingCopy());
    EXPECT_FALSE(f.document.History().CanUndo());
    EXPECT_EQ(f.document.History().GetSize(), 0);
    EXPECT_TRUE(f.document.FinishOpening());
}

TEST(QuorvixDocument, TheDocumentNamedAtStartIsReadAheadAndShownFromThatReading)
{
    TestFolder dir;
    fixtures::FixtureSpec two;
    two.pages = std::vector<fixtures::FixturePage>(2);
    fixtures::WritePdf(dir.Path("named.pdf"), two);
    const QByteArray name = QFile::encodeName(dir.QPath("named.pdf"));
    char program[] = "quorvix";
    char option[] = "-style";
    char* argv[] = {program, option, const_cast<char*>(name.constData()), nullptr};
    constexpr double kDpi = 96;

    RecordingDocumentMessages messages;
    {
        quorvix::CReadAheadScope scope(3, argv, kDpi);
        CQuorvixDocument document(messages, dir.QPath());
        ASSERT_TRUE(document.OpenByName(dir.QPath("named.pdf"), CQuorvixDocument::OpeningCopy::AfterShowing));
        const std::shared_ptr<pageview::PageDocument> opened = document.TakeOpenedDocument();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->PageCount(), 2);
        // The first page comes rendered at the size the view starts at.
        const QImage kept = opened->TakeKeptRendering(0, kDpi);
        EXPECT_EQ(kept, opened->Render(0, kDpi));
        EXPECT_TRUE(opened->TakeKeptRendering(0, kDpi).isNull());
        EXPECT_TRUE(document.FinishOpening());
        EXPECT_EQ(ReadFile(document.GetWorkingCopy()), ReadFile(dir.QPath("named.pdf")));
        // Only the first opening, of that very name, takes it.
        EXPECT_FALSE(quorvix::TakeReadAhead(dir.QPath("named.pdf")));
    }
    {
        quorvix::CReadAheadScope scope(3, argv, kDpi);
        EXPECT_FALSE(quorvix::TakeReadAhead(dir.QPath("other.pdf")));
        EXPECT_FALSE(quorvix::TakeReadAhead(dir.QPath("named.pdf")));
    }
    EXPECT_FALSE(quorvix::TakeReadAhead(dir.QPath("named.pdf")));
}

// A save over a document that a killed run left half-written beside it goes
// when the document is opened again, however it is opened; the new file of
// another document's save stays.
TEST(QuorvixDocument, OpeningRemovesWhatAKilledSaveOfItLeftBesideIt)
{
    struct Case {
        const char* what;
        bool readAhead;  // the document named at start
    };
    const Case cases[] = {{"File Open", false}, {"the document named at start", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder dir;
        fixtures::WritePdf(dir.Path("named.pdf"), fixtures::FixtureSpec());
        const QString leftover = dir.QPath(".replacing-3b9a0cb6-0123456789ab");  // of named.pdf
        const QString another = dir.QPath(".replacing-827eb0c0-0123456789ab");   // of next.pdf
        WriteFile(leftover, "half a save");
        WriteFile(another, "half a save");
        const QByteArray name = QFile::encodeName(dir.QPath("named.pdf"));
        char program[] = "quorvix";
        char* argv[] = {program, const_cast<char*>(name.constData()), nullptr};

        RecordingDocumentMessages messages;
        std::optional<quorvix::CReadAheadScope> scope;
        if (c.readAhead) scope.emplace(2, argv, 96.0);
        CQuorvixDocument document(messages, dir.QPath());
        ASSERT_TRUE(c.readAhead ? document.OpenByName(dir.QPath("named.pdf")) : document.Open(dir.QPath("named.pdf")));
        EXPECT_FALSE(QFileInfo::exists(leftover));
        EXPECT_TRUE(QFileInfo::exists(another));
    }
}
