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
#include "PrinterTempFolder.h"
#include "PrinterTestSupport.h"
#include "SettingsFile.h"
#include "TestFolder.h"

using namespace quorvix::printer;

namespace {

// One scope case: each key is written only when its map is present, and handler and format are
// what ReadDeviceSettings must then return.
struct ScopeCase {
    const char* name;
    std::optional<QVariantMap> machine;
    std::optional<QVariantMap> user;
    std::string handler;
    uint32_t format;
};

// Lets gtest name a failing case by its name instead of dumping its bytes.
void PrintTo(const ScopeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadDeviceSettingsTest : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(ReadDeviceSettingsTest, ReadsOneScopeOnly)
{
    const auto& c = GetParam();
    // Both files are removed before and after, so no case sees a key left by another.
    RemoveDeviceKeys();
    if (c.machine) WriteDeviceKey(QSettings::SystemScope, *c.machine);
    if (c.user) WriteDeviceKey(QSettings::UserScope, *c.user);

    const DeviceSettings settings = ReadDeviceSettings();
    EXPECT_EQ(settings.PrintHandler, c.handler);
    EXPECT_EQ(settings.Format, c.format);
    RemoveDeviceKeys();
}

// kLongHandler plus one more character is 2048 long and must read as empty; kLongestHandler is
// 2044 a's and %%1, 2047 characters, and must be read whole.
const QString kLongHandler = QString(2047, QChar('a'));
const QString kLongestHandler = QString(2047 - 3, QChar('a')) + "%%1";

// Format keeps 1, 2 and 3; a value above 3, a negative value or text that is not wholly a number
// gives 0. A machine key without a handler still hides the user's handler.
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

TEST(ReadDeviceSettings, KeepsQuotesAndCommasOfAHandWrittenCommand)
{
    RemoveDeviceKeys();
    const QString file = QString::fromStdString(DeviceKeyPath(QSettings::UserScope));
    QDir().mkpath(QFileInfo(file).path());
    QFile conf(file);
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // Written by hand rather than through WriteDeviceKey, so the quotes and commas reach the file
    // as they stand.
    conf.write("[General]\nPrintHandler=\"/opt/my tools/viewer\" --pages=1, 2 \"%%1\"\nFormat=2\n");
    conf.close();
    const DeviceSettings settings = ReadDeviceSettings();
    EXPECT_EQ(settings.PrintHandler, "\"/opt/my tools/viewer\" --pages=1, 2 \"%%1\"");
    EXPECT_EQ(settings.Format, 2u);
    RemoveDeviceKeys();
}

TEST(KeyFile, ReadsEachValueAsItStands)
{
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    // Section and key match exactly and case-sensitively; lines before any section count as
    // General; the first of two values wins; blanks round the equals sign and the value are
    // dropped, CR included; comment lines, a line without an equals sign and unreadable bytes give
    // nothing.
    const Case cases[] = {
        {"[General]\nPrintHandler=\"/opt/my tools/h.sh\" \"%%1\"\n", "\"/opt/my tools/h.sh\" \"%%1\""},
        {"PrintHandler=viewer --pages=1, 2;3 \\\"x\\\" %%1", "viewer --pages=1, 2;3 \\\"x\\\" %%1"},
        {"[General]\r\nPrintHandler = \t viewer %%1 \t\r\n", "viewer %%1"},
        {"[General]\nPrintHandler=a=b\nPrintHandler=second\n", "a=b"},
        {"[General]\nPrintHandler=\n", ""},
        {"[General]\n;PrintHandler=commented\n#PrintHandler=too\n", std::nullopt},
        {"[Other]\nPrintHandler=other section\n", std::nullopt},
        {"[Other]\nPrintHandler=x\n[General]\nPrintHandler=general\n", "general"},
        {"[General]\nprinthandler=other case\nPrintHandlerX=y\n", std::nullopt},
        {"[General]\nPrintHandler\n", std::nullopt},
        {"", std::nullopt},
        {"\xff[\n=\n[]\n]\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsFileValue(c.text, "PrintHandler"), c.expected) << c.text;
}

TEST(KeyFile, SettingAValueChangesOnlyItsLine)
{
    struct Case {
        const char* before;
        const char* after;
    };
    // A changed line loses the blanks round its equals sign but keeps its line ending; a missing
    // key goes after the last non-blank line of General, finishing an unended last line first;
    // with only a comment before another section, a new General section goes first.
    const Case cases[] = {
        {"", "[General]\nDorvel=/new/\n"},
        {"[General]\nPrintHandler=h \"%%1\"\nDorvel=/old/\nFormat=2",
         "[General]\nPrintHandler=h \"%%1\"\nDorvel=/new/\nFormat=2"},
        {"[General]\r\nDorvel = /old/ \r\nFormat=2\r\n", "[General]\r\nDorvel=/new/\r\nFormat=2\r\n"},
        {"[General]\nFormat=2\n\n[Other]\nDorvel=/x/\n", "[General]\nFormat=2\nDorvel=/new/\n\n[Other]\nDorvel=/x/\n"},
        {"[General]\nFormat=2", "[General]\nFormat=2\nDorvel=/new/\n"},
        {"[General]\nFormat=2\r", "[General]\nFormat=2\r\nDorvel=/new/\n"},
        {"Format=2\n; end\n\n[Other]\nx=1\n", "Format=2\n; end\nDorvel=/new/\n\n[Other]\nx=1\n"},
        {"# only a comment\n[Other]\nx=1\n", "[General]\nDorvel=/new/\n\n# only a comment\n[Other]\nx=1\n"},
        {"[Other]\nx=1\n[General]\nFormat=2\n[Third]\n", "[Other]\nx=1\n[General]\nFormat=2\nDorvel=/new/\n[Third]\n"},
    };
    for (const auto& c : cases) {
        const std::string after = WithSettingsFileValue(c.before, kDorvel, "/new/");
        EXPECT_EQ(after, c.after) << c.before;
        // Each result must read back the new value, so the writer and the reader agree.
        EXPECT_EQ(SettingsFileValue(after, kDorvel), "/new/") << c.before;
    }
}

TEST(ReadDeviceSettings, TakesTheDefaultsAtOnceFromAFifoAndSaysWhy)
{
    // Both settings files are FIFOs for up to ten seconds; a read blocked on one would be freed
    // then, and HadToRelease would turn true.
    const SettingsFifos fifos(std::chrono::seconds(10));
    ASSERT_TRUE(fifos.IsSet());
    // Stderr is captured round both reads to find the message saying why the user file was
    // skipped.
    testing::internal::CaptureStderr();
    const DeviceSettings settings = ReadDeviceSettings();
    const std::string folder = StoredDorvelFolder();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fifos.HadToRelease()) << "the settings were read from a FIFO";
    EXPECT_EQ(settings.PrintHandler, "");
    EXPECT_EQ(settings.Format, FormatPng);
    EXPECT_EQ(settings.ConversionTimeLimit, kDefaultConversionTimeLimit);
    EXPECT_EQ(folder, "");
    EXPECT_NE(said.find(fifos.UserPath() + ": not a regular file; the printer's settings in it are not read"),
              std::string::npos)
        << said;
}

TEST(ReadDeviceSettings, TakesAConversionTimeLimitOfWholeSecondsOnly)
{
    struct Case {
        QVariant value;
        uint32_t expected;
    };
    // Only a whole number above zero, blanks round it allowed, is taken; a missing value, zero, a
    // negative or any text gives the default.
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
    // 30 comes from the machine key, not 5 from the user key.
    EXPECT_EQ(ReadDeviceSettings().ConversionTimeLimit, 30u);
    RemoveDeviceKeys();
}

TEST(StoredDorvelFolder, TakesAnExistingUserFolderWithASeparator)
{
    TestFolder folder;
    RemoveDeviceKeys();
    WriteDeviceKey(QSettings::UserScope, {{kDorvel, folder.QPath()}});
    // The stored path has no slash, and the result gains one.
    EXPECT_EQ(StoredDorvelFolder(), folder.Path() + "/");

    WriteDeviceKey(QSettings::UserScope, {{kDorvel, folder.QPath() + "/"}});
    // A slash already there is not doubled.
    EXPECT_EQ(StoredDorvelFolder(), folder.Path() + "/");
    RemoveDeviceKeys();
}

TEST(StoredDorvelFolder, IgnoresMissingFoldersFilesAndTheMachineScope)
{
    TestFolder folder;
    QFile file(folder.QPath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // A missing path, a plain file and an empty value each give an empty result.
    for (const QString& value : {folder.QPath("gone"), folder.QPath("plain"), QString()}) {
        RemoveDeviceKeys();
        WriteDeviceKey(QSettings::UserScope, {{kDorvel, value}});
        EXPECT_EQ(StoredDorvelFolder(), "") << value.toStdString();
    }
    RemoveDeviceKeys();
    // The folder exists, but given in the machine scope it is ignored; only the user key counts.
    WriteDeviceKey(QSettings::SystemScope, {{kDorvel, folder.QPath()}});
    EXPECT_EQ(StoredDorvelFolder(), "");
    RemoveDeviceKeys();
}

TEST(DefaultTempFolder, FollowsTheCacheFolderRule)
{
    struct Case {
        std::string home, cache, expected;
    };
    // Home is used as home/.cache when the cache value is empty or relative; an absolute cache is
    // used itself with repeated slashes folded; with neither an absolute home nor an absolute
    // cache the result is empty.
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
    // XDG_CACHE_HOME points into the test folder only while cache lives and is restored after.
    ScopedEnvironment cache("XDG_CACHE_HOME", folder.Path("cache"));
    const std::string made = DefaultTempFolder();
    // The cache folder did not exist; the call makes it and harlix-device inside it.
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
    // The cache path is a regular file, so no folder can be made under it and the result is empty.
    ScopedEnvironment cache("XDG_CACHE_HOME", folder.Path("file"));
    EXPECT_EQ(DefaultTempFolder(), "");
}

}  // namespace
