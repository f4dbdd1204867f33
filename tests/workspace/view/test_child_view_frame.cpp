// The document view as the main frame's client: the status panes and page
// box it feeds, the page number it asks for, and the settings it reads at
// start and after the Settings command.
#include "ChildView.h"
#include "FrameParts.h"
#include "FrameWithView.h"
#include "MainFrame.h"
#include "MainToolBar.h"
#include "Modal.h"
#include "ModalAnswerer.h"
#include "PageFixture.h"
#include "ProgramFolder.h"
#include "QuorvixApp.h"
#include "SettingsDlg.h"
#include "SettingsPages.h"
#include "SettingsStore.h"
#include "TestFolder.h"
#include "TextPreview.h"
#include "ViewSeams.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>

#include <memory>

using quorvix::CSettingsStore;

namespace {

// Fixture for tests that need a frame: each test starts with the Zelvoran/Quorvix settings empty,
// the program folder pointed at a fresh test folder, and a three-page document written there,
// while the frame and its view are only made when the test calls Build.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before anything reads it, so a value left by an earlier test cannot stand in for
        // the view's defaults.
        QSettings("Zelvoran", "Quorvix").clear();
        // The override is set before any frame exists and removed in TearDown, after the frame is
        // gone.
        win::SetProgramFolderOverride(folder.QPath());
        path = folder.QPath("three.pdf");
        // An assertion in SetUp ends the test at once, so no test body runs without its three-page
        // file.
        ASSERT_TRUE(pagefixture::WriteThreePages(path));
    }
    void TearDown() override
    {
        // The frame goes first, while the override still names the test folder and the settings
        // are still in place; only then are both reset.
        frame.reset();
        win::SetProgramFolderOverride({});
        QSettings("Zelvoran", "Quorvix").clear();
    }

    CChildView& Build()
    {
        // MakeFrameWithView fills in view, so Settle and any use of view need Build to have run
        // first.
        frame = MakeFrameWithView(app, view);
        return *view;
    }

    // An expectation, not an assertion: a view that does not settle is reported, but the test goes
    // on to show what follows.
    void Settle() { EXPECT_TRUE(SettleView(*view)); }

    // Pane texts carry a leading blank, as the frame shows them.
    QString Pane(StatusPane pane) const { return StatusPaneText(*frame, pane).trimmed(); }

    // Declared first, so it is destroyed after every member that may still use files in it.
    TestFolder folder;
    QString path;
    CQuorvixApp app;
    std::unique_ptr<CMainFrame> frame;
    // Stays null until Build.
    CChildView* view = nullptr;
};

}  // namespace

TEST_F(FrameTest, StatusPanesFollowPagesAndZoom)
{
    CChildView& v = Build();
    // The zoom pane has one form from the start on.
    const QString zoomAtStart = StatusPaneText(*frame, StatusPane::Zoom);
    // The zoom pane is filled before any document is open.
    EXPECT_EQ(zoomAtStart.trimmed(), "100 %");
    frame->OpenDocumentInView(path);
    Settle();
    EXPECT_EQ(Pane(StatusPane::PageCount), "3");
    EXPECT_EQ(Pane(StatusPane::Page), "1");

    // GotoPage counts from zero, while the pane and the page box count from one, so index 2 shows
    // as "3".
    v.GotoPage(2);
    EXPECT_EQ(Pane(StatusPane::Page), "3");
    EXPECT_EQ(PageBoxOf(*frame)->text(), "3");

    // Each zoom step is 25 points: in takes 100 to 125, and two steps out take 125 to 100 and then
    // to 75.
    frame->Dispatch(ID_ZOOM_IN);
    EXPECT_EQ(Pane(StatusPane::Zoom), "125 %");
    frame->Dispatch(ID_ZOOM_OUT);
    frame->Dispatch(ID_ZOOM_OUT);
    EXPECT_EQ(Pane(StatusPane::Zoom), "75 %");
    frame->Dispatch(ID_ZOOM_ORIGINAL);
    // Compared untrimmed, so Zoom Original must give back the exact start text, leading blank
    // included.
    EXPECT_EQ(StatusPaneText(*frame, StatusPane::Zoom), zoomAtStart);
    // Lets any pending rendering finish before the optional grab below.
    Settle();
    // For a person to look at, when QUORVIX_SHOT_DIR names a folder.
    if (const QString dir = qEnvironmentVariable("QUORVIX_SHOT_DIR"); !dir.isEmpty())
        frame->grab().save(dir + "/frame.png");
}

// Go to with a number in the page box: the box ends up naming the page
// shown, also when the number lies beyond the document.
TEST_F(FrameTest, ThePageBoxNamesThePageGoneTo)
{
    CChildView& v = Build();
    frame->OpenDocumentInView(path);
    Settle();
    QLineEdit* box = PageBoxOf(*frame);
    struct Case {
        int from;
        const char* typed;
        int shown;
    };
    // Each case is {start index, typed one-based number, index shown}. For {0, "9", 2}, 9 lies
    // past the three pages, so the last index, 2, is shown; "99999" lands there as well.
    const Case cases[] = {{0, "2", 1}, {0, "9", 2}, {2, "9", 2}, {1, "99999", 2}, {2, "1", 0}};
    for (const Case& c : cases) {
        v.GotoPage(c.from);
        box->setText(c.typed);
        frame->Dispatch(ID_GOTO_PAGE);
        EXPECT_EQ(v.GetPageNum(), c.shown) << c.typed << " from " << c.from;
        // The box is rewritten to the page actually shown, so a typed "9" ends as "3".
        EXPECT_EQ(box->text(), QString::number(c.shown + 1)) << c.typed << " from " << c.from;
        EXPECT_EQ(Pane(StatusPane::Page), QString::number(c.shown + 1)) << c.typed << " from " << c.from;
    }
}

// A long document shows its real count and numbers, and the page box grows
// to hold the last page's number whole; a short one after it keeps the box.
TEST_F(FrameTest, LongDocumentsShowEveryPageNumber)
{
    CChildView& v = Build();
    QLineEdit* box = PageBoxOf(*frame);
    // The width taken before any document is open is the baseline for both checks below.
    const int builtWidth = box->width();
    QStringList texts;
    // 1200 one-line pages give the last page a four-digit number.
    for (int p = 1; p <= 1200; ++p) texts << QStringLiteral("Page %1").arg(p);
    const QString longPath = folder.QPath("long.pdf");
    ASSERT_TRUE(pagefixture::WritePlain(longPath, texts));

    frame->OpenDocumentInView(longPath);
    Settle();
    EXPECT_EQ(Pane(StatusPane::PageCount), "1200");
    // Index 1199 is the last of the 1200 pages.
    v.GotoPage(1199);
    EXPECT_EQ(Pane(StatusPane::Page), "1200");
    EXPECT_EQ(box->text(), "1200");
    EXPECT_GT(box->width(), builtWidth);
    // The text area, not just the widget, has to fit the advance of "1200", so no digit is
    // clipped.
    EXPECT_GE(box->contentsRect().width(), box->fontMetrics().horizontalAdvance("1200"));

    frame->OpenDocumentInView(path);
    Settle();
    EXPECT_EQ(Pane(StatusPane::PageCount), "3");
    // Only checks that the box stays at least as wide as when it was built, not that it keeps the
    // grown width.
    EXPECT_GE(box->width(), builtWidth);
}

TEST_F(FrameTest, ZoomKeysOfBothKeyboardsZoom)
{
    Build();
    frame->OpenDocumentInView(path);
    Settle();
    // Makes the frame the active window before keys are sent to its view.
    QApplication::setActiveWindow(frame.get());
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* zoom;
    };
    // Plus is reached three ways (Ctrl+Plus, Ctrl+Equal, Ctrl+Shift+Plus) and also on the keypad,
    // each expected to make one step from 100 %.
    const Case cases[] = {
        {Qt::Key_Plus, Qt::ControlModifier, "125 %"},
        {Qt::Key_Equal, Qt::ControlModifier, "125 %"},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "125 %"},
        {Qt::Key_Minus, Qt::ControlModifier, "75 %"},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "125 %"},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, "75 %"},
    };
    for (const Case& c : cases) {
        // Resets the zoom to its original value, so each key is judged as one step from the same
        // start.
        frame->Dispatch(ID_ZOOM_ORIGINAL);
        // Sent, not posted, so the frame's shortcuts see the key first.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(view->GetWidget(), &press);
        EXPECT_EQ(Pane(StatusPane::Zoom), c.zoom) << c.key << " " << c.modifiers.toInt();
    }
}

TEST_F(FrameTest, AViewAloneAsksNobody)
{
    // Without a frame there is no page box to ask or status bar to feed.
    CChildView alone;
    alone.OpenDocument(path);
    ASSERT_TRUE(SettleView(alone));
    alone.OnCmdMsg(ID_GOTO_PAGE);
    alone.OnCmdMsg(ID_GOTO_NEXT_PAGE);
    alone.OnCmdMsg(ID_ZOOM_IN);
    // Only Next Page acts here: Go To has no box to read, so the view moves from index 0 to 1 and
    // stays there.
    EXPECT_EQ(alone.GetPageNum(), 1);
}

TEST_F(FrameTest, EnterInThePageBoxGoesToThePageTyped)
{
    CChildView& v = Build();
    frame->OpenDocumentInView(path);
    Settle();
    QLineEdit* box = PageBoxOf(*frame);
    box->setText("3");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Typed "3" is one-based and becomes index 2.
    QApplication::sendEvent(box, &enter);
    EXPECT_EQ(v.GetPageNum(), 2);
    // An empty box goes nowhere, as the button does.
    box->clear();
    // An empty box leaves the view on index 2.
    QApplication::sendEvent(box, &enter);
    EXPECT_EQ(v.GetPageNum(), 2);
}

TEST_F(FrameTest, CommandsOfThePageViewWaitForPages)
{
    Build();
    for (UINT id : {ID_FILE_PRINT, ID_EXTRACT_PAGE_TEXT, ID_EXTRACT_ALL_TEXT, ID_COPY_AS_BITMAP, ID_FIND_NEXT,
                    ID_FILE_SAVE_AS_PDF, ID_ZOOM_IN, ID_TOOL_HAND}) {
        CCmdUI before(id);
        // The frame must answer the update for each id; the same eight ids are checked again once
        // pages exist.
        ASSERT_TRUE(frame->OnUpdateCmdUI(before));
        EXPECT_FALSE(*before.m_enabled) << id;
    }
    frame->OpenDocumentInView(path);
    Settle();
    for (UINT id : {ID_FILE_PRINT, ID_EXTRACT_PAGE_TEXT, ID_EXTRACT_ALL_TEXT, ID_COPY_AS_BITMAP, ID_FIND_NEXT,
                    ID_FILE_SAVE_AS_PDF, ID_ZOOM_IN, ID_TOOL_HAND}) {
        CCmdUI after(id);
        ASSERT_TRUE(frame->OnUpdateCmdUI(after));
        EXPECT_TRUE(*after.m_enabled) << id;
    }
}

// A plain test, not a FrameTest, so it clears the store itself before and after.
TEST(ViewSettings, ReadsStoredValuesOverDefaults)
{
    QSettings("Zelvoran", "Quorvix").clear();
    CChildView view;
    // Nothing has been stored yet, so each value below is the view's default.
    view.LoadSettings();
    // Nothing stored: the view's own defaults.
    EXPECT_EQ(view.Settings().m_font.face, "Arial");
    EXPECT_EQ(view.Settings().m_font.points, 10);
    EXPECT_EQ(view.Settings().m_signFont.points, 8);
    EXPECT_EQ(view.Settings().m_signFont.color, 0xFF0000u);
    EXPECT_EQ(view.Settings().m_font.color, 0u);
    EXPECT_TRUE(view.Settings().m_bInsertTimeStamp);
    EXPECT_TRUE(view.Settings().m_bUseSntp);
    EXPECT_FALSE(view.Settings().m_bInsertText || view.Settings().m_bInsertIdentificator ||
                 view.Settings().m_bSaveInkAuto);
    EXPECT_EQ(view.Settings().m_strSignatureID, "Zelvoran Signature");
    EXPECT_TRUE(view.Settings().m_strSignatureText.isEmpty());
    EXPECT_FALSE(view.Settings().m_strTimeServer.isEmpty());

    // By the expectations below, weight 700 reads as bold and 400 as not bold, and a last field of
    // 1 reads as italic; heights -16 and -21 come out as 13 and 16 points.
    CSettingsStore::WriteString("Font", "Times New Roman,-16,700,1");
    CSettingsStore::WriteString("SignFont", "Courier New,-21,400,1");
    CSettingsStore::WriteString("SignatureID", "Desk 7");
    CSettingsStore::WriteString("SntpAddress", "time.example.org");
    CSettingsStore::WriteInt("FontColor", 0x0000FF);
    CSettingsStore::WriteInt("SignColor", 0x00FF00);
    CSettingsStore::WriteInt("SaveInkAuto", 1);
    CSettingsStore::WriteInt("InsertText", 1);
    CSettingsStore::WriteInt("InsertIdentificator", 1);
    // Both of these are true by default, so writing 0 shows that stored values win over defaults.
    CSettingsStore::WriteInt("InsertTimeStamp", 0);
    CSettingsStore::WriteInt("UseSntp", 0);
    view.LoadSettings();
    EXPECT_EQ(view.Settings().m_font.face, "Times New Roman");
    EXPECT_EQ(view.Settings().m_font.points, 13);
    EXPECT_TRUE(view.Settings().m_font.bold && view.Settings().m_font.italic);
    EXPECT_EQ(view.Settings().m_signFont.face, "Courier New");
    EXPECT_EQ(view.Settings().m_signFont.points, 16);
    EXPECT_FALSE(view.Settings().m_signFont.bold);
    EXPECT_TRUE(view.Settings().m_signFont.italic);
    // The identifier is read even while the signature text is empty.
    EXPECT_EQ(view.Settings().m_strSignatureID, "Desk 7");
    EXPECT_TRUE(view.Settings().m_strSignatureText.isEmpty());
    EXPECT_EQ(view.Settings().m_strTimeServer, "time.example.org");
    EXPECT_EQ(view.Settings().m_font.color, 0x0000FFu);
    EXPECT_EQ(view.Settings().m_signFont.color, 0x00FF00u);
    EXPECT_TRUE(view.Settings().m_bSaveInkAuto && view.Settings().m_bInsertText &&
                view.Settings().m_bInsertIdentificator);
    EXPECT_FALSE(view.Settings().m_bInsertTimeStamp || view.Settings().m_bUseSntp);

    // A font without a comma leaves the font as it was before this reading:
    // styles reset, face and size kept.
    CSettingsStore::WriteString("Font", "Verdana");
    // The face stays from the previous reading, while the points go back to 10 and bold and italic
    // clear.
    view.LoadSettings();
    EXPECT_EQ(view.Settings().m_font.face, "Times New Roman");
    EXPECT_EQ(view.Settings().m_font.points, 10);
    EXPECT_FALSE(view.Settings().m_font.bold || view.Settings().m_font.italic);
    // Cleared again so no test after this one reads these values.
    QSettings("Zelvoran", "Quorvix").clear();
}

TEST(ViewSettings, SettingsCommandReloadsOnlyAfterOk)
{
    QSettings("Zelvoran", "Quorvix").clear();
    CChildView view;
    view.LoadSettings();
    // Makes a plain dialog.
    struct PlainSettingsDialog final : quorvix::ISettingsDialogFactory {
        // A bare QDialog lets the answerer decide the result without any settings pages.
        std::unique_ptr<QDialog> Create(QWidget* parent) override { return std::make_unique<QDialog>(parent); }
    } factory;
    // The fake factory is in use only while useFactory is in scope.
    quorvix::ScopedFake<quorvix::ISettingsDialogFactory> useFactory(factory);
    // The dialog writes its values; the view takes them only after OK.
    for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        // The answer writes to the store the way the dialog would, then returns the result being
        // tested.
        ModalAnswerer dialogs([answer](QDialog&) {
            CSettingsStore::WriteString("SignatureText", "Approved");
            return answer;
        });
        view.OnCmdMsg(ID_SETTINGS);
        EXPECT_EQ(view.Settings().m_strSignatureText, answer == QDialog::Accepted ? "Approved" : "") << answer;
    }
    QSettings("Zelvoran", "Quorvix").clear();
}

TEST(ViewSettings, SettingsCommandRunsTheSettingsDialogAndTakesWhatItWrote)
{
    QSettings("Zelvoran", "Quorvix").clear();
    CChildView view;
    view.LoadSettings();
    ModalAnswerer dialogs([](QDialog& d) {
        // A reference dynamic_cast throws if the command opened anything other than a
        // CSettingsDlg.
        auto& settings = dynamic_cast<CSettingsDlg&>(d);
        // Called by hand before the page's widgets are looked up.
        settings.OnInitDialog();
        // Found by object name; by the expectations below, the box sets m_bInsertText and the edit
        // sets m_strSignatureText.
        settings.SignaturePage()->findChild<QCheckBox*>("1012")->setChecked(true);
        settings.SignaturePage()->findChild<QLineEdit*>("1011")->setText("Approved");
        settings.accept();
        return settings.result();
    });
    view.OnCmdMsg(ID_SETTINGS);
    // Exactly one modal dialog was shown, and it was titled Settings.
    EXPECT_EQ(dialogs.Titles(), std::vector<QString>{"Settings"});
    EXPECT_TRUE(view.Settings().m_bInsertText);
    EXPECT_EQ(view.Settings().m_strSignatureText, "Approved");
    QSettings("Zelvoran", "Quorvix").clear();
}
