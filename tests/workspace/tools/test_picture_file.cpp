// Picture files from outside: the files refused before any byte is decoded.
#include "PictureFile.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QFile>

namespace {

class PictureFileTest : public ::testing::Test {
protected:
    TestFolder m_folder;
};

TEST_F(PictureFileTest, RefusesWhatIsNoPlainFile)
{
    // A pipe with no writer must not hold the window up.
    const QString fifo = m_folder.QPath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(quorvix::ReadPictureFile(fifo).isNull());
    EXPECT_TRUE(quorvix::ReadPictureFile(m_folder.QPath()).isNull());
}

}  // namespace
