// Opening, editing and saving with the real signing library on a generated
// document, the program without the library, and what the program's exit
// leaves behind.
#include "BrowseDialog.h"
#include "ChildView.h"
#include "ChooserAnswerer.h"
#include "DocumentAuthor.h"
#include "FileSizeLimit.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "PdfFixtures.h"
#include "ProgramFolder.h"
#include "TestFolder.h"
#include "VarnodocLibrary.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QSettings>

#include <sys/types.h>
#include <unistd.h>
#include <csignal>

#include <optional>

namespace {

// The library's version rewrite, called on the module the program loads.
SigningInt RewriteVersion(const QString& in, const QString& out, const char* version)
{
    // The module is looked up in ProgramDir() under the library's file name; if that file is
    // missing, cannot be loaded or lacks the export, resolve gives null.
    QLibrary module(QString::fromStdString(ProgramDir()) + "/" + CVarnodocLibrary::kFileName);
    using Rewrite = int (*)(const char*, const char*, const char*);
    // The cast fixes the call as three UTF-8 C strings in and an int out.
    const auto rewrite = reinterpret_cast<Rewrite>(module.resolve("ChangeVersion"));
    // No function means no value at all rather than an int code, so a caller can tell "nothing to
    // call" from a return value.
    if (!rewrite) return std::nullopt;
    // The QByteArray temporaries from toUtf8 live until the full expression ends, so the three
    // pointers stay valid for the whole rewrite.
    return rewrite(in.toUtf8().constData(), out.toUtf8().constData(), version);
}

// Each test starts from cleared settings and a fresh two-page contract.pdf in its own folder.
// Every file chooser gets `answer`, and every message box has its text collected in `boxes` and is
// answered OK, so a test can assert that no box came up at all.
class OpenSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings are cleared on both sides of each test, so a stored setting from one test
        // cannot steer the next.
        QSettings("Zelvoran", "Quorvix").clear();
        document = folder.QPath("contract.pdf");
        fixtures::FixtureSpec spec;
        spec.pages.resize(2);
        // Two pages, so the page count of 2 checked after open, edit and save shows the document
        // came through whole.
        fixtures::WritePdf(document.toStdString(), spec);
    }
    void TearDown() override
    {
        // The override goes back to empty so a later test does not keep looking in a TestFolder
        // that is already gone.
        win::SetProgramFolderOverride({});
        QSettings("Zelvoran", "Quorvix").clear();
    }

    // One edit through the document's edit path, shown as the view shows it.
    EditOutcome Apply(CChildView& view, const EditWrite& write)
    {
        // The edit is always of the text kind; only the write function varies between callers.
        DocumentEdit edit;
        edit.m_kind = EditKind::Text;
        edit.m_write = write;
        const EditOutcome result = view.Document().Apply(edit);
        // Only an Applied outcome redraws, so NoLibrary or a failure leaves the screen as it was.
        if (result == EditOutcome::Applied) view.Redisplay();
        return result;
    }
    EditOutcome AddText(CChildView& view)
    {
        return Apply(view, [](CSigningLibrary& library, const QString& in, const QString& out) {
            // The same fixed arguments are used on every call, so each AddText makes the same edit
            // from the working copy into the output path.
            return library.InsertText(in, out, 20, 20, 120, 40, "Arial", 14, 1, 0, 0x0000FF, 1, "Approved",
                                      quorvix::kDocumentAuthor);
        });
    }

    // The program with its temporary, settings and runtime folders in the
    // test's folder.
    void StartProbe(QProcess& program, const QStringList& args,
                    const QString& executable = QStringLiteral(QUORVIX_TEST_DIR "/quorvix_exit_probe"))
    {
        // The folder must exist before the child is told to use it as TMPDIR; LeftInTmp lists it
        // afterwards.
        QDir().mkpath(folder.QPath("tmp"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Temporary, config and runtime folders all point into the test folder, so whatever the
        // child leaves lands where the test can see it and not in the user's home.
        env.insert("TMPDIR", folder.QPath("tmp"));
        env.insert("XDG_CONFIG_HOME", folder.QPath("config"));
        env.insert("XDG_RUNTIME_DIR", folder.QPath("runtime"));
        // Offscreen lets the child build its window without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(executable, args);
    }
    // A program that stays, asking about its modified document; returns its
    // private folder once the question is open.
    QString StartStaying(QProcess& program)
    {
        // The probe prints its folder line first and "asking" once its question is open; the loop
        // below reads until then.
        StartProbe(program, {"--stay", document});
        QByteArray said;
        while (!said.contains("asking\n") && program.waitForReadyRead(30000)) said += program.readAllStandardOutput();
        // If 30 seconds pass with no new output the loop stops, and this expectation fails showing
        // what was read so far.
        EXPECT_TRUE(said.contains("asking\n")) << said.toStdString();
        // The first line reads "folder <path>"; the path must lie under the test's tmp, and
        // section takes the field after the first space.
        const QString folderLine = QString::fromUtf8(said).split('\n').value(0);
        EXPECT_TRUE(folderLine.startsWith("folder " + folder.QPath("tmp/")));
        return folderLine.section(' ', 1);
    }
    QStringList LeftInTmp() const
    {
        // Hidden entries are listed too, so dot files such as a lock file count as left behind.
        return QDir(folder.QPath("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TestFolder folder;
    QString document;
    // The chooser answers every request, Open and Save alike, with this value.
    std::optional<QString> answer;
    QStringList boxes;
    ChooserAnswerer chooser{[this](const quorvix::BrowseRequest&) { return answer; }};
    MessageBoxRecorder boxRecorder{[this](const win::MessageBoxRequest& request) {
        boxes.push_back(request.text);
        // Each box is answered OK whatever it asks; the tests check its text, not a choice.
        return win::IDOK;
    }};
};

}  // namespace

TEST_F(OpenSaveTest, OpensEditsSavesAndUndoesWithTheRealLibrary)
{
    // The real program folder, so the signing library is found for the edits below.
    win::SetProgramFolderOverride(QString::fromStdString(ProgramDir()));
    CChildView view;
    answer = document;
    view.OnCmdMsg(ID_FILE_OPEN);
    ASSERT_EQ(view.GetPageCount(), 2);
    const QByteArray opened = ReadFile(view.Document().GetWorkingCopy());
    // Right after open, the working copy holds the opened file's bytes exactly.
    EXPECT_EQ(opened, ReadFile(document));

    ASSERT_EQ(AddText(view), EditOutcome::Applied);
    // A rewrite of the whole document records as a text edit does.
    const auto rewritten = Apply(
        view, [](CSigningLibrary&, const QString& in, const QString& out) { return RewriteVersion(in, out, "1.7"); });
    // The rewrite goes through the same Apply path as AddText and must come out Applied too.
    ASSERT_EQ(rewritten, EditOutcome::Applied);
    // After the last edit, the working copy and the output copy hold the same bytes.
    EXPECT_EQ(ReadFile(view.Document().GetWorkingCopy()), ReadFile(view.Document().GetOutputCopy()));
    EXPECT_EQ(fixtures::QpdfCheck(view.Document().GetWorkingCopy().toStdString()), "");
    EXPECT_EQ(view.GetPageCount(), 2);

    answer = folder.QPath("signed.pdf");
    view.OnCmdMsg(ID_FILE_SAVE_AS_PDF);
    // Saving clears the modified state.
    EXPECT_FALSE(view.Document().IsModified());
    const QByteArray saved = ReadFile(folder.QPath("signed.pdf"));
    EXPECT_EQ(saved, ReadFile(view.Document().GetWorkingCopy()));
    // The saved bytes differ from the opened ones, so the edits reached the saved file.
    EXPECT_NE(saved, opened);
    EXPECT_EQ(ReadFile(document), opened);  // the opened file is only read
    EXPECT_EQ(fixtures::ReadPdf(folder.Path("signed.pdf")).pages, 2);

    // Two undos, one for each edit, lead back to the opened bytes.
    view.OnCmdMsg(ID_EDIT_UNDO);
    view.OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(ReadFile(view.Document().GetWorkingCopy()), opened);

    // A new user's last step: the saved file opens again as it was saved.
    CChildView again;
    answer = folder.QPath("signed.pdf");
    again.OnCmdMsg(ID_FILE_OPEN);
    EXPECT_EQ(again.GetPageCount(), 2);
    EXPECT_EQ(ReadFile(again.Document().GetWorkingCopy()), saved);
    // No box came up at any step of the whole test.
    EXPECT_TRUE(boxes.isEmpty());
}

// File Open starts the next document in the hand tool, with its button
// pressed and no text selection, whatever view tool was in force.
TEST_F(OpenSaveTest, FileOpenStartsTheDocumentInTheHandTool)
{
    CChildView view;
    view.OpenDocument(document);
    // Each of the loupe and select tools is chosen first, then the same document is opened again
    // through the chooser.
    for (UINT tool : {ID_TOOL_LOUPE, ID_TOOL_SELECT}) {
        SCOPED_TRACE(tool);
        view.OnCmdMsg(tool);
        answer = document;
        view.OnCmdMsg(ID_FILE_OPEN);
        EXPECT_EQ(view.Tools().ToolMode(), CToolController::TOOL_HAND);
        EXPECT_FALSE(view.IsTextSelectionAllowed());
        // The hand button's state is read through the update handler; a check state that was never
        // set counts as not pressed.
        CCmdUI hand(ID_TOOL_HAND);
        view.OnUpdateCmdUI(hand);
        EXPECT_TRUE(hand.m_checked.value_or(false));
    }
}

TEST_F(OpenSaveTest, WithoutTheLibraryOpenAndSaveStillWorkAndTheLibraryIsFoundLater)
{
    // An empty folder as the program folder: no library can be found there.
    TestFolder programFolder;
    win::SetProgramFolderOverride(programFolder.QPath());
    CChildView view;
    view.OpenDocument(document);
    EXPECT_EQ(view.GetPageCount(), 2);
    // Without the library the edit reports NoLibrary and leaves the document unmodified.
    EXPECT_EQ(AddText(view), EditOutcome::NoLibrary);
    EXPECT_FALSE(view.Document().IsModified());
    answer = folder.QPath("copy.pdf");
    view.OnCmdMsg(ID_FILE_SAVE_AS_PDF);
    // With no edits the saved copy equals the original byte for byte.
    EXPECT_EQ(ReadFile(folder.QPath("copy.pdf")), ReadFile(document));
    EXPECT_TRUE(boxes.isEmpty());

    // Once the library file is put in place, the next edit finds it and applies, so an earlier
    // miss is not kept.
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString(ProgramDir()) + "/libvarnodoc.so", programFolder.QPath("libvarnodoc.so")));
    EXPECT_EQ(AddText(view), EditOutcome::Applied);
    EXPECT_TRUE(view.Document().IsModified());
}

// Whether the process has that very file mapped.
bool IsMapped(const QString& path)
{
    // Reads the process's mapping list and matches the path as a substring; a list that cannot be
    // opened counts as not mapped.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(path.toUtf8());
}

TEST_F(OpenSaveTest, TheLibraryIsReadAheadSilentlyAndTheFirstEditStillDecides)
{
    const QString library = QString::fromStdString(ProgramDir()) + "/libvarnodoc.so";
    struct Case {
        const char* name;
        std::optional<QByteArray> module;  // none: no library file at all
        bool loadedAhead;
        EditOutcome firstEdit;
    };
    // Three program folders: a copy of the real library, no file at all, and a file too short to
    // load as a library.
    const Case cases[] = {
        {"in place", ReadFile(library), true, EditOutcome::Applied},
        {"missing", std::nullopt, false, EditOutcome::NoLibrary},
        {"broken",
         QByteArray("\x7f"
                    "ELF but nothing more"),
         false, EditOutcome::NoLibrary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder programFolder;
        const QString module = programFolder.QPath("libvarnodoc.so");
        if (c.module) WriteFile(module, *c.module);
        win::SetProgramFolderOverride(programFolder.QPath());
        CChildView view;
        // The view is sized and shown so it actually draws and reaches idle.
        view.resize(600, 800);
        view.show();
        view.OpenDocument(document);
        // Both the open and the load ahead must be finished before the mapping is checked, or a
        // load still under way could be missed.
        ASSERT_TRUE(WaitWithEvents([&] { return view.IsIdle() && !view.Document().IsOpeningWaiting(); }));
        ASSERT_TRUE(WaitWithEvents([&] { return !view.Document().SigningLibrary().IsLoadingAhead(); }));
        // The canonical path is used because the mapping list names the resolved file, which can
        // differ from a path through a symbolic link.
        EXPECT_EQ(IsMapped(QFileInfo(programFolder.QPath()).canonicalFilePath() + "/libvarnodoc.so"), c.loadedAhead);
        EXPECT_TRUE(boxes.isEmpty());

        EXPECT_EQ(AddText(view), c.firstEdit);
        EXPECT_TRUE(boxes.isEmpty());
        // A load ahead that failed is not held against the library put in
        // place afterwards.
        if (c.firstEdit != EditOutcome::Applied) {
            // The broken or missing file is removed first, since QFile::copy does not overwrite an
            // existing file.
            QFile::remove(module);
            ASSERT_TRUE(QFile::copy(library, module));
            EXPECT_EQ(AddText(view), EditOutcome::Applied);
        }
    }
}

TEST_F(OpenSaveTest, ADocumentIsOnScreenBeforeItsWorkingCopyAndIsClosedWhenTheCopyFails)
{
    TestFolder programFolder;
    win::SetProgramFolderOverride(programFolder.QPath());
    const QString three = folder.QPath("three.pdf");
    fixtures::FixtureSpec spec;
    spec.pages.resize(3);
    fixtures::WritePdf(three.toStdString(), spec);
    const QByteArray original = ReadFile(three);
    CChildView view;
    view.resize(600, 800);
    view.show();
    // The page count is known while the working copy is still being made.
    view.OpenDocument(three);
    EXPECT_EQ(view.GetPageCount(), 3);
    EXPECT_TRUE(view.Document().IsOpeningWaiting());
    // The copy follows the first page on screen.
    ASSERT_TRUE(WaitWithEvents([&] { return !view.Document().IsOpeningWaiting(); }));
    EXPECT_EQ(ReadFile(view.Document().GetWorkingCopyName()), original);
    // The history holds one entry, the document as opened.
    EXPECT_EQ(view.Document().History().GetSize(), 1);
    EXPECT_TRUE(boxes.isEmpty());
    // Then the view reads the working copy: the file outside, written over
    // in place, no longer matters to what is shown.
    ASSERT_TRUE(WaitWithEvents([&] { return view.IsIdle(); }));
    {
        // The outside file is overwritten with zeros of the same size, so page 2 can only draw if
        // the view reads its working copy.
        QFile outside(three);
        ASSERT_TRUE(outside.open(QIODevice::ReadWrite));
        ASSERT_TRUE(outside.write(QByteArray(outside.size(), '\0')) == outside.size());
    }
    view.GotoPage(2);
    EXPECT_FALSE(view.PageBitmap().isNull());

    // A document whose copy cannot be written (a full disk) goes from the
    // screen with the reason; nothing of it or of the one before stays.
    QByteArray large = original;
    // 1 << 18 is 262144 bytes of newlines, more than the 131072-byte limit set below, so the
    // working copy cannot be written whole.
    large.append(QByteArray(1 << 18, '\n'));
    WriteFile(folder.QPath("large.pdf"), large);
    {
        // The size limit holds only inside this block.
        const FileSizeLimit full(1 << 17);
        ASSERT_TRUE(full.IsSet());
        view.OpenDocument(folder.QPath("large.pdf"));
        EXPECT_EQ(view.GetPageCount(), 3);
        ASSERT_TRUE(WaitWithEvents([&] { return !view.Document().IsOpeningWaiting(); }));
        // The result is not asserted here; the single box is checked right after.
        WaitWithEvents([&] { return !boxes.isEmpty(); });
    }
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("large.pdf")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains("the file cannot be read.")) << boxes[0].toStdString();
    // After the failed copy nothing is shown and there is neither a working copy nor undo history,
    // so the three-page document before is gone as well.
    EXPECT_EQ(view.GetPageCount(), 0);
    EXPECT_FALSE(view.Document().HasWorkingCopy());
    EXPECT_FALSE(view.Document().History().CanUndo());
}

TEST_F(OpenSaveTest, TheProgramLeavesNoTemporaryFileBehind)
{
    QProcess program;
    StartProbe(program, {document});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The probe prints its folder line and then four counts.
    ASSERT_EQ(lines.size(), 5) << lines.join('|').toStdString();
    const QString privateFolder = lines[0].section(' ', 1);
    EXPECT_TRUE(privateFolder.startsWith(folder.QPath("tmp/")));
    // One private folder, one working copy, two pages and one snapshot while it ran.
    EXPECT_EQ(lines.mid(1), (QStringList{"private 1", "working 1", "pages 2", "snapshots 1"}));
    EXPECT_FALSE(QFileInfo::exists(privateFolder));
    // Nothing at all is left in tmp, hidden and system entries included.
    EXPECT_TRUE(
        QDir(folder.QPath("tmp")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

TEST_F(OpenSaveTest, ASignalToEndClosesTheQuestionAndEndsInOrder)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QProcess program;
        const QString privateFolder = StartStaying(program);
        ASSERT_TRUE(QFileInfo(privateFolder).isDir());
        // The signal goes straight to the process; the normal exit with code 0 below shows the
        // program ended on its own instead of being ended by the signal.
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(LeftInTmp().isEmpty()) << LeftInTmp().join(' ').toStdString();
    }
}

TEST_F(OpenSaveTest, ASignalWhileTheProgramStartsEndsItInOrder)
{
    // A document that is no PDF: start-up stops in the box that says so,
    // with the window built and the private folder made.
    const QString notPdf = folder.QPath("notes.pdf");
    WriteFile(notPdf, "no document here\n");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QProcess program;
        StartProbe(program, {notPdf}, QStringLiteral(QUORVIX_PROGRAM));
        ASSERT_TRUE(program.waitForStarted(30000));
        // Something in tmp means the private folder exists, so the signal comes once start-up is
        // under way.
        ASSERT_TRUE(WaitFor([&] { return !LeftInTmp().isEmpty(); }));
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(LeftInTmp().isEmpty()) << LeftInTmp().join(' ').toStdString();
    }
}

TEST_F(OpenSaveTest, TheProgramMeetsAFileSizeLimitAsAFullDisk)
{
    // Its working copy can't be written whole: the program says so and goes
    // on, instead of being ended by the limit with its folder left behind.
    QByteArray large = ReadFile(document);
    large.append(QByteArray(1 << 18, '\n'));
    const QString largeDocument = folder.QPath("large.pdf");
    WriteFile(largeDocument, large);
    QProcess program;
    // The modifier runs in the child before the program starts, so the limit binds the program
    // only, not the test.
    program.setChildProcessModifier([] { FileSizeLimit::SetInChild(1 << 17); });
    StartProbe(program, {largeDocument}, QStringLiteral(QUORVIX_PROGRAM));
    ASSERT_TRUE(program.waitForStarted(30000));
    ASSERT_TRUE(WaitFor([&] { return !LeftInTmp().isEmpty(); }));
    // Still running after five seconds shows the limit did not end the program.
    ASSERT_FALSE(program.waitForFinished(5000))
        << "ended with status " << program.exitStatus() << ", code " << program.exitCode();
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(LeftInTmp().isEmpty()) << LeftInTmp().join(' ').toStdString();
}

TEST_F(OpenSaveTest, AFolderLeftByAKilledRunGoesAtTheNextStartWhileLiveOnesStay)
{
    QProcess live;
    const QString liveFolder = StartStaying(live);
    QProcess killed;
    const QString killedFolder = StartStaying(killed);
    // QProcess::kill ends the process at once, so its folder stays behind, as the next check
    // requires.
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(30000));
    ASSERT_TRUE(QFileInfo(killedFolder).isDir());
    // Another user's folder is never touched (only root can make one here).
    const QString othersFolder = folder.QPath("tmp/quorvix-others");
    QDir().mkpath(othersFolder);
    WriteFile(othersFolder + "/.lock", "");
    // Handing the folder to another owner succeeds only for root; otherwise the folder is removed
    // and the later check expects it gone.
    const bool haveOthers = ::chown(QFile::encodeName(othersFolder).constData(), 65534, 65534) == 0 &&
                            ::chown(QFile::encodeName(othersFolder + "/.lock").constData(), 65534, 65534) == 0;
    if (!haveOthers) QDir(othersFolder).removeRecursively();

    QProcess next;
    StartProbe(next, {document});
    ASSERT_TRUE(next.waitForFinished(60000));
    EXPECT_EQ(next.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(killedFolder));
    EXPECT_TRUE(QFileInfo(liveFolder).isDir());
    // The live run's lock sits beside its folder, at the folder's path with ".lock" added.
    EXPECT_TRUE(QFileInfo::exists(liveFolder + ".lock"));
    EXPECT_EQ(QFileInfo(othersFolder).isDir(), haveOthers);

    ::kill(static_cast<pid_t>(live.processId()), SIGTERM);
    ASSERT_TRUE(live.waitForFinished(30000));
    EXPECT_FALSE(QFileInfo::exists(liveFolder));
    QDir(othersFolder).removeRecursively();
    EXPECT_TRUE(LeftInTmp().isEmpty()) << LeftInTmp().join(' ').toStdString();
}
