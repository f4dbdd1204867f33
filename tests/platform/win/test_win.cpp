/*
 * Tests the win seams on this platform: the message box seam, both through a recorder and through
 * the real Qt box, then the program folder, the private temporary folder and the end signals
 * during a save. The Qt box tests post a zero-delay timer before calling the blocking Show. The
 * timer fires inside the box's own modal loop, reads the box and clicks a button so Show can
 * return. The end-signal test starts the probe as a child with its own TMPDIR, reads the lines it
 * prints, and sends each SIGTERM only after the line it waits for.
 */
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "ProgramFolder.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(MessageBoxSeam, AnswerReceivesTextCaptionAndButtons)
{
    // The recorder answers each call with IDNO and keeps every request, so the call below returns
    // that answer and leaves one request to inspect.
    MessageBoxRecorder boxes(win::IDNO);
    const int result = win::MessageBox(nullptr, "Save?", "Quorvix", win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    const win::MessageBoxRequest& seen = boxes.Asked().front();

    EXPECT_EQ(result, win::IDNO);
    EXPECT_EQ(seen.text, "Save?");
    EXPECT_EQ(seen.caption, "Quorvix");
    // Buttons and icon share one flags word, and each mask picks out its own field, so a wrong
    // icon cannot hide a right button set.
    EXPECT_EQ(seen.flags & win::MB_TYPEMASK, win::MB_YESNOCANCEL);
    EXPECT_EQ(seen.flags & win::MB_ICONMASK, win::MB_ICONQUESTION);
}

TEST(MessageBoxSeam, ProductionBoxShowsMarkupAsTextAndCrLfAsOneBreak)
{
    // A date read from a document or a translated text may hold markup; the
    // box must show it, not render it.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    // A zero-delay timer fires only once an event loop runs, here the modal loop Show enters; the
    // lambda finds the open box as the active modal widget, reads it and clicks Ok so that Show
    // returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    const int result = win::IMessageBoxes::Production().Show(
        nullptr, {"Date: <b>1.1.2026</b>\r\nSignature 1:\n", "Quorvix", win::MB_OK | win::MB_ICONINFORMATION});
    EXPECT_EQ(result, win::IDOK);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, "Date: <b>1.1.2026</b>\nSignature 1:\n");
}

// A window manager cuts a title that is longer than its window, beside the
// window's icon and buttons; a box with a short text and a long title is
// made wide enough for the whole title.
TEST(MessageBoxSeam, ProductionBoxHasRoomForItsWholeTitle)
{
    // A long title, a mid-length one and a one-letter one, so the check holds both where the title
    // decides the width and where the text does.
    const QString titles[] = {"Speichern unter bestätigen", "Confirm Save As", "Q"};
    for (const QString& title : titles) {
        int width = 0;
        int titleWidth = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The title is measured in a bold form of the box's font.
            QFont bold = box->font();
            bold.setBold(true);
            titleWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
            width = box->width();
            // Clicking No closes the YESNO box and lets Show return before the next title is
            // tried.
            box->button(QMessageBox::No)->click();
        });
        win::IMessageBoxes::Production().Show(nullptr, {"a.pdf exists.\nReplace it?", title, win::MB_YESNO});
        // Room for an icon and three buttons of a title bar besides the text.
        EXPECT_GE(width, titleWidth + 100) << title.toStdString();
    }
}

TEST(ProgramFolder, IsTheProgramsFolderUnlessOverridden)
{
    // With no override the result is the application's folder with a slash appended.
    EXPECT_EQ(win::ProgramFolder(), QCoreApplication::applicationDirPath() + '/');
    win::SetProgramFolderOverride("/some/where");
    EXPECT_EQ(win::ProgramFolder(), "/some/where/");
    // An empty override clears it, back to the application's folder.
    win::SetProgramFolderOverride({});
    EXPECT_EQ(win::ProgramFolder(), QCoreApplication::applicationDirPath() + '/');
}

TEST(TempFolder, IsOnePrivateFolderPerProcess)
{
    const QString folder = win::TempFolder();
    ASSERT_FALSE(folder.isEmpty());
    // A second call returns the same path, so the folder is made once per process, not once per
    // call.
    EXPECT_EQ(folder, win::TempFolder());
    EXPECT_TRUE(folder.endsWith('/'));
    struct stat st {};
    ASSERT_EQ(stat(folder.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(TempFolder, OnlyFoldersWhoseLockIsFreeAreRemoved)
{
    QTemporaryDir parent;
    const QString p = parent.path() + '/';
    // Each fake folder holds a file and, when asked, an empty .lock file; a folder without one
    // stands for a process that has not yet made its lock.
    auto makeFolder = [&](const QString& name, bool withLock) {
        QDir().mkpath(p + name);
        QFile(p + name + "/tp0101.pdf").open(QIODevice::WriteOnly);
        if (withLock) QFile(p + name + "/.lock").open(QIODevice::WriteOnly);
    };
    makeFolder("quorvix-killed", true);
    makeFolder("quorvix-live", true);
    makeFolder("quorvix-starting", false);  // a lock not yet made
    makeFolder("elsewhere-killed", true);   // not one of ours
    makeFolder("target", true);
    // A link with our prefix points at target, whose file must survive, so the sweep must not
    // follow the link.
    ASSERT_EQ(::symlink((p + "target").toLocal8Bit().constData(), (p + "quorvix-link").toLocal8Bit().constData()), 0);
    const int held = ::open((p + "quorvix-live/.lock").toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // An exclusive flock on the live folder's lock stands for a running process; the killed
    // folder's lock exists but is not held, and that alone sets it apart.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    win::RemoveAbandonedTempFolders(parent.path());
    ::close(held);

    // Only quorvix-killed is gone: the unlocked, the held, the foreign and the linked entries all
    // stay.
    EXPECT_EQ(QDir(p).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"elsewhere-killed", "quorvix-link", "quorvix-live", "quorvix-starting", "target"}));
    EXPECT_TRUE(QFileInfo::exists(p + "target/tp0101.pdf"));
    // This process's own folder holds its lock too.
    win::RemoveAbandonedTempFolders(QDir::tempPath());
    // The sweep over the real temp folder must spare this process's own folder, whose lock is
    // held.
    EXPECT_TRUE(QFileInfo(win::TempFolder()).isDir());
}

// A save is in progress when the program is asked to end: the document keeps
// its old bytes or takes the whole new ones, and nothing of the save or of
// the program's private folder stays behind.
TEST(EndSignals, ASaveAskedToEndLeavesNothingBehind)
{
    // requests counts the SIGTERMs sent; document is the expected old content, or null when the
    // save must have completed.
    struct Case {
        const char* what;
        int requests;
        bool finishes;  // the save goes on after the first signal
        const char* document;
    };
    const Case cases[] = {
        {"asked twice, in the middle of the copy", 2, false, "old"},
        {"asked once: the save ends first", 1, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own work tree and a private TMPDIR, so the probe's private folder
        // lands where the test can check it.
        QTemporaryDir work;
        const QString documents = work.path() + "/documents";
        const QString temp = work.path() + "/tmp";
        ASSERT_TRUE(QDir().mkpath(documents) && QDir().mkpath(temp));
        const QString document = documents + "/doc.pdf";
        {
            QFile old(document);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", temp);
        probe.setProcessEnvironment(environment);
        QStringList arguments{document};
        if (c.finishes) arguments << "finish";
        probe.start(QUORVIX_END_SIGNALS_PROBE, arguments);
        ASSERT_TRUE(probe.waitForStarted());
        const auto nextLine = [&probe] {
            // Waits up to ten seconds per read for a whole line; on a timeout readLine returns
            // whatever is there, perhaps nothing, and the checks that follow fail.
            while (!probe.canReadLine() && probe.waitForReadyRead(10000)) {
            }
            return QString::fromLocal8Bit(probe.readLine()).trimmed();
        };
        const QString privateFolder = nextLine();
        ASSERT_TRUE(privateFolder.startsWith(temp)) << privateFolder.toStdString();
        ASSERT_TRUE(QFileInfo(privateFolder).isDir());
        // While the save is half-written the folder holds the old document plus one file of the
        // save in progress.
        ASSERT_EQ(QDir(documents).entryList(QDir::Files | QDir::Hidden).size(), 2);

        for (int i = 0; i < c.requests; ++i) {
            ASSERT_EQ(::kill(probe.processId(), SIGTERM), 0);
            // Every request but the last in a case that does not finish is answered by an asked
            // line, and that line is awaited so that two signals are never sent together; the last
            // such request ends the probe, so nothing is read after it.
            if (i + 1 < c.requests || c.finishes) {
                ASSERT_EQ(nextLine(), "asked");
            }
        }
        ASSERT_TRUE(probe.waitForFinished(10000));
        if (c.finishes) {
            EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(probe.exitCode(), 0);
        } else {
            // The second request ended the probe before the save went on.
            EXPECT_EQ(probe.exitStatus(), QProcess::CrashExit);
        }

        // Either way only the document is left in its folder, with no piece of the save beside it.
        EXPECT_EQ(QDir(documents).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"doc.pdf"});
        QFile result(document);
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        const QByteArray bytes = result.readAll();
        // A null expected content means the save finished: two writes of 1 << 20 bytes, that is 2
        // << 20 bytes of n.
        if (c.document)
            EXPECT_EQ(bytes, QByteArray(c.document));
        else
            EXPECT_EQ(bytes, QByteArray(2 << 20, 'n'));
        // The private folder the probe printed must also be gone after either ending.
        EXPECT_FALSE(QFileInfo::exists(privateFolder));
    }
}
