// The mirelo program itself, as a port starts it: job on standard input,
// settings of the account it runs as, exit code, and the hand-off started
// without a shell. Run as root, the test starts it as "nobody", since Mirelo
// run as root only works for the user at the console.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "SessionUser.h"
#include "TestFolder.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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
        m_recorder = m_dir + "/recorder";
        std::ofstream(m_recorder) << "#!/bin/sh\n"
                                  << "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << m_dir << "/args.part'\n"
                                  << "mv '" << m_dir << "/args.part' '" << m_dir << "/args'\n";
        chmod(m_recorder.c_str(), 0755);
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            quorvix::session::ActiveSession session;
            session.uid = nobody->pw_uid;
            m_user = quorvix::session::UserForSession(session);
            ASSERT_TRUE(m_user);
            // The test's folder becomes the account's own, still closed to
            // others; the account may pass through the folders above it,
            // which the test process keeps private, without listing them.
            for (auto folder = std::filesystem::path(m_dir).parent_path(); folder != folder.root_path();
                 folder = folder.parent_path()) {
                struct stat info {};
                ASSERT_EQ(stat(folder.c_str(), &info), 0);
                if ((info.st_mode & S_IXOTH) == 0) {
                    m_passedThrough.emplace_back(folder.string(), info.st_mode & 07777);
                    ASSERT_EQ(chmod(folder.c_str(), (info.st_mode & 07777) | S_IXOTH), 0);
                }
            }
            ASSERT_EQ(chown(m_dir.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir))
                ASSERT_EQ(chown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
    }
    void TearDown() override
    {
        for (const auto& [folder, mode] : m_passedThrough) chmod(folder.c_str(), mode);
    }

    void WriteSettings(const std::string& format, const std::string& more = {})
    {
        std::ofstream conf(m_dir + "/config/Zelvoran/Harlix device.conf");
        conf << "[General]\nFormat=" << format << "\nPrintHandler=\"" << m_recorder << " \\\"%%1\\\"\"\n"
             << "Dorvel=" << m_dir << "/out dir/\n"
             << more;
        conf.close();
        if (m_user)
            chown((m_dir + "/config/Zelvoran/Harlix device.conf").c_str(), m_user->uid, m_user->gid);
    }

    // Runs mirelo with the job on standard input; returns its exit code.
    int RunMirelo(const std::string& job)
    {
        const std::string input = m_dir + "/job.in";
        std::ofstream(input, std::ios::binary) << job;
        const std::string program = ProgramDir() + "/mirelo";
        const pid_t child = fork();
        if (child == 0) {
            const int fd = open(input.c_str(), O_RDONLY);
            if (fd < 0 || dup2(fd, 0) < 0)
                _exit(90);
            if (m_user && !quorvix::session::DropToUser(*m_user))
                _exit(91);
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
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string WaitForArgs()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (std::filesystem::exists(m_dir + "/args"))
                return ReadFile(m_dir + "/args");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

    TestFolder m_root;
    std::vector<std::pair<std::string, mode_t>> m_passedThrough;
    std::string m_dir;
    std::string m_recorder;
    std::optional<quorvix::session::SessionUser> m_user;
};

TEST_F(MireloProgramTest, HandsOffAnUnchangedPostScriptJob)
{
    WriteSettings("3");
    const std::string job("%!PS\n\0\x1a\nshowpage\n", 19);
    ASSERT_EQ(RunMirelo(job), 1);
    const std::string args = WaitForArgs();
    ASSERT_EQ(args.substr(0, 1), "[");
    const std::string output = args.substr(1, args.size() - 3);
    EXPECT_EQ(output.rfind(m_dir + "/out dir/", 0), 0u) << args;
    EXPECT_EQ(ReadFile(output), job);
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

TEST_F(MireloProgramTest, ConvertsToPdf)
{
    WriteSettings("2");
    ASSERT_EQ(RunMirelo("%!PS\n/Helvetica findfont 20 scalefont setfont 72 72 moveto (Printed) show showpage\n"), 1);
    const std::string args = WaitForArgs();
    const std::string output = args.substr(1, args.size() - 3);
    EXPECT_EQ(ReadFile(output).substr(0, 5), "%PDF-");
}

}  // namespace
