// Opening, editing and saving with the real signing library on a generated
// document, the program without the library, and what the program's exit
// leaves behind.
#include "BrowseDialog.h"
#include "ChildView.h"
#include "MessageBox.h"
#include "PdfFixtures.h"
#include "ProgramFolder.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include <optional>

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

class OpenSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings("Zelvoran", "Quorvix").clear();
        document = folder.QPath("contract.pdf");
        fixtures::FixtureSpec spec;
        spec.pages.resize(2);
        fixtures::WritePdf(document.toStdString(), spec);
        CBrowseDialog::SetAnswer([this](const quorvix::BrowseRequest&) { return answer; });
        previousBox = win::SetMessageBoxAnswer([this](const win::MessageBoxRequest& request) {
            boxes.push_back(request.text);
            return win::IDOK;
        });
    }
    void TearDown() override
    {
        CBrowseDialog::SetAnswer({});
        win::SetMessageBoxAnswer(previousBox);
        win::SetProgramFolderOverride({});
        QSettings("Zelvoran", "Quorvix").clear();
    }

    CDocumentFiles::EditResult AddText(CChildView& view)
    {
        const auto result = view.RunEditCycle([&view](const QString& in, const QString& out) {
            return view.SigningLibrary().InsertText(in, out, 20, 20, 120, 40, "Arial", 14, 1, 0, 0x0000FF, 1,
                                                    "Approved", kSigningAuthor);
        });
        if (result != CDocumentFiles::EditResult::Skipped) view.RecordEdit();
        return result;
    }

    TestFolder folder;
    QString document;
    std::optional<QString> answer;
    QStringList boxes;
    win::MessageBoxAnswer previousBox;
};

}  // namespace

TEST_F(OpenSaveTest, OpensEditsSavesAndUndoesWithTheRealLibrary)
{
    win::SetProgramFolderOverride(QString::fromStdString(ProgramDir()));
    CChildView view;
    answer = document;
    view.OnFileOpen();
    ASSERT_EQ(view.GetPageCount(), 2);
    const QByteArray opened = Read(view.m_strWorkingCopy);
    EXPECT_EQ(opened, Read(document));

    ASSERT_EQ(AddText(view), CDocumentFiles::EditResult::Applied);
    const auto rewritten = view.RunEditCycle(
        [&view](const QString& in, const QString& out) { return view.SigningLibrary().ChangeVersion(in, out, "1.7"); });
    ASSERT_EQ(rewritten, CDocumentFiles::EditResult::Applied);
    view.RecordEdit();
    EXPECT_EQ(Read(view.m_strWorkingCopy), Read(view.m_strOutputCopy));
    EXPECT_EQ(fixtures::QpdfCheck(view.m_strWorkingCopy.toStdString()), "");
    EXPECT_EQ(view.GetPageCount(), 2);

    answer = folder.QPath("signed.pdf");
    view.OnFileSaveAsPdf();
    EXPECT_FALSE(view.m_bModified);
    const QByteArray saved = Read(folder.QPath("signed.pdf"));
    EXPECT_EQ(saved, Read(view.m_strWorkingCopy));
    EXPECT_NE(saved, opened);
    EXPECT_EQ(Read(document), opened);  // the opened file is only read
    EXPECT_EQ(fixtures::ReadPdf(folder.Path("signed.pdf")).pages, 2);

    view.OnEditUndo();
    view.OnEditUndo();
    EXPECT_EQ(Read(view.m_strWorkingCopy), opened);

    // A new user's last step: the saved file opens again as it was saved.
    CChildView again;
    answer = folder.QPath("signed.pdf");
    again.OnFileOpen();
    EXPECT_EQ(again.GetPageCount(), 2);
    EXPECT_EQ(Read(again.m_strWorkingCopy), saved);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(OpenSaveTest, WithoutTheLibraryOpenAndSaveStillWorkAndTheLibraryIsFoundLater)
{
    TestFolder programFolder;
    win::SetProgramFolderOverride(programFolder.QPath());
    CChildView view;
    view.OpenDocument(document);
    EXPECT_EQ(view.GetPageCount(), 2);
    EXPECT_EQ(AddText(view), CDocumentFiles::EditResult::Skipped);
    EXPECT_FALSE(view.m_bModified);
    answer = folder.QPath("copy.pdf");
    view.OnFileSaveAsPdf();
    EXPECT_EQ(Read(folder.QPath("copy.pdf")), Read(document));
    EXPECT_TRUE(boxes.isEmpty());

    ASSERT_TRUE(
        QFile::copy(QString::fromStdString(ProgramDir()) + "/libvarnodoc.so", programFolder.QPath("libvarnodoc.so")));
    EXPECT_EQ(AddText(view), CDocumentFiles::EditResult::Applied);
    EXPECT_TRUE(view.m_bModified);
}

TEST_F(OpenSaveTest, TheProgramLeavesNoTemporaryFileBehind)
{
    QDir().mkpath(folder.QPath("tmp"));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", folder.QPath("tmp"));
    env.insert("XDG_CONFIG_HOME", folder.QPath("config"));
    env.insert("XDG_RUNTIME_DIR", folder.QPath("runtime"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QUORVIX_TEST_DIR "/quorvix_exit_probe"), {document});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << lines.join('|').toStdString();
    const QString privateFolder = lines[0].section(' ', 1);
    EXPECT_TRUE(privateFolder.startsWith(folder.QPath("tmp/")));
    EXPECT_EQ(lines.mid(1), (QStringList{"private 1", "working 1", "pages 2", "snapshots 1"}));
    EXPECT_FALSE(QFileInfo::exists(privateFolder));
    EXPECT_TRUE(
        QDir(folder.QPath("tmp")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}
