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
        char pattern[] = "/tmp/quorvix-mirelo-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        chmod(m_dir.c_str(), 0777);
        std::filesystem::create_directories(m_dir + "/config/Zelvoran");
        std::filesystem::create_directories(m_dir + "/out dir");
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
            std::filesystem::permissions(m_dir, std::filesystem::perms::all);
            for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir))
                chown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid);
        }
    }
    void TearDown() override
    {
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }

    void WriteSettings(const std::string& format)
    {
        std::ofstream conf(m_dir + "/config/Zelvoran/Harlix device.conf");
        conf << "[General]\nFormat=" << format << "\nPrintHandler=\"" << m_recorder << " \\\"%%1\\\"\"\n"
             << "Dorvel=" << m_dir << "/out dir/\n";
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
                                       "XDG_CACHE_HOME=" + m_dir + "/cache", "PATH=/usr/bin:/bin"};
            char* envp[] = {const_cast<char*>(env[0].c_str()), const_cast<char*>(env[1].c_str()),
                            const_cast<char*>(env[2].c_str()), const_cast<char*>(env[3].c_str()), nullptr};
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

TEST_F(MireloProgramTest, FailsAJobThatMakesNoPicture)
{
    WriteSettings("0");
    EXPECT_EQ(RunMirelo(""), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/args"));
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
