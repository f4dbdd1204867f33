// The printer's settings: which scope is read, how values are judged, the
// user's folder and the default temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include "DeviceKey.h"
#include "DeviceSettings.h"
#include "PrinterTestSupport.h"
#include "TempFolder.h"
#include "TestFolder.h"

using namespace quorvix::printer;

namespace {

struct ScopeCase {
    const char* name;
    std::optional<QVariantMap> machine;
    std::optional<QVariantMap> user;
    std::string handler;
    uint32_t format;
};

void PrintTo(const ScopeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadDeviceSettingsTest : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(ReadDeviceSettingsTest, ReadsOneScopeOnly)
{
    const auto& c = GetParam();
    RemoveDeviceKeys();
    if (c.machine) WriteDeviceKey(QSettings::SystemScope, *c.machine);
    if (c.user) WriteDeviceKey(QSettings::UserScope, *c.user);

    const DeviceSettings settings = ReadDeviceSettings();
    EXPECT_EQ(settings.PrintHandler, c.handler);
    EXPECT_EQ(settings.Format, c.format);
    RemoveDeviceKeys();
}

const QString kLongHandler = QString(2047, QChar('a'));
const QString kLongestHandler = QString(2047 - 3, QChar('a')) + "%%1";

INSTANTIATE_TEST_SUITE_P(
    Scopes, ReadDeviceSettingsTest,
    ::testing::Values(ScopeCase{"MachineKeyWithoutHandlerHidesUserHandler", QVariantMap{{"Format", 2}},
                                QVariantMap{{"PrintHandler", "quorvix %%1"}, {"Format", 1}}, "", 2},
                      ScopeCase{"MachineKeyWins", QVariantMap{{"PrintHandler", "machine %%1"}, {"Format", 1}},
                                QVariantMap{{"PrintHandler", "user %%1"}, {"Format", 2}}, "machine %%1", 1},
                      ScopeCase{"UserKeyWhenNoMachineKey", std::nullopt,
                                QVariantMap{{"PrintHandler", "user %%1"}, {"Format", 2}}, "user %%1", 2},
                      ScopeCase{"NoKeyAtAll", std::nullopt, std::nullopt, "", 0},
                      ScopeCase{"FormatAboveThreeIsPng", QVariantMap{{"Format", 7}}, std::nullopt, "", 0},
                      ScopeCase{"FormatThreeKeepsPostScript", QVariantMap{{"Format", 3}}, std::nullopt, "", 3},
                      ScopeCase{"FormatTextIsPng", QVariantMap{{"Format", "pdf"}}, std::nullopt, "", 0},
                      ScopeCase{"FormatWithTrailingTextIsPng", QVariantMap{{"Format", "2x"}}, std::nullopt, "", 0},
                      ScopeCase{"NegativeFormatIsPng", QVariantMap{{"Format", -1}}, std::nullopt, "", 0},
                      ScopeCase{"HandlerFillingTheBufferIsRead", QVariantMap{{"PrintHandler", kLongestHandler}},
                                std::nullopt, kLongestHandler.toStdString(), 0},
                      ScopeCase{"HandlerTooLongForTheBufferIsEmpty", QVariantMap{{"PrintHandler", kLongHandler + "b"}},
                                std::nullopt, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadDeviceSettings, KeepsCommasOfAHandWrittenCommand)
{
    RemoveDeviceKeys();
    const QString file =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication).fileName();
    QDir().mkpath(QFileInfo(file).path());
    QFile conf(file);
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[General]\nPrintHandler=viewer --pages=1,2 %%1\nFormat=2\n");
    conf.close();
    const DeviceSettings settings = ReadDeviceSettings();
    EXPECT_EQ(settings.PrintHandler, "viewer --pages=1,2 %%1");
    EXPECT_EQ(settings.Format, 2u);
    RemoveDeviceKeys();
}

TEST(ReadDeviceSettings, TakesAConversionTimeLimitOfWholeSecondsOnly)
{
    struct Case {
        QVariant value;
        uint32_t expected;
    };
    const Case cases[] = {
        {QVariant(), kDefaultConversionTimeLimit},
        {5, 5},
        {" 7 ", 7},
        {0, kDefaultConversionTimeLimit},
        {-3, kDefaultConversionTimeLimit},
        {"ten", kDefaultConversionTimeLimit},
        {"2s", kDefaultConversionTimeLimit},
    };
    for (const auto& c : cases) {
        RemoveDeviceKeys();
        QVariantMap values{{"Format", 2}};
        if (c.value.isValid()) values.insert("ConversionTimeLimit", c.value);
        WriteDeviceKey(QSettings::UserScope, values);
        EXPECT_EQ(ReadDeviceSettings().ConversionTimeLimit, c.expected) << c.value.toString().toStdString();
    }
    // Like the other values, it comes from the machine key when there is one.
    WriteDeviceKey(QSettings::SystemScope, {{"ConversionTimeLimit", 30}});
    WriteDeviceKey(QSettings::UserScope, {{"ConversionTimeLimit", 5}});
    EXPECT_EQ(ReadDeviceSettings().ConversionTimeLimit, 30u);
    RemoveDeviceKeys();
}

TEST(StoredDorvelFolder, TakesAnExistingUserFolderWithASeparator)
{
    TestFolder folder;
    RemoveDeviceKeys();
    WriteDeviceKey(QSettings::UserScope, {{kDorvel, folder.QPath()}});
    EXPECT_EQ(StoredDorvelFolder(), folder.Path() + "/");

    WriteDeviceKey(QSettings::UserScope, {{kDorvel, folder.QPath() + "/"}});
    EXPECT_EQ(StoredDorvelFolder(), folder.Path() + "/");
    RemoveDeviceKeys();
}

TEST(StoredDorvelFolder, IgnoresMissingFoldersFilesAndTheMachineScope)
{
    TestFolder folder;
    QFile file(folder.QPath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    for (const QString& value : {folder.QPath("gone"), folder.QPath("plain"), QString()}) {
        RemoveDeviceKeys();
        WriteDeviceKey(QSettings::UserScope, {{kDorvel, value}});
        EXPECT_EQ(StoredDorvelFolder(), "") << value.toStdString();
    }
    RemoveDeviceKeys();
    WriteDeviceKey(QSettings::SystemScope, {{kDorvel, folder.QPath()}});
    EXPECT_EQ(StoredDorvelFolder(), "");
    RemoveDeviceKeys();
}

TEST(DefaultTempFolder, FollowsTheCacheFolderRule)
{
    struct Case {
        std::string home, cache, expected;
    };
    for (const auto& c : {Case{"/home/ada", "", "/home/ada/.cache/harlix-device/"},
                          Case{"/home/ada/", "", "/home/ada/.cache/harlix-device/"},
                          Case{"/home/ada", "/var/cache/ada", "/var/cache/ada/harlix-device/"},
                          Case{"/home/ada", "relative/cache", "/home/ada/.cache/harlix-device/"},
                          Case{"", "/c//", "/c/harlix-device/"}, Case{"", "", ""}, Case{"relative", "", ""}})
        EXPECT_EQ(DefaultTempFolderFor(c.home, c.cache), c.expected) << c.home << " | " << c.cache;
}

TEST(DefaultTempFolder, IsMadePrivateWhenMissing)
{
    TestFolder folder;
    ScopedEnvironment cache("XDG_CACHE_HOME", folder.Path("cache"));
    const std::string made = DefaultTempFolder();
    ASSERT_EQ(made, folder.Path("cache") + "/harlix-device/");
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(DefaultTempFolder(), made);  // an existing folder is taken as it is
}

TEST(DefaultTempFolder, IsEmptyWhenItCannotBeMade)
{
    TestFolder folder;
    QFile blocker(folder.QPath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScopedEnvironment cache("XDG_CACHE_HOME", folder.Path("file"));
    EXPECT_EQ(DefaultTempFolder(), "");
}

}  // namespace
