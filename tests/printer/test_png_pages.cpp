// Parting a PNG output that holds one image per page into a file per page.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <cerrno>

#include "FileSizeLimit.h"
#include "PngPages.h"
#include "TestFolder.h"

using namespace quorvix::printer;

namespace {

// A picture of one colour; a size of more than a few pixels gets a pattern
// over it, so that its file is larger than the small ones.
QByteArray Png(const QColor& colour, int size)
{
    // Sizes of 8 or less stay one flat colour. Larger sizes get a varying pattern so their PNG is
    // bigger; the fixture relies on the 64-pixel blue image being larger than the 6-pixel green
    // one.
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    if (size > 8)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) image.setPixel(x, y, qRgb(colour.red(), (x * 37 + y * 101) % 256, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PngPagesTest : public ::testing::Test {
protected:
    QString Output() const { return m_root.QPath("0000ABCD.png"); }
    QStringList Files() const { return QDir(m_root.QPath()).entryList(QDir::Files, QDir::Name); }

    // The output file is rewritten in place to hold only its first image. Each further image goes
    // to a file named with its page number, and the paths of those files are returned.
    std::error_code Split(std::vector<std::string>& pages) { return SplitPngPages(Output().toStdString(), pages); }

    TestFolder m_root;
    const QByteArray m_red = Png(Qt::red, 5);
    const QByteArray m_green = Png(Qt::green, 6);
    const QByteArray m_blue = Png(Qt::blue, 64);
};

// Three images: red stays in the output, green goes to "-2" and blue to "-3". A single image
// creates no page file and returns no paths.
TEST_F(PngPagesTest, EachImageGetsAFileOfItsOwn)
{
    WriteFile(Output(), m_red + m_green + m_blue);
    std::vector<std::string> pages;
    ASSERT_FALSE(Split(pages));
    const std::string stem = m_root.Path("0000ABCD");
    EXPECT_EQ(pages, (std::vector<std::string>{stem + "-2.png", stem + "-3.png"}));
    EXPECT_EQ(Files(), (QStringList{"0000ABCD-2.png", "0000ABCD-3.png", "0000ABCD.png"}));
    EXPECT_EQ(ReadFile(Output()), m_red);
    EXPECT_EQ(ReadFile(QString::fromStdString(pages[0])), m_green);
    EXPECT_EQ(ReadFile(QString::fromStdString(pages[1])), m_blue);

    // One image is left as it is.
    WriteFile(Output(), m_red);
    ASSERT_FALSE(Split(pages));
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(ReadFile(Output()), m_red);
}

// Every malformed input returns bad_message and leaves the output file and the folder untouched.
// The two chunk-length cases differ: one is a length longer than the file, the other a length
// beyond what PNG allows for a chunk.
TEST_F(PngPagesTest, RefusesWhatIsNoRunOfWholeImages)
{
    const QByteArray two = m_red + m_green;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"Empty", {}},
        {"NoSignature", "%PDF-1.7\n"},
        {"CutInTheSecondImage", two.left(two.size() - 5)},
        {"CutInTheSecondSignature", m_red + m_green.left(4)},
        {"GarbageAfterAnImage", m_red + "trailing"},
        {"ChunkLongerThanTheFile", m_red.left(8) + QByteArray("\x7f\xff\xff\xffIDAT", 8) + m_red.mid(16)},
        {"ChunkLengthBeyondPng", m_red.left(8) + QByteArray("\xff\xff\xff\xf0IDAT", 8) + m_red.mid(16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Output(), c.bytes);
        std::vector<std::string> pages;
        EXPECT_EQ(Split(pages), std::errc::bad_message);
        EXPECT_TRUE(pages.empty());
        EXPECT_EQ(ReadFile(Output()), c.bytes);
        EXPECT_EQ(Files(), QStringList{"0000ABCD.png"});
    }
}

TEST_F(PngPagesTest, AFailedPageLeavesNoPageFile)
{
    const QByteArray all = m_red + m_green + m_blue;
    WriteFile(Output(), all);
    std::vector<std::string> pages;
    std::error_code error;
    {
        // As on a full disk: the third page no longer fits.
        ASSERT_GT(m_blue.size(), m_green.size());
        // One byte less than the blue image, so the green page can be written but the blue one
        // cannot.
        const FileSizeLimit full(static_cast<rlim_t>(m_blue.size() - 1));
        ASSERT_TRUE(full.IsSet());
        error = Split(pages);
    }
    // When one page fails, no page file is kept, including the green one already written, and the
    // output keeps all three images.
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(Files(), QStringList{"0000ABCD.png"});
    EXPECT_EQ(ReadFile(Output()), all);

    // A page file's name already taken is never replaced.
    WriteFile(m_root.QPath("0000ABCD-3.png"), "someone else's");
    // Finding "-3" already present fails the split and leaves that file untouched. No "-2" file is
    // kept either.
    EXPECT_EQ(Split(pages), std::errc::file_exists);
    EXPECT_EQ(Files(), (QStringList{"0000ABCD-3.png", "0000ABCD.png"}));
    EXPECT_EQ(ReadFile(m_root.QPath("0000ABCD-3.png")), "someone else's");
    EXPECT_EQ(ReadFile(Output()), all);
}

}  // namespace
