// The console user's session: the user and environment found for a session,
// the privilege drop, and starting a program without a shell.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "DetachedStart.h"
#include "SessionSource.h"
#include "SessionUser.h"
#include "TestFolder.h"
#include "Wait.h"

using namespace quorvix::session;

namespace {

class FakeSource : public ISessionSource {
public:
    explicit FakeSource(std::optional<ActiveSession> session) : m_session(std::move(session)) {}
    std::optional<ActiveSession> ActiveSeatSession() override { return m_session; }

private:
    std::optional<ActiveSession> m_session;
};

const passwd& Nobody()
{
    static const passwd* entry = getpwnam("nobody");
    return *entry;
}

// The account a started program runs as in these tests: never root.
SessionUser TargetUser()
{
    if (geteuid() != 0) return *CurrentUser();
    ActiveSession session;
    session.uid = Nobody().pw_uid;
    return *UserForSession(session);
}

TEST(FindConsoleUser, BuildsACleanEnvironmentForTheSession)
{
    ASSERT_NE(getpwnam("nobody"), nullptr);
    setenv("QUORVIX_LEAK_CHECK", "1", 1);
    ActiveSession session;
    session.uid = Nobody().pw_uid;
    session.display = ":1";
    session.waylandDisplay = "wayland-0";
    session.runtimeDir = "/run/user/65534";
    FakeSource source(session);

    const auto user = FindConsoleUser(source);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid, Nobody().pw_uid);
    EXPECT_EQ(user->gid, Nobody().pw_gid);
    EXPECT_FALSE(user->groups.empty());
    const std::string name = Nobody().pw_name;
    const std::vector<std::pair<std::string, std::string>> expected = {{"HOME", Nobody().pw_dir},
                                                                       {"USER", name},
                                                                       {"LOGNAME", name},
                                                                       {"DISPLAY", ":1"},
                                                                       {"WAYLAND_DISPLAY", "wayland-0"},
                                                                       {"XDG_RUNTIME_DIR", "/run/user/65534"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(EnvironmentValue(user->environment, key), value) << key;
    EXPECT_FALSE(EnvironmentValue(user->environment, "PATH").empty());
    EXPECT_FALSE(EnvironmentValue(user->environment, "SHELL").empty());
    EXPECT_EQ(EnvironmentValue(user->environment, "QUORVIX_LEAK_CHECK"), "");
    unsetenv("QUORVIX_LEAK_CHECK");
}

TEST(FindConsoleUser, NothingWithoutASessionOrAnAccount)
{
    FakeSource none(std::nullopt);
    EXPECT_FALSE(FindConsoleUser(none));
    ActiveSession unknown;
    unknown.uid = 3999999999u;
    FakeSource stranger(unknown);
    EXPECT_FALSE(FindConsoleUser(stranger));
}

TEST(DropToUser, RefusesRoot)
{
    SessionUser root;
    root.uid = 0;
    EXPECT_FALSE(DropToUser(root));
}

TEST(DropToUser, GivesUpRootForGood)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    const SessionUser nobody = TargetUser();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = DropToUser(nobody) ? 0 : 1;
        gid_t groups[64];
        const int count = getgroups(64, groups);
        if (getuid() != nobody.uid || geteuid() != nobody.uid || getgid() != nobody.gid) code |= 2;
        if (count != static_cast<int>(nobody.groups.size())) code |= 4;
        if (setuid(0) == 0 || seteuid(0) == 0) code |= 8;
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The test's folder, lent to the account a started program runs as, with a
// program that records how it was started.
class StartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = m_folder.Path();
        m_recorder = m_dir + "/recorder";
        std::ofstream(m_recorder) << "#!/bin/sh\n"
                                  << "dir='" << m_dir << "'\n"
                                  << "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$dir/args.part\"\n"
                                  << "id -u >> \"$dir/args.part\"\n"
                                  << "env > \"$dir/env\"\n"
                                  << "mv \"$dir/args.part\" \"$dir/args\"\n";
        chmod(m_recorder.c_str(), 0755);
        if (geteuid() == 0) {
            ASSERT_TRUE(m_folder.LendTo(Nobody().pw_uid, Nobody().pw_gid));
        }
    }

    std::string WaitForRecord(const std::string& name = "args")
    {
        const std::string record = m_dir + "/" + name;
        return WaitFor([&] { return std::filesystem::exists(record); }) ? ReadFile(record) : std::string();
    }

    TestFolder m_folder;
    std::string m_dir;
    std::string m_recorder;
};

TEST_F(StartTest, PassesEveryArgumentUnchangedWithoutAShell)
{
    const SessionUser user = TargetUser();
    const std::string pwned = m_dir + "/pwned";
    const std::vector<std::string> args = {
        m_recorder, "two words", "x\"; touch " + pwned + "; \"", "$(touch " + pwned + ")", "`touch " + pwned + "`",
        "%%1",      ""};
    ASSERT_TRUE(StartDetached(args, user));
    std::string expected;
    for (std::size_t i = 1; i < args.size(); ++i) expected += "[" + args[i] + "]\n";
    expected += std::to_string(user.uid) + "\n";
    EXPECT_EQ(WaitForRecord(), expected);
    EXPECT_FALSE(std::filesystem::exists(pwned));
}

TEST_F(StartTest, GivesTheProgramTheUsersEnvironmentOnly)
{
    SessionUser user = TargetUser();
    user.environment = {"HOME=/nowhere", "PATH=" + m_dir + ":/usr/bin:/bin", "DISPLAY=:7"};
    // Found through the user's PATH, not this process's.
    ASSERT_TRUE(StartDetached({"recorder"}, user));
    ASSERT_FALSE(WaitForRecord().empty());
    const std::string env = WaitForRecord("env");
    EXPECT_NE(env.find("DISPLAY=:7\n"), std::string::npos) << env;
    EXPECT_NE(env.find("HOME=/nowhere\n"), std::string::npos) << env;
    EXPECT_EQ(env.find("QT_QPA_PLATFORM"), std::string::npos) << env;
}

TEST_F(StartTest, ReportsProgramsThatCannotStart)
{
    const SessionUser user = TargetUser();
    EXPECT_FALSE(StartDetached({}, user));
    EXPECT_FALSE(StartDetached({""}, user));
    EXPECT_FALSE(StartDetached({m_dir + "/missing"}, user));
    SessionUser nowhere = user;
    nowhere.environment = {"PATH=relative:"};
    EXPECT_FALSE(StartDetached({"recorder"}, nowhere));
}

TEST_F(StartTest, NeverStartsAnythingAsRoot)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    SessionUser root = *CurrentUser();
    ASSERT_EQ(root.uid, 0u);
    EXPECT_FALSE(StartDetached({m_recorder}, root));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/args"));
}

}  // namespace
