// The undo history: snapshots of the working copy, the cursor, the limit of
// fifty, and the files it owns.
#include "DocHistory.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <sys/stat.h>

namespace {

// The history and the working copy it snapshots, side by side in one folder.
struct HistoryFixture {
    TestFolder dir;
    QString working = dir.QPath("working.pdf");
    CDocHistory history{dir.QPath("snapshots")};
    HistoryFixture() { QDir().mkpath(dir.QPath("snapshots")); }
    // The working copy is replaced as every writer of it replaces it: a new
    // file renamed over the old name, never a write in place.
    void Replace(const QByteArray& state)
    {
        QSaveFile out(working);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(state);
        ASSERT_TRUE(out.commit());
    }
    void Edit(const QByteArray& state)
    {
        Replace(state);
        history.Push(working);
    }
    int SnapshotFiles() const { return static_cast<int>(QDir(dir.QPath("snapshots")).entryList(QDir::Files).size()); }
};

}  // namespace

TEST(DocHistory, StepsBackAndForthThroughTheStates)
{
    HistoryFixture f;
    EXPECT_FALSE(f.history.CanUndo());
    EXPECT_FALSE(f.history.CanRedo());
    EXPECT_EQ(f.history.Undo(), "");
    EXPECT_EQ(f.history.Redo(), "");
    f.Edit("opened");
    f.Edit("edited");
    EXPECT_TRUE(f.history.CanUndo());
    EXPECT_FALSE(f.history.CanRedo());
    EXPECT_EQ(ReadFile(f.history.PeekUndo()), "opened");
    EXPECT_EQ(f.history.GetCursor(), 1);  // peeking does not move
    EXPECT_EQ(ReadFile(f.history.Undo()), "opened");
    EXPECT_FALSE(f.history.CanUndo());
    EXPECT_TRUE(f.history.CanRedo());
    // Past the oldest the cursor stays and the oldest comes back.
    EXPECT_EQ(ReadFile(f.history.Undo()), "opened");
    EXPECT_EQ(f.history.GetCursor(), 0);
    EXPECT_EQ(ReadFile(f.history.Redo()), "edited");
    EXPECT_EQ(f.history.Redo(), "");
    EXPECT_EQ(f.history.GetCursor(), 1);
}

TEST(DocHistory, KeepsTheLatestFiftyAndDeletesTheOldestFile)
{
    HistoryFixture f;
    for (int i = 0; i < 51; ++i) f.Edit("state " + QByteArray::number(i));
    EXPECT_EQ(f.history.GetSize(), CDocHistory::kMaxSnapshots);
    EXPECT_EQ(f.SnapshotFiles(), 50);
    EXPECT_EQ(ReadFile(f.history.GetAt(0)), "state 1");
    int steps = 0;
    while (f.history.CanUndo()) {
        f.history.Undo();
        ++steps;
    }
    EXPECT_EQ(steps, 49);
    EXPECT_EQ(ReadFile(f.history.Undo()), "state 1");
}

TEST(DocHistory, EachSnapshotKeepsItsStateAlsoWhenTheOldestGo)
{
    HistoryFixture f;
    EXPECT_FALSE(f.history.GetCurrentState().m_bSigned);
    // Every third state signed, every fifth protected by the program.
    auto stateOf = [](int i) {
        SnapshotState state;
        state.m_bSigned = i % 3 == 0;
        if (i % 5 == 0) state.m_protection = true;
        return state;
    };
    for (int i = 0; i < 53; ++i) {
        f.Replace(QByteArray::number(i));
        ASSERT_TRUE(f.history.Push(f.working, stateOf(i)));
    }
    for (int i = 52;; --i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(ReadFile(f.history.GetAt(f.history.GetCursor())), QByteArray::number(i));
        EXPECT_EQ(f.history.GetCurrentState().m_bSigned, stateOf(i).m_bSigned);
        EXPECT_EQ(f.history.GetCurrentState().m_protection, stateOf(i).m_protection);
        if (!f.history.CanUndo()) break;
        f.history.Undo();
    }
    f.history.Clear();
    EXPECT_FALSE(f.history.GetCurrentState().m_bSigned);
}

TEST(DocHistory, ANewEditAfterUndoAppendsSoUndoReturnsToTheUndoneState)
{
    // The redo branch is kept: the history is a time line, not a tree.
    HistoryFixture f;
    f.Edit("A");
    f.Edit("B");
    f.Replace(ReadFile(f.history.Undo()));
    f.Edit("C");
    EXPECT_EQ(f.history.GetSize(), 3);
    EXPECT_FALSE(f.history.CanRedo());
    EXPECT_EQ(ReadFile(f.history.Undo()), "B");
    EXPECT_EQ(ReadFile(f.history.Undo()), "A");
}

TEST(DocHistory, AFailedSnapshotChangesNothing)
{
    HistoryFixture f;
    f.Edit("A");
    EXPECT_FALSE(f.history.Push(f.dir.QPath("gone.pdf")));
    EXPECT_EQ(f.history.GetSize(), 1);
    EXPECT_EQ(f.history.GetCursor(), 0);
    CDocHistory nowhere(f.dir.QPath("no such folder"));
    EXPECT_FALSE(nowhere.Push(f.working));
    EXPECT_EQ(nowhere.GetCursor(), -1);
}

TEST(DocHistory, SnapshotsInOneTickGetTheirOwnFilesAndNeverReplaceAStrangersFile)
{
    HistoryFixture f;
    // Files of another program that follow the same pattern, on every name
    // the next few ticks could give.
    const QString folder = f.dir.QPath("snapshots/");
    f.Edit("first");
    const QString first = f.history.GetAt(0);
    const uint32_t tick = QFileInfo(first).baseName().toUInt(nullptr, 16);
    for (uint32_t t = tick + 1; t < tick + 40; ++t)
        WriteFile(folder + QStringLiteral("%1").arg(t, 8, 16, QChar('0')).toUpper() + ".tmp", "stranger");
    for (int i = 0; i < 5; ++i) f.Edit("again " + QByteArray::number(i));
    EXPECT_EQ(f.history.GetSize(), 6);
    QSet<QString> names;
    for (int i = 0; i < f.history.GetSize(); ++i) {
        names.insert(f.history.GetAt(i));
        EXPECT_TRUE(QFileInfo(f.history.GetAt(i)).fileName().contains(QRegularExpression("^[0-9A-F]{8}\\.tmp$")));
    }
    EXPECT_EQ(names.size(), 6);
    EXPECT_EQ(ReadFile(f.history.GetAt(5)), "again 4");
    int strangers = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (ReadFile(folder + name) == "stranger") ++strangers;
    EXPECT_EQ(strangers, 39);
}

TEST(DocHistory, SnapshotsShareTheWorkingCopysBytesAndKeepTheirState)
{
    HistoryFixture f;
    auto inode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const QByteArray states[] = {"A", "B", "C"};
    for (const QByteArray& state : states) {
        f.Edit(state);
        // A link, not a copy: the same file as the working copy just pushed.
        EXPECT_EQ(inode(f.history.GetAt(f.history.GetSize() - 1)), inode(f.working));
    }
    f.Replace("D");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(f.history.GetAt(i)), states[i]) << i;
    EXPECT_EQ(ReadFile(f.working), "D");

    // Where no link can be made (here: the file pushed is a symbolic link),
    // the snapshot is a copy of what it names.
    const QString pointer = f.dir.QPath("pointer.pdf");
    ASSERT_TRUE(QFile::link(f.working, pointer));
    ASSERT_TRUE(f.history.Push(pointer));
    const QString copied = f.history.GetAt(3);
    EXPECT_FALSE(QFileInfo(copied).isSymLink());
    EXPECT_NE(inode(copied), inode(f.working));
    EXPECT_EQ(ReadFile(copied), "D");
}

TEST(DocHistory, ClearingAndDestroyingDeleteTheSnapshots)
{
    HistoryFixture f;
    f.Edit("A");
    f.Edit("B");
    f.history.Clear();
    EXPECT_EQ(f.history.GetCursor(), -1);
    EXPECT_EQ(f.SnapshotFiles(), 0);
    EXPECT_FALSE(f.history.CanUndo());
    {
        CDocHistory scoped(f.dir.QPath("snapshots"));
        scoped.Push(f.working);
        EXPECT_EQ(f.SnapshotFiles(), 1);
    }
    EXPECT_EQ(f.SnapshotFiles(), 0);
}
