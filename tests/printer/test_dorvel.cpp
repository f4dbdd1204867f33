// Dorvel driven headless: what it shows, what it stores, and its answers.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <memory>
#include <optional>
#include <string>

#include "BrowseDialog.h"
#include "ChooserAnswerer.h"
#include "DeviceKey.h"
#include "DeviceSettings.h"
#include "DorvelDlg.h"
#include "FileSizeLimit.h"
#include "MessageBoxRecorder.h"
#include "ModalAnswerer.h"
#include "PrinterTestSupport.h"
#include "SettingsFile.h"
#include "TestFolder.h"

namespace {

// One message as the fixture records it: the caption and text of a message box, or the title of a
// modal dialog with empty text. Tests compare m_messages against these in the order they arrived.
struct Message {
    QString caption, text;
};

class DorvelTest : public ::testing::Test {
protected:
    // Device keys left by an earlier test would change what the dialog shows, so they are removed
    // before each test.
    void SetUp() override
    {
        RemoveDeviceKeys();
        // DefaultShown is built from m_root's "cache" folder, so this variable must point there
        // before any dialog is built.
        m_cache = std::make_unique<ScopedEnvironment>("XDG_CACHE_HOME", m_root.Path("cache"));
    }
    // Keys are removed again so the next test starts with no stored folder.
    void TearDown() override { RemoveDeviceKeys(); }

    // With m_root at /t this is "/t/cache/harlix-device/", ending in a separator the same way the
    // dialog shows its text.
    QString DefaultShown() const { return m_root.QPath("cache") + "/harlix-device/"; }

    static QString UserKeyFile()
    {
        return QString::fromStdString(quorvix::printer::DeviceKeyPath(QSettings::UserScope));
    }

    // Gives nullopt when there is no user key file or the file has no Dorvel value. Tests use this
    // to check that nothing was stored.
    static std::optional<std::string> Stored()
    {
        const auto key = quorvix::printer::ReadDeviceKey(QSettings::UserScope);
        return key ? quorvix::printer::SettingsFileValue(*key, quorvix::printer::kDorvel) : std::nullopt;
    }

    TestFolder m_root;
    std::unique_ptr<ScopedEnvironment> m_cache;
    std::vector<Message> m_messages;
    // Every message box is recorded and answered with IDOK, so no test blocks on one and each test
    // can count what was said.
    MessageBoxRecorder m_boxes{[this](const win::MessageBoxRequest& request) {
        m_messages.push_back({request.caption, request.text});
        return win::IDOK;
    }};
    // The About box counts as a message with its title and no text.
    ModalAnswerer m_dialogs{[this](QDialog& dialog) {
        m_messages.push_back({dialog.windowTitle(), QString()});
        return int(QDialog::Rejected);
    }};
    // Browse requests are answered by whatever callback a test gives to AnswerWith.
    ChooserAnswerer m_chooser;
};

// Three cases: no stored folder, a stored folder that exists, and a stored folder that was never
// created. The last one falls back to the default.
TEST_F(DorvelTest, ShowsTheStoredFolderOrTheDefault)
{
    EXPECT_EQ(CDorvelDlg().PathEdit()->text(), DefaultShown());
    // Building the dialog also creates the default folder, not only shows it.
    EXPECT_TRUE(QFileInfo(DefaultShown()).isDir());

    WriteDeviceKey(QSettings::UserScope, {{quorvix::printer::kDorvel, m_root.QPath()}});
    // The stored value has no trailing separator, and the dialog adds one.
    EXPECT_EQ(CDorvelDlg().PathEdit()->text(), m_root.QPath() + "/");

    WriteDeviceKey(QSettings::UserScope, {{quorvix::printer::kDorvel, m_root.QPath("deleted/")}});
    EXPECT_EQ(CDorvelDlg().PathEdit()->text(), DefaultShown());
}

// Spaces around the typed folder are dropped and a separator is added. The save happens without
// any message.
TEST_F(DorvelTest, OkStoresTheTrimmedFolderWithASeparator)
{
    CDorvelDlg dialog;
    dialog.show();
    dialog.PathEdit()->setText("  " + m_root.QPath() + "   ");
    dialog.Button(QDialog::Accepted)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(Stored(), m_root.Path() + "/");
    // Only the user's settings are written.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(quorvix::printer::DeviceKeyPath(QSettings::SystemScope))));
}

// The file is compared byte for byte. Only the Dorvel line under [General] may change. The CR LF
// line end, the spaced "Format = 2" line, the comment and [Other]'s own Dorvel line must all stay
// as written.
TEST_F(DorvelTest, OkChangesOnlyItsOwnLineOfTheSettings)
{
    // As an installer or a person writes it: quotes, commas and comments that
    // a reader with its own quoting rules would take apart.
    const QByteArray before =
        "; written by hand\n"
        "[General]\n"
        "PrintHandler=handoff.sh \"%%1\"\n"
        "WorkingFolder=\"/srv/a, b\" ; not a comment\r\n"
        "Dorvel=/old/\n"
        "Format = 2\n"
        "\n"
        "[Other]\n"
        "Dorvel=/elsewhere/\n";
    QDir().mkpath(QFileInfo(UserKeyFile()).path());
    WriteFile(UserKeyFile(), before);

    CDorvelDlg dialog;
    dialog.show();
    dialog.PathEdit()->setText(m_root.QPath());
    dialog.Button(QDialog::Accepted)->click();
    ASSERT_TRUE(m_messages.empty());
    QByteArray expected = before;
    // "Dorvel=/old/" occurs once in the file, so this replaces exactly the one line the dialog
    // should rewrite.
    expected.replace("Dorvel=/old/", ("Dorvel=" + m_root.QPath() + "/").toUtf8());
    EXPECT_EQ(ReadFile(UserKeyFile()).toStdString(), expected.toStdString());
}

// HadToRelease being true would mean the dialog blocked reading the FIFO settings. The dialog must
// show the default without waiting.
TEST_F(DorvelTest, ShowsTheDefaultAtOnceWhenTheSettingsAreAFifo)
{
    const SettingsFifos fifos(std::chrono::seconds(10));
    ASSERT_TRUE(fifos.IsSet());
    CDorvelDlg dialog;
    EXPECT_FALSE(fifos.HadToRelease()) << "the dialog waited on a FIFO";
    EXPECT_EQ(dialog.PathEdit()->text(), DefaultShown());
}

// A failed save must report the path and reason, keep the dialog open with the typed text, and
// leave the old file byte for byte. The single file left in the folder shows that no partial file
// stays behind.
TEST_F(DorvelTest, AFailedSaveIsSaidAndKeepsTheDialogAndTheFile)
{
    const QByteArray before = "[General]\nPrintHandler=handoff.sh \"%%1\"\n";
    QDir().mkpath(QFileInfo(UserKeyFile()).path());
    WriteFile(UserKeyFile(), before);
    CDorvelDlg dialog;
    dialog.show();
    dialog.PathEdit()->setText(m_root.QPath());
    {
        // As on a full disk: the new settings file cannot be written whole.
        const FileSizeLimit full(8);
        ASSERT_TRUE(full.IsSet());
        dialog.Button(QDialog::Accepted)->click();
    }
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].caption, "Dorvel");
    EXPECT_TRUE(m_messages[0].text.startsWith("Can not store the folder in \"" + UserKeyFile() + "\": "))
        << m_messages[0].text.toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.PathEdit()->text(), m_root.QPath());
    EXPECT_EQ(ReadFile(UserKeyFile()), before);
    EXPECT_EQ(QDir(QFileInfo(UserKeyFile()).path()).entryList(QDir::Files).size(), 1);
}

// The three inputs are a missing folder under m_root, a relative path, and a 301-character path.
// All three get the same message, the dialog stays open, and nothing is stored.
TEST_F(DorvelTest, RefusesFoldersThatDoNotExist)
{
    const QString tooLong = "/" + QString(300, 'd');
    for (const QString& text : {m_root.QPath("missing"), QString("relative/folder"), tooLong}) {
        CDorvelDlg dialog;
        dialog.show();
        // m_messages belongs to the fixture, so it is cleared for each input. Without this, the
        // size check would count earlier messages.
        m_messages.clear();
        dialog.PathEdit()->setText(text);
        dialog.Button(QDialog::Accepted)->click();
        ASSERT_EQ(m_messages.size(), 1u) << text.toStdString();
        EXPECT_EQ(m_messages[0].caption, "Dorvel");
        EXPECT_EQ(m_messages[0].text, "Selected path does not exist");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(Stored());
    }
}

// A cancelled browse (nullopt) leaves the typed text alone, and the typed text is the chooser's
// starting path. A confirmed folder replaces the text with a separator added.
TEST_F(DorvelTest, BrowseReplacesTheTextOnlyWhenConfirmed)
{
    CDorvelDlg dialog;
    dialog.PathEdit()->setText("/typed/");
    std::vector<quorvix::BrowseRequest> asked;
    m_chooser.AnswerWith([&](const quorvix::BrowseRequest& request) -> std::optional<QString> {
        asked.push_back(request);
        return std::nullopt;
    });
    dialog.Button(CDorvelDlg::IDC_BROWSE)->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Select Temporary Path for Device:");
    EXPECT_EQ(asked[0].initialPath, "/typed/");
    EXPECT_EQ(asked[0].flags, 9u);
    EXPECT_EQ(dialog.PathEdit()->text(), "/typed/");

    m_chooser.AnswerWith([&](const quorvix::BrowseRequest&) { return std::optional<QString>(m_root.QPath()); });
    dialog.Button(CDorvelDlg::IDC_BROWSE)->click();
    EXPECT_EQ(dialog.PathEdit()->text(), m_root.QPath() + "/");
}

TEST_F(DorvelTest, DefaultThenCancelStoresNothing)
{
    CDorvelDlg dialog;
    dialog.show();
    dialog.PathEdit()->setText("/elsewhere/");
    // Default only changes the text. The following Cancel must leave nothing stored.
    dialog.Button(CDorvelDlg::IDC_DEFAULT)->click();
    EXPECT_EQ(dialog.PathEdit()->text(), DefaultShown());
    dialog.Button(QDialog::Rejected)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(Stored());
}

TEST_F(DorvelTest, AboutOpensForItsCommandRangeOnly)
{
    CDorvelDlg dialog;
    // Five ids yield two About boxes. 15 and 32 sit just outside 16 and 31, so both edges of the
    // range are checked.
    for (const unsigned id : {16u, 31u, 15u, 32u, 0xF060u}) dialog.OnSysCommand(id);
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0].caption, "About Dorvel");
}

}  // namespace
