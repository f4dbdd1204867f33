// The settings dialog: its pages' first states, what OK and Cancel write,
// the font chooser and the dialog's texts.
#include "ColorLabel.h"
#include "ExFontDialog.h"
#include "LanguageTexts.h"
#include "MessageBoxRecorder.h"
#include "ModalAnswerer.h"
#include "PageTabCtrl.h"
#include "ProgramFolder.h"
#include "SettingsDlg.h"
#include "SettingsPages.h"
#include "SettingsStore.h"
#include "TestFolder.h"
#include "TimeServer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Built from kEnglish; the texts test shows that this language ignores an English.lng in the
// program folder.
quorvix::Language English()
{
    return quorvix::Language(quorvix::kEnglish);
}

using quorvix::CSettingsStore;
using quorvix::LogFont;
using quorvix::ViewSettings;

// Returns a handle on the store that the dialog's OK writes to, as
// OkOnAFreshStoreWritesTheSeventeenValuesWithTheirTypes checks through it.
QSettings Store()
{
    return QSettings("Zelvoran", "Quorvix");
}

// Each test starts from an empty store and leaves one.
class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override { Store().clear(); }
    void TearDown() override { Store().clear(); }
};

template <class W>
W* Control(QWidget& parent, int id)
{
    // Controls are found by object name, which holds their numeric id. EXPECT_NE records a miss
    // without stopping, so the caller still gets nullptr.
    W* control = parent.findChild<W*>(QString::number(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// The seventeen values the dialog owns, as text, so a case names the ones it
// changes and every other one is checked at its default.
QStringList Owned(const ViewSettings& s)
{
    // The fixed order lets a failing list comparison point at the index of the value that differs.
    return {QString::number(s.m_crPenColor),
            QString::number(s.m_font.color),
            QString::number(s.m_signFont.color),
            QString::number(s.m_nPenWidth),
            QString::number(s.m_bSaveInkAuto),
            QString::number(s.m_bInsertIdentificator),
            QString::number(s.m_bInsertTimeStamp),
            QString::number(s.m_bInsertText),
            QString::number(s.m_bUseSntp),
            QString::number(s.m_bFitPicture),
            QString::number(s.m_bKeepRatio),
            s.m_font.spec,
            s.m_signFont.spec,
            s.m_strSignatureText,
            s.m_strSignatureID,
            s.m_strTimeServer,
            s.m_strSizeMethod};
}

// What a freshly made dialog's pages show.
ViewSettings Shown()
{
    CSettingsDlg dialog(English());
    // OnInitDialog is called without showing the dialog; it is what fills the pages from the
    // store.
    dialog.OnInitDialog();
    ViewSettings shown;
    // The four pages write into one ViewSettings, so the result joins what every page shows.
    dialog.DrawPage()->Store(shown);
    dialog.SignaturePage()->Store(shown);
    dialog.PicturePage()->Store(shown);
    dialog.TimeStampPage()->Store(shown);
    return shown;
}

void WriteRawStore(const QByteArray& text)
{
    // The store is left unsynced with pending values nowhere; the text then replaces the whole
    // file, as a hand edit would.
    QSettings store = Store();
    store.sync();
    QDir().mkpath(QFileInfo(store.fileName()).path());
    QFile file(store.fileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text follows the group header directly, so callers pass key=value lines, each ending in
    // a newline. The QFile closes when it goes out of scope, so the text is on disk before the
    // caller reads.
    file.write("[General]\n" + text);
}

TEST_F(SettingsDialog, OkOnAFreshStoreWritesTheSeventeenValuesWithTheirTypes)
{
    CSettingsDlg dialog(English());
    dialog.OnInitDialog();
    // The recorder collects any message box; on a writable store none is expected.
    MessageBoxRecorder boxes;
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.Asked().empty());

    struct Value {
        const char* name;
        QVariant value;
    };
    // Numbers are expected as qlonglong and texts as strings. typeId is checked as well as the
    // value, so a number stored as text fails even where the values compare equal.
    const Value values[] = {
        {"PenColor", 0LL},
        {"FontColor", 0LL},
        {"SignColor", 0xFF0000LL},
        {"PenWidth", 2LL},
        {"SaveInkAuto", 0LL},
        {"InsertIdentificator", 0LL},
        {"InsertTimeStamp", 1LL},
        {"InsertText", 0LL},
        {"UseSntp", 1LL},
        {"FitPicture", 1LL},
        {"KeepRatio", 0LL},
        {"Font", "Arial,-13,400,0"},
        {"SignFont", "Arial,-11,400,0"},
        {"SignatureText", ""},
        {"SignatureID", "Zelvoran Signature"},
        {"SntpAddress", quorvix::kDefaultSntpAddress},
        {"SizeMethod", "0 - Bilinear"},
    };
    QSettings store = Store();
    // Exactly 17 keys: OK writes nothing beyond the owned values.
    EXPECT_EQ(store.allKeys().size(), 17);
    for (const Value& v : values) {
        const QVariant stored = store.value(v.name);
        EXPECT_EQ(stored.typeId(), v.value.typeId()) << v.name;
        EXPECT_EQ(stored, v.value) << v.name;
    }
}

TEST_F(SettingsDialog, CancelAfterChangesWritesNothing)
{
    // Each modal dialog opened while this lives goes to the lambda, and the lambda's return is
    // taken as that dialog's result. Here the colour and font choosers both end with OK after a
    // change.
    ModalAnswerer dialogs([](QDialog& d) {
        if (auto* colors = qobject_cast<QColorDialog*>(&d)) colors->setCurrentColor(Qt::red);
        if (auto* fonts = qobject_cast<CExFontDialog*>(&d)) fonts->BoldCheck()->click();
        return int(QDialog::Accepted);
    });
    CSettingsDlg dialog(English());
    dialog.OnInitDialog();
    dialog.DrawPage()->OnPenColor();
    dialog.SignaturePage()->OnSelectFont();
    Control<QLineEdit>(*dialog.SignaturePage(), 1011)->setText("Approved");
    // Three changes are made before Cancel: a pen colour, a bold font and a signature text.
    dialog.reject();
    EXPECT_TRUE(Store().allKeys().isEmpty());
    // The next run shows the defaults again.
    EXPECT_EQ(Owned(Shown()), Owned(ViewSettings()));
}

TEST_F(SettingsDialog, AStoreThatCannotBeWrittenIsReported)
{
    // The store's folder is a regular file, which nobody can write below.
    TestFolder folder;
    WriteFile(folder.QPath("blocked"), "not a folder");
    // UserScope's path is the base folder. The store file sits in an organization folder below it,
    // hence two path() steps back from the file.
    const QString usual = QFileInfo(QFileInfo(Store().fileName()).path()).path();
    // From here QSettings puts the store below the regular file blocked, where no folder can be
    // created.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.QPath("blocked"));

    MessageBoxRecorder boxes;
    CSettingsDlg dialog(English());
    dialog.OnInitDialog();
    dialog.accept();
    // The path is restored before the ASSERT below, so a failure does not leave later tests
    // writing below blocked.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, usual);

    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].text, "The settings could not be saved.");
    EXPECT_EQ(boxes.Asked()[0].caption, "Quorvix");
    // Only the icon bits of the flags are compared.
    EXPECT_EQ(boxes.Asked()[0].flags & win::MB_ICONMASK, win::MB_ICONWARNING);
    // A failed save is reported, but the dialog still ends as accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SettingsDialog, PagesShowWhatIsStored)
{
    struct Case {
        const char* name;
        std::function<void()> store;
        std::function<void(ViewSettings&)> expected;
    };
    // Each expected lambda applies only the differences from ViewSettings' defaults. Pen widths 0
    // and 12 keep the default while 5 is shown. A size method is matched regardless of case and
    // shown in the list's own spelling, and an unknown one keeps the default.
    const Case cases[] = {
        {"nothing stored", [] {}, [](ViewSettings&) {}},
        {"pen width 0", [] { CSettingsStore::WriteInt("PenWidth", 0); }, [](ViewSettings&) {}},
        {"pen width 5", [] { CSettingsStore::WriteInt("PenWidth", 5); }, [](ViewSettings& s) { s.m_nPenWidth = 5; }},
        {"pen width 12", [] { CSettingsStore::WriteInt("PenWidth", 12); }, [](ViewSettings&) {}},
        {"size method in other case", [] { CSettingsStore::WriteString("SizeMethod", "1 - NEAREST pixel"); },
         [](ViewSettings& s) { s.m_strSizeMethod = "1 - Nearest Pixel"; }},
        {"unknown size method", [] { CSettingsStore::WriteString("SizeMethod", "3 - Sharpest"); },
         [](ViewSettings&) {}},
        {"a font without quotes", [] { WriteRawStore("Font=Verdana,-16,700,1\nSignFont=Verdana\n"); },
         [](ViewSettings& s) {
             // An unquoted font text is shown whole, even though QSettings would split it at the
             // commas.
             s.m_font.spec = "Verdana,-16,700,1";
             s.m_signFont.spec = "Verdana";
         }},
        {"every value of the dialog",
         [] {
             for (const char* name : {"SaveInkAuto", "InsertIdentificator", "InsertText", "KeepRatio"})
                 CSettingsStore::WriteInt(name, 1);
             for (const char* name : {"InsertTimeStamp", "UseSntp", "FitPicture"}) CSettingsStore::WriteInt(name, 0);
             CSettingsStore::WriteInt("PenColor", 0x0000FF);
             CSettingsStore::WriteInt("FontColor", 0x00FF00);
             CSettingsStore::WriteInt("SignColor", 0x123456);
             CSettingsStore::WriteString("SignatureText", "Approved");
             CSettingsStore::WriteString("SignatureID", "Desk 7");
             CSettingsStore::WriteString("SntpAddress", "time.example.org");
             CSettingsStore::WriteString("SizeMethod", "2 - Bicubic Spline Interpolation");
         },
         [](ViewSettings& s) {
             s.m_bSaveInkAuto = s.m_bInsertIdentificator = s.m_bInsertText = s.m_bKeepRatio = true;
             s.m_bInsertTimeStamp = s.m_bUseSntp = s.m_bFitPicture = false;
             s.m_crPenColor = 0x0000FF;
             s.m_font.color = 0x00FF00;
             s.m_signFont.color = 0x123456;
             s.m_strSignatureText = "Approved";
             s.m_strSignatureID = "Desk 7";
             s.m_strTimeServer = "time.example.org";
             s.m_strSizeMethod = "2 - Bicubic Spline Interpolation";
         }},
    };
    for (const Case& c : cases) {
        // The cases share the store, so each one starts from an empty one.
        Store().clear();
        c.store();
        ViewSettings expected;
        c.expected(expected);
        EXPECT_EQ(Owned(Shown()), Owned(expected)) << c.name;
    }

    // The samples are drawn from the font texts, each over its page's default.
    WriteRawStore("Font=Verdana,-16,700,1\nSignFont=Verdana\n");
    CSettingsDlg dialog(English());
    dialog.OnInitDialog();
    // The draw page's sample is read from the full text "Verdana,-16,700,1".
    EXPECT_EQ(dialog.DrawPage()->GetLogFont(), (LogFont{"Verdana", -16, 700, 1}));
    // "Verdana" has no comma, so the signature page's sample keeps its default Arial,-11,400,0,
    // while the stored text itself stays "Verdana".
    EXPECT_EQ(dialog.SignaturePage()->GetLogFont(), (LogFont{"Arial", -11, 400, 0}));
}

TEST_F(SettingsDialog, AChosenColourIsWrittenByOkOnly)
{
    // The test runs twice, ending the settings dialog once with OK and once with Cancel. The
    // colour chooser answers OK both times.
    for (int answer : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        Store().clear();
        ModalAnswerer dialogs([](QDialog& d) {
            auto& colors = dynamic_cast<QColorDialog&>(d);
            // The signature colour's default 0xFF0000 is blue in the 0x00BBGGRR layout, and the
            // chooser opens on it.
            EXPECT_EQ(colors.currentColor(), QColor(Qt::blue));  // the swatch's colour, chosen
            colors.setCurrentColor(Qt::red);
            return int(QDialog::Accepted);
        });
        CSettingsDlg dialog(English());
        dialog.OnInitDialog();
        dialog.SignaturePage()->OnSignColor();
        // Red in that layout is 0x0000FF. The swatch changes at once, but the store only changes
        // when the dialog is accepted.
        EXPECT_EQ(Control<CColorLabel>(*dialog.SignaturePage(), 409)->GetColor(), 0x0000FFu);
        answer == QDialog::Accepted ? dialog.accept() : dialog.reject();
        // -1 is the default returned for an absent key, so after Cancel nothing was written.
        EXPECT_EQ(CSettingsStore::ReadInt("SignColor", -1), answer == QDialog::Accepted ? 0x0000FF : -1) << answer;
    }
    // A colour dialog left with Cancel leaves the swatch.
    ModalAnswerer dialogs([](QDialog& d) {
        dynamic_cast<QColorDialog&>(d).setCurrentColor(Qt::red);
        return int(QDialog::Rejected);
    });
    // The page works without a dialog around it; nullptr is its parent.
    CDrawPage page(nullptr);
    page.OnPenColor();
    // 0 is the pen colour's default, kept because the chooser was cancelled.
    EXPECT_EQ(Control<CColorLabel>(page, 408)->GetColor(), 0u);
}

TEST_F(SettingsDialog, FontChooserStartsFromTheFontAndGivesBackTheChoice)
{
    const LogFont arial{"Arial", -13, 400, 0};
    CExFontDialog chooser(&arial);
    EXPECT_EQ(chooser.FaceList()->currentText(), "Arial");
    // Height -13 shows as 10 points: 13 * 72 / 96 = 9.75, which rounds to 10.
    EXPECT_EQ(chooser.SizeList()->currentText(), "10");
    EXPECT_FALSE(chooser.BoldCheck()->isChecked());
    EXPECT_FALSE(chooser.ItalicCheck()->isChecked());
    EXPECT_EQ(chooser.GetLogFont(), arial);
    // The sample uses the absolute lfHeight as its pixel size.
    EXPECT_EQ(chooser.Sample()->font().pixelSize(), 13);
    for (auto [points, height] : {std::pair{10, -13}, std::pair{14, -19}, std::pair{8, -11}}) {
        chooser.SizeList()->setCurrentText(QString::number(points));
        // Worked example: 14 points gives 14 * 96 / 72 = 18.67, which rounds to 19 and becomes
        // height -19.
        EXPECT_EQ(chooser.GetLogFont().lfHeight, height) << points;
    }
    chooser.ItalicCheck()->click();
    EXPECT_EQ(chooser.GetLogFont().lfItalic, 1);

    // Through a page: Bold and OK give weight 700 and the face as chosen;
    // Cancel keeps the page's font.
    for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        // Bold is clicked in both runs, so only the chooser's answer decides whether weight 700
        // reaches the page.
        ModalAnswerer dialogs([answer](QDialog& d) {
            dynamic_cast<CExFontDialog&>(d).BoldCheck()->click();
            return answer;
        });
        CDrawPage page(nullptr);
        page.OnSelectFont();
        ViewSettings shown;
        page.Store(shown);
        const bool ok = answer == QDialog::Accepted;
        EXPECT_EQ(page.GetLogFont(), (LogFont{"Arial", -13, ok ? 700 : 400, 0})) << answer;
        // The page writes the chosen font back as text in the face,height,weight,italic form.
        EXPECT_EQ(shown.m_font.spec, ok ? "Arial,-13,700,0" : "Arial,-13,400,0") << answer;
    }
}

// A dialog shown and active, as the user meets it.
void ShowActive(CSettingsDlg& dialog)
{
    dialog.show();
    // Waiting for exposure and making the dialog active lets QTest's key clicks reach the focus
    // widget.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
}

// Shows the page that holds the widget and puts the focus on it, as the
// user would get there with Tab.
void FocusOnItsPage(CSettingsDlg& dialog, QWidget* target)
{
    // Switching to the page comes before setFocus, because a widget on a hidden page does not
    // become the focus widget.
    for (int tab = 0; tab < dialog.TabCtrl()->GetItemCount(); ++tab)
        if (dialog.TabCtrl()->GetPage(tab)->isAncestorOf(target)) dialog.TabCtrl()->SetCurSel(tab);
    target->setFocus(Qt::TabFocusReason);
    // A fatal assertion in a void helper only returns from the helper, so the calling test goes on
    // after a failure here.
    ASSERT_EQ(QApplication::focusWidget(), target);
}

// Esc cancels the dialog wherever the focus is, and Enter presses OK, as in
// any dialog with tabs; a page's own OK and Cancel end nothing, and a button
// of a page takes its own Enter.
TEST_F(SettingsDialog, EscCancelsAndEnterPressesOkFromATabOrAPage)
{
    struct Case {
        const char* what;
        Qt::Key key;
        std::function<QWidget*(CSettingsDlg&)> target;
        // Either QDialog::Accepted, QDialog::Rejected or open (-1). An open dialog reports
        // result() 0, as checked below.
        int result;  // how the dialog ended, or stays (open)
    };
    const int ok = QDialog::Accepted;
    const int cancelled = QDialog::Rejected;
    const int open = -1;
    const Case cases[] = {
        {"Esc where the focus is at first", Qt::Key_Escape, [](CSettingsDlg&) { return QApplication::focusWidget(); },
         cancelled},
        {"Esc on the tabs", Qt::Key_Escape, [](CSettingsDlg& d) -> QWidget* { return d.TabCtrl()->TabBar(); },
         cancelled},
        {"Esc in an edit", Qt::Key_Escape,
         [](CSettingsDlg& d) -> QWidget* { return Control<QLineEdit>(*d.TimeStampPage(), 1015); }, cancelled},
        {"Esc on a check box", Qt::Key_Escape,
         [](CSettingsDlg& d) -> QWidget* { return Control<QCheckBox>(*d.DrawPage(), 1008); }, cancelled},
        {"Return on a list", Qt::Key_Return,
         [](CSettingsDlg& d) -> QWidget* { return Control<QComboBox>(*d.DrawPage(), 404); }, ok},
        {"Return in an edit", Qt::Key_Return,
         [](CSettingsDlg& d) -> QWidget* { return Control<QLineEdit>(*d.TimeStampPage(), 1015); }, ok},
        {"Enter in an edit", Qt::Key_Enter,
         [](CSettingsDlg& d) -> QWidget* { return Control<QLineEdit>(*d.SignaturePage(), 1014); }, ok},
        {"Return on a check box", Qt::Key_Return,
         [](CSettingsDlg& d) -> QWidget* { return Control<QCheckBox>(*d.PicturePage(), 1023); }, ok},
        {"Return on the tabs", Qt::Key_Return, [](CSettingsDlg& d) -> QWidget* { return d.TabCtrl()->TabBar(); }, ok},
        {"Return on Select Font", Qt::Key_Return,
         [](CSettingsDlg& d) -> QWidget* { return Control<QPushButton>(*d.SignaturePage(), 1021); }, open},
        {"Return on a colour swatch, where the focus is at first", Qt::Key_Return,
         [](CSettingsDlg&) { return QApplication::focusWidget(); }, open},
        {"Enter on a colour swatch", Qt::Key_Enter,
         [](CSettingsDlg& d) -> QWidget* { return Control<CColorLabel>(*d.SignaturePage(), 409); }, open},
    };
    for (const Case& c : cases) {
        Store().clear();
        // Default-constructed, it records the titles of the modal dialogs it meets. The open cases
        // expect exactly one, namely the chooser opened by the key.
        ModalAnswerer fonts;
        CSettingsDlg dialog(English());
        ShowActive(dialog);
        QWidget* target = c.target(dialog);
        ASSERT_NE(target, nullptr) << c.what;
        FocusOnItsPage(dialog, target);
        QTest::keyClick(target, c.key);
        EXPECT_EQ(dialog.isVisible(), c.result == open) << c.what;
        EXPECT_EQ(dialog.result(), c.result == open ? 0 : c.result) << c.what;
        // OK writes all 17 values; Cancel and a still-open dialog write none.
        EXPECT_EQ(Store().allKeys().size(), c.result == ok ? 17 : 0) << c.what;
        // The control's own Enter opened its chooser instead.
        EXPECT_EQ(fonts.Titles().size(), c.result == open ? 1u : 0u) << c.what;
    }

    // Enter's OK takes what was just typed.
    Store().clear();
    CSettingsDlg dialog(English());
    ShowActive(dialog);
    QLineEdit* text = Control<QLineEdit>(*dialog.SignaturePage(), 1011);
    FocusOnItsPage(dialog, text);
    // The text is typed and Return is pressed in the same edit, so OK must pick up the edit's
    // current text.
    QTest::keyClicks(text, "Approved");
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(CSettingsStore::ReadString("SignatureText", ""), "Approved");

    // A page's own Cancel and OK leave it, and the dialog, as they were.
    CSettingsDlg other(English());
    ShowActive(other);
    // The page's own reject and accept end neither the page nor the dialog.
    other.DrawPage()->reject();
    other.DrawPage()->accept();
    EXPECT_TRUE(other.DrawPage()->isVisible());
    EXPECT_TRUE(other.isVisible());
}

// Tab walks the shown page's controls, then OK, Cancel and the tab strip,
// and round again; Shift+Tab walks the same way back.
TEST_F(SettingsDialog, TabWalksThePageThenOkCancelAndTheTabs)
{
    CSettingsDlg dialog(English());
    ShowActive(dialog);
    // The first page's first control has the focus when the dialog opens.
    EXPECT_EQ(QApplication::focusWidget(), Control<CColorLabel>(*dialog.DrawPage(), 408));
    QTabBar* strip = dialog.TabCtrl()->TabBar();
    for (int tab = 0; tab < dialog.TabCtrl()->GetItemCount(); ++tab) {
        SCOPED_TRACE(tab);
        dialog.TabCtrl()->SetCurSel(tab);
        QWidget* page = dialog.TabCtrl()->GetPage(tab);
        // The walk starts on OK and records the focus after each key until it is back on OK. It is
        // capped at 30 steps, so a cycle that skips OK still ends.
        auto walk = [&](Qt::Key key) {
            std::vector<QWidget*> visited;
            dialog.OkButton()->setFocus(Qt::TabFocusReason);
            for (int step = 0; step < 30; ++step) {
                QTest::keyClick(QApplication::focusWidget(), key);
                visited.push_back(QApplication::focusWidget());
                if (visited.back() == dialog.OkButton()) break;
            }
            return visited;
        };
        std::vector<QWidget*> forward = walk(Qt::Key_Tab);
        // The minimum is Cancel, the strip, one page control and OK again.
        ASSERT_GE(forward.size(), 4u);
        EXPECT_EQ(forward[0], dialog.CancelButton());
        EXPECT_EQ(forward[1], strip);
        EXPECT_EQ(forward.back(), dialog.OkButton());
        // The page's controls lie between the strip and the final OK.
        const std::vector<QWidget*> inPage(forward.begin() + 2, forward.end() - 1);
        for (QWidget* control : inPage) {
            ASSERT_NE(control, nullptr);
            EXPECT_TRUE(page->isAncestorOf(control) && control->isVisible()) << control->objectName().toStdString();
        }
        // Every control of the page that takes Tab is on the walk, once.
        std::vector<QWidget*> expected;
        for (QWidget* control : page->findChildren<QWidget*>())
            if ((control->focusPolicy() & Qt::TabFocus) && control->isVisible()) expected.push_back(control);
        EXPECT_EQ(inPage.size(), expected.size());
        for (QWidget* control : expected)
            EXPECT_EQ(std::count(inPage.begin(), inPage.end(), control), 1) << control->objectName().toStdString();

        std::vector<QWidget*> backward = walk(Qt::Key_Backtab);
        // Worked example: forward [Cancel, strip, a, b, OK] gives the expected backward walk [b,
        // a, strip, Cancel, OK].
        std::vector<QWidget*> reversed(forward.rbegin() + 1, forward.rend());
        reversed.push_back(dialog.OkButton());
        EXPECT_EQ(backward, reversed);
    }
}

// The colour swatches are on the keyboard's walk through a page where they
// stand, show that they have the focus, and open the colour chooser with
// Space or Enter; the chosen colour is the swatch's.
TEST_F(SettingsDialog, TabReachesTheColourSwatchesAndSpaceOrEnterOpensTheChooser)
{
    struct Case {
        const char* what;
        std::function<QWidget*(CSettingsDlg&)> page;
        int from;               // the control the walk starts at
        std::vector<int> walk;  // the controls Tab reaches next, in order
        int swatch;             // the one a key then opens
        Qt::Key key;
    };
    // Each case starts at a control id, presses Tab once for each id in walk and checks that the
    // focus lands on it in order.
    const Case cases[] = {
        {"Draw page, pen colour",
         [](CSettingsDlg& d) -> QWidget* { return d.DrawPage(); },
         408,
         {404, 409, 1021, 1008},
         408,
         Qt::Key_Space},
        {"Signature page",
         [](CSettingsDlg& d) -> QWidget* { return d.SignaturePage(); },
         1011,
         {409, 1021},
         409,
         Qt::Key_Space},
        {"Draw page, text colour, Return",
         [](CSettingsDlg& d) -> QWidget* { return d.DrawPage(); },
         404,
         {409},
         409,
         Qt::Key_Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSettingsDlg dialog(English());
        ShowActive(dialog);
        QWidget& page = *c.page(dialog);
        FocusOnItsPage(dialog, page.findChild<QWidget*>(QString::number(c.from)));
        for (int id : c.walk) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget()->objectName(), QString::number(id));
        }
        auto* swatch = Control<CColorLabel>(page, c.swatch);
        ASSERT_NE(swatch, nullptr);
        const uint32_t before = swatch->GetColor();

        // A focus mark that stands out from the swatch's colour, and only
        // while it has the focus.
        const int swatchLightness = quorvix::ColorFromColorRef(before).lightness();
        // A pixel counts as a focus mark when its lightness differs from the swatch colour's by
        // more than 100.
        const auto standsOut = [swatchLightness](const QImage& image) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (std::abs(image.pixelColor(x, y).lightness() - swatchLightness) > 100) return true;
            return false;
        };
        dialog.OkButton()->setFocus(Qt::TabFocusReason);
        // With the focus on OK, no such pixel may show; once the swatch has the focus, one must.
        EXPECT_FALSE(standsOut(swatch->grab().toImage()));
        FocusOnItsPage(dialog, swatch);
        EXPECT_TRUE(standsOut(swatch->grab().toImage()));

        ModalAnswerer chooser([](QDialog& d) {
            // This colour becomes 0x563412 on the swatch, because the colour reference holds red
            // in the low byte.
            dynamic_cast<QColorDialog&>(d).setCurrentColor(QColor(0x12, 0x34, 0x56));
            return int(QDialog::Accepted);
        });
        QTest::keyClick(swatch, c.key);
        ASSERT_EQ(chooser.Titles().size(), 1u);
        EXPECT_EQ(swatch->GetColor(), 0x563412u);
        EXPECT_NE(swatch->GetColor(), before);
        // The key opened the chooser and did not end the dialog.
        EXPECT_TRUE(dialog.isVisible());
        // The key must not reach OK: the store stays empty.
        EXPECT_TRUE(Store().allKeys().isEmpty());
    }
}

// Ctrl+Tab and Ctrl+PgDn turn to the next page, Ctrl+Shift+Tab and Ctrl+PgUp
// to the one before, round at either end, wherever the focus is in the
// pages or on the tabs; the focus goes along into the page turned to.
TEST_F(SettingsDialog, CtrlTabAndCtrlPageKeysTurnThePages)
{
    struct Key {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step;
    };
    // Ctrl+Shift+Tab is checked both as Tab with Shift and as Backtab, the key Qt usually reports
    // for Shift+Tab.
    const Key keys[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
        {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier, 1},
        {"Ctrl+Shift+Tab", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {"Ctrl+Shift+Backtab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier, -1},
    };
    struct Start {
        const char* what;
        std::function<QWidget*(CSettingsDlg&)> target;
    };
    const Start starts[] = {
        {"an edit", [](CSettingsDlg& d) -> QWidget* { return Control<QLineEdit>(*d.SignaturePage(), 1014); }},
        {"a check box", [](CSettingsDlg& d) -> QWidget* { return Control<QCheckBox>(*d.DrawPage(), 1008); }},
        {"a list", [](CSettingsDlg& d) -> QWidget* { return Control<QComboBox>(*d.PicturePage(), 1019); }},
        {"a button", [](CSettingsDlg& d) -> QWidget* { return Control<QPushButton>(*d.DrawPage(), 1021); }},
        {"the tabs", [](CSettingsDlg& d) -> QWidget* { return d.TabCtrl()->TabBar(); }},
    };
    for (const Key& k : keys) {
        for (const Start& s : starts) {
            SCOPED_TRACE(std::string(k.what) + " from " + s.what);
            CSettingsDlg dialog(English());
            ShowActive(dialog);
            CPageTabCtrl& tabs = *dialog.TabCtrl();
            QWidget* target = s.target(dialog);
            FocusOnItsPage(dialog, target);
            const int count = tabs.GetItemCount();
            int expected = tabs.GetCurSel();
            // Once round and one more, so that a step goes over an end.
            for (int turn = 0; turn < count + 1; ++turn) {
                QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
                // Adding count before the modulo keeps the index non-negative. With 4 pages, one
                // step back from 0 gives (0 - 1 + 4) % 4 = 3.
                expected = (expected + k.step + count) % count;
                ASSERT_EQ(tabs.GetCurSel(), expected) << "turn " << turn;
                EXPECT_TRUE(tabs.GetPage(expected)->isVisible());
                QWidget* focus = QApplication::focusWidget();
                // A start on the strip keeps the focus on the strip; otherwise the focus must move
                // into the page turned to.
                if (target == tabs.TabBar())
                    EXPECT_EQ(focus, tabs.TabBar());
                else
                    EXPECT_TRUE(focus && tabs.GetPage(expected)->isAncestorOf(focus));
            }
            EXPECT_TRUE(dialog.isVisible());
        }
    }
}

TEST_F(SettingsDialog, TextsComeFromTheLanguageFileWithEnglishForWhatItLacks)
{
    TestFolder folder;
    // From here the language files are looked up in the scratch folder, and the override is reset
    // before any assertion can stop the test.
    win::SetProgramFolderOverride(folder.QPath());
    // The file lacks SD6, which supplies OK, so the English text is expected for that key.
    WriteFile(folder.QPath("Testish.lng"),
              "[Dialogs]\nSD1=T-Settings\nSD2=T-Draw\nSD5=T-Time\nSD7=T-Cancel\n"
              "PT1=T-Pen\nPT2=T-Color\nPS4=T-Custom\nPN2=T-Server\nPT7=T-Sample\n");
    // A file of the built-in language's name is never read.
    WriteFile(folder.QPath("English.lng"), "[Dialogs]\nSD1=Wrong\nPT1=Wrong\n");

    CSettingsDlg testish(quorvix::Language("Testish"));
    testish.OnInitDialog();
    CSettingsDlg english(English());
    english.OnInitDialog();
    win::SetProgramFolderOverride({});

    EXPECT_EQ(testish.windowTitle(), "T-Settings");
    // SD6 is missing from the file, so OK keeps the English text.
    EXPECT_EQ(testish.OkButton()->text(), "OK");  // SD6 missing keeps English
    EXPECT_EQ(testish.CancelButton()->text(), "T-Cancel");
    // Only the first and fourth tabs are named in the file, so Signature and Picture stay English.
    const QStringList tabs = {"T-Draw", "Signature", "Picture", "T-Time"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(testish.TabCtrl()->TabBar()->tabText(i), tabs[i]);
    EXPECT_EQ(Control<QGroupBox>(*testish.DrawPage(), 1028)->title(), "T-Pen");
    EXPECT_EQ(Control<QLabel>(*testish.DrawPage(), 1030)->text(), "T-Color");
    EXPECT_EQ(Control<QLabel>(*testish.DrawPage(), 1031)->text(), "Width:");
    EXPECT_EQ(Control<QCheckBox>(*testish.SignaturePage(), 1012)->text(), "T-Custom");
    EXPECT_EQ(Control<QGroupBox>(*testish.TimeStampPage(), 1034)->title(), "T-Server");
    EXPECT_EQ(testish.DrawPage()->SampleText(), "T-Sample");

    EXPECT_EQ(english.windowTitle(), "Settings");
    EXPECT_EQ(Control<QGroupBox>(*english.DrawPage(), 1028)->title(), "Pen Settings");
    EXPECT_EQ(english.DrawPage()->SampleText(), "Sample");
    const QStringList englishTabs = {"Draw", "Signature", "Picture", "TimeStamp"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(english.TabCtrl()->TabBar()->tabText(i), englishTabs[i]);
    // Every tab carries its image.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(english.TabCtrl()->TabBar()->tabIcon(i).isNull()) << i;
}

// A text the layout gives less than its width is cut where the user reads
// it; the dialog makes room for the longest text of the language.
TEST_F(SettingsDialog, EveryPageShowsEachTextWholeInEveryShippedLanguage)
{
    TestFolder folder;
    // The shipped .lng files are copied next to English, so each one is laid out in turn.
    const QDir shipped(QString::fromStdString(SourceDir()) + "/resources/languages");
    QStringList languages = {"English"};
    for (const QString& file : shipped.entryList({"*.lng"}, QDir::Files)) {
        ASSERT_TRUE(QFile::copy(shipped.filePath(file), folder.QPath(file)));
        // completeBaseName gives the language name that Language takes, for example German from
        // German.lng.
        languages << QFileInfo(file).completeBaseName();
    }
    ASSERT_TRUE(languages.contains("German"));
    win::SetProgramFolderOverride(folder.QPath());
    for (const QString& language : languages) {
        CSettingsDlg dialog{quorvix::Language(language)};
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        for (int tab = 0; tab < dialog.TabCtrl()->GetItemCount(); ++tab) {
            dialog.TabCtrl()->SetCurSel(tab);
            QWidget* page = dialog.TabCtrl()->GetPage(tab);
            // Processing events lets the layout settle for the page just turned to before sizes
            // are read.
            QApplication::processEvents();
            for (QWidget* control : page->findChildren<QWidget*>()) {
                QString text;
                if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
                if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
                if (auto* group = qobject_cast<QGroupBox*>(control)) text = group->title();
                if (text.isEmpty() || !control->isVisible()) continue;
                SCOPED_TRACE(language.toStdString() + ": " + text.toStdString());
                // A control narrower than its minimum size hint would cut its text.
                EXPECT_GE(control->width(), control->minimumSizeHint().width());
                const QRect onPage(control->mapTo(page, QPoint()), control->size());
                // The control must also lie wholly inside its page.
                EXPECT_TRUE(page->rect().contains(onPage));
            }
            // And the page itself must lie within the tab control.
            EXPECT_TRUE(dialog.TabCtrl()->rect().contains(page->geometry()));
        }
    }
    win::SetProgramFolderOverride({});
}

}  // namespace
