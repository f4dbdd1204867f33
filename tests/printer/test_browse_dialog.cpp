// The file and folder chooser, with its dialogs answered through the seam.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>

#include "BrowseDialog.h"
#include "ChooserAnswerer.h"
#include "TestFolder.h"

using quorvix::BrowseRequest;

namespace {

class BrowseDialogTest : public ::testing::Test {
protected:
    // Answers every dialog with the given path (nothing = Cancel) and keeps what was asked.
    void AnswerWith(std::optional<QString> path)
    {
        m_chooser.AnswerWith([this, path](const BrowseRequest& request) {
            m_asked.push_back(request);
            return path;
        });
    }

    std::vector<BrowseRequest> m_asked;
    ChooserAnswerer m_chooser;
};

TEST_F(BrowseDialogTest, FileDialogsCarryTheirSettingsAndHandBackThePath)
{
    AnswerWith("/docs/contract.pdf");
    CBrowseDialog save(false, "pdf", "draft.pdf", quorvix::OFN_OVERWRITEPROMPT,
                       std::string_view("PDF Files (*.pdf)\0*.pdf\0All Files (*.*)\0*.*\0\0", 48), nullptr);
    save.m_ofn.lpstrInitialDir = "/docs";
    ASSERT_EQ(save.DoModal(), quorvix::kBrowseOk);
    ASSERT_EQ(m_asked.size(), 1u);
    const BrowseRequest& asked = m_asked[0];
    EXPECT_EQ(asked.kind, BrowseRequest::Kind::Save);
    EXPECT_EQ(asked.initialPath, "draft.pdf");
    EXPECT_EQ(asked.initialFolder, "/docs");
    EXPECT_EQ(asked.defaultExtension, "pdf");
    EXPECT_EQ(asked.filter, "PDF Files (*.pdf);;All Files (*)");
    EXPECT_EQ(asked.flags, quorvix::OFN_OVERWRITEPROMPT | quorvix::OFN_EXPLORER);
    EXPECT_EQ(save.GetPathName(), "/docs/contract.pdf");
    EXPECT_EQ(save.GetFolder(), "/docs/");

    CBrowseDialog open(true, nullptr, nullptr, 0, {}, nullptr);
    AnswerWith(std::nullopt);
    EXPECT_EQ(open.DoModal(), quorvix::kBrowseCancel);
    EXPECT_EQ(m_asked.back().kind, BrowseRequest::Kind::Open);
    EXPECT_EQ(open.GetPathName(), "");
    EXPECT_EQ(open.GetFolder(), "");
}

TEST_F(BrowseDialogTest, OpensOnTheFilterAskedForAndTellsTheOneUsed)
{
    const std::string_view filter("PDF Files (*.pdf)\0*.pdf\0XML Files (*.xml)\0*.xml\0All Files (*.*)\0*.*\0\0", 69);
    CBrowseDialog dialog(true, nullptr, nullptr, 0, filter, nullptr);
    dialog.m_ofn.nFilterIndex = 2;
    m_chooser.AnswerWith([this](const BrowseRequest& request) -> std::optional<quorvix::BrowseAnswer> {
        m_asked.push_back(request);
        return quorvix::BrowseAnswer("/docs/any", 2);
    });
    ASSERT_EQ(dialog.DoModal(), quorvix::kBrowseOk);
    EXPECT_EQ(m_asked.back().filterIndex, 1);
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, 3u);
    // An answer that does not tell keeps the filter the dialog opened on.
    AnswerWith("/docs/any");
    ASSERT_EQ(dialog.DoModal(), quorvix::kBrowseOk);
    EXPECT_EQ(m_asked.back().filterIndex, 2);
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, 3u);

    // Qt's dialog shows the filter asked for.
    QFileDialog shown;
    shown.setOption(QFileDialog::DontUseNativeDialog);
    BrowseRequest request = m_asked.back();
    request.filterIndex = 1;
    ConfigureFileDialog(shown, request);
    EXPECT_EQ(shown.selectedNameFilter(), "XML Files (*.xml)");
}

TEST_F(BrowseDialogTest, CutsALongInitialNameAndSplitsTheFolder)
{
    const std::string longName(300, 'n');
    AnswerWith("/root-file.pdf");
    CBrowseDialog dialog(true, nullptr, longName.c_str(), 0, {}, nullptr);
    ASSERT_EQ(dialog.DoModal(), quorvix::kBrowseOk);
    EXPECT_EQ(m_asked[0].initialPath.size(), 259);
    EXPECT_EQ(dialog.GetFolder(), "/");
}

TEST_F(BrowseDialogTest, FolderBrowserAcceptsOnlyExistingFolders)
{
    TestFolder folder;
    CBrowseDialog dialog;
    AnswerWith(folder.QPath());
    ASSERT_EQ(dialog.BrowseForFolder("Pick", "/start", quorvix::BIF_RETURNONLYFSDIRS, nullptr), quorvix::kBrowseOk);
    EXPECT_EQ(m_asked[0].kind, BrowseRequest::Kind::Folder);
    EXPECT_EQ(m_asked[0].title, "Pick");
    EXPECT_EQ(m_asked[0].initialPath, "/start");
    EXPECT_EQ(dialog.GetPathName(), folder.QPath());

    for (const std::optional<QString>& answer :
         {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>(folder.QPath("not-there"))}) {
        CBrowseDialog other;
        AnswerWith(answer);
        EXPECT_EQ(other.BrowseForFolder("Pick", {}, 0, nullptr), quorvix::kBrowseCancel);
        EXPECT_EQ(other.GetPathName(), "");
    }
}

// Without a folder from its caller a chooser starts where the user works,
// never in the program's own folder: the folder of the last choice while it
// exists, else the documents folder while that exists, else home.
TEST_F(BrowseDialogTest, StartsWhereTheUserWorksWhenNoFolderIsGiven)
{
    TestFolder home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.QPath().toUtf8());
    const auto startOfOpen = [this] {
        AnswerWith(std::nullopt);
        CBrowseDialog open(true, "pdf", nullptr, 0, {}, nullptr);
        open.DoModal();
        return m_asked.back().initialFolder;
    };

    // A file chosen in a folder: the next chooser starts there.
    ASSERT_TRUE(QDir().mkpath(home.QPath("work")));
    AnswerWith(home.QPath("work/contract.pdf"));
    CBrowseDialog first(true, "pdf", nullptr, 0, {}, nullptr);
    ASSERT_EQ(first.DoModal(), quorvix::kBrowseOk);
    EXPECT_EQ(startOfOpen(), home.QPath("work"));
    CBrowseDialog folders;
    AnswerWith(std::nullopt);
    folders.BrowseForFolder("Pick", {}, 0, nullptr);
    EXPECT_EQ(m_asked.back().initialPath, home.QPath("work"));

    // That folder gone: the documents folder, and without one, home.
    ASSERT_TRUE(QDir(home.QPath("work")).removeRecursively());
    EXPECT_EQ(startOfOpen(), home.QPath());
    ASSERT_TRUE(QDir().mkpath(home.QPath("Documents")));
    EXPECT_EQ(startOfOpen(), home.QPath("Documents"));

    // A folder given, or a name with a folder of its own, is where it starts.
    AnswerWith(std::nullopt);
    CBrowseDialog given(false, "pdf", "draft.pdf", 0, {}, nullptr);
    given.m_ofn.lpstrInitialDir = "/given";
    given.DoModal();
    EXPECT_EQ(m_asked.back().initialFolder, "/given");
    EXPECT_EQ(m_asked.back().initialPath, "draft.pdf");
    CBrowseDialog named(false, "pdf", "/elsewhere/draft.pdf", 0, {}, nullptr);
    named.DoModal();
    EXPECT_EQ(m_asked.back().initialFolder, "");
    EXPECT_EQ(m_asked.back().initialPath, "/elsewhere/draft.pdf");
    qputenv("HOME", oldHome);
}

}  // namespace
