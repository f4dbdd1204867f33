// The document commands alone, over the bench's parts with the fake signing
// library: opening through the chooser and by name, the closing question
// before another document, the files refused and why, Save as PDF, Undo and
// Redo, with every chooser and box answered here.
#include "BrowseDialog.h"
#include "ChooserAnswerer.h"
#include "ConcernParts.h"
#include "DocumentAuthor.h"
#include "DocumentCommands.h"
#include "FakeSigningLibrary.h"
#include "MessageBoxRecorder.h"
#include "PdfFixtures.h"
#include "ProgramFolder.h"
#include "ProtectionCommands.h"
#include "ScopedInterfaceLanguage.h"
#include "SettingsStore.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QSettings>

#include <optional>
#include <vector>

using quorvix::BrowseRequest;
using quorvix::CSettingsStore;

namespace {

const QString kClosingQuestion =
    QStringLiteral("The currently opened document has been modified.\nSave changes to it?");

// The document commands over a bench of their own, with the host or alone.
struct DocumentBench {
    explicit DocumentBench(bool withHost = true) : commands(bench.Parts(withHost), protection)
    {
        // The protection guard stands aside, as it does when the library
        // lacks its export: these commands are about the copies.
        fake.missing.insert("IsDocumentProtected");
    }

    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(commands.OnUpdateCmdUI(ui));
        return ui.m_enabled.value_or(false);
    }
    QByteArray Working() { return ReadFile(bench.document.GetWorkingCopy()); }
    // One text edit through the document's edit path, the way the apply
    // commands make it; unlike a signature, it brings no offer to protect.
    void Edit()
    {
        DocumentEdit edit;
        edit.m_kind = EditKind::Text;
        edit.m_write = [](CSigningLibrary& library, const QString& in, const QString& out) {
            return library.InsertText(in, out, 10, 10, 60, 20, "Arial", 12, 0, 0, 0, 1, "note",
                                      quorvix::kDocumentAuthor);
        };
        ASSERT_EQ(bench.document.Apply(edit), EditOutcome::Applied);
    }
    // A document opened by name and shown, its working copy made as its
    // first paint makes it.
    void Opened(const QString& path)
    {
        commands.OpenDocument(path);
        ASSERT_TRUE(commands.TakeOpeningToFinish());
        commands.FinishOpening();
        ASSERT_EQ(Working(), ReadFile(path));
    }

    ConcernBench bench;
    CProtectionCommands protection{bench.Parts()};
    CDocumentCommands commands;
    FakeSigningLibrary& fake = UseFakeLibrary(bench.document);
};

class DocumentCommandsTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings("Zelvoran", "Quorvix").clear();
        first = folder.QPath("first.pdf");
        second = folder.QPath("second.pdf");
        fixtures::WritePdf(first.toStdString(), {});
        fixtures::FixtureSpec two;
        two.pages.resize(2);
        fixtures::WritePdf(second.toStdString(), two);
    }
    void TearDown() override { QSettings("Zelvoran", "Quorvix").clear(); }

    TestFolder folder;
    QString first, second;
    ChooserAnswerer chooser;
    MessageBoxRecorder boxes{win::IDOK};
};

}  // namespace

TEST_F(DocumentCommandsTargetTest, OpensThroughTheChooserAndByNameAndFinishesOnTheFirstPaint)
{
    for (bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "by name" : "through the chooser");
        DocumentBench d;
        chooser.AnswerWith(second);
        byName ? d.commands.OpenDocument(second) : void(d.commands.OnCmdMsg(ID_FILE_OPEN));

        EXPECT_EQ(d.bench.pages.waitsStopped, 1);
        EXPECT_EQ(d.bench.document.GetOriginalPath(), second);
        EXPECT_EQ(d.bench.pages.shown, std::vector<QString>{d.bench.document.GetWorkingCopyName()});
        EXPECT_EQ(d.bench.pages.documentsLeft, 1);
        // Only File Open starts the next document in the hand tool.
        EXPECT_EQ(d.bench.commands, byName ? std::vector<UINT>{} : std::vector<UINT>{ID_TOOL_HAND});
        EXPECT_EQ(d.bench.host.closingQuestions, 1);
        EXPECT_TRUE(boxes.Asked().empty());

        // The working copy follows the first paint, once, and the view reads
        // it from then on.
        ASSERT_TRUE(d.commands.TakeOpeningToFinish());
        EXPECT_FALSE(d.commands.TakeOpeningToFinish());
        d.commands.FinishOpening();
        EXPECT_EQ(d.bench.pages.rereads, 1);
        EXPECT_EQ(d.Working(), ReadFile(second));
    }
    ASSERT_EQ(chooser.Asked().size(), 1u);
    EXPECT_EQ(chooser.Asked()[0].kind, BrowseRequest::Kind::Open);

    // A chooser cancelled only stops the waiting tools.
    DocumentBench d;
    chooser.AnswerWith(std::nullopt);
    d.commands.OnCmdMsg(ID_FILE_OPEN);
    EXPECT_EQ(d.bench.pages.waitsStopped, 1);
    EXPECT_EQ(d.bench.host.closingQuestions, 0);
    EXPECT_TRUE(d.bench.pages.shown.empty());
    EXPECT_EQ(d.bench.pages.documentsLeft, 0);
}

TEST_F(DocumentCommandsTargetTest, TheClosingQuestionComesFirstAndTheToolWindowsGoOnlyWhenItWasAsked)
{
    struct Case {
        const char* name;
        bool withHost;
        bool modified;
        bool hostGoesOn;   // the host's answer
        int answer;        // the view's box, without a host
        bool saveWorks;    // the save on close after Yes, without a host
        const char* file;  // the next document
        bool opens;
        int left;  // times the tool windows were told the document goes
    };
    const Case cases[] = {
        {"host, nothing unsaved", true, false, true, win::IDOK, true, "second.pdf", true, 1},
        {"host, unsaved, goes on", true, true, true, win::IDOK, true, "second.pdf", true, 2},
        {"host, unsaved, cancelled", true, true, false, win::IDOK, true, "second.pdf", false, 0},
        // Answered, the work is gone even when the next file is refused.
        {"host, unsaved, then a missing file", true, true, true, win::IDOK, true, "missing.pdf", false, 1},
        {"alone, nothing unsaved", false, false, true, win::IDOK, true, "second.pdf", true, 1},
        {"alone, No", false, true, true, win::IDNO, true, "second.pdf", true, 2},
        {"alone, Yes and saved", false, true, true, win::IDYES, true, "second.pdf", true, 2},
        {"alone, Yes and the save failed", false, true, true, win::IDYES, false, "second.pdf", false, 0},
        {"alone, Cancel", false, true, true, win::IDCANCEL, true, "second.pdf", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentBench d(c.withHost);
        d.Opened(first);
        d.bench.document.SetModified(c.modified);
        d.bench.pages.documentsLeft = 0;
        d.bench.pages.shown.clear();
        d.bench.host.closingQuestions = 0;
        d.bench.host.closingAnswer = c.hostGoesOn;
        d.bench.saveOnCloseWorks = c.saveWorks;
        boxes.Clear();
        boxes.AnswerWith(c.answer);

        d.commands.OpenDocument(folder.QPath(c.file));

        // The host asks its own question (or none); alone, the view asks.
        EXPECT_EQ(d.bench.host.closingQuestions, c.withHost ? 1 : 0);
        std::vector<QString> texts;
        for (const win::MessageBoxRequest& box : boxes.Asked()) texts.push_back(box.text);
        if (!c.withHost && c.modified) {
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts[0], kClosingQuestion);
            EXPECT_EQ(boxes.Asked()[0].flags, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
        } else if (c.opens) {
            EXPECT_TRUE(texts.empty());
        }
        EXPECT_EQ(d.bench.document.GetOriginalPath(), c.opens ? second : first);
        EXPECT_EQ(d.bench.pages.shown.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(d.bench.pages.documentsLeft, c.left);
    }
}

TEST_F(DocumentCommandsTargetTest, ARefusedFileIsToldByNameAndTheOpenOneStays)
{
    const QString locked = folder.QPath("locked.pdf");
    fixtures::FixtureSpec spec;
    spec.userPassword = "secret";
    spec.ownerPassword = "owner";
    fixtures::WritePdf(locked.toStdString(), spec);
    const QString notes = folder.QPath("notes.pdf");
    WriteFile(notes, "Meeting notes, not a PDF document at all.\n");
    const QString damaged = QString::fromStdString(SourceDir() + "/tests/fixtures/unreadable-meta-data.pdf");
    struct Case {
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {folder.QPath("missing.pdf"), "the file does not exist."},
        {notes, "it is not a PDF document."},
        {locked, "a password is needed to open it."},
        {damaged, "the document is damaged and has no page that can be shown."},
    };
    DocumentBench d;
    d.Opened(first);
    d.Edit();
    const QByteArray shown = d.Working();
    const QDir privateFolder = QFileInfo(d.bench.document.GetWorkingCopy()).absoluteDir();
    const QStringList files = privateFolder.entryList(QDir::Files);
    for (const Case& c : cases) {
        for (bool byName : {false, true}) {
            SCOPED_TRACE(c.path.toStdString() + (byName ? " by name" : ""));
            boxes.Clear();
            d.bench.pages.shown.clear();
            d.bench.commands.clear();
            chooser.AnswerWith(c.path);
            byName ? d.commands.OpenDocument(c.path) : void(d.commands.OnCmdMsg(ID_FILE_OPEN));
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked()[0].caption, "Quorvix");
            EXPECT_EQ(boxes.Asked()[0].text, '"' + QFileInfo(c.path).fileName() + "\" cannot be opened: " + c.reason);
            EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | win::MB_ICONWARNING);
            EXPECT_TRUE(d.bench.pages.shown.empty());
            EXPECT_TRUE(d.bench.commands.empty()) << "the tool stays";
            EXPECT_EQ(d.Working(), shown);
            EXPECT_EQ(d.bench.document.GetOriginalPath(), first);
            EXPECT_EQ(d.bench.document.History().GetSize(), 2);
            EXPECT_TRUE(d.Enabled(ID_EDIT_UNDO));
            // Nothing was written for it.
            EXPECT_EQ(privateFolder.entryList(QDir::Files), files);
        }
    }
}

// The reason comes in the interface language with the file's name as it is,
// a "%s" in the name included.
TEST_F(DocumentCommandsTargetTest, AnOpenRefusalIsInTheInterfaceLanguage)
{
    ASSERT_TRUE(QFile::copy(QString::fromStdString(SourceDir()) + "/resources/languages/German.lng",
                            folder.QPath("German.lng")));
    DocumentBench d;
    win::SetProgramFolderOverride(folder.QPath());
    {
        ScopedInterfaceLanguage language("German");
        d.commands.OpenDocument(folder.QPath("100%s.pdf"));
    }
    win::SetProgramFolderOverride({});
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].text,
              QString::fromUtf8("\u201e100%s.pdf\u201c kann nicht ge\u00f6ffnet werden: Die Datei existiert nicht."));
}

TEST_F(DocumentCommandsTargetTest, ChoosersCarryTheirSettingsAndCancelChangesNothing)
{
    DocumentBench d;
    chooser.AnswerWith(first);
    d.commands.OnCmdMsg(ID_FILE_OPEN);
    d.commands.FinishOpening();
    d.Edit();
    const QByteArray working = d.Working();
    const size_t before = chooser.Asked().size();
    chooser.AnswerWith(std::nullopt);
    CSettingsStore::WriteString("SavePath", folder.QPath());
    d.commands.OnCmdMsg(ID_FILE_OPEN);
    d.commands.OnCmdMsg(ID_FILE_SAVE_AS_PDF);
    EXPECT_FALSE(d.commands.SaveOnClose());
    EXPECT_EQ(d.Working(), working);
    EXPECT_TRUE(d.bench.document.IsModified());
    EXPECT_EQ(d.bench.document.GetOriginalPath(), first);
    EXPECT_EQ(CSettingsStore::ReadString("SavePath", ""), folder.QPath());
    EXPECT_EQ(d.bench.pages.redisplays, 0);

    struct Expected {
        BrowseRequest::Kind kind;
        QString filter, extension, initialPath, initialFolder;
        unsigned flags;
        QFileDialog::FileMode mode;
    };
    // Open starts where the user chose last (the first document); Save as
    // PDF in the folder of the last save, proposing the document's name; the
    // save at close on the document itself.
    const Expected expected[] = {
        {BrowseRequest::Kind::Open, "Portable Document Format files (*.pdf)", "pdf", "", folder.QPath(),
         quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST, QFileDialog::ExistingFile},
        {BrowseRequest::Kind::Save, "Portable Document Format (*.pdf)", ".pdf", "first.pdf", folder.QPath(),
         quorvix::OFN_HIDEREADONLY | quorvix::OFN_OVERWRITEPROMPT, QFileDialog::AnyFile},
        {BrowseRequest::Kind::Save, "Portable Document Format (*.pdf)", ".pdf", first, "",
         quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_OVERWRITEPROMPT, QFileDialog::AnyFile},
    };
    ASSERT_EQ(chooser.Asked().size(), before + 3);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const BrowseRequest& asked = chooser.Asked()[before + i];
        EXPECT_EQ(asked.kind, expected[i].kind);
        EXPECT_EQ(asked.filter, expected[i].filter);
        EXPECT_EQ(asked.defaultExtension, expected[i].extension);
        EXPECT_EQ(asked.initialPath, expected[i].initialPath);
        EXPECT_EQ(asked.initialFolder, expected[i].initialFolder);
        EXPECT_EQ(asked.flags, expected[i].flags | quorvix::OFN_EXPLORER);
        // What Qt's dialog makes of it: both saves take a new name, and
        // only the chooser asks before replacing a file.
        QFileDialog dialog;
        ConfigureFileDialog(dialog, asked);
        EXPECT_EQ(dialog.fileMode(), expected[i].mode);
        if (expected[i].kind == BrowseRequest::Kind::Save) {
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        }
        EXPECT_EQ(dialog.defaultSuffix(), "pdf");
        EXPECT_EQ(dialog.acceptMode(),
                  expected[i].kind == BrowseRequest::Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    }
}

TEST_F(DocumentCommandsTargetTest, SaveAsWritesTheWorkingCopyAndRemembersItsFolder)
{
    DocumentBench d;
    d.Opened(first);
    d.Edit();
    QDir().mkpath(folder.QPath("out"));
    chooser.AnswerWith(folder.QPath("out/saved.pdf"));
    d.commands.OnCmdMsg(ID_FILE_SAVE_AS_PDF);
    EXPECT_EQ(ReadFile(folder.QPath("out/saved.pdf")), d.Working());
    EXPECT_FALSE(d.bench.document.IsModified());
    EXPECT_EQ(CSettingsStore::ReadString("SavePath", ""), folder.QPath("out/"));
    EXPECT_EQ(d.bench.pages.redisplays, 1);
    EXPECT_TRUE(boxes.Asked().empty());
    // The document stays the one opened.
    EXPECT_EQ(d.bench.document.GetOriginalPath(), first);

    // The next save starts there; once the folder is gone, where the
    // chooser starts by itself.
    chooser.AnswerWith(std::nullopt);
    d.commands.OnCmdMsg(ID_FILE_SAVE_AS_PDF);
    QDir(folder.QPath("out")).removeRecursively();
    d.commands.OnCmdMsg(ID_FILE_SAVE_AS_PDF);
    const std::vector<BrowseRequest>& asked = chooser.Asked();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].initialFolder, folder.QPath("out/"));
    EXPECT_EQ(asked[2].initialFolder, quorvix::DefaultStartFolder());
    EXPECT_NE(asked[2].initialFolder, folder.QPath("out"));
}

// A signature or picture over its box, shown or hidden, is in the saved file
// only once written: Save as PDF asks about each with its own question. Yes
// writes it before the copy, No saves without it and lets it go, Cancel
// saves nothing and keeps it.
TEST_F(DocumentCommandsTargetTest, SaveAsPdfAsksAboutASignatureOrPictureShownOrHidden)
{
    struct Case {
        ToolWindow window;
        const char* question;
        const char* write;  // the export that writes it
    };
    const Case cases[] = {
        {ToolWindow::Signature, "The entered signature is not saved.\nDo you want to save it before continue?",
         "InsertInk"},
        {ToolWindow::Picture, "The entered picture is not saved.\nDo you want to save it before continue?",
         "InsertImage"},
    };
    const QString target = folder.QPath("saved.pdf");
    for (const Case& c : cases) {
        for (bool hidden : {false, true})
            for (int answer : {win::IDYES, win::IDNO, win::IDCANCEL}) {
                SCOPED_TRACE(testing::Message()
                             << c.write << (hidden ? ", hidden" : ", shown") << ", answer " << answer);
                DocumentBench d;
                d.Opened(first);
                CToolController& tools = d.bench.tools;
                ASSERT_TRUE(tools.OpenRectangleTool(c.window));
                tools.StartRectangle(c.window, {20, 30}, 0);
                tools.GrowRectangle(c.window, {100, 60});
                if (c.window == ToolWindow::Signature) {
                    quorvix::AppendNewStroke(tools.SignatureModel().strokes, 2, 0)->m_pointArray = {{10, 10}, {20, 20}};
                } else {
                    QImage red(40, 20, QImage::Format_RGB32);
                    red.fill(Qt::red);
                    tools.PictureModel().picture = red;
                }
                if (hidden) tools.Window(c.window)->Widget().hide();
                ASSERT_TRUE(tools.HasPendingContent(c.window));
                d.fake.calls.clear();
                QFile::remove(target);
                boxes.Clear();
                // The signature written, the protection offer follows: declined.
                boxes.AnswerWith([answer](const win::MessageBoxRequest& request) {
                    return (request.flags & win::MB_TYPEMASK) == win::MB_YESNOCANCEL ? answer : win::IDNO;
                });
                chooser.AnswerWith(target);

                d.commands.OnCmdMsg(ID_FILE_SAVE_AS_PDF);
                ASSERT_FALSE(boxes.Asked().empty());
                EXPECT_EQ(boxes.Asked()[0].text, c.question);
                EXPECT_EQ(boxes.Asked()[0].flags, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
                EXPECT_EQ(boxes.Asked().size(), answer == win::IDYES && c.window == ToolWindow::Signature ? 2u : 1u);
                EXPECT_EQ(d.fake.CallNames().count(c.write), answer == win::IDYES ? 1 : 0);
                EXPECT_EQ(tools.HasPendingContent(c.window), answer == win::IDCANCEL);
                // The bench's page is never on screen: the window's own state tells.
                EXPECT_EQ(!tools.Window(c.window)->Widget().isHidden(), answer == win::IDCANCEL && !hidden);
                if (answer == win::IDCANCEL) {
                    EXPECT_FALSE(QFile::exists(target));
                    continue;
                }
                EXPECT_EQ(ReadFile(target), d.Working());
                EXPECT_FALSE(d.bench.document.IsModified());
            }
    }
}

TEST_F(DocumentCommandsTargetTest, AFailedSaveIsToldAndKeepsTheDocumentModified)
{
    DocumentBench d;
    d.Opened(first);
    d.Edit();
    const QString target = folder.QPath("gone/saved.pdf");
    chooser.AnswerWith(target);
    d.commands.OnCmdMsg(ID_FILE_SAVE_AS_PDF);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].text, "The document could not be saved as\n" + target);
    EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | win::MB_ICONERROR);
    EXPECT_TRUE(d.bench.document.IsModified());
    EXPECT_EQ(CSettingsStore::ReadString("SavePath", "unset"), "unset");
    EXPECT_EQ(d.bench.pages.redisplays, 1);

    // The save on close fails the same way, and says so.
    boxes.Clear();
    EXPECT_FALSE(d.commands.SaveOnClose());
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].text, "The document could not be saved as\n" + target);
}

TEST_F(DocumentCommandsTargetTest, SaveAsPdfNeedsPages)
{
    DocumentBench d;
    for (int pages : {0, 1, 3}) {
        d.bench.pages.pageCount = pages;
        CCmdUI ui(ID_FILE_SAVE_AS_PDF);
        ASSERT_TRUE(d.commands.OnUpdateCmdUI(ui));
        EXPECT_EQ(ui.m_enabled.value_or(false), pages > 0) << pages;
        EXPECT_FALSE(ui.m_checked.value_or(true)) << pages;
    }
}

TEST_F(DocumentCommandsTargetTest, UndoAndRedoFollowTheHistoryAndRedisplayIt)
{
    DocumentBench d;
    d.Opened(first);
    const QByteArray opened = d.Working();
    struct Step {
        const char* what;
        UINT command;  // 0: one edit instead
        bool undo, redo;
        int redisplays;
        bool edited;  // the working copy holds the edit
    };
    const Step steps[] = {
        {"opened", ID_EDIT_REDO, false, false, 0, false},
        {"nothing to undo", ID_EDIT_UNDO, false, false, 0, false},
        {"edited", 0, true, false, 0, true},
        {"undone", ID_EDIT_UNDO, false, true, 1, false},
        {"redone", ID_EDIT_REDO, true, false, 2, true},
        {"nothing to redo", ID_EDIT_REDO, true, false, 2, true},
    };
    QByteArray edited;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.command) {
            EXPECT_TRUE(d.commands.OnCmdMsg(s.command));
        } else {
            d.Edit();
            edited = d.Working();
        }
        EXPECT_EQ(d.Enabled(ID_EDIT_UNDO), s.undo);
        EXPECT_EQ(d.Enabled(ID_EDIT_REDO), s.redo);
        EXPECT_EQ(d.bench.pages.historyRedisplays, s.redisplays);
        EXPECT_EQ(d.Working(), s.edited ? edited : opened);
    }
    EXPECT_NE(edited, opened);
}
