// A write past the file-size limit, in a program that asks for it, fails as
// on a full disk instead of ending the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "FullDisk.h"
#include "TestFolder.h"

namespace {

TEST(FullDiskTest, AWritePastTheSizeLimitFailsInsteadOfEndingTheProgram)
{
    TestFolder folder;
    const std::string path = folder.Path("limited");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As a program starts: the signal at its default until the program
        // turns it off.
        if (!FileSizeLimit::SetInChild(16)) _exit(2);
        quorvix::FailWritesPastSizeLimit();
        const quorvix::FileDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        const char bytes[64] = {};
        if (!file.IsOpen()) _exit(3);
        if (quorvix::WriteAll(file.Get(), bytes, sizeof bytes)) _exit(4);
        _exit(errno == EFBIG ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
