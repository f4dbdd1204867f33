#include "AboutDlg.h"
#include "BrowseDialog.h"
#include "CommandTexts.h"
#include "ConnectPdaDlg.h"
#include "FakeView.h"
#include "FrameParts.h"
#include "FrameResources.h"
#include "IniReader.h"
#include "InterfaceLanguage.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "ScopedInterfaceLanguage.h"
#include "TestFolder.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>

#include <functional>
#include <map>
#include <string_view>
#include <utility>

namespace {

using namespace std::string_view_literals;

const QStringList kEnglishTitles = {"&File", "&Edit", "&View", "&Tools", "&Help"};

void CopyFixture(const FrameFixture& f, const QString& as = "Testish.lng")
{
    ASSERT_TRUE(QFile::copy(QString::fromStdString(SourceDir()) + "/tests/shell/frame/fixtures/Testish.lng",
                            f.folder.QPath(as)));
}

void Write(const FrameFixture& f, const QString& name, const QByteArray& bytes)
{
    QFile file(f.folder.QPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Id and text of every item of the language menu.
std::vector<std::pair<UINT, QString>> LanguageItems(const CMainFrame& frame)
{
    std::vector<std::pair<UINT, QString>> items;
    for (QAction* a : frame.LanguageMenu()->actions()) items.emplace_back(CCommandActions::IdOf(a), a->text());
    return items;
}

UINT LanguageId(const CMainFrame& frame, const QString& name)
{
    for (const auto& [id, text] : LanguageItems(frame))
        if (text == name) return id;
    return 0;
}

TEST(LanguageMenu, ListsLanguageFilesSortedWithStableIds)
{
    FrameFixture f;
    CopyFixture(f);
    CopyFixture(f, "Abc.LNG");
    CopyFixture(f, "Two.lng.lng");
    CopyFixture(f, ".hidden.lng");
    QDir(f.folder.QPath()).mkdir("Folder.lng");
    Write(f, "notes.txt", "x");
    CMainFrame& frame = f.Build();
    const std::vector<std::pair<UINT, QString>> expected = {
        {32900, "English"}, {32901, "Abc"}, {32902, "Testish"}, {32903, "Two"}};
    EXPECT_EQ(LanguageItems(frame), expected);

    frame.UpdateCommandStates();
    EXPECT_TRUE(f.MenuItem(32900)->isChecked());
    EXPECT_FALSE(f.MenuItem(32902)->isChecked());
}

TEST(LanguageMenu, NoFilesLeaveEnglishAloneChecked)
{
    FrameFixture f;
    CMainFrame& frame = f.Build();
    frame.UpdateCommandStates();
    ASSERT_EQ(LanguageItems(frame).size(), 1u);
    EXPECT_TRUE(f.MenuItem(32900)->isChecked());
}

TEST(Translation, SwitchingRenamesMenusPromptsAndTipsAndBackRestoresEnglish)
{
    FrameFixture f;
    CopyFixture(f);
    CMainFrame& frame = f.Build();
    const UINT testish = LanguageId(frame, "Testish");
    ASSERT_NE(testish, 0u);

    frame.Dispatch(testish);
    EXPECT_EQ(quorvix::InterfaceLanguage(), "Testish");
    EXPECT_EQ(f.MenuTitles(), (QStringList{"T-File", "T-Edit", "T-View", "T-Tools", "T-Help"}));
    // A translation without TAB drops the accelerator text; one with keeps it.
    EXPECT_EQ(f.MenuItem(ID_FILE_OPEN)->text(), "T-Open...");
    EXPECT_EQ(f.MenuItem(ID_FILE_SAVE_AS_PDF)->text(), "T-Save as PDF\tCtrl+S");
    // A key the file lacks keeps the English text.
    EXPECT_EQ(f.MenuItem(ID_APP_EXIT)->text(), "E&xit");
    EXPECT_EQ(f.MenuItem(ID_GOTO_FIRST_PAGE)->text(), "T-First Page");
    EXPECT_EQ(f.MenuItem(ID_NEXT_VIEW)->text(), "T-Next View");
    EXPECT_EQ(f.MenuItem(ID_GOTO_LAST_PAGE)->text(), "&Last Page");
    EXPECT_EQ(f.MenuItem(ID_TOOL_HAND)->text(), "T-Hand Tool");
    // Language names are never translated; the choice is checked.
    EXPECT_EQ(LanguageItems(frame)[0].second, "English");
    frame.UpdateCommandStates();
    EXPECT_TRUE(f.MenuItem(testish)->isChecked());
    EXPECT_FALSE(f.MenuItem(32900)->isChecked());

    frame.OnSetMessageString(ID_FILE_OPEN);
    EXPECT_EQ(StatusPaneText(frame, StatusPane::Message), "T-Open a document");
    EXPECT_EQ(frame.GetToolTipText(ID_FILE_OPEN), "T-Open");
    // Without '*' the text is prompt and tip alike.
    frame.OnSetMessageString(ID_ZOOM_IN);
    EXPECT_EQ(StatusPaneText(frame, StatusPane::Message), "T-Zoom In");
    EXPECT_EQ(frame.GetToolTipText(ID_ZOOM_IN), "T-Zoom In");
    EXPECT_EQ(frame.GetToolTipText(ID_TOOL_HAND).size(), 79);
    // A command without a record leaves the prompt as it was and has no tip.
    frame.OnSetMessageString(ID_SIGN_NOW);
    EXPECT_EQ(StatusPaneText(frame, StatusPane::Message), "T-Zoom In");
    EXPECT_EQ(frame.GetToolTipText(ID_SIGN_NOW), "");
    // A record with an empty text (the key is missing) gives empty texts.
    EXPECT_EQ(frame.GetToolTipText(ID_FILE_PRINT), "");
    frame.OnSetMessageString(AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(StatusPaneText(frame, StatusPane::Message), "T-Ready");

    frame.Dispatch(32900);
    EXPECT_EQ(quorvix::InterfaceLanguage(), "English");
    EXPECT_EQ(f.MenuTitles(), kEnglishTitles);
    EXPECT_EQ(f.MenuItem(ID_FILE_OPEN)->text(), "&Open...\tCtrl+O");
    EXPECT_EQ(f.MenuItem(ID_GOTO_FIRST_PAGE)->text(), "&First Page");
    EXPECT_EQ(f.MenuItem(ID_TOOL_HAND)->text(), "&Hand Tool");
    frame.OnSetMessageString(ID_FILE_OPEN);
    EXPECT_EQ(StatusPaneText(frame, StatusPane::Message), "Open an existing document");
    EXPECT_EQ(frame.GetToolTipText(ID_FILE_OPEN), "Open");
    EXPECT_EQ(frame.GetToolTipText(ID_SIGN_NOW), "");
    frame.UpdateCommandStates();
    EXPECT_TRUE(f.MenuItem(32900)->isChecked());
}

// The blanks of a message are filled in one pass: what a name brings along
// ("%i" in a file's name) stays as it is.
TEST(Translation, MessageBlanksAreFilledOnce)
{
    struct Case {
        QString text, name;
        qlonglong number;
        QString filled;
    };
    const Case cases[] = {
        {"\"%s\" is larger than %i MB.", "a%ib%s.pdf", 40, "\"a%ib%s.pdf\" is larger than 40 MB."},
        {"%s and %s", "x", 0, "x and x"},
        {"100% of %s", "y", 0, "100% of y"},
        {"ends with %", "z", 0, "ends with %"},
        {"", "n", 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(quorvix::FillIn(c.text, c.name, c.number), c.filled) << c.text.toStdString();
}

TEST(Translation, MessageTextsFallBackToEnglish)
{
    FrameFixture f;
    CopyFixture(f);
    Write(f, "Broken.lng", "[Messages]\n\tMD1=unreadable\n");
    CMainFrame& frame = f.Build();

    frame.Dispatch(LanguageId(frame, "Testish"));
    EXPECT_EQ(frame.GetMessageText("MD2"), "T-Connected.\nT-Second line");
    EXPECT_EQ(frame.GetMessageText("MD1"), quorvix::BuiltInMessage("MD1"));

    // A file that cannot be read changes the language, not the menu, and the
    // messages stay readable.
    frame.Dispatch(LanguageId(frame, "Broken"));
    EXPECT_EQ(quorvix::InterfaceLanguage(), "Broken");
    EXPECT_EQ(f.MenuTitles().first(), "T-File");
    EXPECT_EQ(frame.GetMessageText("MD2"), quorvix::BuiltInMessage("MD2"));

    f.view->m_modified = true;
    MessageBoxRecorder boxes(win::IDCANCEL);
    frame.close();
    ASSERT_FALSE(boxes.Asked().empty());
    EXPECT_EQ(boxes.Asked().back().text, "The currently opened document has been modified.\nSave changes to it?");
}

// The program's language after a switch is the new one: a dialog given it
// speaks it.
TEST(Translation, ADialogMadeAfterASwitchSpeaksTheNewLanguage)
{
    FrameFixture f;
    Write(f, "Testish.lng", "[Dialogs]\nAD1=T-About\n");
    CMainFrame& frame = f.Build();
    frame.Dispatch(LanguageId(frame, "Testish"));
    CAboutDlg testish(quorvix::ProgramLanguage());
    testish.OnInitDialog();
    frame.Dispatch(32900);
    CAboutDlg english(quorvix::ProgramLanguage());
    english.OnInitDialog();
    EXPECT_EQ(testish.windowTitle(), "T-About");
    EXPECT_EQ(english.windowTitle(), "About Quorvix");
}

template <class Dialog>
QString TitleIn(const quorvix::Language& language)
{
    Dialog dialog(language);
    dialog.OnInitDialog();
    return dialog.windowTitle();
}

// A dialog speaks the language it is given, whichever the program speaks.
TEST(Translation, ADialogSpeaksTheLanguageItIsGivenNotTheProgramsOne)
{
    FrameFixture f;
    ASSERT_TRUE(QFile::copy(QString::fromStdString(SourceDir()) + "/resources/languages/German.lng",
                            f.folder.QPath("German.lng")));
    // Where the machine has no network adapter, Connect to PDA says so.
    MessageBoxRecorder boxes;
    struct Case {
        const char* dialog;
        QString (*title)(const quorvix::Language&);
        QString english;
        QString german;
    };
    const Case cases[] = {
        {"About", &TitleIn<CAboutDlg>, "About Quorvix", QString::fromUtf8("Info über Quorvix")},
        {"Connect to PDA", &TitleIn<CConnectPdaDlg>, "Connect to PDA", "Mit PDA verbinden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        ASSERT_EQ(quorvix::InterfaceLanguage(), quorvix::kEnglish);
        EXPECT_EQ(c.title(quorvix::Language("German")), c.german);
        ScopedInterfaceLanguage program("German");
        EXPECT_EQ(c.title(quorvix::Language(quorvix::kEnglish)), c.english);
    }
}

TEST(Translation, StoredLanguageIsFoundByNameAndAppliedAfterStart)
{
    FrameFixture f;
    CopyFixture(f);
    CopyFixture(f, "Aaa.lng");
    // Stored while Testish was the first file; Aaa has come since.
    QSettings store("Zelvoran", "Quorvix");
    store.setValue("LangId", 32901);
    store.setValue("Language", "Testish");
    store.sync();
    CMainFrame& frame = f.Build();
    frame.UpdateCommandStates();
    EXPECT_TRUE(f.MenuItem(LanguageId(frame, "Testish"))->isChecked());
    // The stored language is the program's at once; the menu follows once the
    // event loop runs.
    EXPECT_EQ(quorvix::InterfaceLanguage(), "Testish");
    EXPECT_EQ(f.MenuTitles(), kEnglishTitles);
    EXPECT_TRUE(WaitWithEvents([&] { return f.MenuTitles().first() == "T-File"; }));
    EXPECT_EQ(frame.GetToolTipText(ID_FILE_OPEN), "T-Open");

    ASSERT_TRUE(frame.close());
    EXPECT_EQ(store.value("Language").toString(), "Testish");
    EXPECT_EQ(store.value("LangId").toUInt(), LanguageId(frame, "Testish"));
}

// The idle prompt follows the language at once: at start, once the stored
// language is applied, and on every switch, without the mouse pointing at a
// command first.
TEST(Translation, StatusBarShowsTheIdlePromptOfTheLanguageNow)
{
    FrameFixture f;
    CopyFixture(f);
    QSettings store("Zelvoran", "Quorvix");
    store.setValue("LangId", 32901);
    store.setValue("Language", "Testish");
    store.sync();
    CMainFrame& frame = f.Build();
    EXPECT_TRUE(WaitWithEvents([&] { return StatusPaneText(frame, StatusPane::Message) == "T-Ready"; }))
        << StatusPaneText(frame, StatusPane::Message).toStdString();

    frame.Dispatch(ID_LANGUAGE_FIRST);
    EXPECT_EQ(StatusPaneText(frame, StatusPane::Message), "Ready");
    frame.Dispatch(LanguageId(frame, "Testish"));
    EXPECT_EQ(StatusPaneText(frame, StatusPane::Message), "T-Ready");
}

// The text Qt's own message boxes give their Yes button.
QString QtYesText()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text();
}

// Qt's own texts (buttons, choosers, printing) speak the interface language
// from the start and on every switch; a language Qt does not know keeps its
// English.
TEST(Translation, QtOwnTextsFollowTheInterfaceLanguage)
{
    FrameFixture f;
    CopyFixture(f);
    ASSERT_TRUE(QFile::copy(QString::fromStdString(SourceDir()) + "/resources/languages/German.lng",
                            f.folder.QPath("German.lng")));
    QSettings store("Zelvoran", "Quorvix");
    store.setValue("Language", "German");
    store.sync();
    ASSERT_EQ(QtYesText(), "&Yes");
    CMainFrame& frame = f.Build();
    EXPECT_EQ(QtYesText(), "&Ja");
    EXPECT_EQ(QLocale().name(), "de_DE");

    frame.Dispatch(ID_LANGUAGE_FIRST);
    EXPECT_EQ(QtYesText(), "&Yes");
    EXPECT_EQ(QLocale().name(), "en_US");
    frame.Dispatch(LanguageId(frame, "German"));
    EXPECT_EQ(QtYesText(), "&Ja");
    EXPECT_EQ(QLocale().name(), "de_DE");
    EXPECT_EQ(QLocale().toString(QDate(2024, 3, 5), QStringLiteral("d. MMMM")), "5. März");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    // The program's own texts in the shared choosers follow too; a kind of
    // file the program does not name keeps the caller's words.
    const std::string_view filter =
        "XML Configuration files (*.xml)\0*.xml\0Odd Files\0*.odd\0All Files (*.*)\0*.*\0\0"sv;
    EXPECT_EQ(BrowseFilterToQt(filter), "XML-Konfigurationsdateien (*.xml);;Odd Files (*.odd);;Alle Dateien (*)");
    frame.Dispatch(LanguageId(frame, "Testish"));
    EXPECT_EQ(QtYesText(), "&Yes");
    EXPECT_EQ(QLocale().name(), "en_US");
    EXPECT_EQ(BrowseFilterToQt(filter), "XML Configuration files (*.xml);;Odd Files (*.odd);;All Files (*)");

    frame.Dispatch(LanguageId(frame, "German"));
    f.frame.reset();
    EXPECT_EQ(QtYesText(), "&Yes");
    EXPECT_EQ(QLocale().name(), "en_US");
}

// What the file chooser's list shows of one file: the column titles, then
// the file's name, size, type and date.
QStringList ChooserRow(const QString& folder, const QString& file)
{
    QFileDialog dialog;
    quorvix::BrowseRequest request;
    request.kind = quorvix::BrowseRequest::Kind::Open;
    request.initialFolder = folder;
    ConfigureFileDialog(dialog, request);
    dialog.show();
    auto* list = dialog.findChild<QTreeView*>();
    if (!list) return {};
    QModelIndex row;
    // The list is filled by a worker of Qt's.
    WaitWithEvents([&] {
        for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
            if (list->model()->index(r, 0, list->rootIndex()).data().toString() == file)
                row = list->model()->index(r, 0, list->rootIndex());
        return row.isValid() && !list->model()->index(row.row(), 2, row.parent()).data().toString().isEmpty();
    });
    QStringList shown;
    for (int column = 0; column < 4; ++column) shown << list->model()->headerData(column, Qt::Horizontal).toString();
    for (int column = 0; column < 4; ++column)
        shown << list->model()->index(row.row(), column, row.parent()).data().toString();
    return shown;
}

// The file chooser's list speaks the interface language: its column titles,
// the kind of each file, and its size and date as the language writes them,
// whatever the system's own locale.
TEST(Translation, TheFileChooserListsInTheInterfaceLanguage)
{
    FrameFixture f;
    ASSERT_TRUE(QFile::copy(QString::fromStdString(SourceDir()) + "/resources/languages/German.lng",
                            f.folder.QPath("German.lng")));
    TestFolder files;
    WriteFile(files.QPath("contract.pdf"), "%PDF-1.4\n" + QByteArray(2500, ' '));
    const QDateTime modified = QFileInfo(files.QPath("contract.pdf")).lastModified();
    CMainFrame& frame = f.Build();

    frame.Dispatch(LanguageId(frame, "German"));
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(ChooserRow(files.QPath(), "contract.pdf"),
              (QStringList{"Name", "Größe", "Typ", "Änderungsdatum", "contract.pdf", "2,45 KiB", "PDF-Dokument",
                           german.toString(modified, QLocale::ShortFormat)}));

    frame.Dispatch(ID_LANGUAGE_FIRST);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(ChooserRow(files.QPath(), "contract.pdf"),
              (QStringList{"Name", "Size", "Type", "Date Modified", "contract.pdf", "2.45 KiB", "PDF document",
                           american.toString(modified, QLocale::ShortFormat)}));
}

TEST(Translation, LanguageFileNamesGiveTheirLocale)
{
    const std::pair<QString, QString> cases[] = {
        {"German", "de"}, {"deutsch", "de"}, {"French", "fr"}, {"Testish", ""}, {"", ""},
    };
    for (const auto& [name, code] : cases) {
        const std::optional<QLocale> locale = quorvix::LocaleOfLanguageName(name);
        EXPECT_EQ(locale ? QLocale::languageToCode(locale->language()) : QString(), code) << name.toStdString();
    }
}

}  // namespace

namespace {

TEST(ShippedLanguages, GermanGivesEveryMenuStatusFrameMessageAndDialogText)
{
    CIniReader reader(QString::fromStdString(SourceDir()) + "/resources/languages/German.lng");
    ASSERT_TRUE(reader.Load());
    for (const quorvix::StatusKey& key : quorvix::StatusKeys())
        EXPECT_FALSE(reader.GetValue("StatusStrings", key.key, "").isEmpty()) << key.key;
    // Every message and dialog text the program has a built-in text for,
    // with the blanks the program fills in: a German text without its "%s"
    // would drop the file's name.
    const auto blanks = [](const QString& text) {
        QStringList found;
        for (qsizetype at = text.indexOf('%'); at >= 0 && at + 1 < text.size(); at = text.indexOf('%', at + 1))
            if (text[at + 1] == 's' || text[at + 1] == 'i') found << text.mid(at, 2);
        return found;
    };
    for (const auto& [key, english] : quorvix::MessageKeys()) {
        const QString german = reader.GetValue("Messages", key, "");
        EXPECT_FALSE(german.isEmpty()) << key;
        QStringList want = blanks(QString::fromLatin1(english));
        QStringList have = blanks(german);
        want.sort();
        have.sort();
        EXPECT_EQ(have, want) << key;
    }
    for (const quorvix::DialogKey& key : quorvix::DialogKeys())
        EXPECT_FALSE(reader.GetValue("Dialogs", key.key, "").isEmpty()) << key.key;
    EXPECT_EQ(reader.GetValue("Menu", "open...", ""), QString::fromUtf8("Ö&ffnen...\tStrg+O"));
    // Every item of the menus, by its English text without '&' and keys;
    // the language names are never translated.
    const std::function<void(const std::vector<quorvix::MenuItem>&)> everyItem =
        [&](const std::vector<quorvix::MenuItem>& items) {
            for (const quorvix::MenuItem& item : items) {
                if (item.IsSeparator() || item.nID == ID_LANGUAGE_FIRST) continue;
                const QString key = item.text.left(item.text.indexOf('\t')).remove('&').trimmed();
                EXPECT_FALSE(reader.GetValue("Menu", key, "").isEmpty()) << key.toStdString();
                everyItem(item.children);
            }
        };
    everyItem(quorvix::MainMenu());
}

// A key the code names without a built-in text would show an empty box in
// English and in any language file that lacks it.
TEST(ShippedLanguages, EveryKeyTheProgramNamesHasABuiltInText)
{
    QStringList known;
    for (const auto& [key, text] : quorvix::MessageKeys()) known << key;
    for (const quorvix::DialogKey& key : quorvix::DialogKeys()) known << key.key;
    for (const quorvix::StatusKey& key : quorvix::StatusKeys()) known << key.key;
    // Words of the same shape that are not keys: a picture format's name.
    const QStringList notKeys = {"JP2"};
    const QRegularExpression quotedKey(QStringLiteral("\"([A-Z]{2}[0-9]{1,2})\""));
    QStringList named;
    QDirIterator files(QString::fromStdString(SourceDir()) + "/desktop", {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString source = QString::fromUtf8(file.readAll());
        for (auto match = quotedKey.globalMatch(source); match.hasNext();) {
            const QString key = match.next().captured(1);
            named << key;
            EXPECT_TRUE(known.contains(key) || notKeys.contains(key))
                << key.toStdString() << " in " << file.fileName().toStdString();
        }
    }
    // The scan found the keys at all.
    EXPECT_TRUE(named.contains("VD25") && named.contains("OR1") && named.contains("SD1"));
}

// The key a menu text gives its item: the letter after the first single
// '&' ("&&" is a plain ampersand), lower case; empty for none.
QString AccessKey(const QString& text)
{
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != '&') continue;
        if (text[at + 1] != '&') return text[at + 1].toLower();
        ++at;
    }
    return {};
}

// Every item of one menu (the menu bar's titles included) that shares its
// access key with an item before it, as "key: earlier / later"; then the
// same for each sub-menu.
void CollectSharedKeys(const QWidget& menu, const QString& where, QStringList& shared)
{
    std::map<QString, QString> byKey;
    for (QAction* item : menu.actions()) {
        const QString key = AccessKey(item->text());
        if (!key.isEmpty() && !byKey.emplace(key, item->text()).second)
            shared << where + " " + key + ": " + byKey[key] + " / " + item->text();
        if (item->menu()) CollectSharedKeys(*item->menu(), where + " > " + item->text(), shared);
    }
}

TEST(ShippedLanguages, EveryMenuGivesEachAccessKeyOnce)
{
    FrameFixture f;
    const QDir shipped(QString::fromStdString(SourceDir()) + "/resources/languages");
    QStringList languages = {"English"};
    for (const QString& file : shipped.entryList({"*.lng"}, QDir::Files)) {
        ASSERT_TRUE(QFile::copy(shipped.filePath(file), f.folder.QPath(file)));
        languages << QFileInfo(file).completeBaseName();
    }
    ASSERT_GT(languages.size(), 1);
    CMainFrame& frame = f.Build();
    for (const QString& language : languages) {
        SCOPED_TRACE(language.toStdString());
        frame.Dispatch(LanguageId(frame, language));
        ASSERT_EQ(quorvix::InterfaceLanguage(), language);
        QStringList shared;
        CollectSharedKeys(*frame.menuBar(), language, shared);
        EXPECT_TRUE(shared.isEmpty()) << shared.join('\n').toStdString();
    }
}

}  // namespace
