/*
 * Checks CSettingsStore's static readers and writers against the QSettings store for organization
 * Zelvoran, application Quorvix. Values are planted either through QSettings or as raw file text,
 * then read back with ReadInt and ReadString. Unfit or missing entries must leave the caller's
 * default. Each test clears the store before and after, so no values leak between tests.
 */
#include "SettingsStore.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

using quorvix::CSettingsStore;

TEST(SettingsStore, ReadersKeepTheirDefaultsForWhatIsMissingOrUnfit)
{
    QSettings store("Zelvoran", "Quorvix");
    store.clear();
    store.setValue("Word", "abc");
    store.setValue("Huge", QVariant::fromValue<qlonglong>(1LL << 40));
    store.setValue("Dword", QVariant::fromValue<qlonglong>(0xFFFFFFFFLL));
    store.setValue("Long", QString(300, 'x'));
    // sync flushes the planted values before the readers run.
    store.sync();

    struct IntCase {
        const char* name;
        int32_t expected;
        bool read;
    };
    // Only Dword is read: 0xFFFFFFFF comes back as -1 in 32 bits. Text, and a value needing 41
    // bits, leave the default 77 and set read to false.
    const IntCase ints[] = {{"Missing", 77, false}, {"Word", 77, false}, {"Huge", 77, false}, {"Dword", -1, true}};
    for (const IntCase& c : ints) {
        // read starts true, so a missing or unfit entry must actively clear it to pass.
        bool read = true;
        EXPECT_EQ(CSettingsStore::ReadInt(c.name, 77, &read), c.expected) << c.name;
        EXPECT_EQ(read, c.read) << c.name;
    }
    // A 300-character text gives back the default, so ReadString rejects text of that length even
    // without an explicit limit.
    EXPECT_EQ(CSettingsStore::ReadString("Long", "default"), "default");
    EXPECT_EQ(CSettingsStore::ReadString("Missing", "default"), "default");

    CSettingsStore::WriteInt("Left", -20);
    CSettingsStore::WriteString("Language", "Deutsch");
    EXPECT_EQ(CSettingsStore::ReadInt("Left", 50), -20);
    EXPECT_EQ(CSettingsStore::ReadString("Language", "English"), "Deutsch");
    store.clear();
}

TEST(SettingsStore, ATextEditedWithoutQuotesReadsWhole)
{
    QSettings store("Zelvoran", "Quorvix");
    store.clear();
    store.sync();
    // The folder is created first because QSettings may not have made it yet for an empty store.
    QDir().mkpath(QFileInfo(store.fileName()).path());
    QFile file(store.fileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Unquoted, QSettings' INI parsing splits Font at its commas into a list. ReadString must join
    // it back, while the quoted SignFont arrives as one string.
    file.write("[General]\nFont=Arial,-13,400,0\nSignFont=\"Arial,-11,700,1\"\n");
    file.close();
    EXPECT_EQ(CSettingsStore::ReadString("Font", "default"), "Arial,-13,400,0");
    EXPECT_EQ(CSettingsStore::ReadString("SignFont", "default"), "Arial,-11,700,1");
    // Joined, it still has to fit.
    EXPECT_EQ(CSettingsStore::ReadString("Font", "default", 10), "default");
    QSettings("Zelvoran", "Quorvix").clear();
}

}  // namespace
