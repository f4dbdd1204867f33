// devinstall: the arguments it hands over, and that it starts the installer as
// a process of its own (no shell, not waited for) and ends with 0 whatever the
// installer's own result.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include "InstallArgument.h"
#include "TestFolder.h"
#include "Wait.h"

using quorvix::devinstall::InstallArguments;

namespace {

TEST(DevinstallTest, HandsOverItsArgumentsOrTheInstallDescriptionAsAShellWould)
{
    using Args = std::vector<std::string>;
    struct Case {
        Args arguments;
        std::string folder;
        Args handed;
    };
    // The folder is 259 characters long, which checks that long folders are joined whole.
    const std::string folder259 = "/" + std::string(258, 'f');
    // Given arguments pass through unchanged, including backslashes, spaces and quotes. No
    // arguments, or one empty argument, become folder + "/install.ini". With folder "/", the
    // doubled slash is kept.
    const Case cases[] = {
        {{"D:\\setup\\install.ini"}, "/home/u", {"D:\\setup\\install.ini"}},
        {{"/media/my setup/install.ini"}, "/", {"/media/my setup/install.ini"}},
        {{"-v", "a.ini"}, "/home/u", {"-v", "a.ini"}},
        {{"\"quoted.ini\""}, "/home/u", {"\"quoted.ini\""}},
        {{}, "/home/u/My Setup", {"/home/u/My Setup/install.ini"}},
        {{}, "/", {"//install.ini"}},
        {{""}, "/srv", {"/srv/install.ini"}},
        {{}, folder259, {folder259 + "/install.ini"}},
    };
    for (const Case& c : cases) EXPECT_EQ(InstallArguments(c.arguments, c.folder), c.handed) << c.folder;
}

// Runs the built devinstall with its settings in folder/config.
struct DevinstallRun {
    // The exit code stays −1 when the process never started or did not exit normally.
    int exitCode = -1;
    qint64 pid = 0;
    QByteArray output;
};

DevinstallRun RunDevinstall(const TestFolder& folder, const QStringList& arguments, const QString& workingFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", folder.QPath("config"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    // Channels are merged so that output holds devinstall's messages whichever stream they go to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(ProgramDir()) + "/devinstall", arguments);
    DevinstallRun run;
    if (!process.waitForStarted(30000)) return run;
    run.pid = process.processId();
    process.waitForFinished(30000);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAll();
    return run;
}

void ConfigureAppManager(const TestFolder& folder, const QString& program)
{
    // Writes the AppManager key, in INI form, into config/Zelvoran/Quorvix.conf, the file named in
    // devinstall's messages.
    QDir().mkpath(folder.QPath("config/Zelvoran"));
    QSettings settings(folder.QPath("config/Zelvoran/Quorvix.conf"), QSettings::IniFormat);
    settings.setValue("AppManager", program);
}

QString Recorded(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<none>";
    return QString::fromUtf8(file.readAll());
}

// A stand-in application manager that writes down what it was given, waits
// until the test lets it go (ten seconds at most) and fails with exit code 3.
QString WriteStandIn(const TestFolder& folder)
{
    const QString path = folder.QPath("appmgr");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The script records its pid, its argument count, each argument in brackets, XDG_CONFIG_HOME
    // and its working folder. It then polls for .go up to 200 times at 0.05 s, touches .done and
    // exits 3.
    file.write(
        "#!/bin/sh\n"
        "printf '%s' \"$$\" > \"$0.pid\"\n"
        "printf '%s' \"$#\" > \"$0.count\"\n"
        "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$0.arg\"\n"
        "printf '%s' \"$XDG_CONFIG_HOME\" > \"$0.env\"\n"
        "pwd > \"$0.cwd\"\n"
        "i=0\n"
        "while [ ! -e \"$0.go\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done\n"
        ": > \"$0.done\"\n"
        "exit 3\n");
    file.close();
    // Only the owner may read, write and run the script, which is enough for it to be started
    // directly.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Runs devinstall with the stand-in as its manager; true once the stand-in,
// let go only after devinstall has ended, has run to its end.
bool RunWithStandIn(const TestFolder& folder, const QString& standIn, const QStringList& arguments,
                    const QString& workingFolder, DevinstallRun& run)
{
    for (const char* record : {".pid", ".count", ".arg", ".env", ".cwd", ".go", ".done"})
        QFile::remove(standIn + record);
    run = RunDevinstall(folder, arguments, workingFolder);
    EXPECT_FALSE(QFile::exists(standIn + ".done")) << "devinstall ended before its manager";
    QFile(standIn + ".go").open(QIODevice::WriteOnly);
    return WaitFor([&] { return QFile::exists(standIn + ".done"); });
}

TEST(DevinstallTest, StartsTheApplicationManagerAndEndsWithZero)
{
    TestFolder folder;
    const QString standIn = WriteStandIn(folder);
    ConfigureAppManager(folder, standIn);
    QDir().mkpath(folder.QPath("Setup"));
    // The canonical path matches what pwd prints even if the folder lies under a symlink.
    const QString setup = QDir(folder.QPath("Setup")).canonicalPath();

    DevinstallRun run;
    ASSERT_TRUE(RunWithStandIn(folder, standIn, {}, setup, run));
    EXPECT_EQ(run.exitCode, 0) << "the manager's own exit code 3 is not devinstall's";
    EXPECT_NE(Recorded(standIn + ".pid"), QString::number(run.pid)) << "a process of its own";
    EXPECT_EQ(Recorded(standIn + ".count"), "1");
    EXPECT_EQ(Recorded(standIn + ".arg"), "[" + setup + "/install.ini]");
    EXPECT_EQ(Recorded(standIn + ".env"), folder.QPath("config")) << "devinstall's environment";
    // pwd ends its output with a newline.
    EXPECT_EQ(Recorded(standIn + ".cwd"), setup + "\n");

    // Each argument arrives as given, and no shell sees any of them.
    const QString hostile = "a.ini; touch " + folder.QPath("started-by-a-shell");
    ASSERT_TRUE(RunWithStandIn(folder, standIn, {"-v", hostile, "my setup.ini"}, setup, run));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Recorded(standIn + ".count"), "3");
    EXPECT_EQ(Recorded(standIn + ".arg"), "[-v][" + hostile + "][my setup.ini]");
    EXPECT_FALSE(QFile::exists(folder.QPath("started-by-a-shell")));
}

TEST(DevinstallTest, SaysWhatIsMissingAndWhereItIsSetAndEndsWithZero)
{
    struct Case {
        const char* what;
        QString appManager;  // empty: no setting at all
        QString said;
    };
    TestFolder folder;
    const QString settings = folder.QPath("config/Zelvoran/Quorvix.conf");
    WriteFile(folder.QPath("plain.txt"), "no program\n");
    // This is the tail of the message shared by the three cases that do have a setting.
    const QString set = "; it is set as AppManager in " + settings + "\n";
    const Case cases[] = {
        {"nothing configured", {}, "devinstall: no application manager is set; set its path as AppManager in "},
        {"program missing", folder.QPath("no-such-appmgr"),
         "devinstall: the application manager \"" + folder.QPath("no-such-appmgr") + "\" does not exist" + set},
        {"a folder", folder.QPath("config"),
         "devinstall: the application manager \"" + folder.QPath("config") + "\" is not a program that can be run" +
             set},
        {"not executable", folder.QPath("plain.txt"),
         "devinstall: the application manager \"" + folder.QPath("plain.txt") + "\" is not a program that can be run" +
             set},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings file is removed first so one case's setting cannot leak into the next.
        QFile::remove(settings);
        if (!c.appManager.isEmpty()) ConfigureAppManager(folder, c.appManager);
        const DevinstallRun run = RunDevinstall(folder, {"install.ini"}, folder.QPath());
        EXPECT_EQ(run.exitCode, 0);
        const QString output = QString::fromUtf8(run.output);
        EXPECT_TRUE(output.startsWith(c.said)) << output.toStdString();
        if (c.appManager.isEmpty()) {
            // With nothing configured, only the message's start and its ending " or <settings
            // file>" are checked.
            EXPECT_TRUE(output.endsWith(" or " + settings + "\n")) << output.toStdString();
        }
    }
}

}  // namespace
