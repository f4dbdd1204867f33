#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "ProgramFolder.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFileInfo>

#include <sys/stat.h>

TEST(MessageBoxSeam, AnswerReceivesTextCaptionAndButtons)
{
    MessageBoxRecorder boxes(win::IDNO);
    const int result = win::MessageBox(nullptr, "Save?", "Quorvix", win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    const win::MessageBoxRequest& seen = boxes.Asked().front();

    EXPECT_EQ(result, win::IDNO);
    EXPECT_EQ(seen.text, "Save?");
    EXPECT_EQ(seen.caption, "Quorvix");
    EXPECT_EQ(seen.flags & win::MB_TYPEMASK, win::MB_YESNOCANCEL);
    EXPECT_EQ(seen.flags & win::MB_ICONMASK, win::MB_ICONQUESTION);
}

TEST(ProgramFolder, IsTheProgramsFolderUnlessOverridden)
{
    EXPECT_EQ(win::ProgramFolder(), QCoreApplication::applicationDirPath() + '/');
    win::SetProgramFolderOverride("/some/where");
    EXPECT_EQ(win::ProgramFolder(), "/some/where/");
    win::SetProgramFolderOverride({});
    EXPECT_EQ(win::ProgramFolder(), QCoreApplication::applicationDirPath() + '/');
}

TEST(TempFolder, IsOnePrivateFolderPerProcess)
{
    const QString folder = win::TempFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(folder, win::TempFolder());
    EXPECT_TRUE(folder.endsWith('/'));
    struct stat st {};
    ASSERT_EQ(stat(folder.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
