// The connect dialog: which adapter it chooses and which address it proposes,
// what it says without adapters, and its texts in a language.
#include "ConnectPdaDlg.h"
#include "FakeAdapters.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "ProgramFolder.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

using netif::Adapter;

namespace {

// Copies the adapter combo box entries in display order, so a case can check the whole list, order
// included, in one comparison.
QStringList Entries(const CConnectPdaDlg& dlg)
{
    QStringList entries;
    for (int i = 0; i < dlg.AdapterList()->count(); ++i) entries << dlg.AdapterList()->itemText(i);
    return entries;
}

// One scenario: what names the case, adapters is what FakeAdapters reports, entries the expected
// combo contents, chosen the expected current entry and proposed the expected address field text.
struct ChoiceCase {
    const char* what;
    std::vector<Adapter> adapters;
    QStringList entries;
    QString chosen;
    QString proposed;
};

// gtest finds this overload by argument-dependent lookup, so a failing case is printed by its name
// instead of as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.what;
}

class AdapterChoice : public ::testing::TestWithParam<ChoiceCase> {};

// FakeAdapters hands the case's list to the dialog while it lives. OnInitDialog is called
// directly, so the controls are filled without the dialog being shown. A case with at least one
// listed adapter must raise no message box.
TEST_P(AdapterChoice, ChoosesTheAdapterAndProposesItsAddress)
{
    const ChoiceCase& c = GetParam();
    FakeAdapters adapters(c.adapters);
    MessageBoxRecorder boxes;
    CConnectPdaDlg dlg{quorvix::Language(quorvix::kEnglish)};
    dlg.OnInitDialog();
    EXPECT_EQ(Entries(dlg), c.entries);
    EXPECT_EQ(dlg.AdapterList()->currentText(), c.chosen);
    EXPECT_EQ(dlg.AddressEdit()->text(), c.proposed);
    EXPECT_TRUE(boxes.Asked().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Records, AdapterChoice,
    ::testing::Values(
        ChoiceCase{"LaterOfTwoMobiles",
                   {{"eth0", {{"10.0.0.5", "255.255.255.0"}}, "10.0.0.1"},
                    {"usbMoBiLe0", {{"169.254.2.2", "255.255.0.0"}}, "169.254.2.1"},
                    {"wlan0", {{"192.168.1.7", "255.255.255.0"}}, "192.168.1.1"},
                    {"rndis-MOBILE1", {{"192.168.55.100", "255.255.255.0"}}, "192.168.55.101"}},
                   {"eth0", "usbMoBiLe0", "wlan0", "rndis-MOBILE1"},
                   "rndis-MOBILE1",
                   "192.168.55.101"},
        ChoiceCase{"FirstWithoutMobile",
                   {{"eth0", {{"10.0.0.5", "255.255.255.0"}}, "10.0.0.1"},
                    {"wlan0", {{"192.168.1.7", "255.255.255.0"}}, "192.168.1.1"}},
                   {"eth0", "wlan0"},
                   "eth0",
                   "10.0.0.1"},
        ChoiceCase{"BroadcastServerGivesOwnAddress",
                   {{"usb-mobile", {{"169.254.2.2", "255.255.0.0"}, {"10.1.1.1", "255.0.0.0"}}, "255.255.255.255"}},
                   {"usb-mobile"},
                   "usb-mobile",
                   "169.254.2.2"},
        ChoiceCase{"NoServerAddressStaysAsItIs",
                   {{"eth0", {{"10.0.0.5", "255.255.255.0"}}, "0.0.0.0"}},
                   {"eth0"},
                   "eth0",
                   "0.0.0.0"},
        ChoiceCase{"ServerEndingIn255WithoutOwnAddress", {{"eth1", {}, "10.0.0.255"}}, {"eth1"}, "eth1", ""},
        ChoiceCase{"EmptyDescriptionsAreSkipped",
                   {{"", {{"10.9.9.9", "255.0.0.0"}}, "10.9.9.1"},
                    {"wlan0", {{"192.168.1.7", "255.255.255.0"}}, "192.168.1.1"},
                    {"", {{"10.8.8.8", "255.0.0.0"}}, "10.8.8.1"}},
                   {"wlan0"},
                   "wlan0",
                   "192.168.1.1"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ConnectPdaDlg, ChoosingAnotherAdapterProposesItsAddress)
{
    FakeAdapters adapters(std::vector<Adapter>{{"eth0", {{"10.0.0.5", "255.255.255.0"}}, "10.0.0.1"},
                                               {"usb-mobile", {{"169.254.2.2", "255.255.0.0"}}, "169.254.2.1"}});
    CConnectPdaDlg dlg{quorvix::Language(quorvix::kEnglish)};
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.AddressEdit()->text(), "169.254.2.1");
    dlg.AdapterList()->setCurrentIndex(0);
    EXPECT_EQ(dlg.AddressEdit()->text(), "10.0.0.1");
    // The port is shown, never typed.
    EXPECT_EQ(dlg.PortEdit()->text(), "3000");
    EXPECT_TRUE(dlg.PortEdit()->isReadOnly());
}

TEST(ConnectPdaDlg, NoAdapterOrAnUnreadableListSaysSoAndListsNothing)
{
    // An empty list and an absent one, a list that could not be read, must behave alike.
    for (const auto& listed :
         {std::optional<std::vector<Adapter>>(std::vector<Adapter>{}), std::optional<std::vector<Adapter>>()}) {
        FakeAdapters adapters(listed);
        MessageBoxRecorder boxes;
        CConnectPdaDlg dlg{quorvix::Language(quorvix::kEnglish)};
        dlg.OnInitDialog();
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].text, "No Network Adapters Found on System.");
        EXPECT_EQ(boxes.Asked()[0].caption, "Quorvix");
        EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | win::MB_ICONERROR);
        EXPECT_EQ(dlg.AdapterList()->count(), 0);
        EXPECT_EQ(dlg.AddressEdit()->text(), "");
        // Connect then takes whatever was typed.
        dlg.AddressEdit()->setText("192.168.3.4");
        // accept() takes the field's text, so GetAddress reflects what was typed before it.
        dlg.accept();
        EXPECT_EQ(dlg.GetAddress(), "192.168.3.4");
    }
}

TEST(ConnectPdaDlg, OnlyAWholeAddressIsTaken)
{
    struct Case {
        QString typed;
        QString taken;
    };
    const Case cases[] = {{"192.168.3.4", "192.168.3.4"}, {"192.168", ""}, {"", ""}, {"0.0.0.0", "0.0.0.0"}};
    // One listed adapter keeps the no-adapter error box away; the typed text replaces whatever was
    // proposed.
    FakeAdapters adapters(std::vector<Adapter>{{"eth0", {}, ""}});
    for (const Case& c : cases) {
        CConnectPdaDlg dlg{quorvix::Language(quorvix::kEnglish)};
        dlg.OnInitDialog();
        dlg.AddressEdit()->setText(c.typed);
        dlg.accept();
        EXPECT_EQ(dlg.GetAddress(), c.taken) << c.typed.toStdString();
    }
    // The field takes digits and dots as far as they can make an address.
    CConnectPdaDlg dlg{quorvix::Language(quorvix::kEnglish)};
    QLineEdit* edit = dlg.AddressEdit();
    int pos = 0;
    QString text = "192.168.1.300";
    // An octet above 255 makes the text Invalid, and so do letters, while "10.0." is Intermediate
    // because more typing can complete it. pos is only the cursor argument the validator interface
    // needs.
    EXPECT_EQ(edit->validator()->validate(text, pos), QValidator::Invalid);
    text = "host.example";
    EXPECT_EQ(edit->validator()->validate(text, pos), QValidator::Invalid);
    text = "10.0.";
    EXPECT_EQ(edit->validator()->validate(text, pos), QValidator::Intermediate);
}

// Language files are looked up in the test folder during each test; the override is cleared
// afterwards.
class ConnectPdaLanguage : public ::testing::Test {
protected:
    void SetUp() override { win::SetProgramFolderOverride(folder.QPath()); }
    void TearDown() override { win::SetProgramFolderOverride({}); }

    // The six texts come back in a fixed order: title, the adapter, address and port labels, then
    // the Connect and Cancel buttons. english follows the same order.
    QStringList Texts(const QString& language)
    {
        FakeAdapters adapters(std::vector<Adapter>{{"eth0", {}, ""}});
        CConnectPdaDlg dlg{quorvix::Language(language)};
        dlg.OnInitDialog();
        return {dlg.windowTitle(),
                dlg.Label(CConnectPdaDlg::IDC_ADAPTER_LABEL)->text(),
                dlg.Label(CConnectPdaDlg::IDC_ADDRESS_LABEL)->text(),
                dlg.Label(CConnectPdaDlg::IDC_PORT_LABEL)->text(),
                dlg.ConnectButton()->text(),
                dlg.CancelButton()->text()};
    }

    TestFolder folder;
    const QStringList english = {"Connect to PDA", "Network Adapter:", "IP Address:", "Port:", "Connect", "Cancel"};
};

TEST_F(ConnectPdaLanguage, TextsComeFromTheLanguageFileAndKeepEnglishWhereItLacksOne)
{
    EXPECT_EQ(Texts("English"), english);

    // CRLF lines under a [Dialogs] section. KD1, KD2, KD3 and KD5 replace the title, the adapter
    // label, the address label and Connect. KD4 is absent and KD6 is empty, so Port: and Cancel
    // stay English: an empty value counts as no value.
    QFile file(folder.QPath("Testish.lng"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Dialogs]\r\nKD1=T-Connect to PDA\r\nKD2=T-Adapter:\r\nKD3=T-Address:\r\nKD5=T-Connect\r\nKD6=\r\n");
    file.close();
    EXPECT_EQ(Texts("Testish"),
              (QStringList{"T-Connect to PDA", "T-Adapter:", "T-Address:", "Port:", "T-Connect", "Cancel"}));

    // A language whose file is missing, or cannot be read, keeps English.
    EXPECT_EQ(Texts("Missing"), english);
    // A folder named Folder.lng stands where the language file should be, so the name exists but
    // cannot be read as a file.
    ASSERT_TRUE(QDir(folder.QPath()).mkdir("Folder.lng"));
    EXPECT_EQ(Texts("Folder"), english);
}

}  // namespace
