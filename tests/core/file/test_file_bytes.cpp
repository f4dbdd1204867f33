// Outside files are opened only when they are regular files within their
// bound; anything else is refused at once, never waited on or read without end.
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "TestFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

TEST(FileBytes, OpensOnlyRegularFilesWithinTheirBound)
{
    TestFolder dir;
    WriteFile(dir.Path("doc.pdf"), "%PDF-1.4 twelve");
    WriteFile(dir.Path("empty.pdf"), "");
    ASSERT_EQ(::mkfifo(dir.Path("fifo.pdf").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.Path("zero.pdf").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.Path("folder.pdf").c_str(), 0700), 0);

    using quorvix::OutsideFileError;
    struct Case {
        const char* name;
        std::int64_t maxBytes;
        OutsideFileError error;
        OutsideFileError readError;  // None: the bytes are read
    };
    const Case cases[] = {
        {"doc.pdf", 1024, OutsideFileError::None, OutsideFileError::None},
        {"doc.pdf", 15, OutsideFileError::None, OutsideFileError::None},
        {"doc.pdf", 14, OutsideFileError::TooLarge, OutsideFileError::TooLarge},
        // An empty file opens, but holds no bytes to read.
        {"empty.pdf", 1024, OutsideFileError::None, OutsideFileError::Unreadable},
        {"fifo.pdf", 1024, OutsideFileError::NotRegular, OutsideFileError::NotRegular},
        {"zero.pdf", 1024, OutsideFileError::NotRegular, OutsideFileError::NotRegular},
        {"folder.pdf", 1024, OutsideFileError::NotRegular, OutsideFileError::NotRegular},
        {"missing.pdf", 1024, OutsideFileError::Unreadable, OutsideFileError::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto started = std::chrono::steady_clock::now();
        OutsideFileError error = OutsideFileError::Unreadable;
        const quorvix::FileDescriptor fd = quorvix::OpenRegularFile(dir.Path(c.name), c.maxBytes, &error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(fd.IsOpen(), c.error == OutsideFileError::None);
        const bool readsBytes = c.readError == OutsideFileError::None;
        std::string bytes = "left from before";
        EXPECT_EQ(quorvix::ReadFileBytes(dir.Path(c.name), c.maxBytes, bytes), readsBytes);
        EXPECT_EQ(bytes, readsBytes ? "%PDF-1.4 twelve" : "");
        // The same read tells why it read nothing.
        std::vector<char> told;
        error = OutsideFileError::Damaged;
        EXPECT_EQ(quorvix::ReadFileBytes(dir.Path(c.name), c.maxBytes, told, &error), readsBytes);
        EXPECT_EQ(error, c.readError);
        EXPECT_EQ(std::string(told.begin(), told.end()), readsBytes ? "%PDF-1.4 twelve" : "");
        // Neither call waits for a writer nor reads a device.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }
}

TEST(FileBytes, TheDescriptorClosesWithItsLastOwner)
{
    TestFolder dir;
    WriteFile(dir.Path("doc.pdf"), "bytes");
    quorvix::FileDescriptor first = quorvix::OpenRegularFile(dir.Path("doc.pdf"), 1024);
    ASSERT_TRUE(first.IsOpen());
    const int fd = first.Get();
    quorvix::FileDescriptor second = std::move(first);
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(second.Get(), fd);
    EXPECT_NE(::fcntl(fd, F_GETFD), -1);
    second = quorvix::FileDescriptor();
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
    // Released, it is the new owner's to close.
    quorvix::FileDescriptor third = quorvix::OpenRegularFile(dir.Path("doc.pdf"), 1024);
    const int released = third.Release();
    EXPECT_FALSE(third.IsOpen());
    EXPECT_NE(::fcntl(released, F_GETFD), -1);
    ::close(released);
}

TEST(FileBytes, WritesEveryByteOrSaysItCouldNot)
{
    TestFolder dir;
    const std::string bytes(1 << 20, 'w');
    quorvix::FileDescriptor whole(::open(dir.Path("whole").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(quorvix::WriteAll(whole.Get(), bytes.data(), bytes.size()));
    EXPECT_TRUE(whole.Close());
    EXPECT_FALSE(whole.IsOpen());
    EXPECT_EQ(ReadFile(dir.Path("whole")), bytes);

    // As on a full disk: the first bytes land, the rest is refused.
    quorvix::FileDescriptor cut(::open(dir.Path("cut").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    {
        const FileSizeLimit full(100);
        ASSERT_TRUE(full.IsSet());
        errno = 0;
        EXPECT_FALSE(quorvix::WriteAll(cut.Get(), bytes.data(), 1000));
        EXPECT_EQ(errno, EFBIG);
    }
    EXPECT_EQ(ReadFile(dir.Path("cut")).size(), 100u);

    // A close that fails says so, and the descriptor is gone either way.
    ::close(cut.Get());
    EXPECT_FALSE(cut.Close());
    EXPECT_FALSE(cut.IsOpen());
    EXPECT_TRUE(cut.Close());
}
