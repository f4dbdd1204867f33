// The mirelo program itself, as a port starts it: job on standard input,
// settings of the account it runs as, exit code, and the hand-off started
// without a shell. Run as root, the test starts it as "nobody", since Mirelo
// run as root only works for the user at the console.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "FileSizeLimit.h"
#include "SessionUser.h"
#include "SmallFileSystem.h"
#include "TestFolder.h"
#include "Wait.h"

namespace {

class MireloProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::filesystem::exists("/etc/xdg/Zelvoran/Harlix device.conf"))
            GTEST_SKIP() << "this machine has printer settings of its own";
        m_dir = m_root.Path();
        std::filesystem::create_directories(m_dir + "/config/Zelvoran");
        std::filesystem::create_directories(m_dir + "/out dir");
        std::filesystem::create_directories(m_dir + "/tmp");
        // A blank in the handler's path: only quotes keep it one program name.
        m_recorder = m_dir + "/hand off/recorder";
        std::filesystem::create_directories(m_dir + "/hand off");
        std::ofstream(m_recorder) << "#!/bin/sh\n"
                                  << "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << m_dir << "/args.part'\n"
                                  << "mv '" << m_dir << "/args.part' '" << m_dir << "/args'\n";
        chmod(m_recorder.c_str(), 0755);
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            quorvix::session::LoginSession session;
            session.uid = nobody->pw_uid;
            m_user = quorvix::session::UserForSession(session);
            ASSERT_TRUE(m_user);
            ASSERT_TRUE(m_root.LendTo(nobody->pw_uid, nobody->pw_gid));
        }
    }

    // The handler line as an installer writes it: the program path and the
    // placeholder each in double quotes.
    void WriteSettings(const std::string& format, const std::string& more = {}, const std::string& handler = {})
    {
        std::ofstream conf(m_dir + "/config/Zelvoran/Harlix device.conf");
        conf << "[General]\nFormat=" << format
             << "\nPrintHandler=" << (handler.empty() ? "\"" + m_recorder + "\" \"%%1\"" : handler) << "\n"
             << "Dorvel=" << m_dir << "/out dir/\n"
             << more;
        conf.close();
        if (m_user) chown((m_dir + "/config/Zelvoran/Harlix device.conf").c_str(), m_user->uid, m_user->gid);
    }

    // Starts mirelo with inputFd as its standard input and its standard error
    // into StandardErrorFile(); under a file-size limit when one is given.
    pid_t StartMirelo(int inputFd, rlim_t sizeLimit = RLIM_INFINITY)
    {
        const std::string program = ProgramDir() + "/mirelo";
        const pid_t child = fork();
        if (child == 0) {
            const int err = open(StandardErrorFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (dup2(inputFd, 0) < 0 || err < 0 || dup2(err, 2) < 0) _exit(90);
            if (sizeLimit != RLIM_INFINITY && !FileSizeLimit::SetInChild(sizeLimit)) _exit(93);
            if (m_user && !quorvix::session::DropToUser(*m_user)) _exit(91);
            const std::string env[] = {"HOME=" + m_dir, "XDG_CONFIG_HOME=" + m_dir + "/config",
                                       "XDG_CACHE_HOME=" + m_dir + "/cache", "TMPDIR=" + m_dir + "/tmp",
                                       "PATH=/usr/bin:/bin"};
            char* envp[] = {const_cast<char*>(env[0].c_str()), const_cast<char*>(env[1].c_str()),
                            const_cast<char*>(env[2].c_str()), const_cast<char*>(env[3].c_str()),
                            const_cast<char*>(env[4].c_str()), nullptr};
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            execve(program.c_str(), argv, envp);
            _exit(92);
        }
        return child;
    }

    // The exit code of a started mirelo; -1 when it did not exit by itself,
    // -2 when it had not ended in time and was stopped.
    static int ExitCode(pid_t child)
    {
        int status = 0;
        if (!WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; })) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -2;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs mirelo with the job on standard input; returns its exit code.
    int RunMirelo(const std::string& job, rlim_t sizeLimit = RLIM_INFINITY)
    {
        const std::string input = m_dir + "/job.in";
        std::ofstream(input, std::ios::binary) << job;
        const int fd = open(input.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        const pid_t child = StartMirelo(fd, sizeLimit);
        close(fd);
        return ExitCode(child);
    }

    // The size of the job copy in the output folder; -1 while there is none.
    std::intmax_t JobCopySize() const
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir + "/out dir", error))
            if (entry.path().extension() == ".tmp") return static_cast<std::intmax_t>(entry.file_size(error));
        return -1;
    }

    std::string StandardErrorFile() const { return m_dir + "/stderr"; }

    std::string WaitForArgs()
    {
        const std::string args = m_dir + "/args";
        return WaitFor([&] { return std::filesystem::exists(args); }) ? ReadFile(args) : std::string();
    }

    TestFolder m_root;
    std::string m_dir;
    std::string m_recorder;
    std::optional<quorvix::session::SessionUser> m_user;
};

TEST_F(MireloProgramTest, HandsOffAnUnchangedPostScriptJobToAQuotedHandlerPath)
{
    WriteSettings("3");
    const char bytes[] = "%!PS\n\0\x1a\nshowpage\n";
    const std::string job(bytes, sizeof bytes - 1);
    ASSERT_EQ(RunMirelo(job), 1);
    const std::string args = WaitForArgs();
    ASSERT_EQ(args.substr(0, 1), "[");
    const std::string output = args.substr(1, args.size() - 3);
    EXPECT_EQ(output.rfind(m_dir + "/out dir/", 0), 0u) << args;
    EXPECT_EQ(ReadFile(output), job);
}

TEST_F(MireloProgramTest, SaysOnStandardErrorWhenTheHandlerCannotStart)
{
    WriteSettings("3", {}, "\"" + m_dir + "/hand off/missing\" \"%%1\"");
    EXPECT_EQ(RunMirelo("%!PS\nshowpage\n"), 1);
    const std::string said = ReadFile(StandardErrorFile());
    EXPECT_NE(said.find("can not start the hand-off command \"" + m_dir + "/hand off/missing\""), std::string::npos)
        << said;
}

TEST_F(MireloProgramTest, KeepsTheOutputWhenNobodyHasADesktop)
{
    if (geteuid() != 0) GTEST_SKIP() << "only a spooler's root looks for a user's desktop";
    quorvix::session::LogindSessionSource sessions;
    if (quorvix::session::FindSessionUser(sessions)) GTEST_SKIP() << "a user has a desktop on this machine";
    m_user.reset();
    WriteSettings("3");
    EXPECT_EQ(RunMirelo("%!PS\nshowpage\n"), 1);
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir + "/out dir")) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), "%!PS\nshowpage\n");
    const std::string said = ReadFile(StandardErrorFile());
    EXPECT_NE(said.find("kept as " + kept[0]), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/args"));
}

TEST_F(MireloProgramTest, FailsJobsThatMakeNoPicture)
{
    struct Case {
        const char* name;
        const char* format;
        std::string job;
        const char* settings;
    };
    const Case cases[] = {
        {"Empty", "0", "", ""},
        {"Garbage", "2", "no PostScript at all\n", ""},
        {"Runaway", "2", "%!PS\n{} loop\n", "ConversionTimeLimit=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.format, c.settings);
        EXPECT_EQ(RunMirelo(c.job), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/args"));
        EXPECT_TRUE(std::filesystem::is_empty(m_dir + "/out dir"));
        EXPECT_TRUE(std::filesystem::is_empty(m_dir + "/tmp"));
    }
}

// Under a file-size limit a write past it fails as on a full disk: the job
// fails with that said, and nothing of it is left in the spool folder.
TEST_F(MireloProgramTest, AJobPastTheFileSizeLimitFailsAsOnAFullDisk)
{
    struct Case {
        const char* name;
        const char* format;
        std::string job;
        const char* said;
    };
    std::string large = "%!PS\n";
    while (large.size() < 64 * 1024) large += "0 0 moveto 100 100 lineto stroke % filler line\n";
    large += "showpage\n";
    // 24-bit pixels of a postcard-sized page, uncompressed: far beyond the limit.
    const std::string small = "%!PS\n<< /PageSize [400 300] >> setpagedevice 0 0 50 50 rectfill showpage\n";
    const Case cases[] = {
        {"CopyingTheJob", "2", large, "Can not copy the printing job: "},
        {"Converting", "1", small, "Can not convert the printing job: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.format);
        EXPECT_EQ(RunMirelo(c.job, 16 * 1024), 0);
        const std::string said = ReadFile(StandardErrorFile());
        EXPECT_NE(said.find(std::string(c.said) + "there is no space left in " + m_dir + "/out dir/"),
                  std::string::npos)
            << said;
        EXPECT_TRUE(std::filesystem::is_empty(m_dir + "/out dir"));
        EXPECT_TRUE(std::filesystem::is_empty(m_dir + "/tmp"));
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/args"));
    }
}

// A real file system that is full: the spool folder is a small tmpfs that
// holds the job but none of its output (or, kept as it came, not even the
// job). Each format fails with the full folder named, and leaves it empty.
TEST_F(MireloProgramTest, AFullFileSystemIsToldAndLeftAsItWas)
{
    const std::string folder = m_dir + "/out dir";
    const SmallFileSystem small(folder, "256k");
    if (!small.WhyNot().empty()) GTEST_SKIP() << small.WhyNot();

    // Ten A4 pages of coloured lines and a line of text each, in a job of a
    // few hundred bytes: several megabytes as pictures, some 400 KB as a PDF.
    std::string job =
        "%!PS-Adobe-3.0\n%%Pages: 10\n%%EndComments\n/Helvetica findfont 14 scalefont setfont\n"
        "/pg { /n exch def 0 1 3000 { /i exch def\n"
        "  i 37 mul 595 mod i 53 mul 842 mod moveto i 71 mul 595 mod i 29 mul 842 mod lineto\n"
        "  i 7 mod 7 div i 11 mod 11 div i 13 mod 13 div setrgbcolor stroke } for\n"
        "  0 setgray 72 72 moveto (Page ) show n 10 string cvs show showpage } def\n";
    for (int page = 1; page <= 10; ++page)
        job += "%%Page: " + std::to_string(page) + " " + std::to_string(page) + "\n" + std::to_string(page) + " pg\n";
    job += "%%Trailer\n%%EOF\n";
    std::string large = job;
    large.insert(large.find("%%Trailer"), std::string(300 * 1024, ' ') + "\n");
    struct Case {
        const char* name;
        const char* format;
        const std::string& job;
        const char* said;
    };
    const Case cases[] = {
        {"Png", "0", job, "Can not convert the printing job: "},
        {"Tiff", "1", job, "Can not convert the printing job: "},
        {"Pdf", "2", job, "Can not convert the printing job: "},
        {"KeptAsItCame", "3", large, "Can not copy the printing job: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.format);
        EXPECT_EQ(RunMirelo(c.job), 0);
        const std::string said = ReadFile(StandardErrorFile());
        EXPECT_NE(said.find(std::string("mirelo: Printing: ") + c.said + "there is no space left in " + folder + "/\n"),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("printers driver"), std::string::npos) << said;
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        EXPECT_TRUE(std::filesystem::is_empty(m_dir + "/tmp"));
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/args"));
    }
}

TEST_F(MireloProgramTest, ACancelledJobLeavesNothingBehind)
{
    struct Case {
        const char* name;
        int signal;
        const char* format;
        bool converting;  // else still copying the job, its input held open
    };
    const Case cases[] = {
        {"TermWhileCopying", SIGTERM, "3", false},
        {"IntWhileCopying", SIGINT, "2", false},
        {"TermWhileConverting", SIGTERM, "2", true},
        {"HupWhileConverting", SIGHUP, "0", true},
    };
    const std::string begin = "%!PS\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.format, "ConversionTimeLimit=60\n");
        int input[2];
        ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
        const pid_t mirelo = StartMirelo(input[0]);
        close(input[0]);
        ASSERT_EQ(write(input[1], begin.data(), begin.size()), static_cast<ssize_t>(begin.size()));
        if (c.converting) {
            const std::string endless = "{} loop\n";
            ASSERT_EQ(write(input[1], endless.data(), endless.size()), static_cast<ssize_t>(endless.size()));
            close(input[1]);
            input[1] = -1;
            // Ghostscript runs once its private folder is there.
            EXPECT_TRUE(WaitFor([&] { return !std::filesystem::is_empty(m_dir + "/tmp"); }));
        } else {
            EXPECT_TRUE(WaitFor([&] { return JobCopySize() == static_cast<std::intmax_t>(begin.size()); }));
        }
        kill(mirelo, c.signal);
        EXPECT_EQ(ExitCode(mirelo), 0);
        if (input[1] >= 0) close(input[1]);
        // No private folder, no job copy, no reserved output, nothing handed off.
        EXPECT_TRUE(std::filesystem::is_empty(m_dir + "/tmp"));
        EXPECT_TRUE(std::filesystem::is_empty(m_dir + "/out dir"));
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/args"));
        EXPECT_NE(ReadFile(StandardErrorFile()).find("the job was cancelled"), std::string::npos);
    }
}

TEST_F(MireloProgramTest, ConvertsToPdf)
{
    WriteSettings("2");
    ASSERT_EQ(RunMirelo("%!PS\n/Helvetica findfont 20 scalefont setfont 72 72 moveto (Printed) show showpage\n"), 1);
    const std::string args = WaitForArgs();
    const std::string output = args.substr(1, args.size() - 3);
    EXPECT_EQ(ReadFile(output).substr(0, 5), "%PDF-");
}

}  // namespace
