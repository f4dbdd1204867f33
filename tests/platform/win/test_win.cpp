#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "ProgramFolder.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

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

TEST(MessageBoxSeam, ProductionBoxShowsMarkupAsTextAndCrLfAsOneBreak)
{
    // A date read from a document or a translated text may hold markup; the
    // box must show it, not render it.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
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
