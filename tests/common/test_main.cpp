// Shared main of every test program: a headless QApplication, a private
// settings store and a private temporary folder, so no test touches the
// user's own settings or files.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

#include "FullDisk.h"

int main(int argc, char** argv)
{
    // As in every program of the suite: the code under test meets a
    // file-size limit as a full disk.
    quorvix::FailWritesPastSizeLimit();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    if (!home.isValid()) return 2;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("TMPDIR", (home.path() + "/tmp").toUtf8());
    QDir().mkpath(home.path() + "/tmp");
    QStandardPaths::setTestModeEnabled(true);

    QApplication app(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + "/settings-user");
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, home.path() + "/settings-system");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + "/settings-user");
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, home.path() + "/settings-system");

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
