// The file and folder chooser, with its dialogs answered through the seam.
#include <gtest/gtest.h>

#include <QDir>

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

}  // namespace
