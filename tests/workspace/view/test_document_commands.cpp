// The view's document commands with the fake signing library: File Open,
// opening by name, the edit cycle, Undo and Redo, Save as PDF and the save
// at close, with every chooser and box answered here.
#include "BrowseDialog.h"
#include "ChildView.h"
#include "ChooserAnswerer.h"
#include "FakeSigningLibrary.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "PdfFixtures.h"
#include "QuorvixApp.h"
#include "SettingsStore.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>

#include <optional>
#include <vector>

using quorvix::BrowseRequest;
using quorvix::CSettingsStore;

namespace {

class DocumentCommandsTest : public ::testing::Test {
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
        fake = &UseFakeLibrary(view.Document());
        // These tests are about the copies and the history; the protection
        // guard stands aside, as it does when the library lacks its export.
        fake->missing.insert("IsDocumentProtected");
    }
    void TearDown() override { QSettings("Zelvoran", "Quorvix").clear(); }

    void Open(const QString& path)
    {
        answer = path;
        view.OnFileOpen();
    }
    // One text edit through the document's edit path, the way the apply
    // commands make it.
    EditOutcome Edit()
    {
        DocumentEdit edit;
        edit.m_kind = EditKind::Text;
        edit.m_write = [](CSigningLibrary& library, const QString& in, const QString& out) {
            return library.InsertText(in, out, 10, 10, 60, 20, "Arial", 12, 0, 0, 0, 1, "note", kSigningAuthor);
        };
        const EditOutcome result = view.Document().Apply(edit);
        if (result == EditOutcome::Applied) view.Redisplay();
        return result;
    }
    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        view.OnUpdateCmdUI(ui);
        return ui.m_enabled.value_or(false);
    }
    QByteArray Working() const { return ReadFile(view.Document().GetWorkingCopy()); }

    TestFolder folder;
    QString first, second;
    CChildView view;
    FakeSigningLibrary* fake = nullptr;
    std::optional<QString> answer;
    std::vector<BrowseRequest> asked;
    std::vector<win::MessageBoxRequest> boxes;
    int boxAnswer = win::IDOK;
    ChooserAnswerer chooser{[this](const BrowseRequest& request) {
        asked.push_back(request);
        return answer;
    }};
    MessageBoxRecorder boxRecorder{[this](const win::MessageBoxRequest& request) {
        boxes.push_back(request);
        return boxAnswer;
    }};
};

}  // namespace

TEST_F(DocumentCommandsTest, OpenEditUndoRedoRestoreTheBytes)
{
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    view.Document().SetSigned(true);
    view.Document().SetProtected(true);
    view.Document().SetTextExtracted(true);
    view.SetToolMode(CChildView::TOOL_TEXT);
    Open(first);
    EXPECT_EQ(view.Document().GetOriginalPath(), first);
    EXPECT_EQ(view.GetPageCount(), 1);
    EXPECT_FALSE(view.Document().IsModified() || view.Document().IsSigned() || view.Document().IsProtected() ||
                 view.Document().IsTextExtracted());
    EXPECT_EQ(view.ToolMode(), CChildView::TOOL_HAND);
    const QByteArray opened = ReadFile(first);
    EXPECT_EQ(Working(), opened);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));

    ASSERT_EQ(Edit(), EditOutcome::Applied);
    const QByteArray edited = Working();
    EXPECT_EQ(edited, opened + "% InsertText\n");
    EXPECT_EQ(edited, ReadFile(view.Document().GetOutputCopy()));
    EXPECT_TRUE(view.Document().IsModified());
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO));

    view.OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(Working(), opened);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_TRUE(Enabled(ID_EDIT_REDO));
    // Undo and Redo change no flag.
    EXPECT_TRUE(view.Document().IsModified());
    view.OnCmdMsg(ID_EDIT_REDO);
    EXPECT_EQ(Working(), edited);
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    // The library got the working copy in and the output copy out.
    ASSERT_EQ(fake->calls.size(), 1u);
    EXPECT_EQ(fake->calls[0].args.mid(0, 2),
              (QStringList{view.Document().GetWorkingCopy(), view.Document().GetOutputCopy()}));
}

TEST_F(DocumentCommandsTest, AFailedOrSkippedEditLeavesTheWorkingCopyAndRecordsNothing)
{
    Open(first);
    const QByteArray opened = Working();
    fake->results["InsertText"] = 0;
    EXPECT_EQ(Edit(), EditOutcome::Failed);
    EXPECT_EQ(Working(), opened);
    // A failed text edit keeps its text for another try: no snapshot, not
    // modified.
    EXPECT_FALSE(view.Document().IsModified());
    EXPECT_EQ(view.Document().History().GetSize(), 1);

    fake->missing.insert("InsertText");
    EXPECT_EQ(Edit(), EditOutcome::Skipped);
    EXPECT_FALSE(view.Document().IsModified());
    EXPECT_EQ(view.Document().History().GetSize(), 1);
    EXPECT_EQ(Working(), opened);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DocumentCommandsTest, OpeningStartsANewHistoryAndAFailedOpenKeepsTheDocument)
{
    const QString workingCopy = view.Document().GetWorkingCopy();
    Open(first);
    Edit();
    Open(second);
    EXPECT_EQ(view.GetPageCount(), 2);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_EQ(view.Document().History().GetSize(), 1);

    // By name (the command line): only the text flag goes, the others stay.
    Edit();
    view.Document().SetSigned(true);
    view.Document().SetTextExtracted(true);
    view.OpenDocument(first);
    EXPECT_EQ(view.GetPageCount(), 1);
    EXPECT_TRUE(view.Document().IsModified() && view.Document().IsSigned());
    EXPECT_FALSE(view.Document().IsTextExtracted());
    EXPECT_EQ(view.Document().History().GetSize(), 1);
    EXPECT_EQ(view.Document().GetOriginalPath(), first);

    // A file that cannot be read changes nothing: not the screen, not the
    // name, not the history.
    const QByteArray shown = Working();
    QDir().mkpath(folder.QPath("a folder.pdf"));
    for (const QString& bad : {folder.QPath("missing.pdf"), folder.QPath("a folder.pdf")}) {
        SCOPED_TRACE(bad.toStdString());
        Open(bad);
        view.OpenDocument(bad);
        EXPECT_EQ(Working(), shown);
        EXPECT_EQ(view.Document().GetOriginalPath(), first);
        EXPECT_EQ(view.GetPageCount(), 1);
        EXPECT_EQ(view.Document().History().GetSize(), 1);
    }
    // The copies keep their names for the life of the view.
    EXPECT_EQ(view.Document().GetWorkingCopy(), workingCopy);
    EXPECT_EQ(view.GetWorkingCopyPath(), workingCopy);
}

TEST_F(DocumentCommandsTest, ChoosersCarryTheirSettingsAndCancelChangesNothing)
{
    Open(first);
    Edit();
    asked.clear();
    answer.reset();
    const QByteArray working = Working();
    CSettingsStore::WriteString("SavePath", folder.QPath());
    view.OnFileOpen();
    view.OnFileSaveAsPdf();
    EXPECT_FALSE(view.SaveOnClose());
    EXPECT_EQ(Working(), working);
    EXPECT_TRUE(view.Document().IsModified());
    EXPECT_EQ(view.Document().GetOriginalPath(), first);
    EXPECT_EQ(CSettingsStore::ReadString("SavePath", ""), folder.QPath());
    EXPECT_EQ(fake->calls.size(), 1u);

    struct Expected {
        BrowseRequest::Kind kind;
        QString filter, extension, initialPath, initialFolder;
        unsigned flags;
        QFileDialog::FileMode mode;
    };
    const Expected expected[] = {
        {BrowseRequest::Kind::Open, "Portable Document Format files (*.pdf)", "pdf", "", "",
         quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST, QFileDialog::ExistingFile},
        {BrowseRequest::Kind::Save, "Portable Document Format (*.pdf)", ".pdf", "", folder.QPath(),
         quorvix::OFN_HIDEREADONLY | quorvix::OFN_OVERWRITEPROMPT, QFileDialog::AnyFile},
        {BrowseRequest::Kind::Save, "Portable Document Format (*.pdf)", ".pdf", first, "",
         quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_OVERWRITEPROMPT, QFileDialog::AnyFile},
    };
    ASSERT_EQ(asked.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(asked[i].kind, expected[i].kind);
        EXPECT_EQ(asked[i].filter, expected[i].filter);
        EXPECT_EQ(asked[i].defaultExtension, expected[i].extension);
        EXPECT_EQ(asked[i].initialPath, expected[i].initialPath);
        EXPECT_EQ(asked[i].initialFolder, expected[i].initialFolder);
        EXPECT_EQ(asked[i].flags, expected[i].flags | quorvix::OFN_EXPLORER);
        // What Qt's dialog makes of it: both saves take a new name, and
        // only the chooser asks before replacing a file.
        QFileDialog dialog;
        ConfigureFileDialog(dialog, asked[i]);
        EXPECT_EQ(dialog.fileMode(), expected[i].mode);
        if (expected[i].kind == BrowseRequest::Kind::Save)
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog.defaultSuffix(), "pdf");
        EXPECT_EQ(dialog.acceptMode(),
                  expected[i].kind == BrowseRequest::Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    }
}

TEST_F(DocumentCommandsTest, SaveAsWritesTheWorkingCopyAndRemembersItsFolder)
{
    Open(first);
    Edit();
    QDir().mkpath(folder.QPath("out"));
    answer = folder.QPath("out/saved.pdf");
    view.OnFileSaveAsPdf();
    EXPECT_EQ(ReadFile(folder.QPath("out/saved.pdf")), Working());
    EXPECT_FALSE(view.Document().IsModified());
    EXPECT_EQ(CSettingsStore::ReadString("SavePath", ""), folder.QPath("out/"));
    // The document stays the one opened.
    EXPECT_EQ(view.Document().GetOriginalPath(), first);

    // The next save starts there; once the folder is gone, in the dialog's own.
    asked.clear();
    answer.reset();
    view.OnFileSaveAsPdf();
    QDir(folder.QPath("out")).removeRecursively();
    view.OnFileSaveAsPdf();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].initialFolder, folder.QPath("out/"));
    EXPECT_EQ(asked[1].initialFolder, "");
}

TEST_F(DocumentCommandsTest, AFailedSaveIsToldAndKeepsTheEditsAndTheProgramOpen)
{
    CQuorvixApp app;
    CChildView* framed = nullptr;
    CMainFrame frame([&](QWidget* parent) {
        framed = new CChildView(parent);
        UseFakeLibrary(framed->Document());
        return framed;
    });
    frame.SetApplication(&app);
    ASSERT_TRUE(frame.OnCreate());
    frame.show();
    answer = first;
    framed->OnFileOpen();
    framed->Document().SetModified(true);
    const QString savedAs = framed->Document().GetOriginalPath();
    const QByteArray before = ReadFile(savedAs);

    // Save as into a folder that does not exist.
    answer = folder.QPath("gone/saved.pdf");
    framed->OnFileSaveAsPdf();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Quorvix");
    EXPECT_TRUE(boxes[0].text.contains(folder.QPath("gone/saved.pdf")));
    EXPECT_EQ(boxes[0].flags & win::MB_ICONMASK, win::MB_ICONERROR);
    EXPECT_TRUE(framed->Document().IsModified());
    EXPECT_EQ(CSettingsStore::ReadString("SavePath", "unset"), "unset");

    // Closing: Yes to saving, the save fails, the program stays.
    boxes.clear();
    boxAnswer = win::IDYES;
    answer = folder.QPath("gone/saved.pdf");
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    ASSERT_EQ(boxes.size(), 2u);  // the question, then the failure
    // Yes again, over the opened file: it is written and the program closes.
    boxes.clear();
    answer = savedAs;
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(ReadFile(savedAs), ReadFile(framed->Document().GetWorkingCopy()));
    EXPECT_EQ(ReadFile(savedAs), before);
    EXPECT_EQ(app.GetWorkingCopyToDelete(), framed->Document().GetWorkingCopy());
    EXPECT_FALSE(QFile::exists(framed->Document().GetOutputCopy()));
}
