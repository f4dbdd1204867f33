// The user's desktop session: which one is chosen, the user and environment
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

// Stands in for the login manager: Sessions() returns the same list given at construction on every
// call, so each test decides exactly which sessions the code under test sees.
class FakeSource : public ISessionSource {
public:
    explicit FakeSource(std::vector<LoginSession> sessions) : m_sessions(std::move(sessions)) {}
    std::vector<LoginSession> Sessions() override { return m_sessions; }

private:
    std::vector<LoginSession> m_sessions;
};

// A user's session as the login manager lists it.
LoginSession Session(const char* id, uid_t uid, const char* seat, const char* type, bool active,
                     const char* sessionClass = "user")
{
    LoginSession session;
    session.id = id;
    session.uid = uid;
    session.seat = seat;
    session.type = type;
    session.bActive = active;
    // Defaults to "user"; the greeter case in ChooseSession passes "greeter" to describe a login
    // screen rather than a user's desktop.
    session.sessionClass = sessionClass;
    return session;
}

const passwd& Nobody()
{
    // The lookup runs only on the first call, and the pointer is kept for the rest of the test
    // run.
    static const passwd* entry = getpwnam("nobody");
    return *entry;
}

// The account a started program runs as in these tests: never root.
SessionUser TargetUser()
{
    // A process that is not root cannot switch accounts, so it starts programs as itself; as root,
    // the account comes from UserForSession for the nobody uid, and started programs run as
    // nobody.
    if (geteuid() != 0) return *CurrentUser();
    LoginSession session;
    session.uid = Nobody().pw_uid;
    return *UserForSession(session);
}

TEST(FindSessionUser, BuildsACleanEnvironmentForTheSession)
{
    ASSERT_NE(getpwnam("nobody"), nullptr);
    // Set in this process so that the check near the end can show the session's environment is
    // built from scratch rather than inherited; it is removed again before the test returns.
    setenv("QUORVIX_LEAK_CHECK", "1", 1);
    LoginSession session;
    session.uid = Nobody().pw_uid;
    session.display = ":1";
    session.waylandDisplay = "wayland-0";
    session.runtimeDir = "/run/user/65534";
    session.id = "3";
    session.seat = "seat0";
    session.sessionClass = "user";
    session.type = "wayland";
    session.bActive = true;
    FakeSource source({session});

    const auto user = FindSessionUser(source);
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
    // Each pair is checked separately, and streaming the key names the variable whose value was
    // wrong.
    for (const auto& [key, value] : expected) EXPECT_EQ(EnvironmentValue(user->environment, key), value) << key;
    EXPECT_FALSE(EnvironmentValue(user->environment, "PATH").empty());
    EXPECT_FALSE(EnvironmentValue(user->environment, "SHELL").empty());
    // An empty value means the variable set above did not carry over into the user's environment.
    EXPECT_EQ(EnvironmentValue(user->environment, "QUORVIX_LEAK_CHECK"), "");
    unsetenv("QUORVIX_LEAK_CHECK");
}

TEST(FindSessionUser, NothingWithoutASessionOrAnAccount)
{
    FakeSource none({});
    EXPECT_FALSE(FindSessionUser(none));
    // The uid is expected to have no account, so even an active desktop session yields no user.
    FakeSource stranger({Session("2", 3999999999u, "seat0", "x11", true)});
    EXPECT_FALSE(FindSessionUser(stranger));
}

// The console's session when a user works there at a desktop; else another
// user's desktop session, on another seat or none (a remote one), one that
// is in front of someone first.
TEST(ChooseSession, TakesTheConsoleElseAnotherUsersDesktop)
{
    const LoginSession console = Session("2", 1000, "seat0", "wayland", true);
    const LoginSession remote = Session("7", 1001, "", "x11", true);
    const LoginSession switchedAway = Session("4", 1002, "seat0", "x11", false);
    const LoginSession text = Session("3", 1003, "seat0", "tty", true);
    const LoginSession greeter = Session("c1", 118, "seat0", "wayland", true, "greeter");
    const LoginSession rootDesktop = Session("5", 0, "seat0", "x11", true);
    struct Case {
        const char* what;
        std::vector<LoginSession> sessions;
        std::string chosen;  // the id, or "none"
    };
    // Traced: {greeter, remote} gives "7" because a greeter is not a user's session;
    // {switchedAway, remote} gives "7" because the active session wins even though it is listed
    // second; {rootDesktop} gives "none" because uid 0 is never chosen.
    const Case cases[] = {
        {"a user at the console", {remote, console}, "2"},
        {"a login screen at the console", {greeter, remote}, "7"},
        {"a text login at the console", {text, switchedAway}, "4"},
        {"the one in front of someone first", {switchedAway, remote}, "7"},
        {"no desktop at all", {text, greeter}, "none"},
        {"root's desktop is nobody's to use", {rootDesktop}, "none"},
        {"no session", {}, "none"},
    };
    for (const Case& c : cases) {
        const auto chosen = ChooseSession(c.sessions);
        // A missing choice is mapped to "none" so that it can be compared with the expected id.
        EXPECT_EQ(chosen ? chosen->id : "none", c.chosen) << c.what;
    }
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
    // The drop is meant to be permanent, so it runs in a child and the test process keeps root for
    // the tests that follow.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The exit code is a bit set: 1 means the drop failed, 2 means wrong ids, 4 means a wrong
        // group count, and 8 means root was regained. For example, 10 means the ids were wrong and
        // setuid(0) also succeeded.
        int code = DropToUser(nobody) ? 0 : 1;
        gid_t groups[64];
        const int count = getgroups(64, groups);
        if (getuid() != nobody.uid || geteuid() != nobody.uid || getgid() != nobody.gid) code |= 2;
        if (count != static_cast<int>(nobody.groups.size())) code |= 4;
        // After a complete drop, both the real and the effective uid must refuse to return to 0.
        if (setuid(0) == 0 || seteuid(0) == 0) code |= 8;
        // _exit skips atexit handlers and stdio flushing, so the child ends without running the
        // test framework's shutdown a second time.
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
        // The script prints each argument in brackets, one per line, followed by its uid, and
        // dumps its environment. It writes args.part and then renames it to args, so a waiter
        // never reads a half-written record.
        std::ofstream(m_recorder) << "#!/bin/sh\n"
                                  << "dir='" << m_dir << "'\n"
                                  << "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$dir/args.part\"\n"
                                  << "id -u >> \"$dir/args.part\"\n"
                                  << "env > \"$dir/env\"\n"
                                  << "mv \"$dir/args.part\" \"$dir/args\"\n";
        chmod(m_recorder.c_str(), 0755);
        if (geteuid() == 0) {
            // As root, the program runs as nobody, and it needs write access to this folder to
            // leave its records.
            ASSERT_TRUE(m_folder.LendTo(Nobody().pw_uid, Nobody().pw_gid));
        }
    }

    std::string WaitForRecord(const std::string& name = "args")
    {
        const std::string record = m_dir + "/" + name;
        // An empty string means the record never appeared within WaitFor's wait.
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
    // The arguments include a space, a quote break-out, $(...), backticks, %%1 and an empty
    // string. If any of them passed through a shell, the pwned file would be created or the
    // printed argument would change.
    const std::vector<std::string> args = {
        m_recorder, "two words", "x\"; touch " + pwned + "; \"", "$(touch " + pwned + ")", "`touch " + pwned + "`",
        "%%1",      ""};
    ASSERT_TRUE(StartDetached(args, user));
    std::string expected;
    // The loop starts at 1 because args[0] is the program itself, which "$@" does not print. For
    // example, "" becomes "[]\n".
    for (std::size_t i = 1; i < args.size(); ++i) expected += "[" + args[i] + "]\n";
    expected += std::to_string(user.uid) + "\n";
    EXPECT_EQ(WaitForRecord(), expected);
    EXPECT_FALSE(std::filesystem::exists(pwned));
}

TEST_F(StartTest, GivesTheProgramTheUsersEnvironmentOnly)
{
    SessionUser user = TargetUser();
    // The environment is replaced entirely; PATH lists the test folder first, so the bare name
    // "recorder" resolves there.
    user.environment = {"HOME=/nowhere", "PATH=" + m_dir + ":/usr/bin:/bin", "DISPLAY=:7"};
    // Found through the user's PATH, not this process's.
    ASSERT_TRUE(StartDetached({"recorder"}, user));
    // The script writes env before renaming args, so once args exists the env file is complete.
    ASSERT_FALSE(WaitForRecord().empty());
    const std::string env = WaitForRecord("env");
    EXPECT_NE(env.find("DISPLAY=:7\n"), std::string::npos) << env;
    EXPECT_NE(env.find("HOME=/nowhere\n"), std::string::npos) << env;
    // This checks that a variable outside user.environment does not reach the program.
    EXPECT_EQ(env.find("QT_QPA_PLATFORM"), std::string::npos) << env;
}

TEST_F(StartTest, RunsTheProgramInTheCallersFolder)
{
    const SessionUser user = TargetUser();
    // Like the recorder, this script writes to a .part file and renames it so that the record
    // appears complete.
    std::ofstream(m_dir + "/where") << "#!/bin/sh\npwd > '" << m_dir << "/cwd.part'\nmv '" << m_dir << "/cwd.part' '"
                                    << m_dir << "/cwd'\n";
    chmod((m_dir + "/where").c_str(), 0755);
    const auto caller = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
    // A program named relative to the caller's folder is found there.
    const bool started = StartDetached({"./where"}, user);
    // The caller's folder is restored before the assert, because a failing ASSERT returns at once
    // and would leave the process in m_dir.
    std::filesystem::current_path(caller);
    ASSERT_TRUE(started);
    // The expected path is m_dir in its canonical form, with symlinks resolved.
    EXPECT_EQ(WaitForRecord("cwd"), std::filesystem::canonical(m_dir).string() + "\n");
}

TEST_F(StartTest, ReportsProgramsThatCannotStart)
{
    const SessionUser user = TargetUser();
    // The failing cases are no arguments, an empty program name, a file that does not exist, and a
    // PATH whose only entries are a relative one and an empty one, so "recorder" cannot be found.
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
    // CurrentUser as root has uid 0, which StartDetached must refuse.
    EXPECT_FALSE(StartDetached({m_recorder}, root));
    // The pause gives a program that was started by mistake time to write its record before the
    // check.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/args"));
}

}  // namespace
